#pragma once
// Today's recommended artworks: works created on this calendar day and works
// by artists born or deceased on it, round anniversaries first; one curator
// pick that changes from day to day when nothing falls on the day.

#include <optional>
#include <vector>

#include "catalog/ArtworkCatalog.hpp"
#include "wallpaper/Calendar.hpp"
#include "wallpaper/Recommendation.hpp"
#include "catalog/ScreenProfile.hpp"

namespace ovra::RecommendationEngine {

// The catalog is owned by a std::shared_ptr (as every catalog is); the
// recommendations hold handles that keep it alive.

// In display order; empty only for an empty catalog or a date the calendar
// cannot place. Follows the plain calendar day (midnight to midnight).
std::vector<Recommendation> recommendations(const ArtworkCatalog& catalog, Instant date, const Calendar& calendar,
                                            const ScreenProfile& screen);

// The first of those recommendations.
std::optional<Recommendation> dailyPick(const ArtworkCatalog& catalog, Instant date, const Calendar& calendar,
                                        const ScreenProfile& screen);

}  // namespace ovra::RecommendationEngine
