#include "composition/IdleMemoryRelease.hpp"

#include <utility>

#include "arthistory/graph/ArtistGraphText.hpp"
#include "arthistory/shared/ArtistFacePool.hpp"
#include "arthistory/timeline/TimelinePaintCache.hpp"
#include "services/images/ImagePipeline.hpp"
#include "state/AppState.hpp"
#include "ui/IconRegistry.hpp"
#include "viewers/PlaceMapView.hpp"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ovra {

void releaseWindowCaches(AppState& state) {
    if (auto* pipeline = dynamic_cast<ImagePipeline*>(state.artworkImages())) pipeline->releaseMemoryCache();
    IconRegistry::clearCache();
    ArtistFacePool::clearCache();
    PlaceMapView::releaseWorldBase();
    ArtistGraphNamePictures::clearCache();
    ArtistGraphRegionTitles::clearCache();
    TimelinePaintCache::clearAll();
}

IdleMemoryRelease::IdleMemoryRelease(Actions actions, DelayedCall delayedCall)
    : actions_(std::move(actions)), delayedCall_(std::move(delayedCall)) {}

IdleMemoryRelease::~IdleMemoryRelease() { cancelPending(); }

void IdleMemoryRelease::cancelPending() {
    if (cancelQuietSpell_) std::exchange(cancelQuietSpell_, nullptr)();
}

void IdleMemoryRelease::windowOpened() {
    cancelPending();
    if (std::exchange(catalogDataReleased_, false) && actions_.restoreCatalogData) actions_.restoreCatalogData();
}

void IdleMemoryRelease::windowClosed() {
    cancelPending();
    if (actions_.releaseCaches) actions_.releaseCaches();
    if (actions_.trimHeap) actions_.trimHeap();
    if (!delayedCall_) return;
    cancelQuietSpell_ = delayedCall_(quietSpell, [this] {
        cancelQuietSpell_ = nullptr;
        if (actions_.releaseCatalogData) {
            actions_.releaseCatalogData();
            catalogDataReleased_ = true;
        }
        if (actions_.trimHeap) actions_.trimHeap();
    });
}

namespace ProcessMemory {

void trimHeap() {
#if defined(__linux__) && defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace ProcessMemory

}  // namespace ovra
