#include "arthistorycanvas/ArtHistoryTimelineArtistLaneLayout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace ovra {

namespace {

// The lanes' last ends, for finding the first lane a span fits in without
// visiting every lane: a tree of minima over lane numbers. A lane whose end
// is not a number never takes another span (as `start >= NaN + gap` never
// holds), and neither does a slot with no lane yet: both are NaN here.
class LaneEnds {
public:
    explicit LaneEnds(std::size_t capacity) {
        while (size_ < std::max<std::size_t>(capacity, 1)) size_ *= 2;
        tree_.assign(2 * size_, std::numeric_limits<double>::quiet_NaN());
    }

    void set(std::size_t lane, double end) {
        std::size_t node = size_ + lane;
        tree_[node] = end;
        for (node /= 2; node >= 1; node /= 2) tree_[node] = lower(tree_[2 * node], tree_[2 * node + 1]);
    }

    // The first lane at or after `from` whose end plus `gap` is at most
    // `start`, or none. Adding the gap keeps the order of ends, so a subtree
    // holds such a lane exactly when its smallest end is one.
    std::size_t firstFitting(std::size_t from, double start, double gap) const {
        if (from >= size_) return none;
        return search(1, 0, size_, from, start, gap);
    }

    static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

private:
    static double lower(double a, double b) {
        if (std::isnan(a)) return b;
        if (std::isnan(b)) return a;
        return std::min(a, b);
    }
    static bool fits(double end, double start, double gap) { return start >= end + gap; }

    std::size_t search(std::size_t node, std::size_t begin, std::size_t end, std::size_t from, double start,
                       double gap) const {
        if (end <= from || !fits(tree_[node], start, gap)) return none;
        if (end - begin == 1) return begin;
        const std::size_t middle = (begin + end) / 2;
        const std::size_t left = search(2 * node, begin, middle, from, start, gap);
        if (left != none) return left;
        return search(2 * node + 1, middle, end, from, start, gap);
    }

    std::size_t size_ = 1;
    std::vector<double> tree_;
};

}  // namespace

std::vector<ArtHistoryTimelineArtistLaneAssignment> ArtHistoryTimelineArtistLaneLayout::assignments(
    const std::vector<ArtHistoryTimelineArtistSpan>& spans,
    const std::unordered_set<ArtHistoryTimelineArtistLaneConflict>& conflicts, double minimumGap) {
    // A conflict matches only the set of the two compared artists (one
    // artist when both spans name the same one).
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    pairs.reserve(conflicts.size());
    for (const auto& conflict : conflicts) {
        if (conflict.artistIDs.size() != 1 && conflict.artistIDs.size() != 2) continue;
        pairs.emplace_back(*conflict.artistIDs.begin(), *conflict.artistIDs.rbegin());
    }
    return assignments(spans, pairs, minimumGap);
}

std::vector<ArtHistoryTimelineArtistLaneAssignment> ArtHistoryTimelineArtistLaneLayout::assignments(
    const std::vector<ArtHistoryTimelineArtistSpan>& spans,
    const std::vector<std::pair<std::string_view, std::string_view>>& conflictPairs, double minimumGap) {
    // Artists by number, in the order of the spans.
    std::unordered_map<std::string_view, std::uint32_t> number;
    number.reserve(spans.size());
    std::vector<ArtHistoryTimelineNumberedArtistSpan> numbered;
    numbered.reserve(spans.size());
    for (const auto& span : spans) {
        const std::uint32_t n = number.try_emplace(span.artistID, std::uint32_t(number.size())).first->second;
        numbered.push_back({n, span.lowerBound, span.upperBound, span.artistID});
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    pairs.reserve(conflictPairs.size());
    for (const auto& [first, second] : conflictPairs) {
        const auto a = number.find(first);
        if (a == number.end()) continue;
        const auto b = first == second ? a : number.find(second);
        if (b == number.end()) continue;
        pairs.emplace_back(a->second, b->second);
    }
    const auto placed = lanes(numbered, number.size(), pairs, minimumGap);
    std::vector<ArtHistoryTimelineArtistLaneAssignment> result;
    result.reserve(placed.size());
    for (const auto& [span, lane] : placed) result.push_back({spans[span].artistID, lane});
    return result;
}

std::vector<ArtHistoryTimelineNumberedLane> ArtHistoryTimelineArtistLaneLayout::lanes(
    const std::vector<ArtHistoryTimelineNumberedArtistSpan>& spans, std::size_t artistCount,
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& conflictPairs, double minimumGap) {
    // By start, end and identifier, equal ones in their given order: the
    // bounds sorted side by side (the identifiers are read only on ties).
    struct SortKey {
        double lowerBound, upperBound;
        std::uint32_t index;
    };
    std::vector<SortKey> keys(spans.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = {spans[i].lowerBound, spans[i].upperBound, static_cast<std::uint32_t>(i)};
    const auto before = [&](const SortKey& a, const SortKey& b) {
        if (a.lowerBound != b.lowerBound) return a.lowerBound < b.lowerBound;
        if (a.upperBound != b.upperBound) return a.upperBound < b.upperBound;
        return spans[a.index].artistID < spans[b.index].artistID;
    };
    const bool comparable = std::none_of(keys.begin(), keys.end(), [](const SortKey& key) {
        return std::isnan(key.lowerBound) || std::isnan(key.upperBound);
    });
    if (comparable) {
        std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
            if (a.lowerBound != b.lowerBound) return a.lowerBound < b.lowerBound;
            if (a.upperBound != b.upperBound) return a.upperBound < b.upperBound;
            const int order = spans[a.index].artistID.compare(spans[b.index].artistID);
            return order != 0 ? order < 0 : a.index < b.index;
        });
    } else {
        // No order for an unknown bound: kept stable, as given.
        std::stable_sort(keys.begin(), keys.end(), before);
    }
    std::vector<std::uint32_t> sorted(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) sorted[i] = keys[i].index;

    // Each artist's partners in conflicts, in one array: counted, then
    // placed (no sort; a partner named twice is looked at twice).
    std::vector<std::uint32_t> partnersFrom(artistCount + 1, 0);
    const auto valid = [&](const std::pair<std::uint32_t, std::uint32_t>& pair) {
        return pair.first < artistCount && pair.second < artistCount;
    };
    for (const auto& pair : conflictPairs) {
        if (!valid(pair)) continue;
        ++partnersFrom[pair.first + 1];
        if (pair.first != pair.second) ++partnersFrom[pair.second + 1];
    }
    for (std::size_t i = 1; i < partnersFrom.size(); ++i) partnersFrom[i] += partnersFrom[i - 1];
    std::vector<std::uint32_t> partners(partnersFrom.back());
    {
        std::vector<std::uint32_t> next(partnersFrom.begin(), partnersFrom.end() - 1);
        for (const auto& pair : conflictPairs) {
            if (!valid(pair)) continue;
            partners[next[pair.first]++] = pair.second;
            if (pair.first != pair.second) partners[next[pair.second]++] = pair.first;
        }
    }

    const double gap = std::max(minimumGap, 0.0);
    // The lane of each artist's first span; an artist with several spans
    // keeps its further lanes apart.
    constexpr std::size_t noLane = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> laneOf(artistCount, noLane);
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> moreLanesOf;
    const auto holds = [&](std::uint32_t artist, std::size_t lane) {
        if (laneOf[artist] == lane) return true;
        if (moreLanesOf.empty()) return false;
        const auto more = moreLanesOf.find(artist);
        return more != moreLanesOf.end() &&
               std::find(more->second.begin(), more->second.end(), lane) != more->second.end();
    };
    const auto conflicting = [&](std::uint32_t me, std::size_t lane) {
        for (std::size_t i = partnersFrom[me]; i < partnersFrom[me + 1]; ++i)
            if (holds(partners[i], lane)) return true;
        return false;
    };

    LaneEnds ends(sorted.size());
    std::size_t laneCount = 0;
    std::vector<ArtHistoryTimelineNumberedLane> result;
    result.reserve(sorted.size());
    for (const std::uint32_t index : sorted) {
        const auto& span = spans[index];
        const std::uint32_t me = span.artist;
        // The first lane that has ended long enough before this span and
        // holds none of the artist's partners; else a new lane.
        std::size_t chosen = ends.firstFitting(0, span.lowerBound, gap);
        if (me < artistCount) {
            while (chosen < laneCount && conflicting(me, chosen))
                chosen = ends.firstFitting(chosen + 1, span.lowerBound, gap);
        }
        if (chosen >= laneCount) chosen = laneCount++;
        ends.set(chosen, span.upperBound);
        if (me < artistCount) {
            if (laneOf[me] == noLane)
                laneOf[me] = chosen;
            else
                moreLanesOf[me].push_back(chosen);
        }
        result.push_back({index, static_cast<std::int64_t>(chosen)});
    }
    return result;
}

}  // namespace ovra
