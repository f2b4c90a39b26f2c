#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "arthistorycanvas/NearSlotFilter.hpp"

namespace {

using namespace ovra;
using Filter = NearSlotFilter;

struct Columns {
    std::vector<std::uint32_t> node;
    std::vector<double> x, y;
    void add(std::uint32_t n, double px, double py) {
        node.push_back(n);
        x.push_back(px);
        y.push_back(py);
    }
    // Padding that may be read past the last slot.
    void pad() {
        for (int i = 0; i < 3; ++i) add(0, 0.0, 0.0);
    }
};

// The slots kept from runs given as first, last, first, last...
std::vector<std::uint32_t> keepRuns(const Filter& filter, const Columns& c, const std::vector<std::size_t>& runs,
                                    std::int32_t above, std::int32_t below, double px, double py, double limit) {
    std::vector<std::uint32_t> found(c.node.size() * 2 + 4, 0);
    const std::size_t count = filter(runs.data(), runs.size() / 2, c.node.data(), c.x.data(), c.y.data(), above, below,
                                     px, py, limit, found.data(), 0);
    found.resize(count);
    return found;
}

std::vector<std::uint32_t> keep(const Filter& filter, const Columns& c, std::size_t first, std::size_t last,
                                std::int32_t above, std::int32_t below, double px, double py, double limit) {
    return keepRuns(filter, c, {first, last}, above, below, px, py, limit);
}

TEST(NearSlotFilter, KeepsTheSlotsWithinReachAndBetweenTheBounds) {
    Columns c;
    c.add(4, 1.0, 0.0);           // 0: distance 1, node 4
    c.add(9, 0.0, 2.0);           // 1: exactly at the limit (2), not kept
    c.add(2, 1.5, 1.5);           // 2: inside the square, outside the disc
    c.add(7, -0.5, -0.5);         // 3: near
    c.add(12, 0.1, 0.1);          // 4: near but node not below 12
    c.add(3, std::nan(""), 0.0);  // 5: not a number: never kept
    c.add(5, -1.9, 0.0);          // 6: near
    c.pad();
    for (Filter::Width width : {Filter::Width::one, Filter::Width::sse2, Filter::Width::avx2}) {
        if (!Filter::runsHere(width)) continue;
        SCOPED_TRACE(static_cast<int>(width));
        const Filter disc(Filter::Reach::disc, width);
        const Filter square(Filter::Reach::square, width);
        EXPECT_EQ(keep(disc, c, 0, 7, -1, 12, 0.0, 0.0, 4.0), (std::vector<std::uint32_t>{0, 3, 6}));
        EXPECT_EQ(keep(square, c, 0, 7, -1, 12, 0.0, 0.0, 2.0), (std::vector<std::uint32_t>{0, 2, 3, 6}));
        // Bounds exclude their own values; a run from the middle.
        EXPECT_EQ(keep(disc, c, 0, 7, 4, 9, 0.0, 0.0, 4.0), (std::vector<std::uint32_t>{3, 6}));
        EXPECT_EQ(keep(square, c, 2, 5, -1, 100, 0.0, 0.0, 2.0), (std::vector<std::uint32_t>{2, 3, 4}));
        EXPECT_TRUE(keep(disc, c, 3, 3, -1, 100, 0.0, 0.0, 4.0).empty());
        // Several runs, kept in the order given, an empty one among them.
        EXPECT_EQ(keepRuns(disc, c, {5, 7, 2, 2, 0, 4}, -1, 12, 0.0, 0.0, 4.0), (std::vector<std::uint32_t>{6, 0, 3}));
        EXPECT_TRUE(keepRuns(disc, c, {}, -1, 12, 0.0, 0.0, 4.0).empty());
    }
}

// Every width keeps what the one-at-a-time filter keeps, for runs of every
// length and start, with offsets on the limit, signed zeros and values that
// are not finite.
TEST(NearSlotFilter, EveryWidthKeepsTheSameSlots) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
    Columns c;
    const double special[] = {2.0, -2.0, 0.0, -0.0, std::numeric_limits<double>::infinity(), std::nan(""), 1e-300};
    for (std::uint32_t i = 0; i < 400; ++i) {
        double x = coordinate(random), y = coordinate(random);
        if (i % 9 == 0) x = special[i % 7];
        if (i % 11 == 0) y = special[(i / 11) % 7];
        if (i % 13 == 0) {
            x = 1.2;  // 1.2² + 1.6² is 4 once rounded
            y = 1.6;
        }
        c.add((i * 37) % 101, x, y);
    }
    c.pad();
    for (Filter::Reach reach : {Filter::Reach::disc, Filter::Reach::square}) {
        const Filter one(reach, Filter::Width::one);
        for (Filter::Width width : {Filter::Width::sse2, Filter::Width::avx2}) {
            if (!Filter::runsHere(width)) continue;
            const Filter wide(reach, width);
            const double limit = reach == Filter::Reach::disc ? 4.0 : 2.0;
            for (std::size_t first = 0; first < 12; ++first) {
                for (std::size_t last = first; last <= 400; last += 1 + last / 8) {
                    for (const auto& [above, below] : {std::pair{-1, 101}, std::pair{20, 60}, std::pair{50, 51}}) {
                        ASSERT_EQ(keep(wide, c, first, last, above, below, 0.0, 0.0, limit),
                                  keep(one, c, first, last, above, below, 0.0, 0.0, limit))
                            << "reach " << static_cast<int>(reach) << " width " << static_cast<int>(width) << " slots "
                            << first << ".." << last;
                    }
                    // The same run after others of every tail length.
                    const std::vector<std::size_t> runs = {3, 4, 10, 12, 20, 23, first, last};
                    ASSERT_EQ(keepRuns(wide, c, runs, -1, 101, 0.0, 0.0, limit),
                              keepRuns(one, c, runs, -1, 101, 0.0, 0.0, limit));
                }
            }
        }
    }
}

TEST(NearSlotFilter, TheWidestRunsHere) {
    EXPECT_TRUE(Filter::runsHere(Filter::Width::one));
    Columns c;
    c.add(0, 0.5, 0.5);
    c.pad();
    EXPECT_EQ(keep(Filter::widest(Filter::Reach::disc), c, 0, 1, -1, 1, 0.0, 0.0, 1.0),
              (std::vector<std::uint32_t>{0}));
}

}  // namespace
