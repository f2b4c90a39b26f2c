/*
 * Checks which artists, events and years the timeline canvas shows, and the arithmetic that places
 * them. The projection tests send one four-artist fixture through different filters, together with
 * maps of lifespans and counts, and read back the surviving timeline and its years. The scale,
 * zoom and layout tests then call small numeric helpers with ordinary, boundary and non-finite
 * input, where a clamped result is expected. The focus tests return to the fixture to grade rows
 * and moments by prominence. Tests share only constant maps and build their own timelines, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "arthistory/ArtHistoryTimelineFocus.hpp"
#include "arthistorycanvas/ArtHistoryTimelineLayout.hpp"
#include "arthistorycanvas/ArtHistoryTimelineProjection.hpp"
#include "arthistorycanvas/ArtHistoryTimelineScale.hpp"
#include "arthistorycanvas/ArtHistoryTimelineZoom.hpp"
#include "core/arthistory/TimelineTestSupport.hpp"

namespace {

using namespace ovra;
using namespace ovra::fixtures;
using Region = ArtHistoryTimelineRegion;
using Kind = ArtHistoryTimelineEventKind;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// "famous" belongs to both connections and "minor" to none. The expected rows below depend on that
// shape, so a new connection here would change the related and subdued results in the focus test
// as well.
ArtHistoryTimeline projectionFixture() {
    return ArtHistoryTimeline(
        {1800, 1950},
        {profile("famous"), profile("partner"), profile("old", Movement::baroque),
         profile("minor", Movement::realism, {Region::northAmerica})},
        {event("famous-life", "famous", 1850), event("old-life", "old", 1810), event("minor-life", "minor", 1880)},
        {connection("fp", 1860, {"famous", "partner"}), connection("fo", 1820, {"famous", "old"})});
}

// "minor" has no lifespan, and "partner" has no entry in the counts below. The tests rely on both
// gaps to show how missing data is treated.
const std::unordered_map<std::string, YearRange> lifespans = {
    {"famous", {1840, 1900}}, {"partner", {1850, 1926}}, {"old", {1600, 1680}}};
const std::unordered_map<std::string, std::int64_t> counts = {{"famous", 40}, {"old", 20}, {"minor", 3}};

// Being in the overview and being visible are separate results. "partner" is in the overview
// without a count, "minor" is left out with a count of 3, and "old" stays in the overview set
// although its life, 1600 to 1680, removes it from the timeline.
TEST(ArtHistoryTimelineProjection, EmptyFilterShowsOverviewArtistsInsideTheYears) {
    const ArtHistoryTimelineProjection projection(projectionFixture(), ArtHistoryTimelineFilter::empty(), lifespans,
                                                  counts);
    EXPECT_EQ(projection.overviewArtistIDs, (std::unordered_set<std::string>{"famous", "old", "partner"}));
    // "old" died before the timeline starts: gone with its events and connections.
    EXPECT_EQ(profileIDs(projection.timeline), (std::vector<std::string>{"famous", "partner"}));
    EXPECT_EQ(ids(projection.timeline.events()), std::vector<std::string>{"famous-life"});
    EXPECT_EQ(ids(projection.timeline.connections()), std::vector<std::string>{"fp"});
    // With no artist scope the years stay at the full range and are not fitted to the visible
    // lives.
    EXPECT_EQ(projection.visibleYears, (YearRange{1800, 1950}));
    EXPECT_FALSE(projection.isArtistScopeNarrowed);

    // Without counts nobody is shown, even though "famous" and "partner" have lifespans that
    // overlap the years.
    const ArtHistoryTimelineProjection nothing(projectionFixture(), ArtHistoryTimelineFilter::empty(), lifespans, {});
    EXPECT_TRUE(nothing.timeline.profiles().empty());
    EXPECT_TRUE(nothing.timeline.events().empty());
}

TEST(ArtHistoryTimelineProjection, RegionsLiftTheOverviewButEventKindsDoNot) {
    // The filter is filled by position: movement, artist IDs, event kinds, regions.
    const ArtHistoryTimelineProjection regions(projectionFixture(), {std::nullopt, {}, {}, {Region::northAmerica}},
                                               lifespans, counts);
    // "minor" appears here despite its low count and missing lifespan, so an unknown lifespan does
    // not hide an artist.
    EXPECT_EQ(profileIDs(regions.timeline), std::vector<std::string>{"minor"});
    EXPECT_FALSE(regions.isArtistScopeNarrowed);
    const ArtHistoryTimelineProjection kinds(projectionFixture(), {std::nullopt, {}, {Kind::life}, {}}, lifespans,
                                             counts);
    // "partner" has no life event in the fixture and still keeps its row: the kind filter does not
    // remove artists who lack a matching event.
    EXPECT_EQ(profileIDs(kinds.timeline), (std::vector<std::string>{"famous", "partner"}));
    EXPECT_FALSE(kinds.isArtistScopeNarrowed);
}

TEST(ArtHistoryTimelineProjection, NamedArtistsFocusTheYears) {
    const ArtHistoryTimelineProjection projection(projectionFixture(), {std::nullopt, {"partner"}, {}, {}}, lifespans,
                                                  counts);
    EXPECT_TRUE(projection.isArtistScopeNarrowed);
    // Naming "partner" also brings in "famous", who is joined to it by the connection "fp".
    EXPECT_EQ(profileIDs(projection.timeline), (std::vector<std::string>{"famous", "partner"}));
    // The years span both visible lives, 1840 to 1926, with 8 years added at each end: 1840 - 8 =
    // 1832 and 1926 + 8 = 1934.
    EXPECT_EQ(projection.visibleYears, (YearRange{1832, 1934}));

    // A movement whose artists have no known lifespans shows the whole range.
    const ArtHistoryTimelineProjection realism(projectionFixture(), {Movement::realism, {}, {}, {}}, lifespans, counts);
    EXPECT_EQ(realism.visibleYears, (YearRange{1800, 1950}));
    EXPECT_TRUE(realism.isArtistScopeNarrowed);

    // An inverted lifespan counts as none.
    auto inverted = lifespans;
    // The copy gives "minor" a life that ends before it starts. The artist must remain visible
    // while the years fall back to the whole range.
    inverted["minor"] = {1900, 1850};
    const ArtHistoryTimelineProjection invertedProjection(projectionFixture(), {Movement::realism, {}, {}, {}},
                                                          inverted, counts);
    EXPECT_EQ(profileIDs(invertedProjection.timeline), std::vector<std::string>{"minor"});
    EXPECT_EQ(invertedProjection.visibleYears, (YearRange{1800, 1950}));
}

TEST(ArtHistoryTimelineProjection, RevealingFilter) {
    const ArtHistoryTimelineProjection projection(projectionFixture(), ArtHistoryTimelineFilter::empty(), lifespans,
                                                  counts);
    EXPECT_EQ(projection.revealingFilter({}), ArtHistoryTimelineFilter::empty());
    // "old" needs no filter although it is not drawn, because it belongs to the overview set.
    EXPECT_EQ(projection.revealingFilter({"famous", "old"}), ArtHistoryTimelineFilter::empty());
    // One artist outside the overview is enough to require a filter that names artists. "famous"
    // must then be named too, while the unknown "x" is dropped.
    EXPECT_EQ(projection.revealingFilter({"minor", "famous", "x", "x"}).artistIDs,
              (std::set<std::string>{"famous", "minor"}));
}

TEST(ArtHistoryTimelineScale, YearAtOffset) {
    const ArtHistoryTimelineScale scale{{1800, 1900}, 4.0};
    struct Case {
        double x;
        std::int64_t year;
    };
    // At 4 points a year, offset 6 is 1.5 years and rounds up to 1802, while 5.999 falls just
    // short and gives 1801. Offsets beyond either end clamp to the range. An infinite offset gives
    // the first year, but the huge finite 1e300 gives the last.
    for (const Case& c : std::vector<Case>{{-1000, 1800},
                                           {0, 1800},
                                           {6, 1802},
                                           {5.999, 1801},
                                           {4 * 50.5, 1851},
                                           {4 * 150, 1900},
                                           {nan, 1800},
                                           {inf, 1800},
                                           {1e300, 1900}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(scale.year(c.x), c.year);
    }
    // Halfway rounds away from zero, also before the common era.
    EXPECT_EQ((ArtHistoryTimelineScale{{-100, 100}, 1.0}).year(49.5), -51);
    EXPECT_EQ((ArtHistoryTimelineScale{{-100, 100}, 1.0}).year(150.5), 51);
    // A scale that is zero, negative or not finite cannot be divided by sensibly, so the first
    // year is returned.
    for (double points : {0.0, nan, -1.0, inf})
        EXPECT_EQ((ArtHistoryTimelineScale{{1800, 1900}, points}).year(40), 1800);
    // 1e10 / 1e-300 overflows a double to infinity. The result has to be clamped before it becomes
    // an integer, since converting an out-of-range double is undefined behaviour.
    const ArtHistoryTimelineScale extreme{
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}, 1e-300};
    EXPECT_EQ(extreme.year(1e10), std::numeric_limits<std::int64_t>::max());
}

TEST(ArtHistoryTimelineScale, FocusedYears) {
    const YearRange range{1300, 2000};
    const std::vector<YearRange> lives = {{1840, 1900}, {1850, 1926}};
    EXPECT_EQ(ArtHistoryTimelineScale::focusedYears(range, lives, 8), (YearRange{1832, 1934}));
    // Negative padding counts as zero, so it cannot cut into the lives.
    EXPECT_EQ(ArtHistoryTimelineScale::focusedYears(range, lives, -5), (YearRange{1840, 1926}));
    EXPECT_EQ(ArtHistoryTimelineScale::focusedYears(range, {}, 8), range);
    // The padded span 1832 to 1934 is clipped to the narrower timeline range.
    EXPECT_EQ(ArtHistoryTimelineScale::focusedYears({1850, 1860}, lives, 8), (YearRange{1850, 1860}));
    // Every lifespan outside: the range, never an inverted one.
    EXPECT_EQ(ArtHistoryTimelineScale::focusedYears(range, {{1000, 1100}, {2100, 2200}}, 8), range);
    EXPECT_EQ(ArtHistoryTimelineScale::focusedYears(range, {{1900, 1800}}, 8), range);
    const auto max = std::numeric_limits<std::int64_t>::max();
    // Adding the padding to max - 1 would overflow a signed integer, so the padding must saturate
    // or be limited first.
    EXPECT_EQ(ArtHistoryTimelineScale::focusedYears({0, max}, {{10, max - 1}}, max), (YearRange{0, max}));
}

TEST(ArtHistoryTimelineZoom, PercentagesAndNearestLevels) {
    struct Case {
        std::int64_t percentage;
        std::int64_t level;
    };
    // The levels are 50, 75, 100, 150, 200 and 300 percent. 62 is 12 from 50 and 13 from 75, so it
    // takes level 0, and 63 takes level 1. Ties go to the lower level: 125 gives 100 percent and
    // 250 gives 200. The integer extremes would overflow a plain signed difference.
    for (const Case& c : std::vector<Case>{{100, 2},
                                           {62, 0},
                                           {63, 1},
                                           {125, 2},
                                           {250, 4},
                                           {1000, 5},
                                           {-20, 0},
                                           {50, 0},
                                           {300, 5},
                                           {std::numeric_limits<std::int64_t>::max(), 5},
                                           {std::numeric_limits<std::int64_t>::min(), 0}}) {
        SCOPED_TRACE(c.percentage);
        EXPECT_EQ(ArtHistoryTimelineZoom::fromPercentage(c.percentage).levelIndex, c.level);
    }
    std::vector<std::int64_t> percentages;
    for (std::int64_t i = 0; i < 6; ++i) percentages.push_back(ArtHistoryTimelineZoom{i}.percentage());
    EXPECT_EQ(percentages, (std::vector<std::int64_t>{50, 75, 100, 150, 200, 300}));
}

TEST(ArtHistoryTimelineLayout, PreviewPixelWidth) {
    struct Case {
        double width, scale;
        std::int64_t minimum, expected;
    };
    // The product is rounded up, 100.2 * 2 = 200.4 giving 201, then raised to the minimum, which
    // itself counts as at least 1. An infinite width or NaN scale falls back to the minimum, but
    // finite factors whose product overflows saturate at the largest integer.
    for (const Case& c : std::vector<Case>{{100.2, 2, 64, 201},
                                           {inf, 2, 64, 64},
                                           {0, 0, 0, 1},
                                           {10, nan, 5, 5},
                                           {-50, 2, 0, 1},
                                           {30, 2, 64, 64},
                                           {1e300, 1e300, 1, std::numeric_limits<std::int64_t>::max()},
                                           {10, 2, -7, 20}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ArtHistoryTimelineLayout::previewPixelWidth(c.width, c.scale, c.minimum), c.expected);
    }
}

TEST(ArtHistoryTimelineLayout, FittedArtworkSize) {
    using Size = ArtHistoryTimelineLayout::Size;
    // The ratio is width over height. At 2 the width fills the 300 box and the height is 300 / 2 =
    // 150; at 0.5 the height is the limit. Unusable input gives a zero size.
    EXPECT_EQ(ArtHistoryTimelineLayout::fittedArtworkSize(300, 300, 2), (Size{300, 150}));
    EXPECT_EQ(ArtHistoryTimelineLayout::fittedArtworkSize(300, 300, 0.5), (Size{150, 300}));
    EXPECT_EQ(ArtHistoryTimelineLayout::fittedArtworkSize(300, 300, 0), (Size{0, 0}));
    EXPECT_EQ(ArtHistoryTimelineLayout::fittedArtworkSize(-300, 300, 1), (Size{0, 0}));
    EXPECT_EQ(ArtHistoryTimelineLayout::fittedArtworkSize(300, nan, 1), (Size{0, 0}));
    EXPECT_EQ(ArtHistoryTimelineLayout::fittedArtworkSize(400, 200, 2), (Size{400, 200}));
}

TEST(ArtHistoryTimelineFocus, ArtistsAndProminence) {
    const ArtHistoryTimeline timeline = projectionFixture();
    using F = ArtHistoryTimelineFocus;
    using P = ArtHistoryTimelineProminence;
    using Ref = ArtHistoryTimelineMomentReference;
    // An artist focus returns its ID without requiring the artist to be in the timeline, while an
    // event focus has to find its event there.
    EXPECT_EQ(F::artist("x").artistID(timeline), "x");
    EXPECT_EQ(F::event("old-life").artistID(timeline), "old");
    EXPECT_FALSE(F::event("missing").artistID(timeline));
    EXPECT_FALSE(F::connection("fp").artistID(timeline));
    EXPECT_FALSE(F::none().artistID(timeline));

    // Both the kind and the ID must match, since an event and a connection may share an ID.
    EXPECT_TRUE(F::event("a").isOn(Ref::event("a")));
    EXPECT_FALSE(F::event("a").isOn(Ref::connection("a")));
    EXPECT_FALSE(F::artist("a").isOn(Ref::event("a")));

    struct Case {
        F focus;
        std::vector<P> rows;  // famous, partner, old, minor
    };
    // Only an artist focus marks connected artists as related. Focusing the event "old-life"
    // leaves "famous" subdued although "fo" joins the two, and an event that cannot be found
    // subdues every row.
    const std::vector<Case> cases = {
        {F::none(), {P::primary, P::primary, P::primary, P::primary}},
        {F::artist("famous"), {P::primary, P::related, P::related, P::subdued}},
        {F::artist("partner"), {P::related, P::primary, P::subdued, P::subdued}},
        {F::event("old-life"), {P::subdued, P::subdued, P::primary, P::subdued}},
        {F::event("missing"), {P::subdued, P::subdued, P::subdued, P::subdued}},
        {F::connection("fp"), {P::primary, P::primary, P::subdued, P::subdued}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus.id);
        std::vector<P> rows;
        for (const char* artist : {"famous", "partner", "old", "minor"})
            rows.push_back(c.focus.prominence(artist, timeline));
        EXPECT_EQ(rows, c.rows);
    }
    // For an artist focus the row decides: "fp" on the "partner" row is subdued even though
    // "famous" takes part in it. For an event or connection focus the reference decides and the
    // row is ignored.
    EXPECT_EQ(F::artist("famous").prominence(Ref::event("x"), "famous"), P::primary);
    EXPECT_EQ(F::artist("famous").prominence(Ref::connection("fp"), "partner"), P::subdued);
    EXPECT_EQ(F::event("e").prominence(Ref::event("e"), "any"), P::primary);
    EXPECT_EQ(F::event("e").prominence(Ref::connection("e"), "any"), P::subdued);
    EXPECT_EQ(F::connection("c").prominence(Ref::connection("c"), "any"), P::primary);
    EXPECT_EQ(F::connection("c").prominence(Ref::event("c"), "any"), P::subdued);
    EXPECT_EQ(F::none().prominence(Ref::event("c"), "any"), P::primary);
}

}  // namespace
