#pragma once
// The part of the timeline the screen draws for a filter: which artists,
// events and connections remain and which years are in view.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtHistoryTimelineFilter.hpp"
#include "arthistory/YearRange.hpp"

namespace ovra {

struct ArtHistoryTimelineProjection {
    ArtHistoryTimelineFilter filter;
    ArtHistoryTimeline timeline;
    YearRange visibleYears;
    bool isArtistScopeNarrowed = false;
    std::unordered_set<std::string> overviewArtistIDs;

    // `artistLifespans`: the life years of the catalog's artists (artists
    // without known years are absent; an inverted range counts as absent).
    // `artworkCounts`: the number of catalog artworks of each artist.
    ArtHistoryTimelineProjection(const ArtHistoryTimeline& source, const ArtHistoryTimelineFilter& filter,
                                 const std::unordered_map<std::string, YearRange>& artistLifespans,
                                 const std::unordered_map<std::string, std::int64_t>& artworkCounts);

    // The filter under which the given artists are visible.
    ArtHistoryTimelineFilter revealingFilter(const std::vector<std::string>& artistIDs) const;

    bool operator==(const ArtHistoryTimelineProjection&) const = default;
};

}  // namespace ovra
