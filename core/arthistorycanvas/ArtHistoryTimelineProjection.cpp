#include "arthistorycanvas/ArtHistoryTimelineProjection.hpp"

#include <algorithm>
#include <unordered_set>

#include "arthistorycanvas/ArtHistoryTimelineScale.hpp"

namespace ovra {

namespace {
const YearRange* lifespanOf(const std::unordered_map<std::string, YearRange>& lifespans, const std::string& artistID) {
    auto found = lifespans.find(artistID);
    if (found == lifespans.end() || found->second.lowerBound > found->second.upperBound) return nullptr;
    return &found->second;
}
}  // namespace

ArtHistoryTimelineProjection::ArtHistoryTimelineProjection(
    const ArtHistoryTimeline& source, const ArtHistoryTimelineFilter& filter_,
    const std::unordered_map<std::string, YearRange>& artistLifespans,
    const std::unordered_map<std::string, std::int64_t>& artworkCounts)
    : filter(filter_), overviewArtistIDs(source.overviewArtistIDs(artworkCounts)) {
    // The records the filter keeps, narrowed to the overview's artists when
    // the filter does not narrow them itself, and to artists who lived in
    // the timeline's years.
    const YearRange& years = source.years();
    const bool narrowsArtists = filter.movement.has_value() || !filter.artistIDs.empty() || !filter.regions.empty();
    timeline = source.filtered(filter, [&](const ArtHistoryArtistProfile& profile) {
        if (!narrowsArtists && !overviewArtistIDs.count(profile.artistID)) return false;
        if (const YearRange* life = lifespanOf(artistLifespans, profile.artistID)) {
            if (life->upperBound < years.lowerBound || life->lowerBound > years.upperBound) return false;
        }
        return true;
    });

    if (filter.movement.has_value() || !filter.artistIDs.empty()) {
        std::vector<YearRange> lifespans;
        for (const auto& profile : timeline.profiles()) {
            if (const YearRange* life = lifespanOf(artistLifespans, profile->artistID)) lifespans.push_back(*life);
        }
        visibleYears = ArtHistoryTimelineScale::focusedYears(timeline.years(), lifespans, 8);
        isArtistScopeNarrowed = true;
    } else {
        visibleYears = timeline.years();
        isArtistScopeNarrowed = false;
    }
}

ArtHistoryTimelineFilter ArtHistoryTimelineProjection::revealingFilter(
    const std::vector<std::string>& artistIDs) const {
    if (std::all_of(artistIDs.begin(), artistIDs.end(),
                    [&](const std::string& id) { return overviewArtistIDs.count(id) > 0; })) {
        return ArtHistoryTimelineFilter::empty();
    }
    ArtHistoryTimelineFilter result;
    for (const auto& id : artistIDs) {
        if (!result.artistIDs.erase(id)) result.artistIDs.insert(id);
    }
    return result;
}

}  // namespace ovra
