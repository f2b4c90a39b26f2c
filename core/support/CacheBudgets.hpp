#pragma once
// Every in-memory cache of pictures and laid-out text Ovra keeps, in one
// list: its name and how many bytes it may hold. Each cache reads its budget
// from here and counts what it holds in bytes (width × height × 4 for a
// picture), dropping entries once a new one would take it past its budget;
// so this is the one place that says how much memory the caches may take.
//
// A budget bounds one cache. The caches of a view (the gallery's thumbnails,
// the graph's tiles, the timeline's pictures and texts, the places map's
// tiles) hold theirs per view, and the window shows one view of each. The
// others are one per process. Together the budgets come to cacheBudgetTotal
// (468,767,104 bytes, about 447 MiB), and none of it is kept once the window
// closes: the desktop picture's rotation reads its pictures from the disk.
//
// Not listed: the disk caches (bounded by their own sizes), the graph's
// scenes (a handful of the latest, kept by count), and single pictures a
// view holds while it shows them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ovra {

enum class MemoryCache {
    // Decoded artwork images of the image pipeline.
    decodedImages,
    // The gallery's card thumbnails, scaled for the screen.
    galleryThumbnails,
    // The artist graph's raster tiles.
    graphTiles,
    // The graph's name labels, rasterised per pixel scale and appearance.
    graphNamePictures,
    // The graph's region titles, rasterised likewise.
    graphRegionTitles,
    // The timeline's ringed artist faces.
    faceDiscs,
    // The graph's square artist faces (the map's and the detail panel's).
    facePortraits,
    // The timeline's bar ends, face placeholders and moment markers.
    timelinePictures,
    // The timeline's laid-out label texts.
    timelineTexts,
    // The places map's tiles.
    mapTiles,
    // Icons rendered from their SVG at a size, colour and pixel ratio.
    icons,
};

struct CacheBudget {
    MemoryCache cache;
    std::string_view name;
    std::int64_t bytes;
};

namespace cache_budget_units {
inline constexpr std::int64_t MiB = 1024 * 1024;
}

inline constexpr std::array cacheBudgets{
    // Enough for a screenful of previews and the thumbnails around them.
    CacheBudget{MemoryCache::decodedImages, "decoded images", 150'000'000},
    // A few screens of cards at twice the pixel ratio.
    CacheBudget{MemoryCache::galleryThumbnails, "gallery thumbnails", 64 * cache_budget_units::MiB},
    // Covers a large window at rest at two zoom levels (256-pixel tiles).
    CacheBudget{MemoryCache::graphTiles, "graph tiles", 64 * cache_budget_units::MiB},
    // Every label a frame of the whole map shows, at twice the pixel ratio.
    CacheBudget{MemoryCache::graphNamePictures, "graph name pictures", 32 * cache_budget_units::MiB},
    CacheBudget{MemoryCache::graphRegionTitles, "graph region titles", 4 * cache_budget_units::MiB},
    // Every artist's disc on the timeline at twice the pixel ratio.
    CacheBudget{MemoryCache::faceDiscs, "face discs", 24 * cache_budget_units::MiB},
    // Every artist's 168-pixel face on the map (600 × 168 × 168 × 4 bytes)
    // and the detail panel's smaller ones.
    CacheBudget{MemoryCache::facePortraits, "face portraits", 72 * cache_budget_units::MiB},
    CacheBudget{MemoryCache::timelinePictures, "timeline pictures", 4 * cache_budget_units::MiB},
    CacheBudget{MemoryCache::timelineTexts, "timeline texts", 16 * cache_budget_units::MiB},
    // 64 tiles of 256 × 256 pixels: a large window's worth.
    CacheBudget{MemoryCache::mapTiles, "map tiles", 16 * cache_budget_units::MiB},
    CacheBudget{MemoryCache::icons, "icons", 8 * cache_budget_units::MiB},
};

constexpr bool cacheBudgetsInOrder() {
    for (std::size_t i = 0; i < cacheBudgets.size(); ++i) {
        if (static_cast<std::size_t>(cacheBudgets[i].cache) != i || cacheBudgets[i].bytes < 1) return false;
    }
    return cacheBudgets.size() == static_cast<std::size_t>(MemoryCache::icons) + 1;
}
static_assert(cacheBudgetsInOrder(), "one row per cache, in the order of the enumeration");

constexpr const CacheBudget& cacheBudget(MemoryCache cache) { return cacheBudgets[static_cast<std::size_t>(cache)]; }
constexpr std::int64_t cacheBudgetBytes(MemoryCache cache) { return cacheBudget(cache).bytes; }

// The figure the header comment gives.
inline constexpr std::int64_t cacheBudgetTotal = 468'767'104;

// The listed budgets added up.
constexpr std::int64_t cacheBudgetSum() {
    std::int64_t total = 0;
    for (const CacheBudget& budget : cacheBudgets) total += budget.bytes;
    return total;
}

// The bytes a picture of this many pixels holds (four per pixel), at least 1.
constexpr std::int64_t pictureCacheCost(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 ? width * height * 4 : 1;
}

}  // namespace ovra
