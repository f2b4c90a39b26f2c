#include "arthistorycanvas/ArtHistoryTimelineArtistLaneLayout.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace ovra {

std::vector<ArtHistoryTimelineArtistLaneAssignment> ArtHistoryTimelineArtistLaneLayout::assignments(
    const std::vector<ArtHistoryTimelineArtistSpan>& spans,
    const std::unordered_set<ArtHistoryTimelineArtistLaneConflict>& conflicts, double minimumGap) {
    std::vector<const ArtHistoryTimelineArtistSpan*> sorted;
    sorted.reserve(spans.size());
    for (const auto& span : spans) sorted.push_back(&span);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        if (a->lowerBound != b->lowerBound) return a->lowerBound < b->lowerBound;
        if (a->upperBound != b->upperBound) return a->upperBound < b->upperBound;
        return a->artistID < b->artistID;
    });

    // A conflict matches only the set of the two compared artists (one
    // artist when both spans name the same one). Keep the conflicts as pairs
    // of artist numbers, the smaller first.
    std::unordered_map<std::string_view, std::uint64_t> number;
    for (const auto* span : sorted) number.try_emplace(span->artistID, number.size());
    std::unordered_set<std::uint64_t> pairs;
    auto key = [](std::uint64_t a, std::uint64_t b) { return a < b ? (a << 32) | b : (b << 32) | a; };
    for (const auto& conflict : conflicts) {
        if (conflict.artistIDs.size() != 1 && conflict.artistIDs.size() != 2) continue;
        auto first = number.find(*conflict.artistIDs.begin());
        auto second = number.find(*conflict.artistIDs.rbegin());
        if (first != number.end() && second != number.end()) pairs.insert(key(first->second, second->second));
    }
    std::vector<std::uint64_t> spanNumber;
    spanNumber.reserve(sorted.size());
    for (const auto* span : sorted) spanNumber.push_back(number.at(span->artistID));

    const double gap = std::max(minimumGap, 0.0);
    // Each lane keeps its members' numbers and the end of its last span.
    struct Lane {
        std::vector<std::uint64_t> members;
        double upperBound = 0;
    };
    std::vector<Lane> lanes;
    std::vector<ArtHistoryTimelineArtistLaneAssignment> result;
    result.reserve(sorted.size());
    for (std::size_t index = 0; index < sorted.size(); ++index) {
        const auto* span = sorted[index];
        const std::uint64_t me = spanNumber[index];
        std::size_t chosen = lanes.size();
        for (std::size_t l = 0; l < lanes.size(); ++l) {
            const Lane& lane = lanes[l];
            if (!(span->lowerBound >= lane.upperBound + gap)) continue;
            const bool conflicting =
                !pairs.empty() && std::any_of(lane.members.begin(), lane.members.end(),
                                              [&](std::uint64_t m) { return pairs.count(key(m, me)) > 0; });
            if (conflicting) continue;
            chosen = l;
            break;
        }
        if (chosen == lanes.size()) lanes.emplace_back();
        lanes[chosen].members.push_back(me);
        lanes[chosen].upperBound = span->upperBound;
        result.push_back({span->artistID, static_cast<std::int64_t>(chosen)});
    }
    return result;
}

}  // namespace ovra
