/*
 * Checks how an artwork record is read from JSON, written back, compared and hashed, and what it
 * derives from its size, year text and visual statistics. The JSON tests start from a minimal or a
 * complete object, edit a copy where needed and pass it through decodeInList(), so error paths
 * begin at "artworks[0]". The tests of derived values skip JSON and fill in just the fields they
 * need. Expected values sit mostly in tables, with a trace naming the row that failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "catalog/Artwork.hpp"
#include "catalog/ArtworkJson.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"
#include "core/support/JsonErrorPath.hpp"

namespace {

using namespace ovra;

// The thirteen keys every artwork object must carry.
json::OrderedJson requiredArtworkObject() {
    return json::OrderedJson{
        {"id", "monet-water-lilies"},
        {"title", "Water Lilies"},
        {"artistId", "claude-monet"},
        {"movement", "impressionism"},
        {"themes", json::OrderedJson::array({"landscape", "plantsAndAnimals"})},
        {"displayYear", "1906"},
        {"description", "Lilies floating on the pond at Giverny."},
        {"museumId", "art-institute-chicago"},
        {"imageURL", "https://example.org/full/water-lilies.jpg"},
        {"thumbnailURL", "https://example.org/thumb/water-lilies.jpg"},
        {"imageWidth", 4000},
        {"imageHeight", 3000},
        {"attribution", "Art Institute of Chicago, public domain"},
    };
}

// Adds the optional keys to the required ones, each with a value that differs from what a missing
// key would give, such as ccBySa4 instead of publicDomain. A decoder that skipped one of them
// would therefore be noticed.
json::OrderedJson completeArtworkObject() {
    json::OrderedJson object = requiredArtworkObject();
    object["attributes"] = json::OrderedJson::array({"swan", "rainbow"});
    object["preciseCreationDate"] = {{"year", 1906}, {"month", 5}, {"day", 1}};
    object["medium"] = "Oil on canvas";
    object["imageRevision"] = 3;
    object["sourcePageURL"] = "https://example.org/page";
    object["license"] = "ccBySa4";
    object["sensitive"] = true;
    object["visual"] = {{"borderPlainness", 0.25}, {"meanSaturation", 0.5},
                        {"meanLuminance", 0.625},  {"hueWeights", std::vector<double>(24, 1.0 / 24)},
                        {"chromaticShare", 0.4},   {"perceptualHash", "f0e1d2c3b4a59687"}};
    return object;
}

// Decodes the object as the first record of a file's "artworks" list, so
// failures carry the path a catalog file would report.
Artwork decodeInList(const json::OrderedJson& object) {
    // The object is wrapped in a list of exactly one element, which is what makes front() below
    // valid. The record is returned by value, so it is copied out before the temporary list is
    // destroyed.
    const std::string bytes = json::dump(json::OrderedJson{{"artworks", json::OrderedJson::array({object})}});
    return json::decode(bytes,
                        [](const json::Value& root) { return root.object().list("artworks", fromJson<Artwork>); })
        .front();
}

// Leaves the other fields at their defaults, which is enough because orientation, ratio and fit
// are worked out from the two sizes. Zero and negative sizes are passed through on purpose.
Artwork withSize(std::int64_t width, std::int64_t height) {
    Artwork artwork;
    artwork.imageWidth = width;
    artwork.imageHeight = height;
    return artwork;
}

Artwork withDisplayYear(std::string displayYear) {
    Artwork artwork;
    artwork.displayYear = std::move(displayYear);
    return artwork;
}

// Fixes what a missing key means: no attributes, public domain, not sensitive, and an empty
// optional for the rest. Changing one of these defaults would change the meaning of catalog files
// that leave the key out.
TEST(ArtworkRecord, RequiredKeysAloneGiveTheDefaults) {
    const Artwork artwork = decodeInList(requiredArtworkObject());
    EXPECT_EQ(artwork.id, "monet-water-lilies");
    EXPECT_EQ(artwork.movement, Movement::impressionism);
    EXPECT_EQ(artwork.themes, (std::vector<Theme>{Theme::landscape, Theme::plantsAndAnimals}));
    EXPECT_EQ(artwork.imageURL.host(), "example.org");
    EXPECT_EQ(artwork.imageWidth, 4000);
    EXPECT_TRUE(artwork.attributes.empty());
    EXPECT_EQ(artwork.license, ArtworkLicense::publicDomain);
    EXPECT_FALSE(artwork.isSensitive);
    EXPECT_FALSE(artwork.preciseCreationDate);
    EXPECT_FALSE(artwork.medium);
    EXPECT_FALSE(artwork.imageRevision);
    EXPECT_FALSE(artwork.sourcePageURL);
    EXPECT_FALSE(artwork.visual);
}

TEST(ArtworkRecord, EveryFieldDecodes) {
    const Artwork artwork = decodeInList(completeArtworkObject());
    EXPECT_EQ(artwork.attributes, (std::vector<ArtworkAttribute>{ArtworkAttribute::swan, ArtworkAttribute::rainbow}));
    EXPECT_EQ(artwork.preciseCreationDate, (DayDate{1906, 5, 1}));
    EXPECT_EQ(artwork.medium, "Oil on canvas");
    EXPECT_EQ(artwork.imageRevision, 3);
    // ASSERT stops the test here if the value is absent. EXPECT would carry on and dereference an
    // empty optional on the next line.
    ASSERT_TRUE(artwork.sourcePageURL);
    EXPECT_EQ(artwork.sourcePageURL->text(), "https://example.org/page");
    EXPECT_EQ(artwork.license, ArtworkLicense::ccBySa4);
    EXPECT_TRUE(artwork.isSensitive);
    ASSERT_TRUE(artwork.visual);
    EXPECT_EQ(artwork.visual->meanLuminance, 0.625);
    EXPECT_EQ(artwork.visual->perceptualHash, "f0e1d2c3b4a59687");
}

// For sensitive, license and attributes, null reads the same as a missing key. The JSON key is
// "sensitive" although the field is isSensitive, so an "isSensitive" key is ignored like any
// unknown key and the record stays not sensitive.
TEST(ArtworkRecord, NullOptionalsAndSensitiveKeys) {
    struct Case {
        const char* label;
        std::function<void(json::OrderedJson&)> edit;
        bool sensitive;
        ArtworkLicense license;
    };
    const std::vector<Case> cases = {
        {"sensitive null", [](json::OrderedJson& o) { o["sensitive"] = nullptr; }, false, ArtworkLicense::publicDomain},
        {"isSensitive is not read", [](json::OrderedJson& o) { o["isSensitive"] = true; }, false,
         ArtworkLicense::publicDomain},
        {"sensitive true", [](json::OrderedJson& o) { o["sensitive"] = true; }, true, ArtworkLicense::publicDomain},
        {"license null", [](json::OrderedJson& o) { o["license"] = nullptr; }, false, ArtworkLicense::publicDomain},
        {"license ccBy4", [](json::OrderedJson& o) { o["license"] = "ccBy4"; }, false, ArtworkLicense::ccBy4},
        {"attributes null and unknown key",
         [](json::OrderedJson& o) {
             o["attributes"] = nullptr;
             o["curatorNote"] = {{"anything", 1}};
         },
         false, ArtworkLicense::publicDomain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Built afresh for each row, so one edit cannot leak into the next.
        json::OrderedJson object = requiredArtworkObject();
        c.edit(object);
        const Artwork artwork = decodeInList(object);
        EXPECT_EQ(artwork.isSensitive, c.sensitive);
        EXPECT_EQ(artwork.license, c.license);
        EXPECT_TRUE(artwork.attributes.empty());
    }
}

// A failure must name the exact place, down to the list index or nested key. A missing key is
// reported at the path it would have had, as in "artworks[0].title". Unlike the optional keys
// above, a required key set to null is an error.
TEST(ArtworkRecord, DecodingFailuresNameTheKeyPath) {
    struct Case {
        const char* label;
        std::function<void(json::OrderedJson&)> edit;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"license written as a label", [](json::OrderedJson& o) { o["license"] = "CC BY 4.0"; }, "artworks[0].license"},
        {"missing title", [](json::OrderedJson& o) { o.erase("title"); }, "artworks[0].title"},
        {"null description", [](json::OrderedJson& o) { o["description"] = nullptr; }, "artworks[0].description"},
        {"missing themes", [](json::OrderedJson& o) { o.erase("themes"); }, "artworks[0].themes"},
        {"capitalised movement", [](json::OrderedJson& o) { o["movement"] = "Cubism"; }, "artworks[0].movement"},
        {"movement outside the list", [](json::OrderedJson& o) { o["movement"] = "fauvism"; }, "artworks[0].movement"},
        {"unknown theme",
         [](json::OrderedJson& o) {
             // The first theme is valid, so the failure has to point at index 1 and not at the
             // list as a whole.
             o["themes"] = {"landscape", "seascape"};
         },
         "artworks[0].themes[1]"},
        {"unknown attribute",
         [](json::OrderedJson& o) {
             // Names are matched with their case: "book" is accepted and "Book" is not.
             o["attributes"] = {"book", "Book"};
         },
         "artworks[0].attributes[1]"},
        {"fractional width", [](json::OrderedJson& o) { o["imageWidth"] = 4000.5; }, "artworks[0].imageWidth"},
        {"height as a string", [](json::OrderedJson& o) { o["imageHeight"] = "3000"; }, "artworks[0].imageHeight"},
        {"image address with a space", [](json::OrderedJson& o) { o["imageURL"] = "not a url"; },
         "artworks[0].imageURL"},
        {"sensitive as a string", [](json::OrderedJson& o) { o["sensitive"] = "true"; }, "artworks[0].sensitive"},
        {"creation date without a day",
         [](json::OrderedJson& o) {
             o["preciseCreationDate"] = {{"year", 1906}, {"month", 5}};
         },
         "artworks[0].preciseCreationDate.day"},
        {"visual without luminance",
         [](json::OrderedJson& o) {
             // The hue weights and chromatic share are missing as well, but they are optional, so
             // the error falls on meanLuminance.
             o["visual"] = {{"borderPlainness", 0.1}, {"meanSaturation", 0.2}};
         },
         "artworks[0].visual.meanLuminance"},
        {"visual as a list", [](json::OrderedJson& o) { o["visual"] = json::OrderedJson::array(); },
         "artworks[0].visual"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        json::OrderedJson object = requiredArtworkObject();
        c.edit(object);
        // The decoding is passed as a lambda so that it runs, and fails, inside the helper that
        // checks the path.
        EXPECT_TRUE(ovra::fixtures::failsAtKeyPath([&] { decodeInList(object); }, c.path));
    }
}

// Compares records and not JSON, because writing may add keys: the minimal object goes in with 13
// and comes out with 16, as attributes, license and sensitive are written out. Both objects are
// tried so that absent and present optionals each survive the round trip.
TEST(ArtworkRecord, WritingAndDecodingAgainGivesAnEqualRecord) {
    for (const json::OrderedJson& source : {requiredArtworkObject(), completeArtworkObject()}) {
        const Artwork original = decodeInList(source);
        const json::OrderedJson written = toJson(original);
        const Artwork again = decodeInList(written);
        EXPECT_EQ(again, original);
        // Equal records must have equal hashes, or hashed containers would treat them as different
        // keys.
        EXPECT_EQ(std::hash<Artwork>{}(again), std::hash<Artwork>{}(original));
    }
}

// Defaults that have a value are written, while empty optionals are left out altogether and not
// written as null.
TEST(ArtworkRecord, WritingSpellsOutDefaultsAndOmitsAbsentOptionals) {
    const json::OrderedJson written = toJson(decodeInList(requiredArtworkObject()));
    EXPECT_EQ(written.at("attributes"), json::OrderedJson::array());
    EXPECT_EQ(written.at("license"), "publicDomain");
    EXPECT_EQ(written.at("sensitive"), false);
    EXPECT_FALSE(written.contains("isSensitive"));
    for (const char* key : {"preciseCreationDate", "medium", "imageRevision", "sourcePageURL", "visual"}) {
        EXPECT_FALSE(written.contains(key)) << key;
    }
    std::vector<std::string> keys;
    for (const auto& item : written.items()) keys.push_back(item.key());
    // The order of the keys is part of the check. It is the writer's own: attributes follows
    // themes even though the source object had no such key.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "title", "artistId", "movement", "themes", "attributes",
                                              "displayYear", "description", "museumId", "imageURL", "thumbnailURL",
                                              "imageWidth", "imageHeight", "attribution", "license", "sensitive"}));
}

// Starts from the complete object because some edits reach through optionals, such as the creation
// date's day and the last hue weight, and those must be present. Each edit alters one thing in a
// fresh copy, so a failure points to a single field.
TEST(ArtworkRecord, EqualityAndHashCoverEveryField) {
    const Artwork base = decodeInList(completeArtworkObject());
    const std::vector<std::function<void(Artwork&)>> edits = {
        [](Artwork& a) { a.title += "!"; },          [](Artwork& a) { a.themes.pop_back(); },
        [](Artwork& a) { a.attributes.clear(); },    [](Artwork& a) { a.preciseCreationDate->day = 2; },
        [](Artwork& a) { a.imageRevision.reset(); }, [](Artwork& a) { a.license = ArtworkLicense::cc0; },
        [](Artwork& a) { a.isSensitive = false; },   [](Artwork& a) { a.visual->hueWeights->back() = 0.5; },
        [](Artwork& a) { a.visual.reset(); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(i);
        Artwork changed = base;
        edits[i](changed);
        EXPECT_NE(changed, base);
        // Different records may in general share a hash, so this checks just these chosen edits:
        // each has to reach the hash as well as the comparison.
        EXPECT_NE(std::hash<Artwork>{}(changed), std::hash<Artwork>{}(base));
    }
}

// The limits 0.9 and 1.1 belong to square: 2200/2000 is 1.1 and square, 2201/2000 is 1.1005 and
// landscape, 1799/2000 is 0.8995 and portrait. A size that is zero or negative counts as ratio 1,
// so -3000x1000 is square and not portrait, as a plain division giving -3 would make it.
TEST(ArtworkRecord, OrientationThresholds) {
    struct Case {
        std::int64_t width, height;
        ArtworkOrientation orientation;
    };
    const std::vector<Case> cases = {
        {2200, 2000, ArtworkOrientation::square},  {2201, 2000, ArtworkOrientation::landscape},
        {1800, 2000, ArtworkOrientation::square},  {1799, 2000, ArtworkOrientation::portrait},
        {0, 2000, ArtworkOrientation::square},     {3000, 0, ArtworkOrientation::square},
        {-3000, 1000, ArtworkOrientation::square}, {3000, 1000, ArtworkOrientation::landscape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(withSize(c.width, c.height).orientation(), c.orientation);
    }
    EXPECT_EQ(orientationForAspectRatio(1.1), ArtworkOrientation::square);
    EXPECT_EQ(orientationForAspectRatio(0.9), ArtworkOrientation::square);
    // Ordered comparisons with NaN are false, so NaN is neither above 1.1 nor below 0.9 and has to
    // end up as square.
    EXPECT_EQ(orientationForAspectRatio(std::numeric_limits<double>::quiet_NaN()), ArtworkOrientation::square);
    EXPECT_EQ(orientationForAspectRatio(std::numeric_limits<double>::infinity()), ArtworkOrientation::landscape);
}

// If either size is zero or negative the ratio falls back to 1.0, which avoids a division by zero.
// The fit then follows from that ratio: 1.0 is 0.2 away from 1.2, within 0.35. Even a 0x0 record
// fits, so fitsScreen() looks at proportions alone and sets no minimum width.
TEST(ArtworkRecord, AspectRatioOfMissingSizesIsOne) {
    for (const auto& [w, h] :
         std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 3000}, {4000, 0}, {0, 0}, {-4, 3}}) {
        const Artwork artwork = withSize(w, h);
        EXPECT_EQ(artwork.aspectRatio(), 1.0);
        EXPECT_TRUE(artwork.fitsScreen(1.2, 0.35));
    }
    EXPECT_EQ(withSize(4000, 3000).aspectRatio(), 4000.0 / 3000.0);
}

TEST(ArtworkRecord, ScreenFitToleranceIsInclusive) {
    // 1950 / 1000 - 1.6 is 0.34999999999999987 in floating point;
    // 1.6 - 2500 / 2000 is 0.3500000000000001.
    ASSERT_EQ(std::abs(1950.0 / 1000.0 - 1.6), 0.34999999999999987);
    // These assertions pin the rounding first. If the arithmetic came out differently, the test
    // would stop here and not put the blame on fitsScreen().
    ASSERT_EQ(std::abs(2500.0 / 2000.0 - 1.6), 0.3500000000000001);
    EXPECT_TRUE(withSize(1950, 1000).fitsScreen(1.6, 0.35));
    EXPECT_FALSE(withSize(2500, 2000).fitsScreen(1.6, 0.35));
    // With a tolerance of zero, a difference of exactly zero still fits, which a strict "less
    // than" would refuse.
    EXPECT_TRUE(withSize(1600, 1000).fitsScreen(1.6, 0.0));
}

// The range runs from the smallest to the largest year found, whatever their order in the text, so
// "1890, reworked 1885" gives 1885 to 1890. Numbers of one or two digits are not taken as years:
// "5 May 1871" gives only 1871, and "12 May 99" gives nothing. Three digits are enough, as 800
// shows.
TEST(ArtworkRecord, DocumentedCreationYears) {
    using Range = ClosedRange<std::int64_t>;
    struct Case {
        const char* displayYear;
        std::optional<Range> range;
    };
    // The literal with \xff is split in two because a hex escape takes in all the hex digits after
    // it, and would otherwise swallow 1885.
    const std::vector<Case> cases = {
        {"c. 1650", Range{1650, 1650}},
        {"1885\u20131890", Range{1885, 1890}},
        {"1890s", Range{1890, 1890}},
        {"5 May 1871", Range{1871, 1871}},
        {"1650 or 1651", Range{1650, 1651}},
        {"1890, reworked 1885", Range{1885, 1890}},
        {"18th century", std::nullopt},
        {"Date unknown", std::nullopt},
        {"", std::nullopt},
        {"12 May 99", std::nullopt},
        {"Edo period, 800 prints", Range{800, 800}},
        // Full-width digits are decimal digits but not ASCII: the run is dropped.
        {"\uff11\uff18\uff19\uff10", std::nullopt},
        {"\uff11\uff18\uff19\uff10 (1890)", Range{1890, 1890}},
        // A run mixing them is one run, and dropped whole.
        {"1890\uff11, 1700", Range{1700, 1700}},
        // A byte that is not UTF-8 ends a run like any other non-digit.
        {"1890\xff"
         "1885",
         Range{1885, 1890}},
        // Too large for 64 bits: dropped.
        {"99999999999999999999 or 1700", Range{1700, 1700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayYear);
        EXPECT_EQ(withDisplayYear(c.displayYear).documentedCreationYearRange(), c.range);
    }
}

// Colours need the visual statistics, the hue weights and the chromatic share together. With a
// share of 0.5, a weight of 0.2 at index 14 alone gives blue and nothing else.
TEST(ArtworkRecord, ColoursComeFromTheVisualStatistics) {
    Artwork artwork;
    EXPECT_TRUE(artwork.colors().empty());
    VisualStats stats;
    stats.hueWeights = std::vector<double>(24, 0.0);
    (*stats.hueWeights)[14] = 0.2;
    stats.chromaticShare = 0.5;
    artwork.visual = stats;
    EXPECT_EQ(artwork.colors(), (ArtColorSet{ArtColor::blue}));
    // The hue weights stay in place, so the empty result comes from the missing share alone. It
    // also shows that colors() follows the current statistics and does not keep the earlier blue.
    artwork.visual->chromaticShare.reset();
    EXPECT_TRUE(artwork.colors().empty());
}

}  // namespace
