/*
 * Checks the small value types behind wallpaper selection: VisualStats, ScreenProfile and
 * SelectionMode, plus the metadata part of the suitability score. The JSON tests send text through
 * json::decode and fromJson, compare the resulting value, and write it back with toJson, so
 * reading and writing are held to the same format. Failure tests look at the key path carried by
 * the error, which tells a reader of a broken file where the fault is. Equality and hashing are
 * tested together, since a value that takes part in one has to take part in the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/Artwork.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"
#include "catalog/ScreenProfile.hpp"
#include "catalog/SelectionMode.hpp"
#include "catalog/VisualStats.hpp"
#include "catalog/VisualStatsJson.hpp"
#include "catalog/WallpaperSuitability.hpp"
#include "core/support/JsonErrorPath.hpp"
#include "catalog/SelectionModeJson.hpp"

namespace {

using namespace ovra;

// Errors from decoding pass straight through, so callers can examine their key path.
VisualStats decodeStats(const std::string& text) {
    return json::decode(text, [](const json::Value& root) { return fromJson<VisualStats>(root); });
}

// The mode is read from under a "mode" key, so each key path in a mode error starts with "mode".
SelectionMode decodeMode(const std::string& text) {
    return json::decode(text,
                        [](const json::Value& root) { return root.object().decode("mode", fromJson<SelectionMode>); });
}

TEST(VisualStats, DecodesRequiredAndOptionalFields) {
    // A null optional field counts as absent, and an unknown key is ignored. Writing leaves absent
    // fields out altogether, and the integer 1 comes back as 1.0 because the field is a double.
    const VisualStats minimal = decodeStats(
        R"({"borderPlainness":1,"meanSaturation":0.5,"meanLuminance":0.25,"hueWeights":null,"extra":true})");
    EXPECT_EQ(minimal.borderPlainness, 1.0);
    EXPECT_FALSE(minimal.hueWeights);
    EXPECT_FALSE(minimal.chromaticShare);
    EXPECT_FALSE(minimal.perceptualHash);
    EXPECT_EQ(json::dump(toJson(minimal)), R"({"borderPlainness":1.0,"meanSaturation":0.5,"meanLuminance":0.25})");

    const VisualStats full = decodeStats(
        R"({"borderPlainness":0.1,"meanSaturation":0.2,"meanLuminance":0.3,"hueWeights":[0.5,0.25],"chromaticShare":0.4,"perceptualHash":"ab"})");
    EXPECT_EQ(full.hueWeights, (std::vector<double>{0.5, 0.25}));
    // Writing and reading again must reproduce an equal value, with all three optional fields set.
    EXPECT_EQ(decodeStats(json::dump(toJson(full))), full);
}

TEST(VisualStats, FailuresNameTheKeyPath) {
    struct Case {
        const char* json;
        const char* path;
    };
    // Each text has a single fault, so the expected path does not depend on the order in which
    // fields are read: a missing key, a null, a string in place of a number, and a bad array
    // element, whose index becomes part of the path.
    const std::vector<Case> cases = {
        {R"({"meanSaturation":0.2,"meanLuminance":0.3})", "borderPlainness"},
        {R"({"borderPlainness":0.1,"meanSaturation":null,"meanLuminance":0.3})", "meanSaturation"},
        {R"({"borderPlainness":0.1,"meanSaturation":0.2,"meanLuminance":"0.3"})", "meanLuminance"},
        {R"({"borderPlainness":0.1,"meanSaturation":0.2,"meanLuminance":0.3,"hueWeights":[0.1,"x"]})", "hueWeights[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_TRUE(ovra::fixtures::failsAtKeyPath([&] { decodeStats(c.json); }, c.path));
    }
}

TEST(VisualStats, EqualityHashAndNonFiniteWriting) {
    VisualStats a;
    a.borderPlainness = 0.5;
    VisualStats b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<VisualStats>{}(a), std::hash<VisualStats>{}(b));
    // An absent share and a present share of zero differ, in equality and hash.
    b.chromaticShare = 0.0;
    EXPECT_NE(a, b);
    // The hash has to take in whether the share is present, not just its value.
    EXPECT_NE(std::hash<VisualStats>{}(a), std::hash<VisualStats>{}(b));

    // JSON has no notation for infinity, so writing throws instead of producing text that could
    // not be read back.
    a.meanLuminance = std::numeric_limits<double>::infinity();
    EXPECT_THROW(toJson(a), std::invalid_argument);
}

TEST(ScreenProfileValue, DefaultsAndProfileFromPoints) {
    EXPECT_EQ(ScreenProfile::defaultProfile().aspectRatio, 1.6);
    EXPECT_EQ(ScreenProfile::defaultProfile().pixelWidth, 3024);

    // The pixel width is the width in points times the scale, 1512 * 2 = 3024, while the aspect
    // comes from the two lengths in points, 1512 / 982 = 1.5397.
    const auto laptop = ScreenProfile::fromPoints(1512, 982, 2);
    ASSERT_TRUE(laptop);
    EXPECT_EQ(laptop->pixelWidth, 3024);
    EXPECT_NEAR(laptop->aspectRatio, 1.5397, 1e-4);
    EXPECT_EQ(ScreenProfile::fromPoints(1000.25, 800, 2)->pixelWidth, 2001);  // 2000.5 rounds away from zero

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // No profile comes back for a zero height, a scale that is infinite, zero or negative, or a
    // width that is NaN or negative. The last two entries overflow the 64-bit pixel width: 9.3e18
    // is above 2^63, and 2^62 * 2 is exactly 2^63, one more than the largest value.
    for (const auto& [w, h, s] : std::vector<std::tuple<double, double, double>>{{1512, 0, 2},
                                                                                 {1512, 982, inf},
                                                                                 {1512, 982, 0},
                                                                                 {1512, 982, -1},
                                                                                 {nan, 982, 2},
                                                                                 {-1512, 982, 2},
                                                                                 {9.3e18, 1000, 1},
                                                                                 {std::ldexp(1.0, 62), 1000, 2}}) {
        EXPECT_FALSE(ScreenProfile::fromPoints(w, h, s)) << w << " " << h << " " << s;
    }
    // 2^61 * 2 = 2^62 still fits, which puts the overflow limit between this call and the 2^62
    // entry above.
    EXPECT_EQ(ScreenProfile::fromPoints(std::ldexp(1.0, 61), 1000, 2)->pixelWidth, std::int64_t{1} << 62);
}

TEST(SelectionModeValue, CasesPayloadsAndStoredStrings) {
    struct Case {
        SelectionMode mode;
        const char* stored;
        const char* json;
    };
    // The order matters: each row's position is compared with the case index of its kind. Every
    // mode has two written forms, a flat string for storage and a JSON object whose single key
    // names the case. A movement or theme sits under "_0" in that object, an artist under
    // "artistId".
    const std::vector<Case> cases = {
        {SelectionMode::recommended(), "recommended", R"({"recommended":{}})"},
        {SelectionMode::forMovement(Movement::preRaphaelite), "movement:preRaphaelite",
         R"({"movement":{"_0":"preRaphaelite"}})"},
        {SelectionMode::forTheme(Theme::stillLife), "theme:stillLife", R"({"theme":{"_0":"stillLife"}})"},
        {SelectionMode::forArtist("claude-monet"), "artist:claude-monet", R"({"artist":{"artistId":"claude-monet"}})"},
        {SelectionMode::likes(), "likes", R"({"likes":{}})"},
        {SelectionMode::entireCatalog(), "entireCatalog", R"({"entireCatalog":{}})"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(caseIndex(c.mode.kind()), i);
        EXPECT_EQ(c.mode.storedString(), c.stored);
        EXPECT_EQ(json::dump(toJson(c.mode)), c.json);
        EXPECT_EQ(decodeMode(std::string(R"({"mode":)") + c.json + "}"), c.mode);
        // Comparing every pair catches an equality that looks at the payload but not at the kind,
        // or the reverse.
        for (std::size_t j = 0; j < cases.size(); ++j) {
            if (j != i) {
                EXPECT_NE(c.mode, cases[j].mode);
            }
        }
    }
    // A default-constructed mode is the recommended one.
    EXPECT_EQ(SelectionMode(), SelectionMode::recommended());
    EXPECT_EQ(SelectionMode::forMovement(Movement::cubism).movement(), Movement::cubism);
    // Asking a mode for a payload that belongs to another kind gives an empty result, not an
    // error.
    EXPECT_FALSE(SelectionMode::forMovement(Movement::cubism).theme());
    EXPECT_FALSE(SelectionMode::likes().artistId());
    EXPECT_NE(SelectionMode::forArtist("a"), SelectionMode::forArtist("b"));
    EXPECT_NE(std::hash<SelectionMode>{}(SelectionMode::forArtist("a")),
              std::hash<SelectionMode>{}(SelectionMode::forArtist("b")));
    EXPECT_EQ(std::hash<SelectionMode>{}(SelectionMode::forTheme(Theme::posters)),
              std::hash<SelectionMode>{}(SelectionMode::forTheme(Theme::posters)));
}

TEST(SelectionModeValue, DecodingNeedsExactlyOneCaseKey) {
    // Keys that name no case are left out of the count, so "note" does no harm beside "likes". By
    // the same rule, an object holding nothing but "note" counts as having no key and is refused
    // below.
    EXPECT_EQ(decodeMode(R"({"mode":{"likes":{},"note":1}})"), SelectionMode::likes());
    struct Case {
        const char* json;
        const char* path;
        const char* reason;
    };
    // Too many or too few case keys are reported at the mode itself. Once a single case is found,
    // the path goes down to the payload that is wrong or missing. A null reason means that the
    // wording is not compared.
    const std::vector<Case> cases = {
        {R"({"mode":{"likes":{},"recommended":{}}})", "mode", "Invalid number of keys found, expected one."},
        {R"({"mode":{}})", "mode", "Invalid number of keys found, expected one."},
        {R"({"mode":{"note":{}}})", "mode", "Invalid number of keys found, expected one."},
        {R"({"mode":{"movement":{"_0":"fauvism"}}})", "mode.movement._0", nullptr},
        {R"({"mode":{"theme":{}}})", "mode.theme._0", nullptr},
        {R"({"mode":{"artist":{"_0":"monet"}}})", "mode.artist.artistId", nullptr},
        {R"({"mode":{"likes":[]}})", "mode.likes", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto error = ovra::fixtures::jsonErrorOf([&] { decodeMode(c.json); });
        // The lines below dereference the error, so the test has to stop here if decoding
        // succeeded.
        ASSERT_TRUE(error) << "decoded";
        EXPECT_EQ(error->path(), c.path) << error->what();
        if (c.reason) {
            EXPECT_EQ(error->reason(), c.reason);
        }
    }
}

TEST(MetadataScore, OneStepPerPassedTest) {
    struct Case {
        const char* description;
        const char* museumId;
        const char* displayYear;
        double score;
    };
    // The score starts from 0.85 and gains 0.05 for each of three tests passed: the description is
    // not a stock phrase, the museum is not "private-collection", and the year is not "Date
    // unknown". All three compare case exactly, so "Private-Collection" and "date unknown" pass.
    // The article must open the text and be followed by a space, and "worked by" does not count as
    // "work by".
    const std::vector<Case> cases = {
        {"Lilies on the pond.", "orsay", "1906", 1.0},
        {"A 1906 work by Claude Monet.", "orsay", "1906", 0.95},
        {"An oil work by Claude Monet.", "private-collection", "Date unknown", 0.85},
        {"An oil painting of lilies.", "orsay", "1906", 1.0},
        {"The work by Claude Monet.", "orsay", "1906", 1.0},
        {"Awork by nobody, A work by", "orsay", "1906", 1.0},
        {"a 1906 work by Claude Monet.", "orsay", "1906", 1.0},
        {"A painting worked by Monet", "orsay", "1906", 1.0},
        {"Lilies.", "private-collection", "1906", 0.95},
        {"Lilies.", "Private-Collection", "date unknown", 1.0},
        {"Lilies.", "orsay", "Date unknown", 0.95},
        {"A work by Monet.", "private-collection", "1906", 0.90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Artwork artwork;
        artwork.description = c.description;
        artwork.museumId = c.museumId;
        artwork.displayYear = c.displayYear;
        // The comparison is exact, so the way the steps are added up matters: taking 0.05 from 1.0
        // twice gives 0.8999999999999999 in doubles and would miss the 0.90 case.
        EXPECT_EQ(WallpaperSuitability::metadataScore(artwork), c.score);
    }
}

}  // namespace
