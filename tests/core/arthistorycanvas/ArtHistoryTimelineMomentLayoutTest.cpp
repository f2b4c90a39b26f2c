/*
 * Checks how an artist's events and connections become labels on the timeline canvas. Moments are
 * first put in order of priority, then turned into inputs with a year and a preferred width, and
 * finally placed on lanes so that labels do not collide. A limit of eight lanes drops what does
 * not fit, and a focused moment that was dropped can be pinned into an extra lane. The tests share
 * one scale of 10 points per year, so positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arthistorycanvas/ArtHistoryTimelineCanvasMoments.hpp"
#include "arthistorycanvas/ArtHistoryTimelineMomentLayout.hpp"
#include "core/arthistory/TimelineTestSupport.hpp"

namespace {

using namespace ovra;
using namespace ovra::fixtures;
using Ref = ArtHistoryTimelineMomentReference;
using Input = ArtHistoryTimelineMomentInput;
using Side = ArtHistoryTimelineMomentLabelSide;
using Layout = ArtHistoryTimelineMomentLayout;
using Kind = ArtHistoryTimelineEventKind;

const ArtHistoryTimelineScale scale{{1800, 1900}, 10.0};  // content 1000 + 2 × 32

// The inputs are given in reverse to show the sorting: by year, then events before connections,
// then by identifier. The year 1850 lies at 32 + 50 × 10 = 532, and the three labels there
// overlap, so each takes its own lane. The early label ends at 160 and leaves lane 0 free for "b".
TEST(ArtHistoryTimelineMomentLayout, SortsAndPlacesLabels) {
    const auto result = Layout::layout({{Ref::connection("a"), 1850, 100},
                                        {Ref::event("z"), 1850, 100},
                                        {Ref::event("b"), 1850, 100},
                                        {Ref::event("early"), 1700, 40}},
                                       scale, 32);
    ASSERT_EQ(result.placements.size(), 4u);
    EXPECT_EQ(result.placements[0].id, Ref::event("early"));
    EXPECT_EQ(result.placements[0].year, 1700);  // drawn at the first year, keeps its own
    EXPECT_EQ(result.placements[0].anchorX, 32);
    EXPECT_EQ(result.placements[0].frame, (ClosedRange<double>{32, 160}));  // 40 widens to 128
    EXPECT_EQ(result.placements[1].id, Ref::event("b"));
    EXPECT_EQ(result.placements[2].id, Ref::event("z"));
    EXPECT_EQ(result.placements[3].id, Ref::connection("a"));
    EXPECT_EQ(result.placements[1].anchorX, 532);
    EXPECT_EQ(result.placements[1].lane, 0);
    EXPECT_EQ(result.placements[2].lane, 1);
    EXPECT_EQ(result.laneCount, 3);
    EXPECT_EQ(Layout::layout({}, scale, 32), ArtHistoryTimelineMomentLayoutResult{});
}

TEST(ArtHistoryTimelineMomentLayout, WidthsAndGaps) {
    // The label sits on the first year, so its anchor equals the inset and the frame shows the
    // width alone.
    auto only = [](double preferred, const ArtHistoryTimelineScale& s, double inset) {
        return Layout::layout({{Ref::event("e"), s.years.lowerBound, preferred}}, s, inset).placements[0].frame;
    };
    // A preferred width of 1000 is cut to 300. In the next check the content is 50 + 2 × 10 = 70
    // wide, so the label from 10 ends at 70 although its preferred width of 40 would be raised to
    // 128. An inset that is not a number counts as 0.
    EXPECT_EQ(only(1000, scale, 32), (ClosedRange<double>{32, 332}));
    EXPECT_EQ(only(40, {{1800, 1801}, 50.0}, 10), (ClosedRange<double>{10, 70}));  // content 70 wide
    EXPECT_EQ(only(200, scale, std::numeric_limits<double>::quiet_NaN()), (ClosedRange<double>{0, 200}));

    // A label 8 points after the previous one's end shares its lane; 7.75 points does not.
    const ArtHistoryTimelineScale quarter{{0, 4000}, 0.25};
    auto secondLane = [&](std::int64_t year) {
        return Layout::layout({{Ref::event("a"), 0, 128}, {Ref::event("b"), year, 128}}, quarter, 0).placements[1].lane;
    };
    EXPECT_EQ(secondLane(544), 0);  // starts at 136
    EXPECT_EQ(secondLane(543), 1);  // starts at 135.75
}

TEST(ArtHistoryTimelineMomentLayout, AnchoredFrame) {
    using F = Layout::AnchoredFrame;
    // The arguments are anchor, width and content width. The label goes to the right of its anchor
    // if it fits: 20 + 150 stays within 420, but 400 + 150 does not and turns left. An anchor
    // beyond the content, such as 500, is not pulled back. When neither side has room the wider
    // one is used and the label is cut: 100 against 100 stays right, 80 against 100 goes left.
    EXPECT_EQ(Layout::anchoredFrame(400, 150, 420), (F{{250, 400}, Side::leading}));
    EXPECT_EQ(Layout::anchoredFrame(20, 150, 420), (F{{20, 170}, Side::trailing}));
    EXPECT_EQ(Layout::anchoredFrame(500, 150, 420), (F{{350, 500}, Side::leading}));
    EXPECT_EQ(Layout::anchoredFrame(100, 150, 200), (F{{100, 200}, Side::trailing}));  // cut at the right edge
    EXPECT_EQ(Layout::anchoredFrame(100, 150, 180), (F{{0, 100}, Side::leading}));     // cut at the left edge
}

// An artist with a featured artwork, anchors and many artworks.
ArtHistoryTimeline momentsFixture() {
    // The years are out of order on purpose, so the expected order cannot come from the input. The
    // event "feature" stands out only by its artwork, which matches the default featured artwork
    // of profile("a").
    std::vector<ArtHistoryEvent> events = {
        event("w1850", "a", 1850, Kind::artwork, "Work 1850", "art-1850"),
        event("w1810", "a", 1810, Kind::artwork, "Work 1810", "art-1810"),
        event("feature", "a", 1830, Kind::artwork, "Masterpiece", "a-featured"),
        event("birth", "a", 1800, Kind::life, "Birth"),
        event("w1890", "a", 1890, Kind::artwork, "Work 1890", "art-1890"),
        event("move", "a", 1840, Kind::place, "Moves"),
        event("w1870", "a", 1870, Kind::artwork, "Work 1870"),
    };
    return ArtHistoryTimeline({1800, 1900}, {profile("a"), profile("b")}, events,
                              {connection("plain", 1835, {"a", "b"}), connection("anchor", 1845, {"b", "a"})});
}

TEST(ArtHistoryTimelineCanvasMoments, PriorityOrder) {
    // The kind of moment outranks the year: the connection "plain" of 1835 comes after the move of
    // 1840, while "anchor" rises above the life events because it is passed as an anchor.
    const std::vector<Ref> expected = {
        Ref::event("feature"), Ref::connection("anchor"), Ref::event("birth"),
        Ref::event("move"),    Ref::connection("plain"),  Ref::event("w1890"),
        Ref::event("w1870"),   Ref::event("w1810"),       Ref::event("w1850"),
    };
    // Listed years 1830, 1845, 1800, 1840, 1835: 1890 is 45 away; then 1870 (25 from 1890 and 1845),
    // then 1810 and 1850 (10 and 5 from the nearest) in that order.
    EXPECT_EQ(ArtHistoryTimelineCanvasMoments::prioritized("a", momentsFixture(), {"anchor"}), expected);
    EXPECT_TRUE(ArtHistoryTimelineCanvasMoments::prioritized("nobody", momentsFixture(), {}).empty());

    // Only artworks: the first one starts, then the farthest; ties go to the earliest.
    const ArtHistoryTimeline works({1800, 1900}, {profile("x")},
                                   {event("m", "x", 1850, Kind::artwork), event("l", "x", 1800, Kind::artwork),
                                    event("r", "x", 1900, Kind::artwork), event("q", "x", 1825, Kind::artwork)},
                                   {});
    // After 1800 the year 1900 is 100 away, then 1850 is 50 from both, which leaves 1825 for last.
    EXPECT_EQ(ArtHistoryTimelineCanvasMoments::prioritized("x", works, {}),
              (std::vector<Ref>{Ref::event("l"), Ref::event("r"), Ref::event("m"), Ref::event("q")}));
}

TEST(ArtHistoryTimelineCanvasMoments, InputWidthsCountCharacters) {
    const ArtHistoryTimeline timeline({1800, 1900}, {profile("a")}, {event("e", "a", 1850, Kind::life, "Ten chars!")},
                                      {});
    auto inputs = ArtHistoryTimelineCanvasMoments::inputs("a", timeline, AppLanguage::english, {});
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0], (Input{Ref::event("e"), 1850, 116}));
    // Works on a copy of the record, which is then put into a new timeline. The text has eleven
    // code points but ten visible characters, so the combining mark must not add to the width.
    auto withJapanese = *timeline.eventsByID().at("e");
    withJapanese.title.japanese = "が\u3099ぎぐげござじずぜぞ";  // 10 characters, one with a combining mark
    const ArtHistoryTimeline japanese({1800, 1900}, {profile("a")}, {withJapanese}, {});
    EXPECT_EQ(ArtHistoryTimelineCanvasMoments::inputs("a", japanese, AppLanguage::japanese, {})[0].preferredWidth, 158);
}

std::vector<Input> crowdedInputs(int count) {
    std::vector<Input> out;
    for (int i = 0; i < count; ++i) out.push_back({Ref::event("e" + std::to_string(i)), 1850, 200});
    return out;
}

TEST(ArtHistoryTimelineCanvasMoments, LaneLimitAndPinning) {
    const auto inputs = crowdedInputs(10);  // all in one year: one lane each
    // The labels start at the same point and overlap, so e0 to e7 fill the eight lanes and e8 and
    // e9 are dropped.
    const auto limited = ArtHistoryTimelineCanvasMoments::layout(inputs, std::nullopt, scale, 32);
    EXPECT_EQ(limited.laneCount, 8);
    EXPECT_EQ(limited.placements.back().id, Ref::event("e7"));

    // The pinned moment gets a ninth lane and does not push out one of the eight that priority had
    // chosen.
    const auto pinned = ArtHistoryTimelineCanvasMoments::layout(inputs, Ref::event("e9"), scale, 32);
    EXPECT_EQ(pinned.laneCount, 9);
    EXPECT_EQ(pinned.placements.back().id, Ref::event("e9"));

    // Pinning a reference that is not among the inputs changes nothing.
    EXPECT_EQ(ArtHistoryTimelineCanvasMoments::layout(inputs, Ref::event("other"), scale, 32), limited);
    EXPECT_EQ(ArtHistoryTimelineCanvasMoments::layout({}, Ref::event("e1"), scale, 32).laneCount, 0);

    // A later, lower-priority moment can still fit after an earlier one was dropped.
    auto mixed = inputs;
    // The year 1899 lies at 1022, near the right end of the content at 1064, so the label extends
    // to the left. It still starts well after the crowded labels, which end at 732, and fits into
    // a lane already in use.
    mixed.push_back({Ref::event("late"), 1899, 100});
    EXPECT_EQ(ArtHistoryTimelineCanvasMoments::layout(mixed, std::nullopt, scale, 32).placements.back().id,
              Ref::event("late"));
}

TEST(ArtHistoryTimelineCanvasMoments, PinnedMoment) {
    std::vector<ArtHistoryEvent> events;
    // Nine events in one year are one more than the lanes hold, so for "a" both e8 and the
    // connection are left out.
    for (int i = 0; i < 9; ++i) events.push_back(event("e" + std::to_string(i), "a", 1850, Kind::life));
    const ArtHistoryTimeline timeline({1800, 1900}, {profile("a"), profile("b")}, events,
                                      {connection("late", 1850, {"b", "a"})});
    using F = ArtHistoryTimelineFocus;
    // Gives a moment only when the focus names one that an expanded artist has but could not place
    // within the lane limit.
    auto pin = [&](const F& focus, std::set<std::string> expanded) {
        return ArtHistoryTimelineCanvasMoments::pinnedMoment(focus, expanded, timeline, AppLanguage::english, scale, 32,
                                                             {});
    };
    // The connection comes after the life events in a's priority and misses the eight lanes.
    EXPECT_EQ(pin(F::connection("late"), {"a"}), Ref::connection("late"));
    // The connection is the only moment of "b" and is placed normally. With both artists expanded
    // it is pinned all the same, since one artist missing it is enough.
    EXPECT_EQ(pin(F::connection("late"), {"b"}), std::nullopt);  // b shows it
    EXPECT_EQ(pin(F::connection("late"), {"a", "b"}), Ref::connection("late"));
    EXPECT_EQ(pin(F::connection("late"), {}), std::nullopt);
    EXPECT_EQ(pin(F::event("e0"), {"a"}), std::nullopt);
    EXPECT_EQ(pin(F::event("e8"), {"a"}), Ref::event("e8"));
    // A focus on an artist, or no focus at all, names no moment that could be pinned.
    EXPECT_EQ(pin(F::artist("a"), {"a"}), std::nullopt);
    EXPECT_EQ(pin(F::none(), {"a"}), std::nullopt);
}

// Unlike an unknown artist, this one has a profile, and the empty inputs must still give zero
// lanes instead of one blank lane.
TEST(ArtHistoryTimelineCanvasMoments, ArtistWithoutMomentsHasNoLanes) {
    const ArtHistoryTimeline timeline({1800, 1900}, {profile("a")}, {}, {});
    const auto inputs = ArtHistoryTimelineCanvasMoments::inputs("a", timeline, AppLanguage::english, {});
    EXPECT_TRUE(inputs.empty());
    EXPECT_EQ(ArtHistoryTimelineCanvasMoments::layout(inputs, std::nullopt, scale, 32).laneCount, 0);
}

}  // namespace
