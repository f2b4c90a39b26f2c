/*
 * Fixes the order and content of a day's recommendations: anniversaries of creation, birth and
 * death by rank, or a single curator's pick when the day has none. Small catalogs are built by
 * hand, run through the engine for a chosen date, calendar and screen, and reduced to id, kind and
 * years for comparison. Further tests cover leap days, extreme years, the lifetime of results, and
 * empty input. The last one checks the ranks and hashes of the reasons on their own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "WallpaperTestSupport.hpp"
#include "wallpaper/RecommendationEngine.hpp"
#include "core/support/FixedOffsetCalendar.hpp"

namespace ovra {
namespace {

using wallpapertest::artwork;
using Kind = RecommendationReason::Kind;

// The id is moved into the artist first and the name copied from there, because the parameter must
// not be read after the move.
Artist artist(std::string id, std::optional<DayDate> born, std::optional<DayDate> died) {
    Artist a;
    a.id = std::move(id);
    a.name = a.id;
    a.birthDate = born;
    a.deathDate = died;
    return a;
}

// The default artist id is in none of these catalogs, so such an artwork has no artist and gets no
// birthday or death anniversary. The default size has an aspect of 1.6 and is eligible on the
// default screen.
Artwork createdOn(std::string id, std::optional<DayDate> date, std::string artistId = "nobody",
                  std::int64_t width = 4800, std::int64_t height = 3000) {
    auto a = artwork(std::move(id), width, height);
    a.preciseCreationDate = date;
    a.artistId = std::move(artistId);
    return a;
}

struct Expected {
    std::string id;
    Kind kind;
    std::int64_t yearsAgo;
    bool operator==(const Expected&) const = default;
};

// Lets a failed comparison print readable entries such as triple/.../95 instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Expected& e) {
    return out << e.id << "/" << rawValue(e.kind) << "/" << e.yearsAgo;
}

// Drops the artist and keeps the order, so one comparison checks both the entries and their
// sequence.
std::vector<Expected> summary(const std::vector<Recommendation>& list) {
    std::vector<Expected> out;
    for (const auto& r : list) out.push_back({r.id(), r.reason.kind, r.reason.yearsAgo});
    return out;
}

class RecommendationEngineDay : public ::testing::Test {
protected:
    fixtures::FixedOffsetCalendar utc;
    ScreenProfile screen = ScreenProfile::defaultProfile();

    // Noon by default, well away from the day's borders. The tests of those borders pass their own
    // hour.
    Instant day(int year, int month, int dayOfMonth, int hour = 12) const {
        return *utc.instant(year, month, dayOfMonth, hour);
    }
};

TEST_F(RecommendationEngineDay, PrecedenceOfAnniversaries) {
    // The catalog order differs from the expected order on purpose. Old-narrow stands before
    // old-wide, so only the score can swap them, and other-day misses the date by one day and must
    // not appear. Triple matches through its creation and through both dates of its artist, so it
    // is listed three times.
    const auto catalog = ArtworkCatalog::make(
        {
            createdOn("plain-death", std::nullopt, "plain"),
            createdOn("created-37", DayDate{1988, 6, 15}),
            createdOn("old-narrow", std::nullopt, "old", 3000, 3000),  // lower score than old-wide
            createdOn("created-100", DayDate{1925, 6, 15}),
            createdOn("triple", DayDate{1930, 6, 15}, "both"),
            createdOn("created-0", DayDate{2025, 6, 15}),
            createdOn("old-wide", std::nullopt, "old"),
            createdOn("other-day", DayDate{1925, 6, 16}, "unknown-artist"),
        },
        {
            artist("old", DayDate{1875, 6, 15}, DayDate{1940, 3, 1}),    // 150th birthday
            artist("plain", DayDate{1900, 1, 1}, DayDate{1962, 6, 15}),  // ordinary death anniversary
            artist("both", DayDate{1900, 6, 15}, DayDate{1950, 6, 15}),  // 125th birthday, 75th death
        },
        {});
    // Among milestones a higher number doesn't win: triple's 125th birthday comes before
    // old-wide's 150th. Both have the same size, and triple comes first in the catalog.
    const auto list = RecommendationEngine::recommendations(*catalog, day(2025, 6, 15), utc, screen);
    const std::vector<Expected> expected = {
        {"created-100", Kind::createdOnThisDay, 100},  // milestone creation first
        {"created-37", Kind::createdOnThisDay, 37},    // ordinary creations in catalog order
        {"triple", Kind::createdOnThisDay, 95},
        {"created-0", Kind::createdOnThisDay, 0},  // 0 years is no milestone
        {"triple", Kind::artistBirthday, 125},     // milestone birthdays, better score first
        {"old-wide", Kind::artistBirthday, 150},
        {"old-narrow", Kind::artistBirthday, 150},
        {"triple", Kind::artistDeathAnniversary, 75},  // milestone death anniversary
        {"plain-death", Kind::artistDeathAnniversary, 63},
    };
    EXPECT_EQ(summary(list), expected);
    ASSERT_FALSE(list.empty());
    // The artist id of created-100 names nobody in the catalog, so the pointer is null. Code that
    // reads the artist has to allow for that.
    EXPECT_EQ(list[0].artist, nullptr);
    ASSERT_NE(list[4].artist, nullptr);
    EXPECT_EQ(list[4].artist->id, "both");

    const auto pick = RecommendationEngine::dailyPick(*catalog, day(2025, 6, 15), utc, screen);
    ASSERT_TRUE(pick);
    EXPECT_EQ(*pick, list.front());

    // The plain calendar day of the calendar's zone decides, not UTC's.
    const fixtures::FixedOffsetCalendar tokyo(9 * 3600);
    // 20:00 UTC on 14 June is 05:00 on 15 June at nine hours ahead, so the anniversary already
    // counts there.
    const Instant eveningBeforeInUtc = *utc.instant(2025, 6, 14, 20);
    EXPECT_EQ(RecommendationEngine::dailyPick(*catalog, eveningBeforeInUtc, tokyo, screen)->id(), "created-100");
    // Hours before 04:00 still belong to the calendar day.
    EXPECT_EQ(RecommendationEngine::dailyPick(*catalog, day(2025, 6, 15, 0), utc, screen)->id(), "created-100");
}

TEST_F(RecommendationEngineDay, LeapDayMatchesOnlyItself) {
    const auto catalog =
        ArtworkCatalog::make({createdOn("leap", DayDate{2020, 2, 29}), createdOn("filler", std::nullopt)}, {}, {});
    EXPECT_EQ(summary(RecommendationEngine::recommendations(*catalog, day(2024, 2, 29), utc, screen)),
              (std::vector<Expected>{{"leap", Kind::createdOnThisDay, 4}}));
    // The days around a missing 29 February don't stand in for it, and 28 February of a leap year
    // doesn't match either. Each gives one curator's pick.
    for (const auto& date : {day(2025, 2, 28), day(2025, 3, 1), day(2024, 2, 28)}) {
        const auto list = RecommendationEngine::recommendations(*catalog, date, utc, screen);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].reason, RecommendationReason::curatorPick());
    }
}

TEST_F(RecommendationEngineDay, FarFetchedYearsSaturate) {
    // 2025 minus the lowest year would overflow and is held at the highest value. 2025 minus the
    // highest year still fits and gives a negative count. Neither is a milestone, so both keep
    // their catalog order.
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    const auto catalog = ArtworkCatalog::make(
        {createdOn("ancient", DayDate{lowest, 6, 15}), createdOn("future", DayDate{highest, 6, 15})}, {}, {});
    EXPECT_EQ(summary(RecommendationEngine::recommendations(*catalog, day(2025, 6, 15), utc, screen)),
              (std::vector<Expected>{{"ancient", Kind::createdOnThisDay, highest},
                                     {"future", Kind::createdOnThisDay, 2025 - highest}}));
}

TEST_F(RecommendationEngineDay, CuratorPickWalksThePoolDayByDay) {
    // All artworks have the same size and so the same score, which leaves them in catalog order.
    // The number in the id is therefore the index in the pool.
    auto eligibleCatalog = [](int count) {
        std::vector<Artwork> artworks;
        for (int i = 0; i < count; ++i) artworks.push_back(createdOn("w" + std::to_string(i), std::nullopt));
        return ArtworkCatalog::make(std::move(artworks), {}, {});
    };
    struct Case {
        int catalogSize;
        Instant date;
        std::string expected;
    };
    // The expected ids follow from a pool of a quarter of the eligible artworks, at least 50 but
    // no more than there are, indexed by the day of the year modulo its size. For 400 on 1 March
    // the pool is 100 and 60 % 100 is 60. For 30 on 31 January it is 31 % 30, which is 1.
    const std::vector<Case> cases = {
        {120, day(2025, 1, 1), "w1"},    // pool of the first 50: ordinal 1 -> index 1
        {120, day(2025, 2, 19), "w0"},   // day 50 -> index 0
        {120, day(2025, 2, 18), "w49"},  // day 49 -> the last of the 50
        {200, day(2025, 3, 1), "w10"},   // 200 still uses 50: day 60 -> 10
        {201, day(2025, 3, 1), "w10"},   // 201: the first 50 (201 / 4): day 60 -> 10
        {400, day(2025, 4, 10), "w0"},   // the first 100: day 100 -> 0
        {400, day(2025, 3, 1), "w60"},   // day 60 -> 60, beyond 50
        {30, day(2025, 1, 31), "w1"},    // all 30: day 31 -> 1
        {1, day(2025, 7, 7), "w0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.catalogSize) + " -> " + c.expected);
        const auto catalog = eligibleCatalog(c.catalogSize);
        const auto list = RecommendationEngine::recommendations(*catalog, c.date, utc, screen);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].id(), c.expected);
        EXPECT_EQ(list[0].reason.kind, Kind::curatorPick);
    }

    // The pool follows the candidates' score order.
    const auto mixed = ArtworkCatalog::make(
        {createdOn("squarish", std::nullopt, "x", 3000, 2300), createdOn("exact", std::nullopt, "x"),
         createdOn("narrow", std::nullopt, "x", 3000, 2100)},
        {artist("x", std::nullopt, std::nullopt)}, {});
    const auto pick = RecommendationEngine::dailyPick(*mixed, day(2025, 1, 1), utc, screen);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->id(), "narrow");  // order exact, narrow, squarish; day 1 -> index 1
    ASSERT_NE(pick->artist, nullptr);
    EXPECT_EQ(pick->artist->id, "x");

    // Without eligible artworks the pool is the whole catalog in file order.
    const auto small = ArtworkCatalog::make(
        {createdOn("s0", std::nullopt, "x", 800, 600), createdOn("s1", std::nullopt, "x", 100, 600),
         createdOn("s2", std::nullopt, "x", 800, 600)},
        {}, {});
    EXPECT_EQ(RecommendationEngine::dailyPick(*small, day(2025, 1, 1), utc, screen)->id(), "s1");
    EXPECT_EQ(RecommendationEngine::dailyPick(*small, day(2025, 1, 3), utc, screen)->id(), "s0");
}

TEST_F(RecommendationEngineDay, RecommendationsKeepTheirCatalogAlive) {
    // The test holds the only named pointer to the catalog. After the reset, the pick itself must
    // keep the artwork and artist it points to alive.
    auto catalog = ArtworkCatalog::make({createdOn("today", DayDate{1900, 6, 15}, "x")},
                                        {artist("x", std::nullopt, std::nullopt)}, {});
    auto pick = RecommendationEngine::dailyPick(*catalog, day(2025, 6, 15), utc, screen);
    catalog.reset();  // the application replaced its catalog
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->id(), "today");
    ASSERT_NE(pick->artist, nullptr);
    EXPECT_EQ(pick->artist->id, "x");
}

TEST_F(RecommendationEngineDay, NothingWithoutArtworksOrADate) {
    EXPECT_TRUE(RecommendationEngine::recommendations(*ArtworkCatalog::empty(), day(2025, 6, 15), utc, screen).empty());
    EXPECT_EQ(RecommendationEngine::dailyPick(*ArtworkCatalog::empty(), day(2025, 6, 15), utc, screen), std::nullopt);

    // A calendar that can't break an instant into fields. Without a local date there isn't even a
    // curator's pick, although the artwork below would have its 25th anniversary on that day.
    struct Blank final : Calendar {
        std::optional<CalendarFields> fields(Instant) const override { return std::nullopt; }
        std::optional<Instant> startOfDay(Instant) const override { return std::nullopt; }
        std::optional<Instant> addingDays(Instant, std::int32_t) const override { return std::nullopt; }
    };
    const auto catalog = ArtworkCatalog::make({createdOn("a", DayDate{2000, 1, 1})}, {}, {});
    EXPECT_TRUE(RecommendationEngine::recommendations(*catalog, day(2025, 1, 1), Blank{}, screen).empty());
}

TEST(RecommendationReasonValue, MilestonesAndHash) {
    struct Case {
        RecommendationReason reason;
        int precedence;
    };
    // A lower number comes earlier. A milestone here is a positive multiple of 25, so 0 and -25
    // rank as ordinary. Milestones of birth and death (2, 3) both come before ordinary birthdays
    // (4), and the curator's pick stays behind them all.
    const std::vector<Case> cases = {
        {RecommendationReason::createdOnThisDay(25), 0},
        {RecommendationReason::createdOnThisDay(0), 1},
        {RecommendationReason::createdOnThisDay(-25), 1},
        {RecommendationReason::createdOnThisDay(26), 1},
        {RecommendationReason::artistBirthday(150), 2},
        {RecommendationReason::artistBirthday(149), 4},
        {RecommendationReason::artistDeathAnniversary(50), 3},
        {RecommendationReason::artistDeathAnniversary(1), 5},
        {RecommendationReason::curatorPick(), 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.reason.kind)) + " " + std::to_string(c.reason.yearsAgo));
        EXPECT_EQ(c.reason.precedence(), c.precedence);
    }
    std::hash<RecommendationReason> hash;
    EXPECT_EQ(hash(RecommendationReason::artistBirthday(3)), hash(RecommendationReason::artistBirthday(3)));
    // Equal years with different kinds must hash apart, which fails if the hash covers the years
    // alone. Unequal hashes are no general guarantee, so this holds for the chosen pair.
    EXPECT_NE(hash(RecommendationReason::artistBirthday(3)), hash(RecommendationReason::createdOnThisDay(3)));
}

}  // namespace
}  // namespace ovra
