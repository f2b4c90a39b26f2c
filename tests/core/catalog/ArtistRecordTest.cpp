/*
 * Checks how artist, museum and date records are read from JSON, written back and turned into
 * labels. Records are decoded either as the root of a text or as the one element of a named list,
 * and the second way gives errors a full key path such as "artists[0].bio". Dates are stored
 * without range checks, so the tests also fix how lifespans and birthday matching treat months and
 * days that are zero or out of range.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/Artist.hpp"
#include "catalog/ArtistJson.hpp"
#include "catalog/DayDate.hpp"
#include "catalog/DayDateJson.hpp"
#include "catalog/Museum.hpp"
#include "catalog/MuseumJson.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"
#include "core/support/JsonErrorPath.hpp"

namespace {

using namespace ovra;

template <class T>
T decodeText(const std::string& text) {
    return json::decode(text, [](const json::Value& root) { return fromJson<T>(root); });
}

// Wraps the object in a list of one, dumps it to bytes and parses it again, so the record passes
// through the real parser and its errors carry the list key and index. The front element exists
// whenever decoding succeeds, since exactly one object goes in.
template <class T>
T decodeInList(const char* listKey, const json::OrderedJson& object) {
    const std::string bytes = json::dump(json::OrderedJson{{listKey, json::OrderedJson::array({object})}});
    return json::decode(bytes, [&](const json::Value& root) { return root.object().list(listKey, fromJson<T>); })
        .front();
}

Artist artistWith(std::optional<DayDate> birth, std::optional<DayDate> death) {
    Artist artist;
    artist.id = "a";
    artist.birthDate = birth;
    artist.deathDate = death;
    return artist;
}

TEST(ArtistRecord, DecodesWithOnlyIdNameAndBio) {
    const Artist artist = decodeText<Artist>(R"({"id":"hokusai","name":"Katsushika Hokusai","bio":"Print maker."})");
    EXPECT_EQ(artist.id, "hokusai");
    EXPECT_EQ(artist.bio, "Print maker.");
    EXPECT_FALSE(artist.wikidataID);
    EXPECT_FALSE(artist.nationality);
    EXPECT_FALSE(artist.birthDate);
    EXPECT_FALSE(artist.deathDate);
    EXPECT_FALSE(artist.bioSourceURL);
}

// The path must lead to the innermost value that failed: the year 1701.5 is reported at
// birthDate.year, not at birthDate. A required key fails the same way whether it is missing or
// null.
TEST(ArtistRecord, FailuresNameTheKeyPath) {
    struct Case {
        const char* label;
        json::OrderedJson object;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"no bio", {{"id", "x"}, {"name", "X"}}, "artists[0].bio"},
        {"null name", {{"id", "x"}, {"name", nullptr}, {"bio", ""}}, "artists[0].name"},
        {"bad source address",
         {{"id", "x"}, {"name", "X"}, {"bio", ""}, {"bioSourceURL", "a b"}},
         "artists[0].bioSourceURL"},
        {"fractional birth year",
         {{"id", "x"}, {"name", "X"}, {"bio", ""}, {"birthDate", {{"year", 1701.5}, {"month", 3}, {"day", 2}}}},
         "artists[0].birthDate.year"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(ovra::fixtures::failsAtKeyPath([&] { decodeInList<Artist>("artists", c.object); }, c.path));
    }
}

TEST(ArtistRecord, RoundTripKeepsAbsentOptionalsAbsent) {
    const json::OrderedJson full = {{"id", "watteau"},
                                    {"name", "Antoine Watteau"},
                                    {"wikidataID", "Q183221"},
                                    {"nationality", "French"},
                                    {"birthDate", {{"year", 1684}, {"month", 10}, {"day", 10}}},
                                    {"deathDate", {{"year", 1721}, {"month", 7}, {"day", 18}}},
                                    {"bio", "Painter of fetes galantes."},
                                    {"bioSourceURL", "https://example.org/watteau"},
                                    {"unknownKey", 1}};
    // The explicit null and the keys left out here test the optional fields, while the full record
    // has a value for each of them.
    const json::OrderedJson minimal = {{"id", "m"}, {"name", "M"}, {"bio", "b"}, {"nationality", nullptr}};
    for (const json::OrderedJson& source : {full, minimal}) {
        const Artist artist = decodeInList<Artist>("artists", source);
        const json::OrderedJson written = toJson(artist);
        // Keys the record does not know are dropped on reading, so writing a record back does not
        // preserve them.
        EXPECT_FALSE(written.contains("unknownKey"));
        EXPECT_EQ(written.contains("nationality"), artist.nationality.has_value());
        const Artist again = decodeInList<Artist>("artists", written);
        EXPECT_EQ(again, artist);
        // Equal records must hash alike, or a copy read back would not be found in an unordered
        // container.
        EXPECT_EQ(std::hash<Artist>{}(again), std::hash<Artist>{}(artist));
    }
}

// The year range and the text follow different rules. The range needs both dates with birth not
// after death, while the text shows whatever is known: 1765 and 1701 give no range but still read
// "1765 – 1701". Only the years count, so month and day 0 do no harm.
TEST(ArtistRecord, Lifespans) {
    struct Case {
        const char* label;
        std::optional<DayDate> birth, death;
        std::optional<ClosedRange<std::int64_t>> years;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"both dates", DayDate{1701, 3, 2}, DayDate{1765, 9, 30}, ClosedRange<std::int64_t>{1701, 1765},
         "1701 \u2013 1765"},
        {"death before birth", DayDate{1765, 1, 1}, DayDate{1701, 1, 1}, std::nullopt, "1765 \u2013 1701"},
        {"same year", DayDate{1600, 1, 1}, DayDate{1600, 12, 1}, ClosedRange<std::int64_t>{1600, 1600},
         "1600 \u2013 1600"},
        {"only death", std::nullopt, DayDate{1510, 5, 17}, std::nullopt, "d. 1510"},
        {"only birth", DayDate{1958, 1, 1}, std::nullopt, std::nullopt, "b. 1958"},
        {"negative year", DayDate{-20, 1, 1}, DayDate{30, 1, 1}, ClosedRange<std::int64_t>{-20, 30}, "-20 \u2013 30"},
        {"neither", std::nullopt, std::nullopt, std::nullopt, ""},
        {"years only (month and day 0)", DayDate{1488, 0, 0}, DayDate{1576, 8, 27},
         ClosedRange<std::int64_t>{1488, 1576}, "1488 – 1576"},
        {"only a death year", std::nullopt, DayDate{1348, 0, 0}, std::nullopt, "d. 1348"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Artist artist = artistWith(c.birth, c.death);
        EXPECT_EQ(artist.lifespanYears(), c.years);
        EXPECT_EQ(artist.lifespan(), c.text);
    }
}

TEST(MuseumRecord, LocationLabel) {
    struct Case {
        std::optional<std::string> city, country;
        std::string label;
    };
    // An absent part takes its separator with it, but an empty string counts as present. That is
    // why "" with "France" gives ", France" while no city with "France" gives just "France".
    const std::vector<Case> cases = {
        {"Paris", "France", "Paris, France"}, {std::nullopt, "France", "France"}, {"", "France", ", France"},
        {"Paris", std::nullopt, "Paris"},     {"Paris", "", "Paris, "},           {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        Museum museum;
        museum.city = c.city;
        museum.country = c.country;
        EXPECT_EQ(museum.locationLabel(), c.label);
    }
}

TEST(MuseumRecord, DecodeWriteAndFail) {
    const Museum museum = decodeText<Museum>(
        R"({"id":"louvre","name":"Musée du Louvre","city":"Paris","country":null,"website":"https://www.louvre.fr"})");
    EXPECT_EQ(museum.city, "Paris");
    EXPECT_FALSE(museum.country);
    ASSERT_TRUE(museum.website);
    EXPECT_EQ(museum.website->host(), "www.louvre.fr");
    // The null country is left out of the written text instead of coming back as null, and the
    // keys keep the order shown because the comparison is on the exact string.
    EXPECT_EQ(json::dump(toJson(museum)),
              R"({"id":"louvre","name":"Musée du Louvre","city":"Paris","website":"https://www.louvre.fr"})");
    EXPECT_EQ(decodeInList<Museum>("museums", toJson(museum)), museum);

    EXPECT_TRUE(ovra::fixtures::failsAtKeyPath(
        [&] {
            decodeInList<Museum>("museums", {{"id", "x"}, {"name", 3}});
        },
        "museums[0].name"));
}

TEST(DayDateRecord, MatchesMonthAndDayInAnyYear) {
    // 2025 has no 29 February, yet the date still matches: the year plays no part, neither in the
    // comparison nor in deciding how long February is. The last check swaps month and day to catch
    // arguments taken in the wrong order.
    for (std::int64_t year : {1600, 2024, 2025}) {
        const DayDate date{year, 2, 29};
        EXPECT_TRUE(date.matches(2, 29));
        EXPECT_FALSE(date.matches(2, 28));
        EXPECT_FALSE(date.matches(3, 29));
        EXPECT_FALSE(date.matches(29, 2));
    }
}

// Only the year of many life dates is known; the catalog writes them with
// month 0 and day 0. Such a date is never anyone's birthday, whatever
// month and day it is compared with.
TEST(DayDateRecord, ADateWithoutAKnownDayMatchesNothing) {
    struct Case {
        const char* name;
        DayDate date;
        std::int64_t month;
        std::int64_t day;
    };
    // Each date is compared with its own month and day, so plain equality would say yes to every
    // row. Only a check that the day can exist turns them down, and it must know month lengths to
    // refuse 31 April.
    const std::vector<Case> cases = {
        {"year only, compared with itself", {1632, 0, 0}, 0, 0},
        {"month known, day 0", {1632, 10, 0}, 10, 0},
        {"day known, month 0", {1632, 0, 31}, 0, 31},
        {"month 13", {1871, 13, 1}, 13, 1},
        {"31 April", {1871, 4, 31}, 4, 31},
        {"negative day", {1871, 5, -1}, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.date.matches(c.month, c.day));
    }
    EXPECT_TRUE((DayDate{1632, 10, 31}).matches(10, 31));
    EXPECT_TRUE((DayDate{1599, 2, 29}).matches(2, 29));
}

// Decoding accepts month 13 and day 0 as they are, so code that needs a real day must check for
// itself, as matches does.
TEST(DayDateRecord, StoresUncheckedValuesAndRoundTrips) {
    const DayDate date = decodeText<DayDate>(R"({"year":1871,"month":13,"day":0})");
    EXPECT_EQ(date, (DayDate{1871, 13, 0}));
    EXPECT_EQ(json::dump(toJson(date)), R"({"year":1871,"month":13,"day":0})");
    // Swapping month and day must change the hash. One that merely added the fields up would give
    // 1871+5+1 and 1871+1+5 the same value.
    EXPECT_NE(std::hash<DayDate>{}(DayDate{1871, 5, 1}), std::hash<DayDate>{}(DayDate{1871, 1, 5}));
}

}  // namespace
