#include "wallpaper/RotationCandidatePicker.hpp"

#include <algorithm>

#include "wallpaper/RecommendationEngine.hpp"
#include "catalog/WallpaperSuitability.hpp"

namespace ovra::RotationCandidatePicker {
namespace {

bool isRecommended(const WallpaperSchedule& schedule) {
    return schedule.selectionMode.kind() == SelectionMode::Kind::recommended;
}

void removeId(ArtworkCatalog::ArtworkList& pool, const std::string& id) {
    std::erase_if(pool, [&](const Artwork* artwork) { return artwork->id == id; });
}

ArtworkHandle handleOf(const ArtworkCatalog& catalog, const Artwork* artwork) {
    return artwork ? catalog.handle(*artwork) : nullptr;
}

}  // namespace

ArtworkCatalog::ArtworkList suitablePool(const ArtworkCatalog::ArtworkList& artworks, const ScreenProfile& screen) {
    ArtworkCatalog::ArtworkList suitable;
    for (const Artwork* artwork : artworks) {
        if (WallpaperSuitability::isEligibleForAutoRotation(*artwork, screen)) suitable.push_back(artwork);
    }
    return suitable.empty() ? artworks : suitable;
}

ArtworkHandle nextCandidate(const ArtworkCatalog& catalog, const WallpaperSchedule& schedule, Instant now,
                             const Calendar& calendar, const ScreenProfile& screen,
                             const std::unordered_set<std::string>& likedArtworkIds, RandomBits& random) {
    if (isRecommended(schedule)) {
        const auto list = RecommendationEngine::recommendations(catalog, now, calendar, screen);
        if (!list.empty()) return list.front().artwork;
    }
    auto pool = catalog.artworksMatching(schedule.selectionMode, likedArtworkIds);
    if (pool.empty()) {
        if (schedule.selectionMode.kind() == SelectionMode::Kind::likes) return nullptr;
        pool = catalog.artworksMatching(SelectionMode::entireCatalog(), {});
        if (pool.empty()) return nullptr;
    }
    pool = suitablePool(pool, screen);
    if (schedule.lastArtworkId && pool.size() > 1) removeId(pool, *schedule.lastArtworkId);
    return handleOf(catalog, WallpaperSuitability::weightedRandomPick(pool, screen, random));
}

ArtworkHandle skipCandidate(const ArtworkHandle& candidate, const ArtworkCatalog& catalog,
                             const WallpaperSchedule& schedule, Instant now, const Calendar& calendar,
                             const ScreenProfile& screen, RandomBits& random) {
    if (!isRecommended(schedule)) {
        if (!candidate) return nullptr;
        if (schedule.lastArtworkId == candidate->id) return nullptr;
        return candidate;
    }
    const auto list = RecommendationEngine::recommendations(catalog, now, calendar, screen);
    auto pool = suitablePool(catalog.artworksMatching(SelectionMode::entireCatalog(), {}), screen);
    if (schedule.lastArtworkId) removeId(pool, *schedule.lastArtworkId);
    if (!list.empty()) removeId(pool, list.front().id());
    return handleOf(catalog, WallpaperSuitability::weightedRandomPick(pool, screen, random));
}

}  // namespace ovra::RotationCandidatePicker
