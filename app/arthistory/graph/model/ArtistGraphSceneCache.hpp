#pragma once
// The scenes of one map, by the viewport at rest, the connection kinds, the
// highlight and the language; the four most recently used are kept. Also the
// camera arithmetic of the drawing surface: the viewport a frame shows and
// where the scene is drawn.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "arthistory/graph/model/ArtistGraphScene.hpp"

namespace ovra {

class ArtistGraphSceneCache {
public:
    struct Key {
        ArtistGraphViewport viewport;
        std::set<ArtHistoryTimelineConnectionKind> kinds;
        ArtistGraphHighlight highlight;
        AppLanguage language = AppLanguage::english;
        bool operator==(const Key&) const = default;
    };
    using ScenePtr = std::shared_ptr<const ArtistGraphScene>;

    static constexpr std::size_t kCapacity = 4;

    // The cached scene of an equal key (moved to the front), or a new one
    // from `build`, stored at the front.
    ScenePtr scene(const Key& key, const std::function<ScenePtr()>& build);
    // The cached scene without building or reordering.
    ScenePtr peek(const Key& key) const;
    // Stores a scene built elsewhere (a worker), counted as a build.
    ScenePtr insert(const Key& key, ScenePtr scene);

    std::int64_t buildCount() const { return buildCount_; }
    const std::vector<std::pair<Key, ScenePtr>>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    std::vector<std::pair<Key, ScenePtr>> entries_;
    std::int64_t buildCount_ = 0;
};

// The five animatable numbers of the map's camera.
struct ArtistGraphCamera {
    double zoomLog = 0;
    double centerX = 0;
    double centerY = 0;
    double occlusion = 0;
    double epoch = 0;
    bool operator==(const ArtistGraphCamera&) const = default;
};

namespace ArtistGraphSurfaceMaths {
// The viewport shown for camera values over a viewport's size, bounds and
// insets. A camera at rest (`moving` false) shows the viewport's own zoom, so
// its resting form compares equal to the viewport's; only a moving camera
// takes the zoom from the exponential of its logarithm.
ArtistGraphViewport showing(const ArtistGraphViewport& viewport, const ArtistGraphCamera& camera, bool moving);
// Where the scene's origin lies in the surface, on whole device pixels.
PointD origin(const ArtistGraphViewport& showing, double displayScale);
// The cross-fade share: 0 shows the previous highlight's scene, 1 the current.
double blend(double epoch, std::int64_t highlightEpoch);
}  // namespace ArtistGraphSurfaceMaths

}  // namespace ovra
