#pragma once
// The named colours and the type scale of the interface, per colour scheme.

#include <cstdint>

namespace ovra {

enum class ColorScheme { light, dark };

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0;
    double alpha = 1;
    bool operator==(const Rgba&) const = default;
};

enum class NamedColor { canvas, secondaryText, errorText, confirmationText, primary };

namespace ThemeColors {
Rgba resolve(NamedColor color, ColorScheme scheme);
// Primary at the fill opacities of tertiary and quaternary foregrounds.
constexpr double tertiaryOpacity = 0.26;
constexpr double quaternaryOpacity = 0.18;
// The WCAG contrast ratio (1 to 21) of a colour drawn over an opaque
// background (a translucent foreground is blended onto it first).
double contrastRatio(Rgba foreground, Rgba background);
}  // namespace ThemeColors

enum class TextStyle {
    editorialTitle,  // serif 22
    featuredTitle,   // serif 20
    artworkCaption,  // serif 14
    sectionTitle,    // 15 semibold
    body,            // 13
    metadata,        // 11
    headline,        // 13 semibold
    callout,         // 12
    subheadline,     // 11
    caption,         // 10
};

struct TypeSpec {
    double pixelSize = 13;
    bool serif = false;
    bool semibold = false;
    bool operator==(const TypeSpec&) const = default;
};

TypeSpec typeSpec(TextStyle style);

}  // namespace ovra
