#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "catalog/DailyShuffle.hpp"
#include "support/SplitMix64.hpp"

namespace ovra {
namespace {

using namespace std::chrono;

std::vector<int> digits(int count) {
    std::vector<int> items(count);
    std::iota(items.begin(), items.end(), 0);
    return items;
}

TEST(DailyShuffle, PublishedVectorsPinGeneratorAndDraw) {
    const std::uint64_t newYear2025 = 2025 * 1000 + 1;
    struct Case {
        std::uint64_t seed;
        std::vector<std::string> items;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {newYear2025,
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
         {"5", "6", "0", "9", "8", "4", "1", "2", "3", "7"}},
        {newYear2025, {"A", "B", "C", "D", "E"}, {"C", "D", "B", "E", "A"}},
        {0, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, {"8", "4", "2", "9", "1", "6", "5", "3", "0", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + std::to_string(c.items.size()) + " items");
        EXPECT_EQ(DailyShuffle::shuffled(c.items, c.seed), c.expected);
    }
}

TEST(DailyShuffle, ShortListsStayAndSameSeedRepeats) {
    EXPECT_EQ(DailyShuffle::shuffled(std::vector<int>{}, 7), std::vector<int>{});
    EXPECT_EQ(DailyShuffle::shuffled(std::vector<int>{42}, 7), std::vector<int>{42});
    const auto once = DailyShuffle::shuffled(digits(50), 2025032);
    EXPECT_EQ(DailyShuffle::shuffled(digits(50), 2025032), once);
    EXPECT_NE(DailyShuffle::shuffled(digits(50), 2025033), once);
    auto sorted = once;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, digits(50));
}

TEST(DailyShuffle, SeedIsYearTimesThousandPlusDayOfYear) {
    EXPECT_EQ(DailyShuffle::seed(2025y / February / 1d), 2025u * 1000 + 32);
    EXPECT_EQ(DailyShuffle::seed(2024y / December / 31d), 2024u * 1000 + 366);
    EXPECT_EQ(DailyShuffle::seed(2025y / January / 1d), 2025u * 1000 + 1);
    EXPECT_EQ(DailyShuffle::seed(2023y / December / 31d), 2023u * 1000 + 365);
    // A day the calendar cannot place counts as the first of the year.
    EXPECT_EQ(DailyShuffle::seed(2025y / February / 30d), 2025u * 1000 + 1);
}

TEST(DailyShuffle, BoundedDrawStaysBelowBound) {
    SplitMix64 generator(12345);
    for (std::uint64_t bound : {1ull, 2ull, 3ull, 7ull, 1000ull, (1ull << 63) + 1, ~0ull}) {
        for (int i = 0; i < 100; ++i) EXPECT_LT(generator.below(bound), bound);
    }
}

TEST(DailyShuffle, GeneratorMatchesReferenceOutput) {
    // First outputs of SplitMix64 seeded with 1234567.
    SplitMix64 generator(1234567);
    EXPECT_EQ(generator.next(), 6457827717110365317ull);
    EXPECT_EQ(generator.next(), 3203168211198807973ull);
    EXPECT_EQ(generator.next(), 9817491932198370423ull);
}

}  // namespace
}  // namespace ovra
