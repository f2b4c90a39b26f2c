#include "gallery/model/GalleryMountWindow.hpp"

#include <algorithm>

namespace ovra {

std::optional<MasonryRange> GalleryMountWindow::updated(MasonryRange current, double t, double h) {
    if (!(h > 0)) return std::nullopt;
    const double lower = t - 1.25 * h;
    const double upper = t + 2.25 * h;
    const bool keeps =
        current.lower <= t - h && current.upper >= t + 2 * h && current.upper - current.lower <= upper - lower;
    if (keeps) return std::nullopt;
    return MasonryRange{lower, upper};
}

std::vector<std::size_t> GalleryMountWindow::mountedIndices(const MasonryGrid& grid, MasonryRange window,
                                                            const std::optional<std::string>& pinnedID) {
    auto result = grid.indices(window);
    if (!pinnedID) return result;
    const auto found = std::find(grid.itemIDs.begin(), grid.itemIDs.end(), *pinnedID);
    if (found == grid.itemIDs.end()) return result;
    const auto index = std::size_t(found - grid.itemIDs.begin());
    if (index >= grid.sizes.size() || !(grid.sizes[index].width > 0)) return result;
    const auto at = std::lower_bound(result.begin(), result.end(), index);
    if (at == result.end() || *at != index) result.insert(at, index);
    return result;
}

bool LoadMoreTrigger::fireIfNearViewport(double sentinelTop, double viewportHeight, int currentLimit) {
    if (!(viewportHeight > 0) || !(sentinelTop < 1.25 * viewportHeight)) return false;
    if (last_ && *last_ == currentLimit) return false;
    last_ = currentLimit;
    return true;
}

}  // namespace ovra
