#pragma once
// The state of one virtualised masonry grid: the result list and how much of
// it is revealed, the layout cache, the mount window and the load-more
// trigger. The view feeds it sizes and scroll offsets and draws what it says.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "gallery/model/GalleryLayoutCache.hpp"
#include "gallery/model/GalleryMountWindow.hpp"
#include "images/ImageLoadPriority.hpp"

namespace ovra {

// The first results of a list, whose thumbnails load before all others.
inline constexpr std::size_t galleryForegroundCardCount = 15;

struct GalleryMountedCard {
    std::size_t index = 0;
    const Artwork* artwork = nullptr;
    MasonryPoint position;
    MasonrySize size;
    // The first 15 results load at once at the visible priority; the others
    // wait for the thumbnail gate at the near-viewport priority.
    bool isForeground() const { return index < galleryForegroundCardCount; }
    ImageLoadPriority loadPriority() const {
        return index > 14 ? ImageLoadPriority::nearViewportThumbnail : ImageLoadPriority::visibleThumbnail;
    }
};

class GalleryGridModel {
public:
    static constexpr int pageSize = 15;

    GalleryGridModel(GalleryLayoutCache::MetricsFor metrics, GalleryLayoutCache::Measure measure);

    // ---- Inputs ----
    // A new result list (a new revision) keeps the revealed limit; the host
    // sets the limit it wants with setVisibleLimit.
    void setArtworks(GalleryArtworkList list);
    void setVisibleLimit(int limit);
    void setColumns(int columns);
    void setWidth(double width);
    void setScale(double scale);
    void setLanguage(AppLanguage language);
    void setPinnedID(std::optional<std::string> id);
    // Visible top (distance scrolled past the grid's top, may be negative
    // while the header shows) and the scroll viewport's height.
    void setViewport(double visibleTop, double viewportHeight);

    // Lays out when an input changed, moves the mount window, and loads one
    // more page when the grid's bottom is near. Returns true when a page was
    // added: the caller then calls update() again once the new layout is
    // shown, so that paging never stalls while the bottom stays in view.
    bool update();

    // ---- Outputs ----
    const GalleryArtworkList& artworks() const { return list_; }
    const MasonryGrid& grid() const { return cache_.grid(); }
    // Grid height for the scroll range: never negative.
    double gridHeight() const;
    int visibleLimit() const { return visibleLimit_; }
    int columns() const { return columns_; }
    MasonryRange mountWindow() const { return window_; }
    std::vector<GalleryMountedCard> mountedCards() const;
    // Whether a load-more sentinel sits under the grid.
    bool hasMoreToReveal() const { return std::size_t(std::max(visibleLimit_, 0)) < list_.size(); }
    const GalleryLayoutCache& cache() const { return cache_; }
    // Index of an artwork among the laid-out ones.
    std::optional<std::size_t> laidOutIndex(const std::string& artworkID) const;

private:
    void relayout();

    GalleryLayoutCache cache_;
    GalleryArtworkList list_;
    int visibleLimit_ = 0;
    int columns_ = 5;
    double width_ = 0;
    double scale_ = 1;
    AppLanguage language_ = AppLanguage::english;
    std::optional<std::string> pinnedID_;
    double visibleTop_ = 0;
    double viewportHeight_ = 0;
    MasonryRange window_ = GalleryMountWindow::initial;
    LoadMoreTrigger trigger_;
    int triggerLimit_ = INT_MIN;
};

// Scroll range arithmetic that cannot overflow whatever the image sizes: the
// sum in double, clamped to what a scroll bar can hold.
int clampedScrollExtent(double length);

}  // namespace ovra
