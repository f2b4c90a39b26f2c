#pragma once
// Colour families of artworks, derived from their image statistics.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "support/Enum.hpp"

namespace ovra {

enum class ArtColor { monochrome, red, gold, green, teal, blue, purple, pink };

template <>
struct EnumTraits<ArtColor> {
    static constexpr std::array<std::pair<ArtColor, std::string_view>, 8> cases{{
        {ArtColor::monochrome, "monochrome"},
        {ArtColor::red, "red"},
        {ArtColor::gold, "gold"},
        {ArtColor::green, "green"},
        {ArtColor::teal, "teal"},
        {ArtColor::blue, "blue"},
        {ArtColor::purple, "purple"},
        {ArtColor::pink, "pink"},
    }};
};

// A colour as red, green and blue components from 0 to 1.
struct RgbColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const RgbColor&) const = default;
};

// The English name.
std::string_view displayName(ArtColor color);
// The name in the given language.
std::string_view displayName(ArtColor color, AppLanguage language);
// The colour shown beside the family in facet rows.
RgbColor swatch(ArtColor color);

// A set of colour families (a small bit set).
class ArtColorSet {
public:
    ArtColorSet() = default;
    ArtColorSet(std::initializer_list<ArtColor> colors) {
        for (ArtColor c : colors) insert(c);
    }

    bool contains(ArtColor color) const { return (bits_ & bit(color)) != 0; }
    void insert(ArtColor color) { bits_ |= bit(color); }
    bool empty() const { return bits_ == 0; }
    std::size_t size() const;
    // The members in declaration order.
    std::vector<ArtColor> members() const;

    bool operator==(const ArtColorSet&) const = default;

private:
    static std::uint8_t bit(ArtColor color) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(color)); }
    std::uint8_t bits_ = 0;
};

// The colour families of one pair of image statistics: nothing without a
// chromatic share; monochrome without 24 hue weights or below a share of
// 0.18; otherwise each chromatic family whose hue-bin weights add up to at
// least its threshold.
ArtColorSet artColorFamilies(const std::optional<std::vector<double>>& hueWeights,
                             std::optional<double> chromaticShare);

}  // namespace ovra
