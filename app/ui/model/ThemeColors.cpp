#include "ui/model/ThemeColors.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

Rgba ThemeColors::resolve(NamedColor color, ColorScheme scheme) {
    const bool dark = scheme == ColorScheme::dark;
    switch (color) {
    case NamedColor::canvas: return dark ? Rgba{40, 40, 40, 1} : Rgba{252, 252, 251, 1};
    case NamedColor::secondaryText: return dark ? Rgba{160, 160, 160, 1} : Rgba{107, 107, 107, 1};
    case NamedColor::errorText: return dark ? Rgba{255, 105, 97, 1} : Rgba{215, 0, 21, 1};
    case NamedColor::confirmationText: return dark ? Rgba{48, 209, 88, 1} : Rgba{30, 123, 52, 1};
    case NamedColor::primary: return dark ? Rgba{236, 236, 236, 1} : Rgba{0, 0, 0, 0.88};
    }
    return {};
}

namespace {

double linear(double channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(double r, double g, double b) { return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b); }

}  // namespace

double ThemeColors::contrastRatio(Rgba foreground, Rgba background) {
    const double a = std::clamp(foreground.alpha, 0.0, 1.0);
    const auto blend = [a](std::uint8_t f, std::uint8_t b) { return a * f + (1 - a) * b; };
    const double front = luminance(blend(foreground.r, background.r), blend(foreground.g, background.g),
                                   blend(foreground.b, background.b));
    const double back = luminance(background.r, background.g, background.b);
    return (std::max(front, back) + 0.05) / (std::min(front, back) + 0.05);
}

TypeSpec typeSpec(TextStyle style) {
    switch (style) {
    case TextStyle::editorialTitle: return {22, true, false};
    case TextStyle::featuredTitle: return {20, true, false};
    case TextStyle::artworkCaption: return {14, true, false};
    case TextStyle::sectionTitle: return {15, false, true};
    case TextStyle::body: return {13, false, false};
    case TextStyle::metadata: return {11, false, false};
    case TextStyle::headline: return {13, false, true};
    case TextStyle::callout: return {12, false, false};
    case TextStyle::subheadline: return {11, false, false};
    case TextStyle::caption: return {10, false, false};
    }
    return {};
}

}  // namespace ovra
