// Every text colour of the kit reads at 4.5:1 against what it is drawn on,
// and every control's edge at 3:1, in light and in dark.

#include <QPalette>

#include <gtest/gtest.h>

#include "ui/ApplicationStyle.hpp"
#include "ui/UiTheme.hpp"
#include "ui/model/ThemeColors.hpp"

namespace ovra {
namespace {

// Qt gives the colour channels as ints from 0 to 255, so each is cast to the byte that Rgba holds,
// while alpha stays a fraction from 0 to 1 as in the literals below.
Rgba rgba(const QColor& c) {
    return {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()), c.alphaF()};
}

// The other test trusts contrastRatio, so its scale is pinned here. Black on white gives (1 +
// 0.05) / (0 + 0.05) = 21, and a colour on itself gives 1. Grey 118 has a relative luminance of
// about 0.181, hence 1.05 / 0.231 = 4.54, just above the 4.5 that text must reach.
TEST(PaletteContrast, KnownRatios) {
    EXPECT_NEAR(ThemeColors::contrastRatio({0, 0, 0, 1}, {255, 255, 255, 1}), 21.0, 1e-9);
    EXPECT_NEAR(ThemeColors::contrastRatio({255, 255, 255, 1}, {255, 255, 255, 1}), 1.0, 1e-9);
    EXPECT_NEAR(ThemeColors::contrastRatio({118, 118, 118, 1}, {255, 255, 255, 1}), 4.54, 0.01);
    // Translucent ink is blended onto its background first.
    EXPECT_NEAR(ThemeColors::contrastRatio({0, 0, 0, 0}, {255, 255, 255, 1}), 1.0, 1e-9);
}

TEST(PaletteContrast, TextAndControlsReadInBothSchemes) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QPalette p = UiTheme::palette(scheme);
        // Binding the scheme here keeps an ink of one scheme from being measured against a ground
        // of the other.
        const auto named = [scheme](NamedColor c) { return ThemeColors::resolve(c, scheme); };
        const Rgba canvas = named(NamedColor::canvas);
        struct Pair {
            const char* name;
            Rgba ink;
            Rgba ground;
            double minimum;
        };
        // The accent takes no scheme, so one colour has to satisfy both passes: dark enough for
        // white text at 4.5, yet 3:1 away from the light canvas and from the dark one. A check box
        // edge is measured on both its sides, the window outside and the fill inside. Disabled
        // text gets no lower limit than other text.
        const Pair pairs[] = {
            {"window text", rgba(p.color(QPalette::WindowText)), rgba(p.color(QPalette::Window)), 4.5},
            {"field text", rgba(p.color(QPalette::Text)), rgba(p.color(QPalette::Base)), 4.5},
            {"button text", rgba(p.color(QPalette::ButtonText)), rgba(p.color(QPalette::Button)), 4.5},
            {"placeholder", rgba(p.color(QPalette::PlaceholderText)), rgba(p.color(QPalette::Base)), 4.5},
            {"tooltip", rgba(p.color(QPalette::ToolTipText)), rgba(p.color(QPalette::ToolTipBase)), 4.5},
            {"selected text", rgba(p.color(QPalette::HighlightedText)), rgba(p.color(QPalette::Highlight)), 4.5},
            {"link on window", rgba(p.color(QPalette::Link)), rgba(p.color(QPalette::Window)), 4.5},
            {"link in a field", rgba(p.color(QPalette::Link)), rgba(p.color(QPalette::Base)), 4.5},
            {"disabled text", rgba(p.color(QPalette::Disabled, QPalette::WindowText)), canvas, 4.5},
            {"primary", named(NamedColor::primary), canvas, 4.5},
            {"secondary", named(NamedColor::secondaryText), canvas, 4.5},
            {"error", named(NamedColor::errorText), canvas, 4.5},
            {"confirmation", named(NamedColor::confirmationText), canvas, 4.5},
            {"white on the accent", {255, 255, 255, 1}, rgba(UiTheme::defaultAccent), 4.5},
            {"accent (focus ring, checked box) on the canvas", rgba(UiTheme::defaultAccent), canvas, 3.0},
            {"check box edge on the window", rgba(ApplicationStyle::checkBoxBorder(p)), rgba(p.color(QPalette::Window)),
             3.0},
            {"check box edge on its fill", rgba(ApplicationStyle::checkBoxBorder(p)), rgba(p.color(QPalette::Base)),
             3.0},
            {"text field edge on the window", rgba(ApplicationStyle::fieldEdge(p)), rgba(p.color(QPalette::Window)),
             3.0},
        };
        // EXPECT rather than ASSERT lets one run report every failing pair, each with its scheme
        // and name.
        for (const Pair& pair : pairs) {
            EXPECT_GE(ThemeColors::contrastRatio(pair.ink, pair.ground), pair.minimum)
                << (scheme == ColorScheme::dark ? "dark " : "light ") << pair.name;
        }
    }
}

}  // namespace
}  // namespace ovra
