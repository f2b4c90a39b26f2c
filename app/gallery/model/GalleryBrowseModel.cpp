#include "gallery/model/GalleryBrowseModel.hpp"

#include <algorithm>
#include <chrono>

#include "catalog/DailyShuffle.hpp"

namespace ovra {

GalleryBrowseModel::Changes GalleryBrowseModel::setQuery(std::string query) {
    Changes changes;
    changes.query = query != state_.query;
    state_.query = std::move(query);
    if (changes.any()) visibleLimit_ = changedVisibleLimit;
    return changes;
}

GalleryBrowseModel::Changes GalleryBrowseModel::setFilters(ArtworkFilter filters) {
    Changes changes;
    changes.filters = !(filters == state_.filters);
    state_.filters = std::move(filters);
    if (changes.any()) visibleLimit_ = changedVisibleLimit;
    return changes;
}

GalleryBrowseModel::Changes GalleryBrowseModel::apply(const GalleryBrowseState& state) {
    Changes changes;
    changes.query = state.query != state_.query;
    changes.filters = !(state.filters == state_.filters);
    state_ = state;
    visibleLimit_ = changedVisibleLimit;
    return changes;
}

GalleryBrowseModel::Changes GalleryBrowseModel::consume(const GalleryBrowseRequest& request) {
    trail_ = trail_.following(request, state_);
    returnTarget_.reset();
    return apply(GalleryBrowseState{std::string(), request.destination.galleryFilter()});
}

std::optional<GalleryBrowseModel::Return> GalleryBrowseModel::goBack(int steps) {
    auto back = trail_.goingBack(steps);
    if (!back) return std::nullopt;
    trail_ = std::move(back->remaining);
    if (back->point.origin.tab == MainWindowTab::gallery) {
        returnTarget_ = back->point.origin.artwork->id;
    } else {
        returnTarget_.reset();
    }
    Return result;
    result.changes = apply(back->point.gallery);
    result.point = std::move(back->point);
    return result;
}

GalleryBrowseModel::Changes GalleryBrowseModel::startOver() {
    trail_ = GalleryBackTrail::empty();
    returnTarget_.reset();
    return apply(GalleryBrowseState::initial());
}

std::optional<std::string> GalleryBrowseModel::takeReturnTarget() {
    auto target = std::move(returnTarget_);
    returnTarget_.reset();
    return target;
}

std::int64_t GalleryBrowseModel::zoomed(std::int64_t level, ZoomShortcutDirection direction) {
    const std::int64_t next = direction == ZoomShortcutDirection::zoomIn ? level + 1 : level - 1;
    return std::clamp(next, smallestZoomLevel, largestZoomLevel);
}

bool GalleryBrowseModel::canZoom(std::int64_t level, ZoomShortcutDirection direction) {
    return direction == ZoomShortcutDirection::zoomIn ? level < largestZoomLevel : level > smallestZoomLevel;
}

std::optional<std::uint64_t> GalleryBrowseModel::dailySeed(bool dailyOrder, Instant now, const Calendar& calendar) {
    if (!dailyOrder) return std::nullopt;
    const auto fields = calendar.fields(now);
    if (!fields) return std::nullopt;
    using namespace std::chrono;
    return DailyShuffle::seed(
        year_month_day{year{fields->year}, month{unsigned(fields->month)}, day{unsigned(fields->day)}});
}

}  // namespace ovra
