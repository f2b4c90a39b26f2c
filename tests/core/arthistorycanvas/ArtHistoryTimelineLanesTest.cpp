/*
 * Checks how artists' life spans are packed into shared lanes and how those lanes become rows with
 * heights and offsets. The lane tests use small hand-worked cases first, then random data compared
 * with a plain restatement of the rule. Each random round runs the layout with conflict sets, with
 * name pairs and with numbered artists, and all of them must equal the same direct answer. The row
 * tests take lane assignments as given, so they do not depend on the lane layout.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "arthistorycanvas/ArtHistoryTimelineArtistLaneLayout.hpp"
#include "arthistorycanvas/ArtHistoryTimelineArtistRowLayout.hpp"

namespace {

using namespace ovra;
using Span = ArtHistoryTimelineArtistSpan;
using Conflict = ArtHistoryTimelineArtistLaneConflict;
using Assignment = ArtHistoryTimelineArtistLaneAssignment;

std::vector<Assignment> lanes(const std::vector<Span>& spans, const std::unordered_set<Conflict>& conflicts = {},
                              double gap = 10) {
    return ArtHistoryTimelineArtistLaneLayout::assignments(spans, conflicts, gap);
}

TEST(ArtHistoryTimelineArtistLaneLayout, GapsConflictsAndOrder) {
    struct Case {
        const char* name;
        std::vector<Span> spans;
        std::unordered_set<Conflict> conflicts;
        double gap;
        std::vector<Assignment> expected;
    };
    // With a gap of 10, a span ending in 1850 admits one starting in 1860 but not in 1859. A gap
    // of -5 acts as 0, so 1850 may follow 1850. In the joined case "b" is kept out of lane 0 by
    // "a" alone, and "c" then returns to lane 0 because lanes are tried from the lowest.
    const std::vector<Case> cases = {
        {"ten years later shares", {{"a", 1800, 1850}, {"b", 1860, 1900}}, {}, 10, {{"a", 0}, {"b", 0}}},
        {"nine years later does not", {{"a", 1800, 1850}, {"b", 1859, 1900}}, {}, 10, {{"a", 0}, {"b", 1}}},
        {"negative gap lets touching spans share",
         {{"a", 1800, 1850}, {"b", 1850, 1900}},
         {},
         -5,
         {{"a", 0}, {"b", 0}}},
        {"joined artists never share",
         {{"a", 1500, 1550}, {"b", 1800, 1850}, {"c", 1900, 1950}},
         {Conflict{{"a", "b"}}},
         10,
         {{"a", 0}, {"b", 1}, {"c", 0}}},
        {"three-artist conflicts have no effect",
         {{"a", 1500, 1550}, {"b", 1800, 1850}},
         {Conflict{{"a", "b", "c"}}},
         10,
         {{"a", 0}, {"b", 0}}},
        {"equal starts by end then identifier",
         {{"z", 1800, 1850}, {"y", 1800, 1840}, {"x", 1800, 1840}},
         {},
         10,
         {{"x", 0}, {"y", 1}, {"z", 2}}},
        {"no spans", {}, {}, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lanes(c.spans, c.conflicts, c.gap), c.expected);
        auto reversed = c.spans;
        // The input order must not matter: the layout sorts by start, end and identifier before it
        // places anything.
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(lanes(reversed, c.conflicts, c.gap), c.expected);
    }
}

// The lane rule written out directly, with the conflict sets as given.
std::vector<Assignment> directLanes(std::vector<Span> spans, const std::unordered_set<Conflict>& conflicts,
                                    double gap) {
    // Stable, so spans equal in all three keys, which random data can hold, keep their input
    // order.
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        if (a.lowerBound != b.lowerBound) return a.lowerBound < b.lowerBound;
        if (a.upperBound != b.upperBound) return a.upperBound < b.upperBound;
        return a.artistID < b.artistID;
    });
    std::vector<std::vector<Span>> laneSpans;
    std::vector<Assignment> out;
    for (const auto& s : spans) {
        // One past the last lane stands for "none found yet"; the loop ends as soon as a real lane
        // replaces it, which gives the lowest lane that accepts.
        std::size_t chosen = laneSpans.size();
        for (std::size_t i = 0; i < laneSpans.size() && chosen == laneSpans.size(); ++i) {
            // Looking at the last span is enough for the years: the spans come by ascending start
            // and the gap is at least 0, so the last one in a lane also ends last.
            bool accepts = s.lowerBound >= laneSpans[i].back().upperBound + std::max(gap, 0.0);
            for (const auto& m : laneSpans[i]) {
                // The key is a set of identifiers, so the order of the two does not matter. When
                // both spans belong to one artist it shrinks to a single identifier, and a
                // one-artist conflict then keeps that artist's spans apart. A three-artist
                // conflict can never equal this key.
                if (conflicts.count(Conflict{{m.artistID, s.artistID}})) accepts = false;
            }
            if (accepts) chosen = i;
        }
        if (chosen == laneSpans.size()) laneSpans.emplace_back();
        laneSpans[chosen].push_back(s);
        out.push_back({s.artistID, static_cast<std::int64_t>(chosen)});
    }
    return out;
}

TEST(ArtHistoryTimelineArtistLaneLayout, MatchesTheDirectRuleOnGeneratedData) {
    // The fixed seed and the standard engine give the same numbers on each run, and plain
    // remainders are used instead of library distributions, whose results differ between
    // implementations.
    std::mt19937_64 random(11);
    // Small rounds, then crowded ones with hundreds of lanes; the conflicts
    // given as pairs lay out the same.
    for (int round = 0; round < 26; ++round) {
        const int count = round < 20 ? 60 : 600;
        std::vector<Span> spans;
        std::unordered_set<Conflict> conflicts;
        for (int i = 0; i < count; ++i) {
            const double birth = 1400 + static_cast<double>(random() % 500);
            // The identifiers are drawn from fewer names than there are spans, 50 for 60 or 500
            // for 600, so some artists must occur more than once.
            spans.push_back({"artist" + std::to_string(random() % (count * 5 / 6)), birth,
                             birth + 20 + static_cast<double>(random() % 70)});
        }
        for (int i = 0; i < count * 2 / 3; ++i) {
            std::set<std::string> ids;
            const int size = 1 + static_cast<int>(random() % 3);
            for (int k = 0; k < size; ++k) ids.insert("artist" + std::to_string(random() % (count * 5 / 6)));
            conflicts.insert(Conflict{ids});
        }
        const auto direct = directLanes(spans, conflicts, 10);
        EXPECT_EQ(lanes(spans, conflicts), direct);
        std::vector<std::pair<std::string_view, std::string_view>> pairs;
        for (const auto& conflict : conflicts) {
            // Larger conflicts are left out because they have no effect. For a one-artist conflict
            // the first and last element are the same, giving a pair of the artist with itself.
            // The views point into the conflict sets, which must outlive the pairs.
            if (conflict.artistIDs.size() <= 2)
                pairs.emplace_back(*conflict.artistIDs.begin(), *conflict.artistIDs.rbegin());
        }
        EXPECT_EQ(ArtHistoryTimelineArtistLaneLayout::assignments(spans, pairs, 10), direct);

        // By number: every pair given twice (once reversed), plus pairs
        // naming a number beyond the artists, lays out the same.
        std::map<std::string, std::uint32_t> number;
        // Numbers run from 0 in order of first appearance; a repeated artist keeps its first
        // number because try_emplace leaves an existing entry alone.
        for (const auto& span : spans) number.try_emplace(span.artistID, std::uint32_t(number.size()));
        std::vector<ArtHistoryTimelineNumberedArtistSpan> numbered;
        for (const auto& span : spans)
            numbered.push_back({number.at(span.artistID), span.lowerBound, span.upperBound, span.artistID});
        std::vector<std::pair<std::uint32_t, std::uint32_t>> numberPairs;
        for (const auto& [a, b] : pairs) {
            const auto first = number.find(std::string(a)), second = number.find(std::string(b));
            // A conflict may name an artist that no span was drawn for. It has no number and could
            // not affect a lane, so it is skipped.
            if (first == number.end() || second == number.end()) continue;
            numberPairs.emplace_back(first->second, second->second);
            numberPairs.emplace_back(second->second, first->second);
        }
        // Valid numbers end at size - 1, so this pair has one number just out of range, and the
        // next has both well beyond it.
        numberPairs.emplace_back(0, std::uint32_t(number.size()));
        numberPairs.emplace_back(std::uint32_t(number.size() + 3), std::uint32_t(number.size() + 3));
        std::vector<Assignment> byNumber;
        // Each result names a span by its position in the numbered list, which was filled in the
        // order of spans, so the same index finds the artist's name.
        for (const auto& [span, lane] :
             ArtHistoryTimelineArtistLaneLayout::lanes(numbered, number.size(), numberPairs, 10))
            byNumber.push_back({spans[span].artistID, lane});
        EXPECT_EQ(byNumber, direct);
    }
}

TEST(ArtHistoryTimelineArtistRowLayout, BandsGrowWithExpandedArtists) {
    using Entry = ArtHistoryTimelineArtistRowEntry;
    auto rows = [](const std::vector<Assignment>& assignments,
                   const std::unordered_map<std::string, std::int64_t>& expanded) {
        return ArtHistoryTimelineArtistRowLayout::entries(assignments, expanded, 40, 40, 8);
    };
    // No expanded artist: 40-point bands; unused lane numbers take no space.
    EXPECT_EQ(rows({{"a", 0}, {"b", 1}, {"c", 3}}, {}),
              (std::vector<Entry>{{"a", 0, 0, 40, 20, 0}, {"b", 1, 40, 40, 60, 0}, {"c", 3, 80, 40, 100, 0}}));
    // An expanded artist adds an 8-point space and 40 points per lane: 40 + 8 + 3 × 40 = 168, so
    // the next band starts at 168 and its centre is at 188.
    EXPECT_EQ(rows({{"a", 0}, {"b", 1}}, {{"a", 3}}),
              (std::vector<Entry>{{"a", 0, 0, 168, 20, 0}, {"b", 1, 168, 40, 188, 0}}));
    // Artists sharing a band stack their expanded lanes: five lanes give 40 + 8 + 200 = 248, and
    // "z" starts at offset 3, after the lanes of "a".
    EXPECT_EQ(rows({{"a", 0}, {"z", 0}, {"b", 1}}, {{"a", 3}, {"z", 2}}),
              (std::vector<Entry>{{"a", 0, 0, 248, 20, 0}, {"z", 0, 0, 248, 20, 3}, {"b", 1, 248, 40, 268, 0}}));
    // A count of zero or less is the same as not expanded, so not even the 8-point space is added.
    // A negative lane number in turn counts as lane 0.
    EXPECT_EQ(rows({{"a", 0}}, {{"a", 0}}), (std::vector<Entry>{{"a", 0, 0, 40, 20, 0}}));
    EXPECT_EQ(rows({{"a", 0}}, {{"a", -4}}), (std::vector<Entry>{{"a", 0, 0, 40, 20, 0}}));
    EXPECT_EQ(rows({{"a", -2}, {"b", 0}}, {}), (std::vector<Entry>{{"a", 0, 0, 40, 20, 0}, {"b", 0, 0, 40, 20, 0}}));
    // Lanes given out of order keep each lane's artists in their order; a
    // lane number far beyond the artists lays out the same way.
    EXPECT_EQ(
        rows({{"c", 2}, {"a", 0}, {"d", 2}, {"b", 0}}, {{"d", 1}, {"a", 2}}),
        (std::vector<Entry>{
            {"c", 2, 128, 88, 148, 0}, {"a", 0, 0, 128, 20, 0}, {"d", 2, 128, 88, 148, 0}, {"b", 0, 0, 128, 20, 2}}));
    const std::int64_t far = 1'000'000'000'000;
    EXPECT_EQ(rows({{"a", far}, {"b", 0}, {"c", far}}, {{"c", 1}}),
              (std::vector<Entry>{{"a", far, 40, 88, 60, 0}, {"b", 0, 0, 40, 20, 0}, {"c", far, 40, 88, 60, 0}}));
    EXPECT_TRUE(rows({}, {}).empty());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Measures that are not a number or are negative count as 0, so no NaN reaches the positions.
    EXPECT_EQ(ArtHistoryTimelineArtistRowLayout::entries({{"a", 0}}, {{"a", 1}}, nan, -40, nan),
              (std::vector<Entry>{{"a", 0, 0, 0, 0, 0}}));
    // Huge expanded counts saturate instead of overflowing.
    const auto max = std::numeric_limits<std::int64_t>::max();
    // The offset of "c" would be twice the maximum and stays at the maximum. The height sums in
    // floating point, where 8 and 40 are lost next to about 3.7e20.
    const auto huge = rows({{"a", 0}, {"b", 0}, {"c", 0}}, {{"a", max}, {"b", max}});
    ASSERT_EQ(huge.size(), 3u);
    EXPECT_EQ(huge[1].expandedLaneOffset, max);
    EXPECT_EQ(huge[2].expandedLaneOffset, max);
    EXPECT_EQ(huge[2].height, 8 + static_cast<double>(max) * 40 + 40);
}

}  // namespace
