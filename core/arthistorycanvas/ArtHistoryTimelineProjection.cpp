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

ArtHistoryTimelineProjectionBasis::ArtHistoryTimelineProjectionBasis(
    const ArtHistoryTimeline& source_, const std::unordered_map<std::string, YearRange>& artistLifespans,
    const std::unordered_map<std::string, std::int64_t>& artworkCounts)
    : source(source_), overviewArtistIDs(source_.overviewArtistIDs(artworkCounts)) {
    const YearRange& years = source.years();
    const auto& profiles = source.profiles();
    const auto& numbers = source.profileArtistNumbers();
    lifespans.resize(profiles.size());
    livesInYears.assign(profiles.size(), 0);
    inOverview.assign(profiles.size(), 0);
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        // Artists are numbered by their first profile.
        if (numbers[i] != static_cast<std::int32_t>(i)) continue;
        const std::string& id = profiles[i]->artistID;
        inOverview[i] = overviewArtistIDs.count(id) > 0;
        livesInYears[i] = 1;
        if (const YearRange* life = lifespanOf(artistLifespans, id)) {
            lifespans[i] = *life;
            if (life->upperBound < years.lowerBound || life->lowerBound > years.upperBound) livesInYears[i] = 0;
        }
    }
}

ArtHistoryTimelineProjection::ArtHistoryTimelineProjection(
    const ArtHistoryTimeline& source, const ArtHistoryTimelineFilter& filter_,
    const std::unordered_map<std::string, YearRange>& artistLifespans,
    const std::unordered_map<std::string, std::int64_t>& artworkCounts)
    : ArtHistoryTimelineProjection(ArtHistoryTimelineProjectionBasis(source, artistLifespans, artworkCounts), filter_) {
}

ArtHistoryTimelineProjection::ArtHistoryTimelineProjection(const ArtHistoryTimelineProjectionBasis& basis,
                                                           const ArtHistoryTimelineFilter& filter_)
    : filter(filter_), overviewArtistIDs(basis.overviewArtistIDs) {
    // The records the filter keeps, narrowed to the overview's artists when
    // the filter does not narrow them itself, and to artists who lived in
    // the timeline's years.
    const bool narrowsArtists = filter.movement.has_value() || !filter.artistIDs.empty() || !filter.regions.empty();
    std::vector<char> keep(basis.livesInYears.size(), 0);
    for (std::size_t n = 0; n < keep.size(); ++n)
        keep[n] = basis.livesInYears[n] && (narrowsArtists || basis.inOverview[n]);
    timeline = basis.source.filtered(filter, keep);

    if (filter.movement.has_value() || !filter.artistIDs.empty()) {
        std::vector<YearRange> lifespans;
        for (const auto& profile : timeline.profiles()) {
            const std::int32_t n = basis.source.artistNumber(profile->artistID);
            if (n >= 0 && basis.lifespans[static_cast<std::size_t>(n)])
                lifespans.push_back(*basis.lifespans[static_cast<std::size_t>(n)]);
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
