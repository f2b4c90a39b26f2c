/*
 * Checks when a catalog gives a profile for a single artist, and which work count, active years
 * and lifespan it draws from dates that may be vague, missing or reversed. The tests get their
 * data from one in-memory catalog, so a work or artist added there can shift the values expected
 * further down. One test compares the catalog without its sensitive work with the full one, and
 * the others use the full one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QueryFixtures.hpp"
#include "catalog/ArtworkCatalog.hpp"

namespace ovra {
namespace {

using namespace fixtures;

std::shared_ptr<const ArtworkCatalog> profileCatalog() {
    Artist hals = makeArtist("hals", "Frans Hals");
    hals.birthDate = DayDate{1582, 1, 1};
    hals.deathDate = DayDate{1666, 8, 26};
    Artist reversed = makeArtist("reversed", "Reversed");
    reversed.birthDate = DayDate{1700, 1, 1};
    reversed.deathDate = DayDate{1650, 1, 1};
    Artist bornOnly = makeArtist("born", "Born Only");
    bornOnly.birthDate = DayDate{1800, 5, 5};
    // 1630 lies before the other dates of "hals", so the lower end of the active years shows
    // whether this sensitive work was counted.
    Artwork hidden = queryArtwork("h4", "hals", "museum", Movement::baroque, {}, "1630");
    hidden.isSensitive = true;
    return ArtworkCatalog::make(
        {queryArtwork("h1", "hals", "museum", Movement::baroque, {}, "c. 1650"),
         queryArtwork("u1", "undated", "museum", Movement::baroque, {}, "Date unknown"),
         queryArtwork("h2", "hals", "museum", Movement::baroque, {}, "1660–1665"),
         queryArtwork("h3", "hals", "museum", Movement::baroque, {}, "Date unknown"), hidden,
         queryArtwork("u2", "undated", "museum", Movement::baroque, {}, "18th century")},
        {hals, reversed, bornOnly, makeArtist("undated", "Undated Painter"), makeArtist("idle", "No Works")},
        {makeMuseum("museum", "Museum")});
}

TEST(ArtistProfiles, OneArtistFilterAndBlankQueryGiveTheProfile) {
    const auto catalog = profileCatalog()->removingSensitiveArtworks();
    const ArtworkFilter hals = ArtworkFilter{}.togglingArtist("hals");
    const auto profile = catalog->artistProfile("  \n", hals);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->artist.name, "Frans Hals");
    EXPECT_EQ(profile->artworkCount, 3);
    // "c. 1650" gives the start and "1660–1665" gives the end through its second year. The undated
    // h3 is one of the three works but adds no year.
    EXPECT_EQ(profile->activeYears, (ClosedRange<std::int64_t>{1650, 1665}));

    // The full catalog counts the hidden work too.
    const auto full = profileCatalog()->artistProfile("", hals);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->artworkCount, 4);
    EXPECT_EQ(full->activeYears, (ClosedRange<std::int64_t>{1630, 1665}));
}

TEST(ArtistProfiles, NoProfileCases) {
    const auto catalog = profileCatalog();
    struct Case {
        const char* name;
        const char* query;
        ArtworkFilter filter;
    };
    // A profile needs a blank query, exactly one artist that the catalog knows and no other
    // filter. The first case fails on its query alone, although the text is the very id of the
    // filtered artist.
    const Case cases[] = {
        {"query text", "hals", ArtworkFilter{}.togglingArtist("hals")},
        {"artist and theme", "", ArtworkFilter{}.togglingArtist("hals").toggling(Theme::religion)},
        {"theme only", "", ArtworkFilter{}.toggling(Theme::religion)},
        {"switch only", "", ArtworkFilter{}.withFitsScreenOnly(true)},
        {"two artists", "", ArtworkFilter{}.togglingArtist("hals").togglingArtist("undated")},
        {"unknown artist", "", ArtworkFilter{}.togglingArtist("ghost")},
        {"empty filter", "", ArtworkFilter{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(catalog->artistProfile(c.query, c.filter), std::nullopt);
    }
}

TEST(ArtistProfiles, UndatedWorksAndArtistsWithoutWorks) {
    const auto catalog = profileCatalog();
    const auto undated = catalog->artistProfile("", ArtworkFilter{}.togglingArtist("undated"));
    ASSERT_TRUE(undated);
    EXPECT_EQ(undated->artworkCount, 2);
    // "18th century" is not turned into a span of years, so both works count while the range stays
    // absent.
    EXPECT_EQ(undated->activeYears, std::nullopt);
    const auto idle = catalog->artistProfile("", ArtworkFilter{}.togglingArtist("idle"));
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->artworkCount, 0);
}

TEST(ArtistProfiles, LifespansOnlyForCompleteForwardDates) {
    const auto lifespans = profileCatalog()->artistLifespans();
    // "reversed" would run from 1700 back to 1650 and "born" has no end, so neither gets an entry.
    EXPECT_EQ(lifespans, (std::map<std::string, ClosedRange<std::int64_t>>{{"hals", {1582, 1666}}}));
}

}  // namespace
}  // namespace ovra
