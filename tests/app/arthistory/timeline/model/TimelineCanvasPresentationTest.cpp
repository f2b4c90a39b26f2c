// What the timeline canvas draws, worked out without drawing: relationship
// lines of a focus with their ring markers, moment buttons and guides, the
// chapter header buttons, names kept at the view's leading edge, moving the
// keyboard focus, and the place the canvas keeps after a change.

#include <gtest/gtest.h>

#include "../../../../core/arthistory/TimelineTestSupport.hpp"
#include "arthistory/timeline/model/TimelineCanvasKeyboard.hpp"
#include "arthistory/timeline/model/TimelineCanvasPresentation.hpp"
#include "arthistory/timeline/model/TimelineKeptPlace.hpp"

namespace ovra {
namespace {

using Ref = ArtHistoryTimelineMomentReference;
using Target = TimelineCanvasKeyTarget;
using Move = TimelineCanvasKeyMove;

// a, b and c joined by connections k1 (a, b at 1860) and k2 (a, c at 1900);
// d stands apart. Rows: a at y 20, b at 60, c at 100, d at 140 beside a.
struct Lines {
    // Both connections share a, so a focus on artist a yields two lines, a focus on k1 or k2
    // yields one, and d, which no connection names, yields none.
    Lines() {
        timeline = ArtHistoryTimeline(
            YearRange{1800, 1950},
            {fixtures::profile("a"), fixtures::profile("b"), fixtures::profile("c"), fixtures::profile("d")}, {},
            {fixtures::connection("k1", 1860, {"a", "b"}), fixtures::connection("k2", 1900, {"a", "c"})});
        // Rows are written by hand rather than laid out: each is 40 points tall and its centre is
        // its top plus 20, as in c with 80 + 20 = 100. The relationship lines take their ends from
        // these centres. Moment labels stay empty here, so nothing interrupts a line until a test
        // adds one.
        layout.artistRows = {
            {"a", 0, 0, 40, 20, 0}, {"b", 1, 40, 40, 60, 0}, {"c", 2, 80, 40, 100, 0}, {"d", 3, 120, 40, 140, 0}};
    }
    ArtHistoryTimeline timeline;
    ArtHistoryTimelineRenderLayout layout;
    // Has to cover the same years as the timeline above. With 32 points before the first year,
    // 1900 falls at 32 + 100 × 6 = 632.
    ArtHistoryTimelineScale scale{{1800, 1950}, 6};
};

// Runs the same two connections through each kind of focus. A focused connection gives one
// stronger, solid line; a focused artist gives a fainter dashed line for each of its connections;
// an event, an empty focus, an unknown id or an artist without connections gives no lines.
TEST(TimelineRelationshipLines, ByFocusInBothSchemes) {
    Lines w;
    struct Case {
        const char* name;
        ArtHistoryTimelineFocus focus;
        bool dark;
        std::vector<std::string> ids;
        // Shared by the lines of a case: k1 and k2 under the artist focus must both match the same
        // opacity, width and dash.
        double opacity, width;
        std::vector<double> dash;
        double focusedMarker, otherMarker, focusedRing, otherRing;
    };
    // Values follow the member order of Case, so a new member belongs at the end or in each row
    // here. Where the id list is empty the zeros after it are placeholders: no line exists to
    // compare them with.
    const std::vector<Case> cases{
        {"connection, light",
         ArtHistoryTimelineFocus::connection("k1"),
         false,
         {"k1"},
         0.38,
         1.6,
         {},
         0,
         0.42,
         0,
         0.42},
        {"connection, dark", ArtHistoryTimelineFocus::connection("k1"), true, {"k1"}, 0.5, 1.6, {}, 0, 0.58, 0, 0.58},
        {"artist, light",
         ArtHistoryTimelineFocus::artist("a"),
         false,
         {"k1", "k2"},
         0.2,
         1.1,
         {3, 4},
         0.54,
         0.42,
         0,
         0},
        {"artist, dark", ArtHistoryTimelineFocus::artist("a"), true, {"k1", "k2"}, 0.28, 1.1, {3, 4}, 0.72, 0.58, 0, 0},
        {"event", ArtHistoryTimelineFocus::event("e"), false, {}, 0, 0, {}, 0, 0, 0, 0},
        {"nothing", ArtHistoryTimelineFocus{}, true, {}, 0, 0, {}, 0, 0, 0, 0},
        {"missing connection", ArtHistoryTimelineFocus::connection("gone"), true, {}, 0, 0, {}, 0, 0, 0, 0},
        {"artist without connections", ArtHistoryTimelineFocus::artist("d"), true, {}, 0, 0, {}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto lines =
            TimelineCanvasPresentation::relationshipLines(w.layout, w.timeline, c.focus, w.scale, 1, c.dark);
        // Ids are collected in the order returned, so the comparison also fixes that k1 comes
        // before k2. It is also the sole check for the cases that expect no lines, as the loop
        // below then has nothing to visit.
        std::vector<std::string> ids;
        for (const auto& line : lines) ids.push_back(line.id);
        EXPECT_EQ(ids, c.ids) << c.name;
        for (const auto& line : lines) {
            EXPECT_DOUBLE_EQ(line.opacity, c.opacity) << c.name;
            EXPECT_DOUBLE_EQ(line.lineWidth, c.width) << c.name;
            EXPECT_EQ(line.dash, c.dash) << c.name;
            // Fatal on purpose of the count: a mismatch ends the whole test, not just this case,
            // so later cases go unreported until it passes.
            ASSERT_EQ(line.markers.size(), 2u) << c.name;  // one ring on each joined bar
            for (const auto& marker : line.markers) {
                // The larger ring belongs to the focused artist's own bar. With artist a in focus,
                // k1 has an 8 point ring on a and a 7 point ring on b. A connection focus favours
                // neither end, so both of its rings are 7 points.
                const bool focused = c.focus.kind == ArtHistoryTimelineFocus::Kind::artist && marker.artistID == "a";
                EXPECT_DOUBLE_EQ(marker.diameter, focused ? 8 : 7) << c.name;
                EXPECT_DOUBLE_EQ(marker.ringWidth, focused ? 1.7 : 1.3) << c.name;
                EXPECT_DOUBLE_EQ(marker.ringOpacity, focused ? c.focusedMarker : c.otherMarker) << c.name;
            }
        }
    }
}

// Checks where a line stands and how it is cut vertically: the year's position is rounded to a
// device pixel and moved half a point, then the run between the two row centres is shortened at
// its ends and split by labels lying across it.
TEST(TimelineRelationshipLines, SitOnThePixelGridAndBreakAroundLabels) {
    Lines w;
    // 1860 at 6 points per year: 32 + 360 = 392, + 0.5.
    const auto lines = TimelineCanvasPresentation::relationshipLines(
        w.layout, w.timeline, ArtHistoryTimelineFocus::connection("k1"), w.scale, 1, false);
    // Stops the test before lines[0] is read from an empty vector; the same holds for the segment
    // count below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].x, 392.5);
    ASSERT_EQ(lines[0].segments.size(), 1u);
    // The rows' centres are at 20 and 60, and the run stops 11 points short of each: 20 + 11 = 31
    // and 60 - 11 = 49.
    EXPECT_DOUBLE_EQ(lines[0].segments[0].lowerBound, 31);
    EXPECT_DOUBLE_EQ(lines[0].segments[0].upperBound, 49);
    // 301.3 on a 2× display: 301.5 + 0.5.
    const ArtHistoryTimelineScale fine{{1800, 1950}, 269.3 / 60};
    // The scale is picked so that 60 years span 269.3 points, giving 32 + 269.3 = 301.3. At two
    // pixels per point the grid has steps of 0.5, and 301.5 is the nearest.
    EXPECT_DOUBLE_EQ(TimelineCanvasPresentation::relationshipLineX(1860, fine, 2), 302.0);

    // A label across the line (a of k1 to c of k2 at 1900: runs over b's row)
    // breaks it into two runs.
    ArtHistoryTimelineMomentLabel label;
    label.artistID = "b";
    // Horizontal range first, then vertical. The line at 632.5 lies within 600 to 700, and 65 to
    // 75 falls between the centres of a (20) and c (100), so one run remains above the label and
    // one below.
    label.obstacle = {{600, 700}, {65, 75}};
    w.layout.momentLabels = {label};
    const auto broken = TimelineCanvasPresentation::relationshipLines(
        w.layout, w.timeline, ArtHistoryTimelineFocus::connection("k2"), w.scale, 1, false);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_DOUBLE_EQ(broken[0].x, 632.5);
    EXPECT_EQ(broken[0].segments.size(), 2u);
}

// Places a moment's button on either side of its anchor and fixes the opacities and the guide's
// dash. The two labels differ just in side and anchor, so their buttons share the same height and
// vertical place.
TEST(TimelineMomentPresentation, ButtonsGuidesAndFocusOpacity) {
    ArtHistoryTimelineMomentLabel trailing;
    trailing.artistID = "a";
    trailing.placement.id = Ref::event("e");
    trailing.placement.anchorX = 100;
    trailing.placement.frame = {100, 180};
    trailing.centerY = 50;
    ArtHistoryTimelineMomentLabel leading = trailing;
    leading.placement.labelSide = ArtHistoryTimelineMomentLabelSide::leading;
    leading.placement.anchorX = 300;

    TimelineMomentPresentation m;
    // Text is 40 wide and the year 20, with 8 between them, hence 68. The button begins 12 before
    // the anchor at 100, spends 24 on the mark, then 68 on the words and 8 on the margin. Text
    // starts at 100 + 12 = 112 and the year at 112 + 40 + 8 = 160.
    TimelineCanvasPresentation::place(m, trailing, 40, 20);
    EXPECT_EQ(m.button, (TimelineCanvasRect{88, 38, 24 + 68 + 8, 24}));
    EXPECT_DOUBLE_EQ(m.textX, 112);
    EXPECT_DOUBLE_EQ(m.yearX, 160);
    // The mirror image: the words come before the anchor, so the button runs from 212 to 312,
    // ending 12 past the anchor at 300. The same object is filled again, so the values checked
    // above are replaced.
    TimelineCanvasPresentation::place(m, leading, 40, 20);
    EXPECT_EQ(m.button, (TimelineCanvasRect{300 - 12 - 68 - 8, 38, 68 + 8 + 24, 24}));

    EXPECT_DOUBLE_EQ(TimelineCanvasPresentation::guideOpacity(true), 0.13);
    EXPECT_DOUBLE_EQ(TimelineCanvasPresentation::guideOpacity(false), 0.075);
    EXPECT_EQ(TimelineCanvasPresentation::guideDash(), (std::vector<double>{2, 3}));

    using P = ArtHistoryTimelineProminence;
    struct Case {
        P prominence;
        bool dark;
        double opacity;
    };
    // Primary stays fully opaque in both schemes. The other two fade, and fade further in the
    // light scheme than in the dark one.
    for (const Case& c : std::vector<Case>{{P::primary, true, 1},
                                           {P::primary, false, 1},
                                           {P::related, true, 0.9},
                                           {P::related, false, 0.84},
                                           {P::subdued, true, 0.72},
                                           {P::subdued, false, 0.58}})
        EXPECT_DOUBLE_EQ(TimelineCanvasPresentation::focusOpacity(c.prominence, c.dark), c.opacity);
}

TEST(TimelineChapterHeaderButtons, InsetMinimumWidthAndCentre) {
    struct Case {
        double start, width, bandStart, bandWidth;
    };
    // The width left after the insets is compared with 44. For 50 it is 50 - 6 = 44 and the inset
    // place is kept; for 20 it is 14, so the button is centred on 100 + 10 = 110 and starts at 110
    // - 22 = 88, reaching outside its years.
    for (const Case& c : std::vector<Case>{{100, 120, 103, 114},  // 3 points inside each end
                                           {100, 50, 103, 44},    // exactly the minimum
                                           {100, 20, 88, 44},     // shorter: 44 centred on the years
                                           {100, 1, 78.5, 44}}) {
        const auto button = TimelineCanvasPresentation::chapterHeaderButton({"ch", c.start, c.width});
        EXPECT_DOUBLE_EQ(button.bandStart, c.bandStart) << c.width;
        EXPECT_DOUBLE_EQ(button.bandWidth, c.bandWidth) << c.width;
        EXPECT_DOUBLE_EQ(button.centerY, 43);
    }
}

// A name rests at the bar's start plus its inset and slides along to stay 12 points inside the
// view's left edge, but stops 12 points before the bar's end and does not go back past its resting
// place.
TEST(TimelineRowLabels, NamesStayAtTheLeadingEdge) {
    struct Case {
        const char* name;
        double startX, width, inset, labelWidth, viewLeft, expected;
    };
    // Third case: the edge asks for 520 + 12 = 532, but the bar ends at 600, so the limit is 600 -
    // 120 - 12 = 468. Fourth: that limit is 300 - 120 - 12 = 168, before the resting place, so 200
    // + 12 = 212 wins. Last: 220 + 12 = 232 has not yet passed 240.
    const std::vector<Case> cases{
        {"bar starts in view", 200, 400, 40, 120, 100, 240},
        {"bar starts left of the view", 200, 400, 40, 120, 300, 312},
        {"near the bar's end the label stops", 200, 400, 12, 120, 520, 468},
        {"label wider than what is left keeps its start", 200, 100, 12, 120, 250, 212},
        {"the face still shows: natural place", 200, 400, 40, 120, 220, 240},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TimelineCanvasPresentation::labelX(c.startX, c.width, c.inset, c.labelWidth, c.viewLeft),
                         c.expected)
            << c.name;
}

// Rows: a (lane 0, y 20, x 100), e (lane 0, y 20, x 600), b (lane 1, y 60),
// c (lane 2, y 100). a has two moments, at 300 and 150.
struct Board {
    // Rows and moments are stored out of reading order, so the walk has to sort by lane and
    // position itself. Following the vector, down from e would give c instead of b, and right from
    // a would enter at late instead of early.
    Board() {
        auto row = [](std::string id, std::int64_t lane, double x, double y) {
            TimelineRowPresentation r;
            r.artistID = std::move(id);
            r.lane = lane;
            r.startX = x;
            r.width = 300;
            r.centerY = y;
            return r;
        };
        rows = {row("b", 1, 50, 60), row("a", 0, 100, 20), row("e", 0, 600, 20), row("c", 2, 80, 100)};
        auto label = [](std::string id, double x) {
            ArtHistoryTimelineMomentLabel l;
            l.artistID = "a";
            l.placement.id = Ref::event(std::move(id));
            l.placement.anchorX = x;
            return l;
        };
        labels = {label("late", 300), label("early", 150)};
        chapters = {{"ch1", 0, 50, 43}, {"ch2", 60, 50, 43}};
    }
    // An empty result means the key has no target and the focus remains where it was.
    std::optional<Target> go(const Target& from, Move m) const {
        return TimelineCanvasKeyboard::move(rows, labels, chapters, from, m);
    }
    std::vector<TimelineRowPresentation> rows;
    std::vector<ArtHistoryTimelineMomentLabel> labels;
    std::vector<TimelineChapterHeaderButton> chapters;
};

// Up and down treat rows as one reading sequence, lane by lane and then from left to right; left
// and right go through a row's moments or to a neighbour in the same lane, and between chapter
// headers.
TEST(TimelineCanvasKeyboard, ArrowsWalkRowsMomentsAndHeaders) {
    const Board b;
    struct Case {
        const char* name;
        Target from;
        Move move;
        std::optional<Target> to;
    };
    // Left from e lands on row a itself, not on its last moment. Right from b finds nothing
    // because b has no moments and is alone in lane 1, and it does not wrap into the next lane.
    const std::vector<Case> cases{
        {"down in reading order", Target::row("a"), Move::down, Target::row("e")},
        {"down to the next line", Target::row("e"), Move::down, Target::row("b")},
        {"up from the first row reaches the headers", Target::row("a"), Move::up, Target::chapter("ch1")},
        {"down at the end stays", Target::row("c"), Move::down, std::nullopt},
        {"right enters the moments, leading first", Target::row("a"), Move::right,
         Target::momentOf("a", Ref::event("early"))},
        {"right along the moments", Target::momentOf("a", Ref::event("early")), Move::right,
         Target::momentOf("a", Ref::event("late"))},
        {"right past the last moment stays", Target::momentOf("a", Ref::event("late")), Move::right, std::nullopt},
        {"left from the first moment returns to the row", Target::momentOf("a", Ref::event("early")), Move::left,
         Target::row("a")},
        {"down from a moment leaves the row", Target::momentOf("a", Ref::event("late")), Move::down, Target::row("e")},
        {"right without moments: next in the lane", Target::row("b"), Move::right, std::nullopt},
        {"left in the lane", Target::row("e"), Move::left, Target::row("a")},
        {"headers left and right", Target::chapter("ch1"), Move::right, Target::chapter("ch2")},
        {"header down reaches the first row", Target::chapter("ch2"), Move::down, Target::row("a")},
        {"a row that is gone goes nowhere", Target::row("zz"), Move::down, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(b.go(c.from, c.move), c.to) << c.name;
    // A moment target counts only together with its artist: the event late exists, but on a, so
    // the same event under b is not found.
    EXPECT_TRUE(
        TimelineCanvasKeyboard::exists(b.rows, b.labels, b.chapters, Target::momentOf("a", Ref::event("late"))));
    EXPECT_FALSE(
        TimelineCanvasKeyboard::exists(b.rows, b.labels, b.chapters, Target::momentOf("b", Ref::event("late"))));
}

// After a change the view moves only as far as needed to show something. Each axis is decided
// separately, and an empty value leaves that axis alone, so {} means no movement at all.
TEST(TimelineKeptPlace, KeepsTheReaderOnSomething) {
    auto row = [](double x, double w, double y) {
        TimelineRowPresentation r;
        r.startX = x;
        r.width = w;
        r.centerY = y;
        return r;
    };
    using Place = TimelineKeptPlace::Place;
    using View = TimelineKeptPlace::View;
    // The bars span 1000 to 1400 at height 30 and 3000 to 3200 at height 900. Views are 600 by
    // 400, so a single view does not hold both.
    const std::vector<TimelineRowPresentation> rows{row(1000, 400, 30), row(3000, 200, 900)};
    struct Case {
        const char* name;
        std::optional<TimelineCanvasRect> focus;
        View view;
        bool mayMoveX;
        Place expected;
    };
    // Centring subtracts half the view: beyond the last row, the near end 3200 gives 3200 - 300 =
    // 2900, and the height 900 gives 900 - 200 = 700. A focus wider than the view cannot be
    // centred usefully, so its start is placed 32 points in: 100 - 32 = 68. That focus ends at
    // 1100: with 200 points showing it stays, with 100 it moves.
    const std::vector<Case> cases{
        {"a row in view: stay", std::nullopt, {900, 0, 600, 400}, true, {}},
        {"rows in the years but below: reveal the nearest",
         std::nullopt,
         {3050, 0, 600, 400},
         true,
         {std::nullopt, 700}},
        {"no rows in the years: the nearest row's near end to the middle",
         std::nullopt,
         {0, 0, 600, 400},
         true,
         {700, std::nullopt}},
        {"beyond the last row", std::nullopt, {4000, 0, 600, 400}, true, {2900, 700}},
        {"focus in view stays", TimelineCanvasRect{1100, 20, 100, 20}, {900, 0, 600, 400}, true, {}},
        {"focus under the panel is brought to the middle of the rest",
         TimelineCanvasRect{1450, 20, 100, 20},
         {900, 0, 600, 400},
         true,
         {1200, std::nullopt}},
        {"focus below is revealed",
         TimelineCanvasRect{1100, 890, 100, 20},
         {900, 0, 600, 400},
         true,
         {std::nullopt, 700}},
        {"a wide focus out of view shows its leading part",
         TimelineCanvasRect{100, 20, 1000, 20},
         {1300, 0, 600, 400},
         true,
         {68, std::nullopt}},
        {"a wide focus well in view stays", TimelineCanvasRect{100, 20, 1000, 20}, {900, 0, 600, 400}, true, {}},
        {"a wide focus barely in view moves",
         TimelineCanvasRect{100, 20, 1000, 20},
         {1000, 0, 600, 400},
         true,
         {68, std::nullopt}},
        {"a chosen place moves only vertically", std::nullopt, {3050, 0, 600, 400}, false, {std::nullopt, 700}},
        {"an empty canvas stays", std::nullopt, {0, 0, 600, 400}, true, {}},
    };
    // The empty canvas is chosen by its case name, so renaming it means changing both places.
    // Otherwise it would receive the rows and expect no movement from a view that moves to 700 in
    // an earlier case. The conditional yields a temporary vector, which the const reference keeps
    // alive through the iteration.
    for (const auto& c : cases) {
        const auto& input =
            std::string(c.name) == "an empty canvas stays" ? std::vector<TimelineRowPresentation>{} : rows;
        const Place got = TimelineKeptPlace::keep(input, c.focus, c.view, c.mayMoveX);
        // Compared as optionals, so an axis that should stay fails if any value is returned for
        // it, even one equal to the current position.
        EXPECT_EQ(got.x, c.expected.x) << c.name;
        EXPECT_EQ(got.y, c.expected.y) << c.name;
    }
}

}  // namespace
}  // namespace ovra
