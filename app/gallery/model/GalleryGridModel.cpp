#include "gallery/model/GalleryGridModel.hpp"

#include <algorithm>
#include <cmath>

#include "catalog/Artwork.hpp"

namespace ovra {

GalleryGridModel::GalleryGridModel(GalleryLayoutCache::MetricsFor metrics, GalleryLayoutCache::Measure measure)
    : cache_(std::move(metrics), std::move(measure)) {}

void GalleryGridModel::setArtworks(GalleryArtworkList list) { list_ = std::move(list); }
void GalleryGridModel::setVisibleLimit(int limit) { visibleLimit_ = limit; }
void GalleryGridModel::setColumns(int columns) { columns_ = columns; }
void GalleryGridModel::setWidth(double width) { width_ = width; }
void GalleryGridModel::setScale(double scale) { scale_ = scale; }
void GalleryGridModel::setLanguage(AppLanguage language) { language_ = language; }
void GalleryGridModel::setPinnedID(std::optional<std::string> id) { pinnedID_ = std::move(id); }

void GalleryGridModel::setViewport(double visibleTop, double viewportHeight) {
    visibleTop_ = visibleTop;
    viewportHeight_ = viewportHeight;
}

void GalleryGridModel::relayout() { cache_.refresh(list_, visibleLimit_, columns_, width_, scale_, language_); }

double GalleryGridModel::gridHeight() const { return std::max(cache_.grid().totalHeight, 0.0); }

bool GalleryGridModel::update() {
    relayout();
    if (auto moved = GalleryMountWindow::updated(window_, visibleTop_, viewportHeight_)) window_ = *moved;

    if (!hasMoreToReveal()) return false;
    // A new limit may fire again, even when the grid's bottom did not move
    // (a page that only filled shorter columns leaves the height unchanged).
    if (triggerLimit_ != visibleLimit_) {
        trigger_.reset();
        triggerLimit_ = visibleLimit_;
    }
    const double sentinelTop = gridHeight() - visibleTop_;
    if (!trigger_.fireIfNearViewport(sentinelTop, viewportHeight_, visibleLimit_)) return false;
    visibleLimit_ = int(std::min<std::size_t>(list_.size(), std::size_t(std::max(visibleLimit_, 0)) + pageSize));
    relayout();
    return true;
}

std::vector<GalleryMountedCard> GalleryGridModel::mountedCards() const {
    const MasonryGrid& grid = cache_.grid();
    std::vector<GalleryMountedCard> cards;
    for (std::size_t i : GalleryMountWindow::mountedIndices(grid, window_, pinnedID_)) {
        if (i >= list_.size()) continue;
        cards.push_back({i, &list_.at(i), grid.positions[i], grid.sizes[i]});
    }
    return cards;
}

std::optional<std::size_t> GalleryGridModel::laidOutIndex(const std::string& artworkID) const {
    const auto& ids = cache_.grid().itemIDs;
    const auto found = std::find(ids.begin(), ids.end(), artworkID);
    if (found == ids.end()) return std::nullopt;
    return std::size_t(found - ids.begin());
}

int clampedScrollExtent(double length) {
    if (!(length > 0)) return 0;  // also NaN
    if (length >= double(INT_MAX)) return INT_MAX;
    return int(std::ceil(length));
}

}  // namespace ovra
