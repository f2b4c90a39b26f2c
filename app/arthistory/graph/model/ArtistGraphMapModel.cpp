/*
 * Drives the map's camera and works out its opening and follow-up viewports. Gestures and resizing
 * derive a new viewport from the current one, or from the drag's start, and hand it to set(),
 * which stores it, counts the change and tells the listener. Until a first viewport is set, by
 * sizeChanged for instance, the gestures do nothing. openingViewport and cameraTarget only compute
 * a viewport and leave storing it to the caller.
 */
#include "arthistory/graph/model/ArtistGraphMapModel.hpp"

#include <cmath>

namespace ovra {

bool ArtistGraphMapModel::set(const ArtistGraphViewport& viewport, bool animated) {
    if (viewport_ && *viewport_ == viewport) return false;
    viewport_ = viewport;
    // The viewport and the count are updated before the listener runs, so a listener that reads
    // the model sees the new state.
    ++changes_;
    if (onViewportChanged) onViewportChanged(*viewport_, animated);
    return true;
}

void ArtistGraphMapModel::pan(SizeD delta) {
    if (viewport_) set(viewport_->panned(delta));
}

void ArtistGraphMapModel::zoom(double factor, PointD anchor) {
    // A factor of 1 is no zoom: pinning and re-centring could move the centre
    // by a rounding step.
    if (!viewport_ || factor == 1) return;
    set(viewport_->zoomed(viewport_->zoom * factor, viewport_->layoutPoint(anchor), anchor));
}

void ArtistGraphMapModel::toggleSmartZoom(PointD anchor, bool animated) {
    if (!viewport_) return;
    const ArtistGraphViewport& v = *viewport_;
    // The threshold matches the rounded percentage: a zoom of 1.996 already reads as 200, so it
    // counts as zoomed in and goes back to 1.
    if (v.zoom < 1.995) {
        set(v.zoomed(2, v.layoutPoint(anchor), anchor), animated);
    } else {
        // Zooming out ignores the pointer and holds the middle of the uncovered area: a width of
        // 1000 with 344 covered gives x = 328.
        const PointD visible{(v.size.width - v.trailingOcclusion) / 2, (v.size.height - v.bottomOcclusion) / 2};
        set(v.zoomed(1, v.layoutPoint(visible), visible), animated);
    }
}

void ArtistGraphMapModel::step(ZoomShortcutDirection direction, bool animated) {
    if (viewport_) set(viewport_->stepped(direction), animated);
}

void ArtistGraphMapModel::dragChanged(SizeD translation) {
    if (!dragStart_) {
        if (!viewport_) return;
        // Kept until dragEnded(), because the translation is the total since the drag began.
        // Translations of 5 and then 12 move the map by 12, not 17.
        dragStart_ = viewport_;
    }
    set(dragStart_->panned(translation));
}

// An empty opening leaves the camera alone. Once there is a viewport, only the size of the opening
// one is used, so resizing does not bring back the opening camera.
void ArtistGraphMapModel::sizeChanged(const std::optional<ArtistGraphViewport>& opening) {
    if (!opening) return;
    if (!viewport_) {
        set(*opening);
    } else {
        set(viewport_->resized(opening->size));
    }
}

std::int64_t ArtistGraphMapModel::percentage() const {
    if (!viewport_) return 100;
    return static_cast<std::int64_t>(std::llround(viewport_->zoom * 100));
}

std::optional<ArtistGraphViewport> openingViewport(SizeD size, const ArtistRelationGraphLayout& layout,
                                                   const std::optional<ArtistGraphSelection>& selection,
                                                   const ArtistRelationGraph& graph) {
    // Written as negations so that NaN is refused along with zero and negative sizes.
    if (!(size.width > 0) || !(size.height > 0)) return std::nullopt;
    ArtistGraphViewport v;
    v.size = size;
    v.bounds = layout.bounds();
    v.insets = {40, 64, 64, 64};
    v.zoom = 1;
    v.center = {(v.bounds.minX + v.bounds.maxX) / 2, (v.bounds.minY + v.bounds.maxY) / 2};
    v = v.normalised();
    if (!selection) return v;
    // The panel's room is set before revealing, so the reveal works on a viewport that already
    // knows what is covered.
    return v.withTrailingOcclusion(ArtistGraphMapModel::panelOcclusion)
        .revealing(*selection, graph, layout, ArtistGraphMapModel::revealMargin);
}

ArtistGraphViewport cameraTarget(const ArtistGraphViewport& current, const std::optional<ArtistGraphSelection>& from,
                                 const ArtistGraphState& next, std::optional<double> restoringZoom,
                                 const ArtistRelationGraph& restrictedNext, const ArtistRelationGraphLayout* layout) {
    ArtistGraphViewport w = current.withTrailingOcclusion(next.selection ? ArtistGraphMapModel::panelOcclusion : 0.0);
    if (restoringZoom) {
        const double p = w.pointsPerStep();
        const double a = (w.size.width - w.trailingOcclusion) / 2;
        const double c = (w.size.height - w.bottomOcclusion) / 2;
        const double b = (w.size.width - w.insets.leading - w.insets.trailing) / 2;
        const double d = (w.size.height - w.insets.top - w.insets.bottom) / 2;
        // The layout point at the middle of the visible area. The centre is taken to sit in the
        // middle of the inset area, so the difference in points is divided by the points per step.
        // With width 1000, side insets of 64 and 344 covered, that is (328 - 500) / p.
        const ArtistGraphViewport::Point shown{w.center.x + (a - (w.insets.leading + b)) / p,
                                               w.center.y + (c - (w.insets.top + d)) / p};
        w = w.zoomed(*restoringZoom, shown, {a, c});
    }
    // An unchanged selection is not revealed again, so the user's own panning survives other state
    // changes. The occlusion and the restored zoom still apply.
    if (!next.selection || next.selection == from || !layout) return w;
    return w.revealing(*next.selection, restrictedNext, *layout, ArtistGraphMapModel::revealMargin);
}

}  // namespace ovra
