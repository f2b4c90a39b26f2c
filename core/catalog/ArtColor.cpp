#include "catalog/ArtColor.hpp"

#include <bit>

namespace ovra {
namespace {

struct FamilyRow {
    std::string_view english;
    std::string_view japanese;
    RgbColor swatch;
    std::array<int, 6> bins;  // hue-bin indexes, -1 for unused slots
    double threshold;
};

// In declaration order; monochrome has no bins and no threshold.
constexpr std::array<FamilyRow, 8> rows{{
    {"Monochrome", "モノクロ", {0.55, 0.55, 0.57}, {-1, -1, -1, -1, -1, -1}, 0},
    {"Red", "赤", {0.72, 0.23, 0.19}, {23, 0, -1, -1, -1, -1}, 0.22},
    {"Gold", "ゴールド", {0.78, 0.58, 0.22}, {1, 2, 3, 4, -1, -1}, 0.6},
    {"Green", "緑", {0.36, 0.55, 0.30}, {5, 6, 7, 8, 9, 10}, 0.12},
    {"Teal", "青緑", {0.22, 0.55, 0.56}, {11, 12, -1, -1, -1, -1}, 0.08},
    {"Blue", "青", {0.25, 0.43, 0.69}, {13, 14, 15, 16, -1, -1}, 0.12},
    {"Purple", "紫", {0.48, 0.34, 0.65}, {17, 18, 19, -1, -1, -1}, 0.06},
    {"Pink", "ピンク", {0.80, 0.45, 0.60}, {20, 21, 22, -1, -1, -1}, 0.06},
}};

const FamilyRow& row(ArtColor color) { return rows[static_cast<std::size_t>(color) % rows.size()]; }

constexpr std::size_t hueBinCount = 24;
constexpr double minimumChromaticShare = 0.18;

}  // namespace

std::string_view displayName(ArtColor color) { return row(color).english; }

std::string_view displayName(ArtColor color, AppLanguage language) {
    return language == AppLanguage::japanese ? row(color).japanese : row(color).english;
}

RgbColor swatch(ArtColor color) { return row(color).swatch; }

std::size_t ArtColorSet::size() const { return static_cast<std::size_t>(std::popcount(bits_)); }

std::vector<ArtColor> ArtColorSet::members() const {
    std::vector<ArtColor> out;
    for (const auto& [color, raw] : EnumTraits<ArtColor>::cases) {
        if (contains(color)) out.push_back(color);
    }
    return out;
}

ArtColorSet artColorFamilies(const std::optional<std::vector<double>>& hueWeights,
                             std::optional<double> chromaticShare) {
    if (!chromaticShare) return {};
    if (!hueWeights || !(*chromaticShare >= minimumChromaticShare) || hueWeights->size() != hueBinCount) {
        return {ArtColor::monochrome};
    }
    ArtColorSet result;
    for (const auto& [color, raw] : EnumTraits<ArtColor>::cases) {
        if (color == ArtColor::monochrome) continue;
        const FamilyRow& family = row(color);
        double sum = 0;
        for (int bin : family.bins) {
            if (bin >= 0) sum += (*hueWeights)[static_cast<std::size_t>(bin)];
        }
        if (sum >= family.threshold) result.insert(color);
    }
    return result;
}

}  // namespace ovra
