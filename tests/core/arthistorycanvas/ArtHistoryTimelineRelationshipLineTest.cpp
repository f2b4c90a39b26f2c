/*
 * Checks how a vertical line joining artists' rows is cut into visible pieces, and how an artist's
 * connections are listed. The line builder finds the rows of the named artists, places markers
 * beside their bars and keeps the stretches between them that no obstacle covers. The routing test
 * exercises that cutting step alone. The map test covers the data side, where connections become
 * segments in year order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arthistorycanvas/ArtHistoryTimelineGuideRouting.hpp"
#include "arthistorycanvas/ArtHistoryTimelineRelationshipLine.hpp"
#include "arthistory/ArtHistoryTimelineRelationshipMap.hpp"
#include "core/arthistory/TimelineTestSupport.hpp"

namespace {

using namespace ovra;
using Line = ArtHistoryTimelineRelationshipLine;
using Marker = Line::Marker;
using Obstacle = ArtHistoryTimelineGuideRouting::Obstacle;
using Range = ClosedRange<double>;

// Tests choose just the ID and the centre. The third value stays 20 above the centre, half of the
// 40 that follows it, so the centre remains in the middle.
ArtHistoryTimelineArtistRowEntry row(const std::string& artistID, double barCenterY) {
    return {artistID, 0, barCenterY - 20, 40, barCenterY, 0};
}

TEST(ArtHistoryTimelineRelationshipLine, SegmentsAndMarkers) {
    struct Case {
        const char* name;
        std::vector<std::string> artists;
        std::vector<ArtHistoryTimelineArtistRowEntry> rows;
        std::vector<Obstacle> obstacles;
        std::vector<Range> segments;
        std::vector<Marker> markers;
    };
    // Markers sit 11 from a bar's centre, so centres 20 and 60 give 31 and 49. Rows are taken from
    // top to bottom, whatever order the artists or rows arrive in. A stretch of 2 is dropped and
    // one of 3 is kept, which is why centres 24 apart have markers but no segment. A repeated
    // artist gives markers 31 and 9, a reversed gap that draws nothing.
    const std::vector<Case> cases = {
        {"40 apart",
         {"top", "bottom"},
         {row("top", 20), row("bottom", 60)},
         {},
         {{31, 49}},
         {{"top", 31}, {"bottom", 49}}},
        {"bottom listed first",
         {"bottom", "top"},
         {row("top", 20), row("bottom", 60)},
         {},
         {{31, 49}},
         {{"top", 31}, {"bottom", 49}}},
        {"24 apart", {"a", "b"}, {row("a", 20), row("b", 44)}, {}, {}, {{"a", 31}, {"b", 33}}},
        {"25 apart", {"a", "b"}, {row("a", 20), row("b", 45)}, {}, {{31, 34}}, {{"a", 31}, {"b", 34}}},
        {"a middle bar splits the line",
         {"a", "c", "b"},
         {row("a", 20), row("b", 100), row("c", 60)},
         {},
         {{31, 49}, {71, 89}},
         {{"a", 31}, {"c", 49}, {"c", 71}, {"b", 89}}},
        {"one row has only the marker below", {"a", "ghost"}, {row("a", 20)}, {}, {}, {{"a", 31}}},
        {"a repeated artist gives its row twice", {"a", "a"}, {row("a", 20)}, {}, {}, {{"a", 31}, {"a", 9}}},
        {"an obstacle two points below the start",
         {"a", "b"},
         {row("a", 20), row("b", 100)},
         {{{0, 10}, {33, 40}}},
         {{40, 89}},
         {{"a", 31}, {"b", 89}}},
        {"an obstacle three points below the start",
         {"a", "b"},
         {row("a", 20), row("b", 100)},
         {{{0, 10}, {34, 40}}},
         {{31, 34}, {40, 89}},
         {{"a", 31}, {"b", 89}}},
        {"an obstacle ending exactly at x blocks",
         {"a", "b"},
         {row("a", 20), row("b", 100)},
         {{{-10, 5}, {50, 60}}},
         {{31, 50}, {60, 89}},
         {{"a", 31}, {"b", 89}}},
        {"an obstacle beside the line does not",
         {"a", "b"},
         {row("a", 20), row("b", 100)},
         {{{5.5, 10}, {50, 60}}},
         {{31, 89}},
         {{"a", 31}, {"b", 89}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto line = Line::make(5, c.artists, c.rows, c.obstacles);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->x, 5);
        EXPECT_EQ(line->segments, c.segments);
        EXPECT_EQ(line->markers, c.markers);
    }
    // Without a single matching row there is no line at all, rather than an empty one.
    EXPECT_FALSE(Line::make(5, {"ghost"}, {row("a", 20)}, {}));
    EXPECT_FALSE(Line::make(5, {}, {row("a", 20)}, {}));
}

TEST(ArtHistoryTimelineGuideRouting, VisibleSegments) {
    using R = ArtHistoryTimelineGuideRouting;
    // The ends may be given in either order; 100 to 0 comes back as 0 to 100.
    EXPECT_EQ(R::visibleSegments(0, 100, 0, {}), (std::vector<Range>{{0, 100}}));
    // A length of 2.5 is still too short to draw, even with nothing in the way.
    EXPECT_EQ(R::visibleSegments(0, 0, 2.5, {}), std::vector<Range>{});
    EXPECT_EQ(R::visibleSegments(0, 0, 100, {{{0, 0}, {-10, 110}}}), std::vector<Range>{});
    // Blocking ranges are sorted; touching the ends counts; overlaps do not move the cursor back.
    EXPECT_EQ(R::visibleSegments(0, 0, 100, {{{0, 0}, {60, 70}}, {{0, 0}, {10, 65}}, {{0, 0}, {100, 120}}}),
              (std::vector<Range>{{0, 10}, {70, 100}}));
}

TEST(ArtHistoryTimelineRelationshipMap, SegmentsFollowTheArtistsConnections) {
    using namespace ovra::fixtures;
    const ArtHistoryTimeline timeline({1800, 1900}, {profile("a"), profile("b"), profile("c")}, {},
                                      {connection("late", 1880, {"a", "b"}), connection("early", 1820, {"c", "a"}),
                                       connection("mid", 1850, {"a", "b", "c"})});
    // Years set the order, 1820, 1850, 1880, although the connections arrive as 1880, 1820, 1850.
    // Each segment keeps its artists in the connection's own order, including "a" itself.
    EXPECT_EQ(ArtHistoryTimelineRelationshipMap::segments("a", timeline),
              (std::vector<ArtHistoryTimelineRelationshipSegment>{
                  {"early", 1820, {"c", "a"}}, {"mid", 1850, {"a", "b", "c"}}, {"late", 1880, {"a", "b"}}}));
    // An artist the timeline does not know gives an empty list, not an error.
    EXPECT_TRUE(ArtHistoryTimelineRelationshipMap::segments("z", timeline).empty());
}

}  // namespace
