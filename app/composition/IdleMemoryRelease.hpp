#pragma once
// While Ovra runs without its window (the tray and the rotation go on), it
// gives back what only the window needed. When the window closes: the
// caches the window filled (releaseWindowCaches), then the allocator's free
// pages.
// After a quiet spell without a window: the indexes the gallery builds from
// the catalog, the curated content only the window shows and the full catalog
// behind a visible catalog that leaves sensitive artworks out, then the free
// pages once more, and last the pages of program code and read-only data
// that only the window used (they are read back from the files when touched
// again). Opening the window before then cancels that step; opening it after
// has the indexes built and the content read again (the full catalog is read
// again by whatever needs it next).

#include <chrono>
#include <functional>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#endif

#include "state/AppStateEnvironment.hpp"

namespace ovra {

class AppState;

// Empties every listed cache (CacheBudgets) that outlives the window: the
// decoded images, the rendered icons, the artists' faces, the graph's name
// and title pictures, the timeline's paint caches, and the places map's
// world outlines. The caches of the window's own views go with their views.
// The desktop picture's rotation needs none of them: it reads its pictures
// from the disk cache. Call once the window is gone.
void releaseWindowCaches(AppState& state);

class IdleMemoryRelease {
public:
    struct Actions {
        std::function<void()> releaseCaches;
        std::function<void()> trimHeap;
        // The gallery's indexes, the curated content and the full catalog.
        std::function<void()> releaseCatalogData;
        std::function<void()> restoreCatalogData;
        // The program's file pages this process alone holds.
        std::function<void()> releaseFilePages;
    };

    // Building the indexes again takes a few milliseconds on a worker, so the
    // spell is short: it only spares that work to a window closed and opened
    // again at once.
    static constexpr std::chrono::milliseconds quietSpell{2'000};

    IdleMemoryRelease(Actions actions, DelayedCall delayedCall);
    ~IdleMemoryRelease();
    IdleMemoryRelease(const IdleMemoryRelease&) = delete;
    IdleMemoryRelease& operator=(const IdleMemoryRelease&) = delete;

    void windowOpened();
    void windowClosed();

private:
    void cancelPending();

    Actions actions_;
    DelayedCall delayedCall_;
    std::function<void()> cancelQuietSpell_;
    bool catalogDataReleased_ = false;
};

// The process's own memory, on Linux.
namespace ProcessMemory {

// Returns the allocator's free pages to the system.
void trimHeap();

// Gives back the pages of the program's and its libraries' code and read-only
// data that this process alone holds: the kernel drops them and reads them
// from their files again when they are next touched. Pages other processes
// share stay. Nothing happens where the system cannot do it.
void releaseFilePages();

// The allocator keeps one pool of memory per thread that ever allocated, up
// to eight per processor, and a pool is never given back: a few short-lived
// workers at start would leave pools holding a little each for the whole
// run. Ovra's threads allocate little at once, so two pools serve them all.
//
// Its thresholds are fixed as well. Left to itself, the allocator raises the
// size it maps blocks on their own at to the largest picture freed so far,
// and the free space it keeps at the end of a pool to twice that. The
// workers' pool then keeps tens of megabytes of decoded pictures' memory
// after they are freed, which no trim gives back (a trim returns only the
// end of the main pool). Fixed, a block of 4 MB or more (a decoded picture)
// is mapped on its own and unmapped when freed, and a pool keeps at most
// 8 MB free at its end. Call before any thread starts.
inline constexpr int allocatorArenas = 2;
inline constexpr int allocatorOwnMappingBytes = 4 << 20;
inline constexpr int allocatorKeptFreeEndBytes = 8 << 20;
inline void configureAllocator() {
#if defined(__linux__) && defined(__GLIBC__)
    mallopt(M_ARENA_MAX, allocatorArenas);
    mallopt(M_MMAP_THRESHOLD, allocatorOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, allocatorKeptFreeEndBytes);
#endif
}

}  // namespace ProcessMemory

}  // namespace ovra
