/*
 * Pins down how an artwork is judged and chosen as wallpaper for a screen: a yes/no gate on width
 * and shape, a score multiplied together from several factors, and a random pick weighted by that
 * score. The pick tests rely on the scoring rules, since their pool is built to score 1, 0.5 and
 * 1. Randomness enters through RandomBits, which reads 64-bit words from a source: ScriptedBits
 * supplies chosen words and counts the calls, while a seeded std::mt19937_64 checks the long-run
 * shares. The last test exercises RandomBits without any artwork.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/wallpaper/WallpaperTestSupport.hpp"
#include "catalog/WallpaperSuitability.hpp"

namespace ovra {
namespace {

using wallpapertest::artwork;
using wallpapertest::ScriptedBits;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(WallpaperSuitabilityEligible, WidthAndAspectEdges) {
    const ScreenProfile screen = ScreenProfile::defaultProfile();  // 1.6
    struct Case {
        const char* name;
        std::int64_t width, height;
        double screenAspect;
        bool eligible;
    };
    // The gate needs a width of at least 1920 and an aspect no more than 0.35 from the screen's.
    // The comparison is on plain doubles without a tolerance, so two shapes that are both 0.35 off
    // on paper land on different sides: 1.95 - 1.6 comes out just below 0.35 and passes, 1.6 -
    // 1.25 just above it and fails. 1919 x 1199 is about 1.6005, so that case fails on width
    // alone.
    const std::vector<Case> cases = {
        {"1919 wide, perfect shape", 1919, 1199, 1.6, false},
        {"1920 wide, aspect 1.2 on 0.85 is exactly 0.35 off", 1920, 1600, 0.85, true},
        {"1920 wide, aspect 1.5 on 1.85 is just over 0.35 off", 1920, 1280, 1.85, false},
        {"1920 wide, aspect 1.95 on 1.6 is 0.35 off", 1950, 1000, 1.6, true},
        {"3900 x 2000 (difference 0.34999999999999987)", 3900, 2000, 1.6, true},
        {"2500 x 2000 (difference 0.3500000000000001)", 2500, 2000, 1.6, false},
        {"1920 wide, aspect 1.2 on 1.6", 1920, 1600, 1.6, false},
        {"height 0 counts as square, far from 1.6", 4000, 0, 1.6, false},
        {"height 0 counts as square, close to 1.3", 4000, 0, 1.3, true},
        {"negative height counts as square", 4000, -5, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case brings its own screen aspect; the pixel width stays at the default profile's
        // value.
        EXPECT_EQ(WallpaperSuitability::isEligibleForAutoRotation(artwork("a", c.width, c.height),
                                                                  ScreenProfile{c.screenAspect, screen.pixelWidth}),
                  c.eligible);
    }
}

TEST(WallpaperSuitabilityScore, FactorExamples) {
    const ScreenProfile screen = ScreenProfile::defaultProfile();
    const auto square = artwork("square", 3024, 3024);
    // The aspect score is 1 minus the absolute natural logarithm of artwork aspect over screen
    // aspect. A square on 1.6 gives 1 - ln(1.6) = 1 - 0.470 = 0.530.
    EXPECT_NEAR(WallpaperSuitability::aspectScore(square, screen), 1 - std::log(1.6), 1e-15);
    EXPECT_NEAR(WallpaperSuitability::aspectScore(square, screen), 0.530, 5e-4);
    EXPECT_NEAR(WallpaperSuitability::aspectScore(artwork("a", 3000, 2000), screen), 0.935, 5e-4);
    // The score has a floor of 0.5: ln(10 / 1.6) is about 1.83, which would otherwise push it
    // below zero.
    EXPECT_EQ(WallpaperSuitability::aspectScore(artwork("wide", 10000, 1000), screen), 0.5);
    // A screen aspect of 0 or NaN has no usable logarithm and gets the floor value, so the score
    // stays a finite number.
    EXPECT_EQ(WallpaperSuitability::aspectScore(square, ScreenProfile{0, 3024}), 0.5);
    EXPECT_EQ(WallpaperSuitability::aspectScore(square, ScreenProfile{nan, 3024}), 0.5);
    EXPECT_EQ(WallpaperSuitability::aspectScore(artwork("no height", 4000, 0), ScreenProfile{1.0, 3024}), 1.0);

    struct Case {
        const char* name;
        Artwork artwork;
        ScreenProfile screen;
        double expected;
    };
    // With shape and width both at factor 1, the score shows the effect of border plainness alone.
    auto withPlainness = [](double plainness) {
        auto a = artwork("p", 4800, 3000);  // exactly the screen's shape, wider than the screen
        a.visual = VisualStats{plainness, 0.5, 0.5, std::nullopt, std::nullopt, std::nullopt};
        return a;
    };
    auto describedAs = [](std::string description, std::string museum, std::string year) {
        auto a = artwork("m", 4800, 3000);
        a.description = std::move(description);
        a.museumId = std::move(museum);
        a.displayYear = std::move(year);
        return a;
    };
    // The expected values spell out the product: width ratio, held between 0.6 and 1, to the power
    // 0.8; times the aspect score; times 1 - 0.45 * plainness; times the metadata score to the
    // power 0.2. For 3000 x 2000 that is 0.99365 * 0.93546 = 0.92952.
    const std::vector<Case> cases = {
        {"the catalog's example: 3000 x 2000 on 1.6 / 3024", artwork("a", 3000, 2000), screen,
         std::pow(3000.0 / 3024.0, 0.8) * (1 - std::abs(std::log(1.5 / 1.6)))},
        {"perfect fit", artwork("b", 4800, 3000), screen, 1.0},
        {"half as wide as the screen takes the width floor 0.6", artwork("c", 1512, 945), screen, std::pow(0.6, 0.8)},
        {"screen without pixel width ignores width", artwork("d", 100, 63), ScreenProfile{1.6, 0},
         1 - std::abs(std::log((100.0 / 63.0) / 1.6))},
        {"border plainness 2 weighs as 1", withPlainness(2), screen, 0.55},
        {"border plainness 0.5", withPlainness(0.5), screen, 1 - 0.45 * 0.5},
        {"negative plainness ignored", withPlainness(-0.3), screen, 1.0},
        {"NaN plainness ignored", withPlainness(nan), screen, 1.0},
        {"all metadata tests fail", describedAs("A fine work by someone", "private-collection", "Date unknown"), screen,
         std::pow(0.85, 0.2)},
        {"smallest possible score", describedAs("An old work by someone", "private-collection", "Date unknown"),
         ScreenProfile{1.6, 100000}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An expected value of 0 marks the one case that is rebuilt here so that every factor is
        // at its lowest: 0.6^0.8 * 0.5 * 0.55 * 0.85^0.2 = 0.1769. The copy keeps the description,
        // museum and year, which supply the 0.85. The score therefore stays above zero even at its
        // worst.
        if (c.expected == 0) {
            auto worst = c.artwork;
            worst.imageWidth = 100;
            worst.imageHeight = 1000;
            worst.visual = VisualStats{1, 0, 0, std::nullopt, std::nullopt, std::nullopt};
            EXPECT_NEAR(WallpaperSuitability::score(worst, c.screen), 0.1769, 5e-5);
            continue;
        }
        EXPECT_NEAR(WallpaperSuitability::score(c.artwork, c.screen), c.expected, 1e-12);
    }
    EXPECT_NEAR(WallpaperSuitability::score(artwork("a", 3000, 2000), screen), 0.92952, 5e-6);
}

TEST(WallpaperSuitabilityScore, DescriptionTest) {
    struct Case {
        const char* description;
        double metadata;
    };
    // A description loses 0.05 when it starts with "A " or "An " and also contains the phrase
    // "work by"; either condition alone costs nothing.
    const std::vector<Case> cases = {
        {"A still life, a work by Chardin", 0.95},
        {"An interior without the phrase", 1.0},
        {"The harbour, a work by Monet", 1.0},
        {"Anatomy, a work by Vesalius", 1.0},     // "A" followed by a letter is no match for "A "
        {"An allegory, a Work by someone", 1.0},  // case-sensitive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        auto a = artwork("a");
        a.description = c.description;
        EXPECT_EQ(WallpaperSuitability::metadataScore(a), c.metadata);
    }
}

TEST(WallpaperSuitabilityPick, DrawWalksTheScoresInOrder) {
    // Scores 1, 0.5 (aspect floor) and 1 on a 1.6 screen 3024 wide: total 2.5.
    const std::vector<Artwork> pool = {artwork("first", 4800, 3000), artwork("narrow", 3024, 6000),
                                       artwork("last", 4800, 3000)};
    const ScreenProfile screen = ScreenProfile::defaultProfile();
    // The draw limits below hold only while this score is exactly 0.5, so the test stops here if
    // it is not.
    ASSERT_EQ(WallpaperSuitability::score(pool[1], screen), 0.5);
    struct Case {
        const char* name;
        std::uint64_t word;
        const char* expected;
    };
    // Builds the word that RandomBits turns into the given fraction: the fraction is scaled to 53
    // bits and shifted into the top of the word, leaving the low 11 bits zero.
    auto wordFor = [](double unit) { return static_cast<std::uint64_t>(unit * 0x1.0p53) << 11; };
    // The pick draws r below the total, then takes each score off r in pool order until r drops
    // below 0. For 0.56, r is 1.4, then 0.4, then -0.1 at "narrow". For 0.6, r is 1.5, then 0.5,
    // then exactly 0 at "narrow", so the walk goes on to "last".
    const std::vector<Case> cases = {
        {"draw 0", 0, "first"},
        {"draw just below 1 of 2.5", wordFor(0.399), "first"},
        {"draw exactly 1 of 2.5 (r reaches 0, not below)", wordFor(0.4), "narrow"},
        {"draw 1.4 of 2.5", wordFor(0.56), "narrow"},
        {"draw 1.5 of 2.5", wordFor(0.6), "last"},
        {"draw just below the total", wallpapertest::highestWord, "last"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBits bits({c.word});
        RandomBits random(bits);
        const auto chosen = WallpaperSuitability::weightedRandomPick(pool, screen, random);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->id, c.expected);
        // One pick uses one word, whichever artwork it lands on.
        EXPECT_EQ(bits.calls, 1u);
    }
    // An empty pool returns nothing and must leave the random source untouched.
    ScriptedBits bits({0});
    RandomBits random(bits);
    EXPECT_EQ(WallpaperSuitability::weightedRandomPick(std::vector<Artwork>{}, screen, random), std::nullopt);
    EXPECT_EQ(bits.calls, 0u);
}

TEST(WallpaperSuitabilityPick, SeededDrawsFollowTheScores) {
    const std::vector<Artwork> pool = {artwork("first", 4800, 3000), artwork("narrow", 3024, 6000),
                                       artwork("last", 4800, 3000)};
    // The fixed seed makes the counts the same on each run, so the bounds cannot fail by chance
    // from one run to the next.
    std::mt19937_64 generator(20260101);
    RandomBits random(generator);
    std::map<std::string, int> counts;
    constexpr int draws = 50000;
    for (int i = 0; i < draws; ++i) {
        ++counts[WallpaperSuitability::weightedRandomPick(pool, ScreenProfile::defaultProfile(), random)->id];
    }
    // Expected shares 0.4, 0.2, 0.4; the bounds are about five standard deviations.
    EXPECT_NEAR(counts["first"] / double(draws), 0.4, 0.011);
    // One standard deviation is sqrt(0.2 * 0.8 / 50000), about 0.0018, against 0.0022 for a share
    // of 0.4; hence the tighter bound here.
    EXPECT_NEAR(counts["narrow"] / double(draws), 0.2, 0.009);
    EXPECT_NEAR(counts["last"] / double(draws), 0.4, 0.011);

    // The same seed repeats the same choices.
    std::mt19937_64 a(7), b(7);
    RandomBits ra(a), rb(b);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(WallpaperSuitability::weightedRandomPick(pool, ScreenProfile::defaultProfile(), ra)->id,
                  WallpaperSuitability::weightedRandomPick(pool, ScreenProfile::defaultProfile(), rb)->id);
    }
}

TEST(WallpaperRandomBits, DrawsStayBelowTheirBound) {
    // A product that rounds up to the bound is drawn again.
    const double bound = 0x1.fffffffffffffp0 * 2;  // just below 4, odd significand
    // The second word, 0, is there for a draw that has to be repeated.
    wallpapertest::ScriptedBits bits({wallpapertest::highestWord, 0});
    RandomBits random(bits);
    const double r = random.below(bound);
    EXPECT_LT(r, bound);
    // The bounds run from tiny to huge and include 0.1769, the lowest score an artwork can get.
    for (const double b : {1.0, 2.5, 3.0, 1e-300, 1e300, 0.1769}) {
        wallpapertest::ScriptedBits top({wallpapertest::highestWord, 0});
        RandomBits topRandom(top);
        EXPECT_LT(topRandom.below(b), b) << b;
    }
    wallpapertest::ScriptedBits zeros({0});
    RandomBits zero(zeros);
    // No draw can lie below a bound of 0 or NaN, so the result is defined as 0.
    EXPECT_EQ(zero.below(0), 0);
    EXPECT_EQ(zero.below(nan), 0);
    // The word 0 lies in the biased remainder for 3 and is drawn again.
    wallpapertest::ScriptedBits lows({0, 1});
    RandomBits low(lows);
    // 2^64 leaves a remainder of 1 when divided by 3, so one word value has to be rejected to keep
    // the three indexes equally likely. The next word, 1, gives index 0 because the word is scaled
    // down to the range; taking it modulo 3 would give 1.
    EXPECT_EQ(low.index(3), 0u);
    EXPECT_EQ(lows.calls, 2u);
    wallpapertest::ScriptedBits tops({wallpapertest::highestWord});
    RandomBits top(tops);
    // A word at the top of the range scales to the last index, 2. An empty range has no valid
    // index and gives 0.
    EXPECT_EQ(top.index(3), 2u);
    EXPECT_EQ(top.index(0), 0u);
}

}  // namespace
}  // namespace ovra
