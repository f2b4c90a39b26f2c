#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "looking/LayoutSpacing.hpp"

using namespace ovra;
using Axis = LayoutSpacingGap::Axis;
using Relation = LayoutSpacingGap::Relation;

namespace {

LayoutMeasuredFrame frame(std::string id, double x, double y, double w, double h,
                          LayoutMeasuredFrame::Edges edges = LayoutMeasuredFrame::all(),
                          LayoutMeasuredFrame::Edges cut = {}, std::map<Axis, std::int64_t> scopes = {}) {
    return LayoutMeasuredFrame{std::move(id), x, y, w, h, std::move(edges), std::move(cut), std::move(scopes)};
}

}  // namespace

TEST(LayoutSpacingMeasurement, NeighboursSideBySide) {
    const auto gaps = LayoutSpacingMeasurement::gaps({frame("a", 0, 0, 10, 20), frame("b", 20, 5, 10, 20)});
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0], (LayoutSpacingGap{"a", "b", Axis::horizontal, Relation::between, 10, 10, 12.5}));

    EXPECT_TRUE(LayoutSpacingMeasurement::gaps({frame("a", 0, 0, 10, 20), frame("b", 20, 19.96, 10, 20)}).empty())
        << "an overlap of 0.04 is no overlap";

    const auto touching = LayoutSpacingMeasurement::gaps({frame("a", 0, 0, 10, 20), frame("b", 9.96, 0, 10, 20)});
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0].distance, 0);
    EXPECT_TRUE(LayoutSpacingScale::standard().readings(touching).empty());

    EXPECT_TRUE(LayoutSpacingMeasurement::gaps({frame("a", 0, 0, 10, 20), frame("b", 9, 0, 10, 20)}).empty());
    EXPECT_TRUE(LayoutSpacingMeasurement::gaps({frame("a", 0, 0, 10, 20), frame("b", 20, 0, 0, 20)}).empty());
    EXPECT_TRUE(LayoutSpacingMeasurement::gaps(
                    {frame("a", 0, 0, 10, 20), frame("b", std::numeric_limits<double>::quiet_NaN(), 0, 10, 20)})
                    .empty());
}

TEST(LayoutSpacingMeasurement, InsetsFromAContainer) {
    const auto gaps = LayoutSpacingMeasurement::gaps({frame("box", 0, 0, 100, 50, {}), frame("child", 16, 10, 60, 30)});
    std::vector<LayoutSpacingGap> horizontal;
    for (const auto& gap : gaps) {
        if (gap.axis == Axis::horizontal) horizontal.push_back(gap);
    }
    ASSERT_EQ(horizontal.size(), 2u);
    EXPECT_EQ(horizontal[0], (LayoutSpacingGap{"box", "child", Axis::horizontal, Relation::inset, 0, 16, 25}));
    EXPECT_EQ(horizontal[1], (LayoutSpacingGap{"child", "box", Axis::horizontal, Relation::inset, 76, 24, 25}));

    const auto cut = LayoutSpacingMeasurement::gaps(
        {frame("box", 0, 0, 100, 50, LayoutMeasuredFrame::all(), {LayoutMeasuredFrame::Edge::minX}),
         frame("child", 16, 10, 60, 30)});
    for (const auto& gap : cut) EXPECT_FALSE(gap.axis == Axis::horizontal && gap.start == 0) << "cut container edge";
}

TEST(LayoutSpacingMeasurement, ChildrenAtOneInsetGiveOneGap) {
    const auto gaps = LayoutSpacingMeasurement::gaps({frame("box", 0, 0, 300, 100), frame("one", 10, 16, 80, 40),
                                                      frame("two", 110, 16, 80, 40), frame("three", 210, 16, 80, 40)});
    int leadingVertical = 0;
    for (const auto& gap : gaps) {
        if (gap.axis == Axis::vertical && gap.relation == Relation::inset && gap.leadingID == "box") {
            ++leadingVertical;
            EXPECT_EQ(gap.trailingID, "one");
        }
    }
    EXPECT_EQ(leadingVertical, 1);
}

TEST(LayoutSpacingMeasurement, ContainerWinsATieAndEdgelessFramesStillBlock) {
    // The neighbour "n" and the container's edge are both 10 from "c" on its right.
    const auto tie = LayoutSpacingMeasurement::gaps(
        {frame("box", 0, 0, 100, 100), frame("c", 50, 10, 40, 80), frame("n", 100, 10, 10, 80)});
    for (const auto& gap : tie) {
        EXPECT_FALSE(gap.relation == Relation::between && gap.leadingID == "c") << "the container is chosen";
    }

    const auto blocked = LayoutSpacingMeasurement::gaps(
        {frame("a", 0, 0, 10, 10), frame("mid", 20, 0, 10, 10, {}), frame("b", 40, 0, 10, 10)});
    EXPECT_TRUE(blocked.empty());
}

TEST(LayoutSpacingMeasurement, ScrollScopesSeparateOneAxisOnly) {
    const auto gaps = LayoutSpacingMeasurement::gaps(
        {frame("a", 0, 0, 10, 10, LayoutMeasuredFrame::all(), {}, {{Axis::horizontal, 1}}),
         frame("b", 20, 0, 10, 10, LayoutMeasuredFrame::all(), {}, {{Axis::horizontal, 2}}),
         frame("c", 0, 30, 10, 10, LayoutMeasuredFrame::all(), {}, {{Axis::horizontal, 1}})});
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0].axis, Axis::vertical);
    EXPECT_EQ(gaps[0].leadingID, "a");
    EXPECT_EQ(gaps[0].trailingID, "c");
}

TEST(LayoutSpacingScale, FitsAndLabels) {
    const LayoutSpacingScale& scale = LayoutSpacingScale::standard();
    const std::pair<double, LayoutSpacingFit> fits[] = {
        {0, LayoutSpacingFit::flush},
        {8, LayoutSpacingFit::token},
        {7.96, LayoutSpacingFit::token},
        {12, LayoutSpacingFit::onRhythm},
        {64, LayoutSpacingFit::onRhythm},
        {6, LayoutSpacingFit::offRhythm},
        {10, LayoutSpacingFit::offRhythm},
        {64.2, LayoutSpacingFit::free},
        {100, LayoutSpacingFit::free},
        {std::numeric_limits<double>::infinity(), LayoutSpacingFit::free},
        {std::numeric_limits<double>::quiet_NaN(), LayoutSpacingFit::free},
    };
    for (const auto& [distance, fit] : fits) EXPECT_EQ(scale.fit(distance), fit) << distance;

    const std::pair<double, const char*> labels[] = {
        {8.0, "8"},
        {7.5, "7.5"},
        {12.04, "12"},
        {7.25, "7.3"},
        {-8, "-8"},
        {-0.01, "0"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& [distance, label] : labels) EXPECT_EQ(LayoutSpacingGap::label(distance), label) << distance;
    const std::string huge = LayoutSpacingGap::label(1e20);
    EXPECT_EQ(huge, "100000000000000000000") << "whole values beyond 64 bits print in full";
}

TEST(LayoutSpacingScale, LabelsIgnoreTheProcessLocale) {
    const std::filesystem::path locales = std::filesystem::temp_directory_path() / "ovra-locales";
    std::filesystem::create_directories(locales);
    const std::string command = "localedef -i de_DE -f UTF-8 " + (locales / "de_DE.UTF-8").string() + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE here";
    setenv("LOCPATH", locales.c_str(), 1);
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "the generated locale does not load";
    const std::string label = LayoutSpacingGap::label(7.5);
    std::setlocale(LC_ALL, saved.c_str());
    unsetenv("LOCPATH");
    EXPECT_EQ(label, "7.5");
}

TEST(LayoutSpacingScale, ReadingsMarkTheFirstOfEachKind) {
    const LayoutSpacingGap gap{"a", "b", Axis::horizontal, Relation::between, 0, 8, 0};
    LayoutSpacingGap close = gap;
    close.distance = 8.02;
    LayoutSpacingGap flush = gap;
    flush.distance = 0;
    const auto readings = LayoutSpacingScale::standard().readings({gap, gap, flush, close});
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_TRUE(readings[0].isFirstOfItsKind);
    EXPECT_FALSE(readings[1].isFirstOfItsKind);
    EXPECT_FALSE(readings[2].isFirstOfItsKind);
    EXPECT_EQ(readings[2].fit, LayoutSpacingFit::token);
}

TEST(LayoutWireframeGrid, LinesAndGuides) {
    const LayoutWireframeGrid& grid = LayoutWireframeGrid::standard();
    const auto forty = grid.lines(40);
    ASSERT_EQ(forty.size(), 11u);
    for (std::size_t i = 0; i < forty.size(); ++i) {
        EXPECT_EQ(forty[i].offset, 4.0 * i);
        EXPECT_EQ(forty[i].isMajor, i % 4 == 0);
    }
    EXPECT_EQ(grid.lines(42), forty);
    EXPECT_EQ(grid.lines(0), (std::vector<LayoutWireframeGrid::Line>{{0, true}}));
    EXPECT_TRUE(grid.lines(-1).empty());
    EXPECT_EQ(grid.lines(-0.0).size(), 1u);
    EXPECT_TRUE(grid.lines(std::numeric_limits<double>::infinity()).empty());
    EXPECT_TRUE(grid.lines(1e12).empty()) << "an absurd length gives no grid";
    EXPECT_TRUE(grid.lines(1e300).empty());

    EXPECT_EQ(LayoutWireframeGrid::pageGuides(100, 24), (std::vector<double>{24, 76}));
    EXPECT_EQ(LayoutWireframeGrid::pageGuides(48, 24), (std::vector<double>{24}));
    EXPECT_TRUE(LayoutWireframeGrid::pageGuides(40, 24).empty());
    EXPECT_TRUE(LayoutWireframeGrid::pageGuides(std::numeric_limits<double>::quiet_NaN(), 0).empty());
}

TEST(LayoutSpacingDeathTest, InvalidScalesAndGridsStopTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(LayoutSpacingScale(0, {}, 64), "spacing scale");
    EXPECT_DEATH(LayoutSpacingScale(65, {}, 64), "spacing scale");
    EXPECT_DEATH(LayoutSpacingScale(std::numeric_limits<double>::quiet_NaN(), {}, 64), "spacing scale");
    EXPECT_DEATH(LayoutWireframeGrid(-1, 16), "wireframe grid");
    EXPECT_DEATH(LayoutWireframeGrid(17, 16), "wireframe grid");
}
