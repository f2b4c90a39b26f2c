#pragma once
// The browse state of the Gallery tab, apart from its widgets: the query
// and filter on show, how many results the grid may mount, the back trail
// and the artwork to scroll back to. Each operation reports what changed so
// the screen recomputes the results (and the facet counts for a new filter)
// once.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/ArtworkFilter.hpp"
#include "gallery/model/GalleryBackTrail.hpp"
#include "ui/model/WindowUtilities.hpp"
#include "wallpaper/Calendar.hpp"

namespace ovra {

class GalleryBrowseModel {
public:
    static constexpr int firstVisibleLimit = 30;
    static constexpr int changedVisibleLimit = 15;
    static constexpr std::int64_t smallestZoomLevel = 0;
    static constexpr std::int64_t largestZoomLevel = 3;

    struct Changes {
        bool query = false;
        bool filters = false;
        bool any() const { return query || filters; }
    };

    const std::string& query() const { return state_.query; }
    const ArtworkFilter& filters() const { return state_.filters; }
    const GalleryBrowseState& state() const { return state_; }
    int visibleLimit() const { return visibleLimit_; }
    const GalleryBackTrail& backTrail() const { return trail_; }
    const std::optional<std::string>& returnScrollTarget() const { return returnTarget_; }

    // The grid raised the limit while scrolling.
    void setVisibleLimit(int limit) { visibleLimit_ = limit; }
    // A new query or filter from the search field, a chip or the filter
    // bar: the next results start again with 15.
    Changes setQuery(std::string query);
    Changes setFilters(ArtworkFilter filters);

    // Shows a browse state with 15 results.
    Changes apply(const GalleryBrowseState& state);
    // Takes a request sent from another screen: the trail remembers where
    // the user came from when the request has an origin; the query empties
    // and only the requested value is filtered.
    Changes consume(const GalleryBrowseRequest& request);

    struct Return {
        GalleryReturnPoint point;
        Changes changes;
    };
    // Steps back along the trail, restoring that point's query and filter;
    // a point left from the gallery becomes the scroll target.
    std::optional<Return> goBack(int steps);
    // Empty trail, query and filter, no scroll target.
    Changes startOver();

    // With the scroll target among `results`, the limit grows to mount it.
    template <class List>
    void coverReturnTarget(const List& results) {
        if (!returnTarget_) return;
        for (std::size_t k = 0; k < results.size(); ++k) {
            if (results[k]->id == *returnTarget_) {
                visibleLimit_ = std::max<int>(visibleLimit_, int(std::min<std::size_t>(k + 1, INT32_MAX)));
                return;
            }
        }
    }
    // The return scroll took the target (or the detail closed without one).
    std::optional<std::string> takeReturnTarget();

    // The zoom level after one step, kept within 0...3.
    static std::int64_t zoomed(std::int64_t level, ZoomShortcutDirection direction);
    static bool canZoom(std::int64_t level, ZoomShortcutDirection direction);
    // The seed of the day's order when the daily order is on.
    static std::optional<std::uint64_t> dailySeed(bool dailyOrder, Instant now, const Calendar& calendar);

private:
    GalleryBrowseState state_;
    int visibleLimit_ = firstVisibleLimit;
    GalleryBackTrail trail_;
    std::optional<std::string> returnTarget_;
};

}  // namespace ovra
