#include "arthistory/timeline/model/TimelineKeptPlace.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ovra::TimelineKeptPlace {

namespace {

// The bar itself: 20 points high about its centre.
bool barInX(const TimelineRowPresentation& row, const View& view) {
    return row.startX < view.x + view.width && row.startX + row.width > view.x;
}
bool barInY(const TimelineRowPresentation& row, const View& view) {
    return row.centerY + 10 > view.y && row.centerY - 10 < view.y + view.height;
}

std::optional<double> revealY(double top, double bottom, const View& view) {
    if (top >= view.y + verticalClearance && bottom <= view.y + view.height - verticalClearance) return std::nullopt;
    if (top >= view.y && bottom <= view.y + view.height && view.height < 2 * verticalClearance) return std::nullopt;
    return (top + bottom) / 2 - view.height / 2;
}

}  // namespace

bool showsRow(const std::vector<TimelineRowPresentation>& rows, const View& view) {
    return std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return barInX(r, view) && barInY(r, view); });
}

Place keep(const std::vector<TimelineRowPresentation>& rows, const std::optional<TimelineCanvasRect>& focus,
           const View& view, bool mayMoveX) {
    Place place;
    // A place the reader chose keeps no focus in view: only rows.
    if (focus && mayMoveX) {
        // Kept in view, clear of the edges; centred when it has to move.
        const bool inside =
            focus->x >= view.x + horizontalClearance && focus->right() <= view.x + view.width - horizontalClearance;
        // Wider than the view and well in it (a long bar keeps its name at
        // the view's edge): in view as it is.
        const double shown = std::min(focus->right(), view.x + view.width) - std::max(focus->x, view.x);
        const bool wideAndShown = focus->width > view.width - 2 * horizontalClearance && shown >= wideFocusShown;
        const bool fitsX = inside || wideAndShown;
        if (!fitsX) {
            const double centred = focus->x + focus->width / 2 - view.width / 2;
            // A focus wider than the view shows its leading part.
            place.x = focus->width + 2 * horizontalClearance > view.width ? focus->x - horizontalClearance : centred;
        }
        place.y = revealY(focus->y, focus->bottom(), view);
        return place;
    }
    if (rows.empty() || showsRow(rows, view)) return place;
    // Rows in the visible years: the nearest of them vertically.
    const double middleY = view.y + view.height / 2;
    const TimelineRowPresentation* nearest = nullptr;
    for (const auto& row : rows) {
        if (!barInX(row, view)) continue;
        if (!nearest || std::abs(row.centerY - middleY) < std::abs(nearest->centerY - middleY)) nearest = &row;
    }
    if (nearest) {
        place.y = nearest->centerY - view.height / 2;
        return place;
    }
    // None there: the nearest row in years (then vertically), brought to the
    // middle of the view at its nearest end.
    const double middleX = view.x + view.width / 2;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& row : rows) {
        const double dx = middleX < row.startX               ? row.startX - middleX
                          : middleX > row.startX + row.width ? middleX - row.startX - row.width
                                                             : 0;
        const double distance = dx * 1e6 + std::abs(row.centerY - middleY);
        if (distance < best) {
            best = distance;
            nearest = &row;
        }
    }
    const double anchor = std::clamp(middleX, nearest->startX, nearest->startX + nearest->width);
    place.x = anchor - view.width / 2;
    if (!barInY(*nearest, view)) place.y = revealY(nearest->centerY - 10, nearest->centerY + 10, view);
    return place;
}

}  // namespace ovra::TimelineKeptPlace
