#pragma once
// The timeline's year axis: points per year for a zoom level and a viewport,
// the canvas x of a year, the years of an artist's bar, and the projection of
// the timeline for a filter. Every x is snapped to the device pixel grid.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistorycanvas/ArtHistoryTimelineProjection.hpp"
#include "arthistorycanvas/ArtHistoryTimelineScale.hpp"
#include "arthistorycanvas/ArtHistoryTimelineZoom.hpp"
#include "catalog/ArtworkCatalog.hpp"

namespace ovra {

struct ArtHistoryTimelineDisplaySpan {
    std::int64_t birthYear = 0;
    std::int64_t deathYear = 0;
    bool operator==(const ArtHistoryTimelineDisplaySpan&) const = default;
};

namespace TimelineScale {

inline constexpr double horizontalInset = 32;
inline constexpr double basePointsPerYear = 6;
inline constexpr double narrowedMinimum = 4;
inline constexpr double narrowedMaximum = 10;
inline constexpr double minimumPointsPerYear = 0.1;
inline constexpr double minimumZoomFactor = 0.01;
// What the canvas adds to the years' width besides the insets (the trailing
// room the screen keeps for its panel): canvas width = p × span + 488.
inline constexpr double canvasExtraWidth = 488;

// The years' span as a double: never overflows, whatever the years.
double span(const YearRange& years);

// Points per year for a zoom level; the canvas always at least fills the
// viewport less the insets. A viewport that is not finite counts as absent.
ArtHistoryTimelineScale timelineScale(const YearRange& visibleYears, bool isArtistScopeNarrowed,
                                      ArtHistoryTimelineZoom zoom, double viewportWidth);

// A coordinate on the device pixel grid (halves away from zero); unchanged
// when it or the scale is not finite or the scale is not positive.
double snap(double value, double displayScale);

// (year clamped into the visible years − first year) × p + 32, snapped.
double xPosition(std::int64_t year, const ArtHistoryTimelineScale& scale, double displayScale);

// Width of the years with their insets: p × span + 64.
double timelineWidth(const ArtHistoryTimelineScale& scale);
// Width of the scrolled canvas: p × span + 488, never narrower than the
// viewport (a viewport that is not finite counts as none).
double canvasWidth(const ArtHistoryTimelineScale& scale, double viewportWidth);

// Birth and death year of a catalog artist; none without both or with the
// death before the birth.
std::optional<ArtHistoryTimelineDisplaySpan> displaySpan(std::string_view artistID, const ArtworkCatalog& catalog);

ArtHistoryTimelineProjection makeTimelineProjection(const ArtHistoryTimeline& timeline,
                                                    const ArtHistoryTimelineFilter& filter,
                                                    const ArtworkCatalog& catalog);

// What a projection reads of a catalog: its artists' life years and artwork
// counts. The same for every filter, so a screen works them out once per
// catalog.
struct CatalogFacts {
    std::unordered_map<std::string, YearRange> lifespans;
    std::unordered_map<std::string, std::int64_t> artworkCounts;
};
CatalogFacts catalogFacts(const ArtworkCatalog& catalog);
ArtHistoryTimelineProjection makeTimelineProjection(const ArtHistoryTimeline& timeline,
                                                    const ArtHistoryTimelineFilter& filter, const CatalogFacts& facts);

}  // namespace TimelineScale

}  // namespace ovra
