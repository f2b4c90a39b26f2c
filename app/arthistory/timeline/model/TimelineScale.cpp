/*
 * Turns years into canvas points and catalog records into the input of a projection. timelineScale
 * settles the points per year from the visible years, the zoom and the viewport; the position and
 * width functions then work only from that scale, so they agree with one another as long as they
 * are given the same one. On the catalog side, catalogFacts gathers life years and artwork counts,
 * and the projection built from a catalog goes through it.
 */
#include "arthistory/timeline/model/TimelineScale.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "support/StringMap.hpp"

namespace ovra::TimelineScale {

double span(const YearRange& years) {
    return static_cast<double>(years.upperBound) - static_cast<double>(years.lowerBound);
}

ArtHistoryTimelineScale timelineScale(const YearRange& visibleYears, bool isArtistScopeNarrowed,
                                      ArtHistoryTimelineZoom zoom, double viewportWidth) {
    // Without a narrowed artist scope both limits are the same, so the clamp below yields exactly
    // basePointsPerYear whatever the width.
    const double minimum = isArtistScopeNarrowed ? narrowedMinimum : basePointsPerYear;
    const double maximum = isArtistScopeNarrowed ? narrowedMaximum : basePointsPerYear;
    const double n = span(visibleYears);
    const bool widthKnown = std::isfinite(viewportWidth);
    const double room = widthKnown ? std::max(viewportWidth - 2 * horizontalInset, 0.0) : 0.0;

    double base = minimum;
    if (widthKnown && n > 0) base = std::clamp(room / n, minimum, maximum);
    const double factor = zoom.multiplier();

    double fill = minimumPointsPerYear;
    if (widthKnown && n >= 1) {
        // The fill is a floor under the zoom. For a narrowed scope of 100 years in an 864-point
        // viewport, room is 800 and both base and fill are 8, so a multiplier of 0.5 would give 4
        // but the result stays 8, while 2 gives 16.
        fill = std::min(std::max(minimumPointsPerYear, room / n), std::numeric_limits<double>::max());
    }
    const double baseUsed = std::isfinite(base) ? std::max(base, minimumPointsPerYear) : minimumPointsPerYear;
    const double factorUsed = std::isfinite(factor) ? std::max(factor, minimumZoomFactor) : 1.0;
    return ArtHistoryTimelineScale{visibleYears, std::max(fill, baseUsed * factorUsed)};
}

double snap(double value, double displayScale) {
    if (!std::isfinite(value) || !std::isfinite(displayScale) || displayScale <= 0) return value;
    // At a display scale of 2, 10.3 becomes 20.6 pixels, rounds to 21 and returns as 10.5.
    return std::round(value * displayScale) / displayScale;
}

double xPosition(std::int64_t year, const ArtHistoryTimelineScale& scale, double displayScale) {
    // Years outside the range land on its nearest end. For 1800 to 1900 at 6 points per year, 1850
    // lies at 332 and 1950 at 632, the same place as 1900.
    const std::int64_t clamped = std::min(scale.years.upperBound, std::max(year, scale.years.lowerBound));
    // The difference in doubles: years far apart must not overflow.
    const double offset = static_cast<double>(clamped) - static_cast<double>(scale.years.lowerBound);
    return snap(scale.pointsPerYear * offset + horizontalInset, displayScale);
}

double timelineWidth(const ArtHistoryTimelineScale& scale) {
    return scale.pointsPerYear * span(scale.years) + 2 * horizontalInset;
}

double canvasWidth(const ArtHistoryTimelineScale& scale, double viewportWidth) {
    const double content = scale.pointsPerYear * span(scale.years) + canvasExtraWidth;
    return std::isfinite(viewportWidth) ? std::max(content, viewportWidth) : content;
}

std::optional<ArtHistoryTimelineDisplaySpan> displaySpan(std::string_view artistID, const ArtworkCatalog& catalog) {
    const Artist* artist = findIn(catalog.artistsById(), artistID);
    if (!artist || !artist->birthDate || !artist->deathDate) return std::nullopt;
    // A death before the birth is a broken record: no bar rather than a swapped one.
    if (artist->deathDate->year < artist->birthDate->year) return std::nullopt;
    // Equal birth and death years pass the check and give a span of zero years.
    return ArtHistoryTimelineDisplaySpan{artist->birthDate->year, artist->deathDate->year};
}

CatalogFacts catalogFacts(const ArtworkCatalog& catalog) {
    CatalogFacts facts;
    facts.lifespans.reserve(catalog.artistsById().size());
    for (const auto& [id, artist] : catalog.artistsById()) {
        // An artist lacking either date gets no lifespan entry, but is still counted below when
        // ranked.
        if (artist.birthDate && artist.deathDate) {
            facts.lifespans.emplace(std::string(id), YearRange{artist.birthDate->year, artist.deathDate->year});
        }
    }
    facts.artworkCounts.reserve(catalog.rankedArtists().size());
    for (const auto& ranked : catalog.rankedArtists()) facts.artworkCounts[ranked.artist.id] = ranked.total;
    return facts;
}

ArtHistoryTimelineProjection makeTimelineProjection(const ArtHistoryTimeline& timeline,
                                                    const ArtHistoryTimelineFilter& filter, const CatalogFacts& facts) {
    return ArtHistoryTimelineProjection(timeline, filter, facts.lifespans, facts.artworkCounts);
}

ArtHistoryTimelineProjection makeTimelineProjection(const ArtHistoryTimeline& timeline,
                                                    const ArtHistoryTimelineFilter& filter,
                                                    const ArtworkCatalog& catalog) {
    return makeTimelineProjection(timeline, filter, catalogFacts(catalog));
}

}  // namespace ovra::TimelineScale
