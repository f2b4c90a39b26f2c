#pragma once
// Which cards of a laid-out grid exist: a band of 3.5 viewport heights around
// the visible area, moved only when the visible area leaves its margins, plus
// one pinned card. And the load-more trigger under the grid.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "gallery/model/MasonryGrid.hpp"

namespace ovra {

struct GalleryMountWindow {
    // Before the first viewport measurement.
    static constexpr MasonryRange initial{0, 1200};

    // The new window for the visible top t and viewport height h (both in
    // grid coordinates), or nothing when `current` still serves.
    static std::optional<MasonryRange> updated(MasonryRange current, double visibleTop, double viewportHeight);

    // Indices of the cards meeting the window, with the pinned card added
    // when it is laid out; ascending.
    static std::vector<std::size_t> mountedIndices(const MasonryGrid& grid, MasonryRange window,
                                                   const std::optional<std::string>& pinnedID);
};

// Fires once per value of the revealed limit while the grid's bottom is near.
class LoadMoreTrigger {
public:
    // `sentinelTop` is the grid's bottom edge in viewport coordinates.
    // Returns true when the caller must load the next page.
    bool fireIfNearViewport(double sentinelTop, double viewportHeight, int currentLimit);
    std::optional<int> lastTriggeredLimit() const { return last_; }
    // The limit changed: a new value may fire again.
    void reset() { last_.reset(); }

private:
    std::optional<int> last_;
};

}  // namespace ovra
