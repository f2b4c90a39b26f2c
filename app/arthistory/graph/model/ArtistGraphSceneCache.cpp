/*
 * Keeps recent scenes in a short list with the latest used first, and works out which viewport a
 * camera shows, where the scene is drawn and how far a cross-fade has gone.
 */
#include "arthistory/graph/model/ArtistGraphSceneCache.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

// An entry answers for its key until it is evicted or cleared, even if something else that build
// reads has changed meanwhile.
ArtistGraphSceneCache::ScenePtr ArtistGraphSceneCache::scene(const Key& key, const std::function<ScenePtr()>& build) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            auto entry = std::move(*it);
            entries_.erase(it);
            entries_.insert(entries_.begin(), std::move(entry));
            return entries_.front().second;
        }
    }
    return insert(key, build());
}

ArtistGraphSceneCache::ScenePtr ArtistGraphSceneCache::peek(const Key& key) const {
    for (const auto& [k, scene] : entries_) {
        if (k == key) return scene;
    }
    return nullptr;
}

// Erasing an equal key first keeps one entry per key; a fifth distinct key then drops the least
// recently used.
ArtistGraphSceneCache::ScenePtr ArtistGraphSceneCache::insert(const Key& key, ScenePtr scene) {
    ++buildCount_;
    std::erase_if(entries_, [&](const auto& e) { return e.first == key; });
    entries_.insert(entries_.begin(), {key, scene});
    if (entries_.size() > kCapacity) entries_.pop_back();
    return scene;
}

namespace ArtistGraphSurfaceMaths {

ArtistGraphViewport showing(const ArtistGraphViewport& viewport, const ArtistGraphCamera& camera, bool moving) {
    ArtistGraphViewport v = viewport;
    double zoom = moving ? std::exp(camera.zoomLog) : viewport.zoom;
    // The NaN test comes first because clamp would let NaN through.
    v.zoom = std::isnan(zoom) ? 1 : std::clamp(zoom, 1.0, 4.0);
    double p = ArtistGraphViewport::fitPointsPerStep(v.size, v.bounds, v.insets) * v.zoom;
    double occlusion = std::max(camera.occlusion, 0.0);
    v.trailingOcclusion = occlusion;
    v.bottomOcclusion = 0;
    const auto& in = v.insets;
    double hx = std::max(v.size.width - in.leading - in.trailing, 0.0) * 0.5 / p;
    double hy = std::max(v.size.height - in.top - in.bottom, 0.0) * 0.5 / p;
    double mx = (v.bounds.minX + v.bounds.maxX) / 2, my = (v.bounds.minY + v.bounds.maxY) / 2;
    // For bounds 0 to 10, a half-width of 2 allows centres 2 to 8; a half-width of 6 pins the
    // centre at 5. Occlusion extends only the upper x limit.
    double lowerX = std::min(v.bounds.minX + hx, mx), upperX = std::max(v.bounds.maxX - hx, mx) + occlusion / p;
    double lowerY = std::min(v.bounds.minY + hy, my), upperY = std::max(v.bounds.maxY - hy, my);
    v.center = {std::min(upperX, std::max(camera.centerX, lowerX)), std::min(upperY, std::max(camera.centerY, lowerY))};
    return v;
}

PointD origin(const ArtistGraphViewport& showing, double displayScale) {
    double s = std::max(displayScale, 1.0);
    RectD map = showing.atRest().mapRect();
    SizeD offset = showing.offsetFromRest();
    double x = map.x + offset.width, y = map.y + offset.height;
    // At scale 2, 10.3 becomes 20.6, rounds to 21 and gives 10.5.
    return {std::round(x * s) / s, std::round(y * s) / s};
}

double blend(double epoch, std::int64_t highlightEpoch) {
    // With highlight epoch 3, an epoch of 2 gives 0, 2.5 gives 0.5 and 3 gives 1.
    return std::clamp(epoch - static_cast<double>(highlightEpoch - 1), 0.0, 1.0);
}

}  // namespace ArtistGraphSurfaceMaths

}  // namespace ovra
