// The timeline canvas's pure models: the scale, the render layout and its
// cache, moment labels, scroll controllers, the scrollbar and the chapter
// header, checked against worked examples and a small fixture timeline.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "../../../../core/arthistory/TimelineTestSupport.hpp"
#include "arthistory/timeline/model/ArtHistoryTimelineMomentLabel.hpp"
#include "arthistory/timeline/model/ArtHistoryTimelineRenderLayout.hpp"
#include "arthistory/timeline/model/TimelineCanvasStyle.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "arthistory/timeline/model/TimelineScrollControllers.hpp"
#include "arthistory/timeline/model/TimelineScrollbarLayout.hpp"

namespace ovra {
namespace {

using Side = ArtHistoryTimelineMomentLabelSide;
using Ref = ArtHistoryTimelineMomentReference;

// Turns a factor into the index-based zoom the code under test takes. The comparison is exact, so
// the factor must equal a level's own double value. An unknown factor records a failure without
// stopping the test, which goes on with the default zoom.
ArtHistoryTimelineZoom zoomOf(double factor) {
    for (std::size_t i = 0; i < ArtHistoryTimelineZoom::levels.size(); ++i) {
        if (ArtHistoryTimelineZoom::levels[i] == factor) return ArtHistoryTimelineZoom{static_cast<std::int64_t>(i)};
    }
    ADD_FAILURE() << "no zoom level " << factor;
    return {};
}

TEST(TimelineScale, PointsPerYearExamples) {
    struct Case {
        const char* name;
        YearRange years;
        bool narrowed;
        double zoom;
        double viewport;
        double expected;
    };
    // Each result is the larger of the fill, (viewport − 64) / years, and a base times the zoom
    // factor. With base 6, 100 years in 1264 points give max(12, 6) = 12, and at zoom 3.0 max(12,
    // 18) = 18. Narrowed ranges use their own fit as base: 464 points over 50 years fit 8, halved
    // to 4, so the fill of 8 wins; 2064 points fit 40, held to 10 and tripled to 30, so the fill
    // of 40 wins.
    const std::vector<Case> cases{
        {"fill wins at 1.0", {1800, 1900}, false, 1.0, 1264, 12},
        {"zoom 3.0 beats the fill", {1800, 1900}, false, 3.0, 1264, 18},
        {"narrowed, fit 8, zoomed out to the fill", {1850, 1900}, true, 0.5, 464, 8},
        {"narrowed, fit clamps to 10", {1850, 1900}, true, 3.0, 2064, 40},
        {"empty range: base × factor", {1900, 1900}, false, 1.5, 1264, 9},
        {"empty range narrowed: minimum × factor", {1900, 1900}, true, 0.5, 1264, 2},
        {"unknown viewport", {1800, 1900}, false, 0.5, NAN, 3},
        {"infinite viewport", {1800, 1900}, true, 1.0, INFINITY, 4},
        {"viewport narrower than the insets", {1800, 1900}, false, 0.5, 20, 3},
    };
    for (const auto& c : cases) {
        // Where the range is empty or the viewport gives no usable width there is no fill, and the
        // base alone decides: 6 × 1.5 = 9 for the full timeline, 4 × 0.5 = 2 for a narrowed one. A
        // NaN viewport must not spread into the scale, because every position is derived from it.
        const auto scale = TimelineScale::timelineScale(c.years, c.narrowed, zoomOf(c.zoom), c.viewport);
        EXPECT_DOUBLE_EQ(scale.pointsPerYear, c.expected) << c.name;
        EXPECT_EQ(scale.years, c.years) << c.name;
    }
}

TEST(TimelineScale, PositionsAndSnapping) {
    const ArtHistoryTimelineScale scale{{1800, 1900}, 12.3};
    // A year outside the range is pulled to the nearest end before it is placed: 1700 lands on the
    // left inset of 32, and 2100 lands where 1900 does, at 12.3 × 100 + 32 = 1262.
    EXPECT_DOUBLE_EQ(TimelineScale::xPosition(1700, scale, 1), 32);
    EXPECT_DOUBLE_EQ(TimelineScale::xPosition(2100, scale, 1), std::round(12.3 * 100 + 32));
    EXPECT_DOUBLE_EQ(TimelineScale::xPosition(1801, scale, 2), 44.5);  // 44.3 → 44.5
    EXPECT_DOUBLE_EQ(TimelineScale::xPosition(1801, scale, 0), 44.3);

    struct Snap {
        double value, scale, expected;
    };
    // Snapping rounds value × scale to a whole device pixel and divides back: 100.25 × 2 = 200.5
    // becomes 201, hence 100.5, and 10.2 × 1.5 = 15.3 becomes 15, hence 10. Halves go away from
    // zero, so −0.5 becomes −1. A scale of 0 or NaN leaves the value as it is.
    for (const Snap& s : std::vector<Snap>{{100.25, 2, 100.5},
                                           {100.25, 0, 100.25},
                                           {100.3, 2, 100.5},
                                           {100.75, 1, 101},
                                           {-0.5, 1, -1},
                                           {10.2, 1.5, 10},
                                           {100.25, NAN, 100.25},
                                           {NAN, 2, NAN}}) {
        const double got = TimelineScale::snap(s.value, s.scale);
        // NaN never equals itself, so the NaN case needs a check of its own.
        if (std::isnan(s.expected)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_DOUBLE_EQ(got, s.expected) << s.value << " @" << s.scale;
        }
    }
    // Extreme years: the span and positions stay finite (no integer overflow).
    const ArtHistoryTimelineScale huge{
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}, 1e-12};
    EXPECT_TRUE(std::isfinite(TimelineScale::xPosition(0, huge, 2)));
    // The true span is about 1.8e19 years, twice what a signed 64-bit integer holds, so the
    // subtraction has to happen in floating point.
    EXPECT_GT(TimelineScale::span(huge.years), 1e19);
    const auto wide = TimelineScale::timelineScale(huge.years, false, ArtHistoryTimelineZoom{}, 1264);
    EXPECT_TRUE(std::isfinite(wide.pointsPerYear));
}

TEST(TimelineScale, DisplaySpansAndCanvasWidth) {
    Artist born;
    born.id = "born";
    born.birthDate = DayDate{1840, 11, 14};
    Artist both = born;
    both.id = "both";
    both.deathDate = DayDate{1926, 12, 5};
    Artist inverted = both;
    inverted.id = "inverted";
    inverted.deathDate = DayDate{1800, 1, 1};
    // A display span needs both dates in the right order. A missing death year, a death before the
    // birth and an id the catalog doesn't hold all give no span, and such an artist gets no row in
    // the layout.
    const auto catalog = ArtworkCatalog::make({}, {born, both, inverted}, {});
    EXPECT_EQ(TimelineScale::displaySpan("both", *catalog), (ArtHistoryTimelineDisplaySpan{1840, 1926}));
    EXPECT_FALSE(TimelineScale::displaySpan("born", *catalog));
    EXPECT_FALSE(TimelineScale::displaySpan("inverted", *catalog));
    EXPECT_FALSE(TimelineScale::displaySpan("nobody", *catalog));

    const ArtHistoryTimelineScale oneYear{{1900, 1901}, 6};
    EXPECT_DOUBLE_EQ(TimelineScale::canvasWidth(oneYear, 1200), 1200);  // never narrower than the viewport
    // The canvas adds 488 points to the scaled years, while timelineWidth adds only the two insets
    // of 32: 12 × 100 + 64 = 1264. One year at 6 points per year would make a canvas of 494, so
    // the viewport of 1200 wins in the check before.
    EXPECT_DOUBLE_EQ(TimelineScale::canvasWidth(ArtHistoryTimelineScale{{600, 1960}, 18}, 800), 18 * 1360 + 488);
    EXPECT_DOUBLE_EQ(TimelineScale::timelineWidth(ArtHistoryTimelineScale{{1800, 1900}, 12}), 1264);
}

TEST(TimelineRenderLayout, TickYears) {
    struct Case {
        YearRange years;
        std::vector<std::int64_t> ticks;
    };
    // Ticks fall on multiples of 50, both ends included: 1850…1900 has two, 1851…1899 has none.
    // Before year 0 the first tick must be rounded towards the later year, so −120 starts at −100
    // and not at −150. An inverted range gives no ticks.
    const std::vector<Case> cases{
        {{1851, 1899}, {}},
        {{1850, 1900}, {1850, 1900}},
        {{1801, 1960}, {1850, 1900, 1950}},
        {{-120, -40}, {-100, -50}},
        {{1900, 1800}, {}},
        {{std::numeric_limits<std::int64_t>::max() - 10, std::numeric_limits<std::int64_t>::max()}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArtHistoryTimelineRenderLayoutBuilder::tickYears(c.years), c.ticks)
            << c.years.lowerBound << "…" << c.years.upperBound;
    }
    const auto extreme = ArtHistoryTimelineRenderLayoutBuilder::tickYears(
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()});
    EXPECT_FALSE(extreme.empty());
    // A tick every 50 years over the whole 64-bit range would be far too many to hold in memory,
    // so the number of ticks has to be bounded.
    EXPECT_LE(extreme.size(), 100'000u);
}

// The fixture: 1800…1950 at 6 points per year (viewport 964), a and b share
// a connection, c fits after a, d has no death year.
struct Fixture {
    // The constructor goes from catalog to timeline to projection, because the projection is
    // computed from the other two. A test that replaces the timeline or the catalog has to project
    // again, or the inputs keep the old result.
    Fixture() {
        auto artist = [](const std::string& id, std::int64_t born, std::optional<std::int64_t> died) {
            Artist a;
            a.id = id;
            a.name = id;
            a.birthDate = DayDate{born, 1, 1};
            // Without a death date the artist has no display span. That is how d stays in the
            // timeline as a profile and yet gets no row.
            if (died) a.deathDate = DayDate{*died, 1, 1};
            return a;
        };
        catalog = ArtworkCatalog::make({},
                                       {artist("a", 1830, 1890), artist("b", 1840, 1900), artist("c", 1905, 1940),
                                        artist("d", 1850, std::nullopt)},
                                       {});
        timeline = ArtHistoryTimeline(
            YearRange{1800, 1950},
            {fixtures::profile("a"), fixtures::profile("b"), fixtures::profile("c"), fixtures::profile("d")},
            {fixtures::event("e1", "a", 1850, ArtHistoryTimelineEventKind::life, "Move")},
            {fixtures::connection("c1", 1860, {"a", "b"})});
        ArtHistoryTimelineFilter filter;
        filter.regions = {ArtHistoryTimelineRegion::europe};
        inputs.projection = std::make_shared<const ArtHistoryTimelineProjection>(
            TimelineScale::makeTimelineProjection(timeline, filter, *catalog));
        inputs.catalog = catalog;
        // (964 − 64) / 150 years = 6, the same as the base at zoom 1.0, so positions in the tests
        // are 32 + 6 × (year − 1800).
        inputs.viewportWidth = 964;
        inputs.displayScale = 1;
        ArtHistoryTimelineChapter chapter;
        chapter.id = "ch1";
        chapter.years = {1850, 1870};
        ArtHistoryTimelineChapter narrow;
        narrow.id = "ch2";
        // A chapter that starts and ends in the same year, to show that its band still gets a
        // visible width.
        narrow.years = {1900, 1900};
        inputs.inlineChapters = {chapter, narrow};
    }
    std::shared_ptr<const ArtworkCatalog> catalog;
    ArtHistoryTimeline timeline;
    TimelineCanvasInputs inputs;
};

// Stands in for font measuring: every title is 60 points wide, so the expected label rectangles
// don't depend on the fonts installed.
double fixedWidth(const std::string&, std::int64_t) { return 60; }

// Spells out an expected row. The fifth field is the lifeline's centre, 20 below the row's top
// whatever the height, since an expanded lane grows downwards. The offset is the number of moment
// lanes that earlier artists of the same lane already take.
ArtHistoryTimelineArtistRowEntry row(const std::string& id, std::int64_t lane, double origin, double height,
                                     std::int64_t offset = 0) {
    return {id, lane, origin, height, origin + 20, offset};
}

TEST(TimelineRenderLayout, GoldenLayoutOfTheFixture) {
    Fixture f;
    const auto layout = ArtHistoryTimelineRenderLayoutBuilder::make(f.inputs, fixedWidth);
    // a lives 1830–1890 and b 1840–1900, so they overlap and need two lanes. c starts in 1905, 15
    // years after a ends, which is gap enough to share lane 0. artistRows has a row for each
    // artist, artistLaneRows one for each lane, taken from the first artist in it.
    EXPECT_EQ(layout.artistRows, (std::vector{row("a", 0, 0, 40), row("b", 1, 40, 40), row("c", 0, 0, 40)}));
    EXPECT_EQ(layout.artistLaneRows, (std::vector{row("a", 0, 0, 40), row("b", 1, 40, 40)}));
    EXPECT_TRUE(layout.momentLabels.empty());
    // Two lanes of 40 plus a fixed 36.
    EXPECT_DOUBLE_EQ(layout.bodyContentHeight, 116);
    using Target = ArtHistoryTimelineScrollTarget;
    // The first number is the middle of the life, the second its start. For a the middle is 1860,
    // at 32 + 60 × 6 = 392, and the start is 1830, at 212. For c the middle is 1922.5, which gives
    // 767.
    EXPECT_EQ(layout.scrollAnchors, (std::vector<ArtHistoryTimelineScrollAnchorEntry>{
                                        {Target::artist("a"), 392, 212},
                                        {Target::artist("b"), 452, 272},
                                        {Target::artist("c"), 767, 662},
                                    }));
    // A connection is a point in time, so both numbers are the position of 1860. It is looked up
    // by id and isn't listed in scrollAnchors; an artist's id finds nothing here.
    EXPECT_EQ(layout.connectionAnchor("c1"), (ArtHistoryTimelineScrollAnchorEntry{Target::connection("c1"), 392, 392}));
    EXPECT_FALSE(layout.connectionAnchor("a"));
    EXPECT_EQ(layout.tickMarks,
              (std::vector<ArtHistoryTimelineTickMark>{{1800, 32}, {1850, 332}, {1900, 632}, {1950, 932}}));
    // ch1 covers 20 years, 20 × 6 = 120 points. ch2 covers none and is widened to 1 point so that
    // it can still be seen.
    EXPECT_EQ(layout.chapterBands, (std::vector<ArtHistoryTimelineChapterBand>{{"ch1", 332, 120}, {"ch2", 632, 1}}));

    // An artist also has a vertical target, the centre of the row: 40 + 20 = 60 for b. A
    // connection belongs to several rows, so its destination carries no vertical position.
    EXPECT_EQ(layout.scrollDestination(Target::artist("b")), (ArtHistoryTimelineScrollDestination{452, 272, 60.0}));
    EXPECT_EQ(layout.scrollDestination(Target::connection("c1")),
              (ArtHistoryTimelineScrollDestination{392, 392, std::nullopt}));
    EXPECT_FALSE(layout.scrollDestination(Target::artist("d")));  // no death year: no row, no anchor
    EXPECT_FALSE(layout.scrollDestination(Target::connection("none")));
}

// Artists p0, p1, … born 1400–1849 and living 25–84 years, each with a
// profile; `withoutDeath` picks those with no death year.
struct GeneratedArtists {
    std::vector<Artist> artists;
    std::vector<ArtHistoryArtistProfile> profiles;
};

// Draws from the generator directly with a remainder. The output of std::mt19937 is fixed by the
// standard, that of the library's distributions is not, so a seed gives the same artists on every
// platform. Artists without a death year skip one draw, so changing `withoutDeath` also changes
// every artist generated after them.
GeneratedArtists generatedArtists(std::mt19937& random, int count, const std::function<bool(int)>& withoutDeath) {
    GeneratedArtists generated;
    for (int i = 0; i < count; ++i) {
        const std::string id = "p" + std::to_string(i);
        Artist a;
        a.id = a.name = id;
        const std::int64_t born = 1400 + std::int64_t(random() % 450);
        a.birthDate = DayDate{born, 1, 1};
        if (!withoutDeath(i)) a.deathDate = DayDate{born + 25 + std::int64_t(random() % 60), 1, 1};
        generated.artists.push_back(a);
        generated.profiles.push_back(fixtures::profile(id));
    }
    return generated;
}

// A timeline of 1400–1950 over the generated artists and the connections,
// projected for Europe as the canvas receives it.
void projectInEurope(Fixture& f, const GeneratedArtists& generated,
                     const std::vector<ArtHistoryConnection>& connections) {
    // Replaces the catalog, the timeline and the projection together, in this order, since each
    // step reads the one before. The rest of the inputs, such as the viewport and the inline
    // chapters, stays as the fixture set it.
    f.catalog = ArtworkCatalog::make({}, generated.artists, {});
    f.timeline = ArtHistoryTimeline(YearRange{1400, 1950}, generated.profiles, {}, connections);
    ArtHistoryTimelineFilter filter;
    filter.regions = {ArtHistoryTimelineRegion::europe};
    f.inputs.projection = std::make_shared<const ArtHistoryTimelineProjection>(
        TimelineScale::makeTimelineProjection(f.timeline, filter, *f.catalog));
    f.inputs.catalog = f.catalog;
}

// Lanes packed by the timeline's artist numbers are the lanes of the rule
// over identifiers, for a crowded generated timeline: connections of two and
// three artists, one naming an artist without a profile, one naming an
// artist twice, artists without a death year; and each row knows its profile.
TEST(TimelineRenderLayout, GeneratedTimelineLanesFollowTheLaneRule) {
    std::mt19937 random(5);
    const GeneratedArtists generated = generatedArtists(random, 400, [](int i) { return i % 23 == 5; });
    std::vector<ArtHistoryConnection> connections;
    for (int c = 0; c < 500; ++c) {
        std::vector<std::string> members{"p" + std::to_string(random() % 400), "p" + std::to_string(random() % 400)};
        if (c % 5 == 0) members.push_back("p" + std::to_string(random() % 400));
        // c == 7 and c == 9 aren't multiples of 5, so each has two members before this and ends up
        // with three.
        if (c == 7) members.push_back("nobody");
        if (c == 9) members.push_back(members[0]);
        connections.push_back(fixtures::connection("c" + std::to_string(c), 1500, members));
    }
    Fixture f;
    projectInEurope(f, generated, connections);
    f.inputs.inlineChapters.clear();

    const auto& shown = f.inputs.projection->timeline;
    std::vector<ArtHistoryTimelineArtistSpan> spans;
    // The expected lanes are worked out from what the projection shows, in its own profile order,
    // because the order of the spans can influence which lane an artist gets. Profiles without a
    // display span are left out, as they are in the layout.
    for (const auto& profile : shown.profiles()) {
        if (const auto span = TimelineScale::displaySpan(profile->artistID, *f.catalog))
            spans.push_back({profile->artistID, double(span->birthYear), double(span->deathYear)});
    }
    // The views point into the ids of the connections, which the projection in f.inputs owns, so
    // the projection must not be replaced before `expected` has been computed.
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    for (const auto& connection : shown.connections()) {
        const auto& ids = connection->artistIDs;
        // Every two members of a connection form a pair, so three members give three pairs. An
        // artist named twice would also be paired with itself, which the lane rule has to
        // tolerate.
        for (std::size_t i = 0; i < ids.size(); ++i)
            for (std::size_t j = i + 1; j < ids.size(); ++j) pairs.emplace_back(ids[i], ids[j]);
    }
    const auto expected = ArtHistoryTimelineArtistLaneLayout::assignments(
        spans, pairs, ArtHistoryTimelineRenderLayoutBuilder::minimumLaneGapYears);
    // Guards the comparison below: with few or no spans it would pass without testing much. 18 of
    // the 400 artists have no death year, so 382 can have a row.
    ASSERT_GT(expected.size(), 300u);

    ArtHistoryTimelineRenderLayoutCache cache;
    const auto& layout = cache.layout(f.inputs, fixedWidth);
    ASSERT_EQ(layout.artistRows.size(), expected.size());
    std::int64_t lanes = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(layout.artistRows[i].artistID, expected[i].artistID);
        EXPECT_EQ(layout.artistRows[i].lane, expected[i].lane);
        lanes = std::max(lanes, expected[i].lane + 1);
        ASSERT_EQ(cache.rowProfiles().size(), expected.size());
        // Artists without a death year have a profile but no row, so row i is not profile i.
        // rowProfiles() gives the index of the profile for each row, and its size is asserted
        // first because it is indexed here.
        EXPECT_EQ(shown.profiles()[cache.rowProfiles()[i]]->artistID, expected[i].artistID);
    }
    // Makes sure the generated lives really crowd each other; with only a few lanes the two ways
    // of packing could agree by chance.
    EXPECT_GT(lanes, 10);
}

// A connection's anchor, worked out when asked for, is where the anchors
// made for every connection with the layout were: at its year on the scale
// of the layout, snapped to its display scale, through zoom steps that keep
// the lanes.
TEST(TimelineRenderLayout, ConnectionAnchorsOnDemandMatchTheEagerOnes) {
    std::mt19937 random(11);
    const GeneratedArtists generated = generatedArtists(random, 120, [](int) { return false; });
    std::vector<ArtHistoryConnection> connections;
    for (int c = 0; c < 300; ++c) {
        // Years inside, on and beyond the timeline's ends.
        const std::int64_t year = 1350 + std::int64_t(random() % 700);
        connections.push_back(fixtures::connection(
            "link-" + std::to_string(c), year, {"p" + std::to_string(random() % 120), "p" + std::to_string(c % 120)}));
    }
    Fixture f;
    projectInEurope(f, generated, connections);
    const auto& shown = f.inputs.projection->timeline;
    ASSERT_EQ(shown.connections().size(), connections.size());

    ArtHistoryTimelineRenderLayoutCache cache;
    using Target = ArtHistoryTimelineScrollTarget;
    for (const double displayScale : {1.0, 1.5, 2.0}) {
        for (const std::int64_t level : {0, 2, 4}) {
            f.inputs.displayScale = displayScale;
            f.inputs.zoom = ArtHistoryTimelineZoom{level};
            const auto& layout = cache.layout(f.inputs, fixedWidth);
            // The scale is read from the cache's key, so the expected position uses the very scale
            // the layout was built with. Connections before 1400 or after 1950 land on the ends,
            // because xPosition holds the year within the range.
            const ArtHistoryTimelineScale scale = cache.key()->scale;
            for (const auto& connection : shown.connections()) {
                const double x = TimelineScale::xPosition(connection->year, scale, displayScale);
                EXPECT_EQ(layout.scrollDestination(Target::connection(connection->id)),
                          (ArtHistoryTimelineScrollDestination{x, x, std::nullopt}))
                    << connection->id << " @" << displayScale << " level " << level;
            }
            // Artists and connections are separate kinds of target: an id of one kind must not be
            // found as the other.
            EXPECT_FALSE(layout.scrollDestination(Target::connection("p1")));
            EXPECT_FALSE(layout.scrollDestination(Target::artist("link-1")));
            // Everyone here has a death year, so there is one anchor for each profile, and the 300
            // connections add none.
            EXPECT_EQ(layout.scrollAnchors.size(), shown.profiles().size());
        }
    }
    // Nine layouts, three display scales by three zoom levels, from one packing of lanes: lanes
    // depend on years and connections, not on points.
    EXPECT_EQ(cache.laneBuilds(), 1);
}

TEST(TimelineRenderLayout, GoldenLayoutWithAnExpandedArtist) {
    Fixture f;
    f.inputs.expandedArtistIDs = {"a", "ghost"};  // an unknown id changes nothing
    const auto layout = ArtHistoryTimelineRenderLayoutBuilder::make(f.inputs, fixedWidth);
    // a's two moments take two lanes: its lane grows by 2 × 40 + 8.
    EXPECT_EQ(layout.artistRows, (std::vector{row("a", 0, 0, 128), row("b", 1, 128, 40), row("c", 0, 0, 128, 2)}));
    EXPECT_DOUBLE_EQ(layout.bodyContentHeight, 128 + 40 + 36);
    ASSERT_EQ(layout.momentLabels.size(), 2u);
    const auto& move = layout.momentLabels[0];
    EXPECT_EQ(move.artistID, "a");
    EXPECT_EQ(move.placement.id, Ref::event("e1"));
    EXPECT_EQ(move.title, "Move");
    // 1850 is at 332, and the extra 0.5 puts the line in the middle of its pixel column. The
    // meeting of 1860 at 392.5 falls inside this label's frame, 332.5 to 460.5, so it has to take
    // the next moment lane.
    EXPECT_DOUBLE_EQ(move.placement.anchorX, 332.5);
    EXPECT_EQ(move.placement.frame, (ClosedRange<double>{332.5, 460.5}));
    // The first moment lane starts below the 40 points of the row, with its centre another 20
    // down. The label's rectangle starts 6 after the anchor, is the text's 60 plus 14 wide, and
    // reaches 9 above and below the centre.
    EXPECT_DOUBLE_EQ(move.centerY, 60);
    EXPECT_EQ(move.obstacle, (ArtHistoryTimelineGuideRouting::Obstacle{{338.5, 412.5}, {51, 69}}));
    EXPECT_EQ(move.guide, (std::vector<ClosedRange<double>>{{35, 60}}));
    const auto& meeting = layout.momentLabels[1];
    EXPECT_EQ(meeting.placement.id, Ref::connection("c1"));
    EXPECT_DOUBLE_EQ(meeting.centerY, 100);
    // Its guide is cut by the first label's rectangle.
    EXPECT_EQ(meeting.guide, (std::vector<ClosedRange<double>>{{35, 51}, {69, 100}}));
    EXPECT_EQ(layout.momentLabelObstacles().size(), 2u);
}

TEST(TimelineRenderLayout, EmptyProjection) {
    Fixture f;
    ArtHistoryTimelineFilter filter;
    filter.regions = {ArtHistoryTimelineRegion::oceania};
    f.inputs.projection = std::make_shared<const ArtHistoryTimelineProjection>(
        TimelineScale::makeTimelineProjection(f.timeline, filter, *f.catalog));
    const auto layout = ArtHistoryTimelineRenderLayoutBuilder::make(f.inputs, fixedWidth);
    EXPECT_TRUE(layout.artistRows.empty());
    EXPECT_TRUE(layout.artistLaneRows.empty());
    EXPECT_TRUE(layout.scrollAnchors.empty());
    // The fixed 36 remains without any lane. Ticks and chapter bands come from the years, not from
    // the artists, so they stay when the filter leaves nobody.
    EXPECT_DOUBLE_EQ(layout.bodyContentHeight, 36);
    EXPECT_EQ(layout.tickMarks.size(), 4u);
    EXPECT_EQ(layout.chapterBands.size(), 2u);
}

TEST(TimelineRenderLayout, SnappedMomentAnchorsAtScaleTwo) {
    // 100.3 → 100.5 on the grid, + 0.5 to the middle of the pixel column.
    EXPECT_DOUBLE_EQ(TimelineScale::snap(100.3, 2) + 0.5, 101.0);
    Fixture f;
    f.inputs.displayScale = 2;
    // The fill is only 6 here, so 6 × 1.5 = 9 decides. 1850 is at 32 + 450 = 482 and 1860 at 572,
    // which leaves the added 0.5 as the whole fraction.
    f.inputs.zoom = zoomOf(1.5);  // 9 points per year: every x on whole points
    f.inputs.expandedArtistIDs = {"a"};
    const auto layout = ArtHistoryTimelineRenderLayoutBuilder::make(f.inputs, fixedWidth);
    for (const auto& label : layout.momentLabels) {
        EXPECT_DOUBLE_EQ(label.placement.anchorX - std::floor(label.placement.anchorX), 0.5);
        // These labels trail their anchor, so the frame begins exactly at the line.
        EXPECT_DOUBLE_EQ(label.placement.frame.lowerBound, label.placement.anchorX);
    }
}

TEST(TimelineRenderLayout, CacheRebuildsOnlyWhenTheKeyChanges) {
    Fixture f;
    f.timeline =
        ArtHistoryTimeline(f.timeline.years(), {fixtures::profile("a"), fixtures::profile("b"), fixtures::profile("c")},
                           {fixtures::event("e1", "a", 1850), fixtures::event("e2", "b", 1860)},
                           {fixtures::connection("c1", 1860, {"a", "b"})});
    ArtHistoryTimelineFilter europe;
    europe.regions = {ArtHistoryTimelineRegion::europe};
    // Returns a new projection object each time, so a step can tell a key that compares contents
    // from one that compares pointers.
    auto project = [&](const ArtHistoryTimelineFilter& filter) {
        return std::make_shared<const ArtHistoryTimelineProjection>(
            TimelineScale::makeTimelineProjection(f.timeline, filter, *f.catalog));
    };
    f.inputs.projection = project(europe);
    ArtHistoryTimelineRenderLayoutCache cache;
    int expected = 0;
    int expectedLanes = 0;
    // Lanes are packed again only for other artists (filter, catalog); every
    // layout equals one made from nothing.
    auto step = [&](const char* change, int builds, int lanes, const std::function<void()>& apply) {
        apply();
        cache.layout(f.inputs, fixedWidth);
        expected += builds;
        expectedLanes += lanes;
        EXPECT_EQ(cache.builds(), expected) << change;
        EXPECT_EQ(cache.laneBuilds(), expectedLanes) << change;
        // Counting builds alone would miss a key that lacks an input: the cache would skip the
        // build and hand out an old layout. Comparing with a layout made from nothing catches
        // that.
        EXPECT_EQ(*cache.current(), ArtHistoryTimelineRenderLayoutBuilder::make(f.inputs, fixedWidth)) << change;
    };
    // The steps build on each other: each changes one input and keeps those changed before, so
    // their order is part of the expected counts.
    step("first build", 1, 1, [] {});
    step("nothing changed", 0, 0, [] {});
    step("focus on an artist", 0, 0, [&] { f.inputs.focus = ArtHistoryTimelineFocus::artist("a"); });
    step("focus on a moment that is shown", 0, 0, [&] { f.inputs.focus = ArtHistoryTimelineFocus::event("e1"); });
    step("same projection, new object", 0, 0, [&] { f.inputs.projection = project(europe); });
    step("zoom", 1, 0, [&] { f.inputs.zoom = zoomOf(2.0); });
    step("language", 1, 0, [&] { f.inputs.language = AppLanguage::japanese; });
    step("device scale", 1, 0, [&] { f.inputs.displayScale = 2; });
    step("expansion", 1, 0, [&] { f.inputs.expandedArtistIDs = {"a"}; });
    step("filter", 1, 1, [&] {
        ArtHistoryTimelineFilter other = europe;
        other.eventKinds = {ArtHistoryTimelineEventKind::life};
        f.inputs.projection = project(other);
    });
    // By now the zoom is 2.0, 12 points per year. A viewport of 900 would fill at (900 − 64) /
    // 150, about 5.6, so the scale stays at 12 and nothing is rebuilt. At 4000 the fill is about
    // 26.2 and takes over, which changes every position but no lane.
    step("viewport that keeps the scale", 0, 0, [&] { f.inputs.viewportWidth = 900; });
    step("viewport that changes the scale", 1, 0, [&] { f.inputs.viewportWidth = 4000; });
    step("another catalog object with the same content", 1, 1,
         [&] { f.inputs.catalog = ArtworkCatalog::make({}, {}, {}); });
}

TEST(TimelineMomentLabels, WorkedExamples) {
    using Placement = ArtHistoryTimelineMomentPlacement;
    const auto title = [](const Ref& ref) -> std::optional<std::string> {
        if (ref.id == "untitled") return std::nullopt;
        return ref.id;
    };
    const std::unordered_map<std::string, double> widths{{"wide", 150}, {"narrow", 60}, {"lane", 10}, {"tiny", 40}};
    // at() throws for a title that isn't in the table, so measuring anything unexpected fails the
    // test.
    const TimelineLabelTextWidth textWidth = [&](const std::string& t, std::int64_t) { return widths.at(t); };

    std::unordered_map<std::string, std::vector<Placement>> placements;
    placements["p"] = {
        Placement{Ref::event("wide"), 1900, 200.5, 0, {200.5, 330.5}, Side::trailing},
        Placement{Ref::event("untitled"), 1901, 210.5, 0, {210.5, 340.5}, Side::trailing},
        Placement{Ref::event("narrow"), 1950, 500.5, 0, {400.5, 500.5}, Side::leading},
        Placement{Ref::event("tiny"), 1960, 600.5, 0, {600.5, 610.5}, Side::trailing},
    };
    placements["q"] = {Placement{Ref::event("lane"), 1900, 900.5, 1, {900.5, 1030.5}, Side::trailing}};
    // "empty" has no entry among the placements and simply gives no labels. Labels follow the
    // order of the rows and then of the placements, not that of the unordered map, so they can be
    // checked by index.
    const std::vector rows{row("empty", 0, 0, 40), row("p", 0, 0, 200), row("q", 1, 80, 200, 2)};

    const auto labels = ArtHistoryTimelineMomentLabelLayout::labels(rows, placements, 40, title, textWidth);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].title, "wide");  // cap 118 wins over 150
    // The frame is 130 wide, and 12 are kept free, which leaves 118 for the text. The rectangle
    // runs from 200.5 + 6 to 206.5 + 118 + 14 = 338.5.
    EXPECT_EQ(labels[0].obstacle.x, (ClosedRange<double>{206.5, 338.5}));
    EXPECT_EQ(labels[1].title, "narrow");  // untitled moments get no label
    // A leading label lies to the left of its anchor: it ends 6 before it, at 494.5, and starts 60
    // + 14 = 74 further left.
    EXPECT_EQ(labels[1].obstacle.x, (ClosedRange<double>{420.5, 494.5}));
    EXPECT_EQ(labels[2].title, "tiny");  // a frame under 12 wide gives width 0
    // The width is held at 0 and can't go negative, so only the 14 of padding remain: 606.5 to
    // 620.5.
    EXPECT_EQ(labels[2].obstacle.x, (ClosedRange<double>{606.5, 620.5}));
    EXPECT_DOUBLE_EQ(labels[3].centerY, 260);  // (1 + 2) × 40 + 80 + 40 + 20
    EXPECT_EQ(labels[3].obstacle.y, (ClosedRange<double>{251, 269}));

    // The same moment on two lifelines has two identities.
    ArtHistoryTimelineMomentLabel one;
    one.artistID = "p";
    one.placement.id = Ref::connection("x");
    ArtHistoryTimelineMomentLabel two = one;
    two.artistID = "q";
    EXPECT_FALSE(one.id() == two.id());
}

// A scroll axis under test control; `moves` records every scroll.
class FakeSurface final : public TimelineScrollSurface {
public:
    std::optional<TimelineScrollAxis> axis() const override { return current; }
    // Takes the origin as it comes, without limiting it, so the tests see exactly what the
    // controller asked for. An animated scroll arrives at once. The move is recorded even when
    // there is no axis.
    void scrollAxis(double origin, bool animated) override {
        moves.push_back({origin, animated});
        if (current) current->clipOrigin = origin;
    }
    std::optional<TimelineScrollAxis> current;
    std::vector<std::pair<double, bool>> moves;
};

// Replaces the event loop's "call later", so that a test decides when deferred work runs. The
// returned function keeps a pointer to this queue, which therefore must stay in place and outlive
// the controller using it.
struct ManualQueue {
    TimelineDeferredCall call() {
        return [this](std::function<void()> f) { queued.push_back(std::move(f)); };
    }
    void run() {
        // The calls are taken out before they run, so one that queues another doesn't disturb the
        // loop; the new call waits for the next run().
        auto now = std::move(queued);
        queued.clear();
        for (auto& f : now) f();
    }
    std::vector<std::function<void()>> queued;
};

TEST(TimelineScrollControllers, HorizontalRequestsWaitForTheirDocument) {
    ManualQueue queue;
    TimelineHorizontalScrollController controller(queue.call());
    FakeSurface surface;

    // Two requests while unbound: only the second is carried out.
    controller.scrollToCenter(400, 0, std::nullopt, false);
    // The third argument is the document width the request was made for. Until the document is
    // within 0.5 of it the request stays pending, because scrolling in a document of another width
    // would end in the wrong place.
    controller.scrollToCenter(900, 0, 1300, true);
    surface.current = TimelineScrollAxis{0, 716, 1299.4};
    controller.connect(&surface);
    EXPECT_TRUE(surface.moves.empty());  // 0.6 off: waits
    surface.current->documentLength = 1300.5;
    controller.documentFrameDidChange();  // exactly 0.5 off: proceeds
    ASSERT_EQ(surface.moves.size(), 1u);
    // Centring puts the target half a viewport from the left edge: 716 / 2 = 358.
    EXPECT_DOUBLE_EQ(surface.moves[0].first, 900 - 358);
    EXPECT_TRUE(surface.moves[0].second);
    EXPECT_FALSE(controller.pendingCenterRequest());

    // A document never wider than the viewport: callers expect the larger of
    // content and viewport, so the request lands instead of waiting for ever.
    const ArtHistoryTimelineScale oneYear{{1900, 1901}, 6};
    surface.current = TimelineScrollAxis{0, 1200, TimelineScale::canvasWidth(oneYear, 1200)};
    controller.scrollToCenter(40, 0, TimelineScale::canvasWidth(oneYear, 1200), false);
    EXPECT_FALSE(controller.pendingCenterRequest());
    // The document is as wide as the viewport, so there is no room to scroll and the origin stays
    // 0.
    EXPECT_DOUBLE_EQ(surface.moves.back().first, 0);

    struct Case {
        double documentX, occlusion, expected;
    };
    surface.current = TimelineScrollAxis{0, 1000, 5000};
    // The origin is documentX − (1000 − occlusion) / 2, held between 0 and 5000 − 1000 = 4000.
    // With 352 covered, 648 remain visible: 3000 − 324 = 2676. An occlusion larger than the
    // viewport leaves a width of 0, so the target itself becomes the origin; a negative or NaN one
    // counts as 0.
    for (const Case& c : std::vector<Case>{{3000, 0, 2500},
                                           {3000, 352, 2676},
                                           {300, 2000, 300},
                                           {3000, -50, 2500},
                                           {100, 0, 0},
                                           {4900, 0, 4000},
                                           {3000, NAN, 2500}}) {
        controller.scrollToCenter(c.documentX, c.occlusion, std::nullopt, false);
        EXPECT_DOUBLE_EQ(surface.current->clipOrigin, c.expected) << c.documentX << " " << c.occlusion;
    }
    const auto before = surface.moves.size();
    // A target that isn't finite is dropped at once. Left pending, it could never be carried out.
    controller.scrollToCenter(NAN, 0, std::nullopt, false);
    controller.scrollToCenter(INFINITY, 0, std::nullopt, false);
    EXPECT_EQ(surface.moves.size(), before);
    EXPECT_FALSE(controller.pendingCenterRequest());

    // The inverse of centring: half of the 648 uncovered points, 324, past the origin.
    EXPECT_DOUBLE_EQ(*controller.visibleCenterDocumentX(352), surface.current->clipOrigin + 324);
    TimelineHorizontalScrollController unbound(queue.call());
    EXPECT_FALSE(unbound.visibleCenterDocumentX(0));
}

TEST(TimelineScrollControllers, DragsAndFractions) {
    ManualQueue queue;
    TimelineHorizontalScrollController controller(queue.call());
    FakeSurface surface;
    surface.current = TimelineScrollAxis{50, 1000, 3000};
    controller.connect(&surface);

    controller.beginTimelineDrag();
    // Content follows the pointer, so a drag to the right lowers the origin: 50 − 100 would be −50
    // and is held at 0.
    controller.dragTimeline(100);  // from 50 to the right: stops at 0
    EXPECT_DOUBLE_EQ(surface.current->clipOrigin, 0);
    controller.dragTimeline(-5000);  // beyond the end: stops at the range
    EXPECT_DOUBLE_EQ(surface.current->clipOrigin, 2000);
    controller.endTimelineDrag();

    struct Case {
        double fraction, expected;
    };
    // The fraction is held between 0 and 1 and multiplied by the scrollable range, 3000 − 1000 =
    // 2000, so 0.25 gives 500.
    for (const Case& c : std::vector<Case>{{-0.2, 0}, {1.7, 2000}, {0.25, 500}}) {
        controller.scrollToFraction(c.fraction);
        EXPECT_DOUBLE_EQ(surface.current->clipOrigin, c.expected) << c.fraction;
    }
    // NaN is ignored, so the origin keeps the 500 of the last case.
    controller.scrollToFraction(NAN);
    EXPECT_DOUBLE_EQ(surface.current->clipOrigin, 500);

    TimelineVerticalScrollController vertical;
    FakeSurface column;
    column.current = TimelineScrollAxis{50, 500, 2000};
    vertical.connect(&column);
    vertical.beginTimelineDrag();
    vertical.dragTimeline(100);
    EXPECT_DOUBLE_EQ(column.current->clipOrigin, 0);
}

TEST(TimelineScrollControllers, MetricsPublishOnlyChanges) {
    ManualQueue queue;
    TimelineHorizontalScrollController controller(queue.call());
    std::vector<TimelineHorizontalScrollerMetrics> published;
    controller.scroller().addObserver([&](const auto& m) { published.push_back(m); });
    FakeSurface surface;

    struct Case {
        TimelineScrollAxis axis;
        TimelineHorizontalScrollerMetrics expected;
    };
    // The expected values are the position, the visible share of the document and whether it can
    // scroll. An origin of 1500 in a range of 4000 − 1000 gives 0.5, and the share is 1000 / 4000
    // = 0.25. Origins beyond either end, −40 and 3500, are held at 0 and 1. A document shorter
    // than the viewport, even an empty one, shows a share of 1 and can't scroll.
    const std::vector<Case> cases{
        {{0, 1000, 800}, {0, 1, false}},         {{0, 1000, 0}, {0, 1, false}},
        {{-40, 1000, 4000}, {0, 0.25, true}},    {{3500, 1000, 4000}, {1, 0.25, true}},
        {{1500, 1000, 4000}, {0.5, 0.25, true}},
    };
    controller.connect(&surface);
    for (const auto& c : cases) {
        surface.current = c.axis;
        controller.updateScroller();
        EXPECT_EQ(controller.scroller().metrics(), c.expected);
    }
    const auto count = published.size();
    controller.updateScroller();
    EXPECT_EQ(published.size(), count);  // unchanged: nobody hears

    // Twenty document changes in one turn: one computation.
    queue.run();
    const auto computations = controller.metricsComputations();
    for (int i = 0; i < 20; ++i) controller.documentFrameDidChange();
    // Nothing is computed until the queue runs: the document may change many times during one
    // layout pass, and only its final size matters.
    EXPECT_EQ(controller.metricsComputations(), computations);
    queue.run();
    EXPECT_EQ(controller.metricsComputations(), computations + 1);
}

TEST(TimelineScrollControllers, RevealKeepsVisibleRowsAndCentresOthers) {
    TimelineVerticalScrollController controller;
    FakeSurface surface;
    controller.reveal(700, 20, 1500, true);  // unbound: pending
    surface.current = TimelineScrollAxis{0, 400, 1200};
    controller.connect(&surface);
    EXPECT_TRUE(controller.pendingReveal());  // the document is still short
    surface.current->documentLength = 1500;
    controller.documentFrameDidChange();
    EXPECT_FALSE(controller.pendingReveal());
    // Centred in the viewport of 400: 700 − 200 = 500, well within the range of 1500 − 400 = 1100.
    EXPECT_DOUBLE_EQ(surface.current->clipOrigin, 500);
    EXPECT_TRUE(surface.moves.back().second);

    struct Case {
        double origin, documentY, expected;
    };
    // The row reaches 20 above and below documentY. From origin 500 the view shows 500 to 900: 600
    // fits whole and nothing moves, while 515 starts at 495, just cut off, and is centred at 315.
    // Results outside the range are held: 1490 − 200 = 1290 becomes 1100, and 10 − 200 becomes 0.
    for (const Case& c : std::vector<Case>{{500, 600, 500}, {500, 515, 315}, {0, 1490, 1100}, {300, 10, 0}}) {
        surface.current->clipOrigin = c.origin;
        controller.reveal(c.documentY, 20, std::nullopt, false);
        EXPECT_DOUBLE_EQ(surface.current->clipOrigin, c.expected) << c.documentY;
    }
}

TEST(TimelineScrollbarLayout, WorkedExamples) {
    struct Case {
        double width;
        TimelineHorizontalScrollerMetrics metrics;
        TimelineScrollbarLayout expected;
    };
    // Expected are the track's origin and width, then the thumb's width and origin. 600 less 12 on
    // each side leaves 576; half of it is 288, and a quarter of the remaining 288 puts the thumb
    // at 12 + 72 = 84. A share of 0.05 would give 28.8, so the minimum of 44 applies, but never
    // beyond the track: at width 40 the thumb fills all 16, can't travel, and the bar is disabled.
    // At width 10 the inset shrinks to half the width.
    const std::vector<Case> cases{
        {600, {0.25, 0.5, true}, {12, 576, 288, 84, true}},   {600, {0, 0.05, true}, {12, 576, 44, 12, true}},
        {40, {0, 0.5, true}, {12, 16, 16, 12, false}},        {10, {0, 0.5, true}, {5, 0, 0, 5, false}},
        {600, {1.3, 0.5, true}, {12, 576, 288, 300, true}},   {600, {-0.1, 0.5, true}, {12, 576, 288, 12, true}},
        {600, {0.5, 0.5, false}, {12, 576, 288, 156, false}}, {NAN, {NAN, NAN, true}, {0, 0, 0, 0, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimelineScrollbarLayout::make(c.width, c.metrics), c.expected) << c.width << " " << c.metrics.value;
    }
    TimelineScrollbarLayout snapped;
    snapped.thumbOrigin = 10.3;
    snapped.thumbWidth = 50.2;
    // Each edge goes to the pixel grid: 10.3 becomes 10.5 at scale 2, and the end, 10.3 + 50.2 =
    // 60.5, is already on it. Scale 0 means no snapping.
    EXPECT_EQ(snapped.thumbSpan(2), (PixelRange{10.5, 60.5}));
    EXPECT_DOUBLE_EQ(snapped.thumbSpan(0).lower, 10.3);
    EXPECT_DOUBLE_EQ(snapped.thumbSpan(0).upper, 60.5);

    // A click on the track beside the thumb brings the thumb's middle there.
    TimelineScrollbarLayout track{12, 576, 100, 12, true};
    // The thumb covers 12 to 112, so 300 is beside it and the grab counts as its middle. Dragging
    // then gives (300 − 50 − 12) / (576 − 100) = 0.5. A press on the thumb at 37 keeps its own
    // grip, 25 / 100, so the thumb doesn't jump under the pointer.
    EXPECT_DOUBLE_EQ(track.grabFraction(300), 0.5);
    EXPECT_DOUBLE_EQ(track.dragFraction(300, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(track.grabFraction(37), 0.25);
    EXPECT_DOUBLE_EQ(track.dragFraction(-100, 0.5), 0);
    EXPECT_DOUBLE_EQ(track.dragFraction(9000, 0.5), 1);

    // Rounded to whole percent with halves upwards, so 12.5 reads 13%. NaN reads 0% because the
    // text must always be a number.
    for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
             {0.125, "13%"}, {0.004, "0%"}, {0.5, "50%"}, {1, "100%"}, {NAN, "0%"}}) {
        EXPECT_EQ(TimelineScrollbarText::valueText(value), text) << value;
    }

    struct Look {
        TimelineScrollbarAppearance appearance;
        double thumb, track, thumbThickness, trackThickness;
    };
    // The second and the last row differ only in the fourth flag, which raises the thumb from 0.48
    // to 0.85 and the track from 0.06 to 0.22. The third flag raises the thumb from 0.62 to 0.76,
    // and the thicker pair of 10 and 5 goes with the second.
    for (const Look& l : std::vector<Look>{
             {{false, false, false, true}, 0.16, 0.22, 7, 3},
             {{true, false, false, true}, 0.85, 0.22, 7, 3},
             {{true, true, true, false}, 0.76, 0.10, 10, 5},
             {{true, true, false, false}, 0.62, 0.10, 10, 5},
             {{true, false, false, false}, 0.48, 0.06, 7, 3},
         }) {
        EXPECT_DOUBLE_EQ(l.appearance.thumbOpacity(), l.thumb);
        EXPECT_DOUBLE_EQ(l.appearance.trackOpacity(), l.track);
        EXPECT_DOUBLE_EQ(l.appearance.thumbThickness(), l.thumbThickness);
        EXPECT_DOUBLE_EQ(l.appearance.trackThickness(), l.trackThickness);
    }
}

TEST(TimelineCanvasStyle, ChapterHeaderAndRows) {
    struct Case {
        double value;
        PixelRange expected;
    };
    // The part of the header inside the viewport, in the header's own coordinates. At 0.3 the view
    // starts at 0.3 × (5000 − 1000) = 1200 and the header covers 1000 to 1600, so its first 200
    // points are scrolled away and 200 to 600 remain. At 0 the view ends where the header begins,
    // and at 1 it starts beyond the header's end; both give an empty range.
    for (const Case& c :
         std::vector<Case>{{0.3, {200, 600}}, {0, {0, 0}}, {0.2, {0, 600}}, {1, {600, 600}}, {NAN, {0, 0}}}) {
        EXPECT_EQ(TimelineChapterHeader::visibleRange(c.value, 1000, 600, 5000, 1000, 1), c.expected) << c.value;
    }
    namespace Row = TimelineLifespanRowStyle;
    EXPECT_FALSE(Row::showsFace(true, 31));
    EXPECT_DOUBLE_EQ(Row::leadingInset(true, 31), 12);
    EXPECT_FALSE(Row::showsYears(true, 31));
    EXPECT_TRUE(Row::showsYears(false, 200));
    EXPECT_FALSE(Row::showsYears(true, 200));
    // With the flag set the years need more room: 200 points are enough without it, but not with
    // it, and 208 are.
    EXPECT_TRUE(Row::showsYears(true, 208));
    EXPECT_DOUBLE_EQ(Row::washOpacity(false, true, true), 0.1);
    EXPECT_DOUBLE_EQ(Row::outlineOpacity(false, true), 0.2);
    EXPECT_DOUBLE_EQ(TimelineGridStyle::ruleOpacity(1900), 0.16);
    // A century line is drawn stronger than the half-century between two of them.
    EXPECT_DOUBLE_EQ(TimelineGridStyle::ruleOpacity(1850), 0.07);
    EXPECT_DOUBLE_EQ(TimelineGridStyle::bandOpacity(0), 0.012);
    EXPECT_DOUBLE_EQ(TimelineGridStyle::bandOpacity(1), 0.024);
    // Bands alternate by index, so the third looks like the first.
    EXPECT_DOUBLE_EQ(TimelineGridStyle::bandOpacity(2), 0.012);
}

}  // namespace
}  // namespace ovra
