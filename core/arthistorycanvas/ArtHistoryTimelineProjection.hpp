#pragma once
// The part of the timeline the screen draws for a filter: which artists,
// events and connections remain and which years are in view.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtHistoryTimelineFilter.hpp"
#include "arthistory/YearRange.hpp"

namespace ovra {

// What every projection of one timeline over one catalog shares, whatever
// the filter: the overview's artists and, by artist number of the timeline
// (see ArtHistoryTimeline::profileArtistNumbers), each artist's life years,
// whether they touch the timeline's years and whether the artist is in the
// overview. A screen works this out once per catalog.
struct ArtHistoryTimelineProjectionBasis {
    ArtHistoryTimeline source;
    std::unordered_set<std::string> overviewArtistIDs;
    std::vector<std::optional<YearRange>> lifespans;
    std::vector<char> livesInYears;
    std::vector<char> inOverview;

    // `artistLifespans` and `artworkCounts` as for ArtHistoryTimelineProjection.
    ArtHistoryTimelineProjectionBasis(const ArtHistoryTimeline& source,
                                      const std::unordered_map<std::string, YearRange>& artistLifespans,
                                      const std::unordered_map<std::string, std::int64_t>& artworkCounts);
};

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
    // The same from the shared part worked out before.
    ArtHistoryTimelineProjection(const ArtHistoryTimelineProjectionBasis& basis,
                                 const ArtHistoryTimelineFilter& filter);

    // The filter under which the given artists are visible.
    ArtHistoryTimelineFilter revealingFilter(const std::vector<std::string>& artistIDs) const;

    bool operator==(const ArtHistoryTimelineProjection&) const = default;
};

}  // namespace ovra
