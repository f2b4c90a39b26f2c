/*
 * Gives memory back in two stages after the window closes, and undoes the second when it opens
 * again. Closing releases the caches at once and schedules the catalog data's release; opening
 * cancels that call or, if it has already run, restores the data. The work arrives as callbacks,
 * and an empty one is skipped.
 */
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
#if defined(__linux__)
#include <sys/mman.h>

#include <cstdio>
#endif

namespace ovra {

void releaseWindowCaches(AppState& state) {
    // With no image source, or one of another type, the cast gives null and this step is skipped.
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

// The scheduled call captures this object, so it must not outlive it.
IdleMemoryRelease::~IdleMemoryRelease() { cancelPending(); }

void IdleMemoryRelease::cancelPending() {
    // The member is emptied before the call, so a canceller runs at most once.
    if (cancelQuietSpell_) std::exchange(cancelQuietSpell_, nullptr)();
}

void IdleMemoryRelease::windowOpened() {
    cancelPending();
    // The flag is reset as it is read, so opening twice restores the data once.
    if (std::exchange(catalogDataReleased_, false) && actions_.restoreCatalogData) actions_.restoreCatalogData();
}

void IdleMemoryRelease::windowClosed() {
    // A second close starts the quiet spell afresh instead of leaving two calls pending.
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
        // The catalog data's memory became free only now, after the first trim. File pages go
        // last, since running the earlier steps reads code pages in again.
        if (actions_.trimHeap) actions_.trimHeap();
        if (actions_.releaseFilePages) actions_.releaseFilePages();
    });
}

namespace ProcessMemory {

#if defined(__linux__)
namespace {
// Reclaim the pages now (Linux 5.4); older kernels refuse the advice and
// keep the pages.
#ifdef MADV_PAGEOUT
constexpr int releasedFilePageAdvice = MADV_PAGEOUT;
#else
constexpr int releasedFilePageAdvice = 21;
#endif
}  // namespace
#endif

void trimHeap() {
#if defined(__linux__) && defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void releaseFilePages() {
#if defined(__linux__)
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long start = 0, end = 0;
        char permissions[5] = {};
        int pathAt = 0;
        // Only the two addresses and the permissions count towards the 3; skipped fields and %n do
        // not. For "1000-3000 r-xp 0 08:01 42 /lib/a.so" the range is 0x2000 bytes and pathAt is
        // the index of the slash.
        if (std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &start, &end, permissions, &pathAt) < 3) continue;
        // Private mappings of files that this process never writes: code
        // and read-only data. Written pages are the process's own memory.
        if (line[pathAt] != '/' || permissions[1] == 'w' || permissions[3] != 'p') continue;
        // The result is ignored: a refused range keeps its pages and the loop goes on.
        madvise(reinterpret_cast<void*>(start), end - start, releasedFilePageAdvice);
    }
    std::fclose(maps);
#endif
}

}  // namespace ProcessMemory

}  // namespace ovra
