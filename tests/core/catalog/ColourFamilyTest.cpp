/*
 * Checks how an artwork's colour statistics, a list of hue weights and a chromatic share, become a
 * set of colour families, and how those families are named, drawn and stored. The share is judged
 * first; the weights matter only once it is high enough. The later tests cover the enum's raw
 * names and order, on which the set's member order depends.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalog/ArtColor.hpp"

namespace {

using namespace ovra;

// Builds a weight list from its non-zero bins. Each bin must be below count, because w[bin] is
// unchecked; bin 14 still fits the deliberately wrong length of 23.
std::vector<double> weights(const std::map<std::size_t, double>& nonZero, std::size_t count = 24) {
    std::vector<double> w(count, 0.0);
    for (const auto& [bin, value] : nonZero) w[bin] = value;
    return w;
}

TEST(ColourFamily, FamiliesFromStatistics) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* label;
        std::optional<std::vector<double>> hueWeights;
        std::optional<double> chromaticShare;
        ArtColorSet families;
    };
    // Without a share the set is empty. A share under 0.18 or NaN gives monochrome, as do missing
    // weights or a length other than 24. Otherwise a family's bins are summed and compared with
    // its own threshold: red spans both ends of the list, so bins 23 and 0 at 0.11 each reach 0.22
    // and pass, while 0.10 + 0.11 = 0.21 does not. Families are judged separately, so several can
    // apply, and none applying gives an empty set, not monochrome.
    const std::vector<Case> cases = {
        {"no chromatic share", weights({{14, 0.5}}), std::nullopt, {}},
        {"no share, no weights", std::nullopt, std::nullopt, {}},
        {"share below the floor", weights({{14, 0.5}}), 0.17, {ArtColor::monochrome}},
        {"share not a number", weights({{14, 0.5}}), nan, {ArtColor::monochrome}},
        {"share at the floor, all weights zero", weights({}), 0.18, {}},
        {"23 weights", weights({{14, 0.5}}, 23), 0.5, {ArtColor::monochrome}},
        {"25 weights", weights({{14, 0.5}}, 25), 0.5, {ArtColor::monochrome}},
        {"no weights", std::nullopt, 0.5, {ArtColor::monochrome}},
        {"red at both ends reaches 0.22", weights({{23, 0.11}, {0, 0.11}}), 0.5, {ArtColor::red}},
        {"red just short", weights({{23, 0.10}, {0, 0.11}}), 0.5, {}},
        {"gold and blue", weights({{1, 0.3}, {2, 0.3}, {14, 0.12}}), 0.4, {ArtColor::gold, ArtColor::blue}},
        {"purple and pink", weights({{18, 0.06}, {21, 0.06}}), 0.3, {ArtColor::purple, ArtColor::pink}},
        {"green over six bins",
         weights({{5, 0.02}, {6, 0.02}, {7, 0.02}, {8, 0.02}, {9, 0.02}, {10, 0.02}}),
         0.3,
         {ArtColor::green}},
        {"teal threshold", weights({{11, 0.04}, {12, 0.04}}), 0.3, {ArtColor::teal}},
        {"teal just short", weights({{11, 0.04}, {12, 0.039}}), 0.3, {}},
        {"weight outside every family's bins counts for none", weights({{4, 0.59}}), 0.9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(artColorFamilies(c.hueWeights, c.chromaticShare), c.families);
    }
}

TEST(ColourFamily, VocabularyAndSwatches) {
    ASSERT_EQ(allCases<ArtColor>().size(), 8u);
    // Raw names are case-sensitive, and an unknown one gives no value.
    EXPECT_FALSE(enumFromRaw<ArtColor>("Red"));
    EXPECT_EQ(enumFromRaw<ArtColor>("teal"), ArtColor::teal);
    // Positions count from zero, so teal is the fifth case.
    EXPECT_EQ(caseIndex(ArtColor::teal), 4u);
    EXPECT_EQ(displayName(ArtColor::teal), "Teal");
    EXPECT_EQ(displayName(ArtColor::teal, AppLanguage::japanese), "青緑");
    EXPECT_EQ(displayName(ArtColor::monochrome, AppLanguage::japanese), "モノクロ");
    EXPECT_EQ(swatch(ArtColor::gold), (RgbColor{0.78, 0.58, 0.22}));
    EXPECT_EQ(swatch(ArtColor::pink), (RgbColor{0.80, 0.45, 0.60}));
}

TEST(ColourFamily, SetMembersInDeclarationOrder) {
    ArtColorSet set{ArtColor::pink, ArtColor::red};
    // Inserting a member again changes nothing, so the size stays 2.
    set.insert(ArtColor::red);
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.contains(ArtColor::pink));
    EXPECT_FALSE(set.contains(ArtColor::monochrome));
    // Pink was given first, yet red leads: members follow the enum's order, not the order of
    // insertion.
    EXPECT_EQ(set.members(), (std::vector<ArtColor>{ArtColor::red, ArtColor::pink}));
    EXPECT_TRUE(ArtColorSet{}.empty());
}

}  // namespace
