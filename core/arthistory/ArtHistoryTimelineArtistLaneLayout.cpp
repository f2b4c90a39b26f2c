#include "arthistory/ArtHistoryTimelineArtistLaneLayout.hpp"

#include <algorithm>
#include <utility>

namespace ovra {

std::vector<ArtHistoryTimelineArtistLaneAssignment> ArtHistoryTimelineArtistLaneLayout::assignments(
    const std::vector<ArtHistoryTimelineArtistSpan>& spans,
    const std::set<ArtHistoryTimelineArtistLaneConflict>& conflicts, double minimumGap) {
    std::vector<const ArtHistoryTimelineArtistSpan*> sorted;
    sorted.reserve(spans.size());
    for (const auto& span : spans) sorted.push_back(&span);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        if (a->lowerBound != b->lowerBound) return a->lowerBound < b->lowerBound;
        if (a->upperBound != b->upperBound) return a->upperBound < b->upperBound;
        return a->artistID < b->artistID;
    });

    // A conflict matches only the set of the two compared artists (one
    // artist when both spans name the same one); keep them as ordered pairs.
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& conflict : conflicts) {
        if (conflict.artistIDs.size() == 2 || conflict.artistIDs.size() == 1) {
            pairs.emplace(*conflict.artistIDs.begin(), *conflict.artistIDs.rbegin());
        }
    }
    auto inConflict = [&](const std::string& a, const std::string& b) {
        if (pairs.empty()) return false;
        return a < b ? pairs.count({a, b}) > 0 : pairs.count({b, a}) > 0;
    };

    const double gap = std::max(minimumGap, 0.0);
    std::vector<std::vector<const ArtHistoryTimelineArtistSpan*>> lanes;
    std::vector<ArtHistoryTimelineArtistLaneAssignment> result;
    result.reserve(sorted.size());
    for (const auto* span : sorted) {
        std::size_t chosen = lanes.size();
        for (std::size_t index = 0; index < lanes.size(); ++index) {
            const auto& lane = lanes[index];
            if (lane.empty()) continue;
            if (!(span->lowerBound >= lane.back()->upperBound + gap)) continue;
            const bool conflicting = std::any_of(lane.begin(), lane.end(), [&](const auto* member) {
                return inConflict(member->artistID, span->artistID);
            });
            if (conflicting) continue;
            chosen = index;
            break;
        }
        if (chosen == lanes.size()) lanes.emplace_back();
        lanes[chosen].push_back(span);
        result.push_back({span->artistID, static_cast<std::int64_t>(chosen)});
    }
    return result;
}

}  // namespace ovra
