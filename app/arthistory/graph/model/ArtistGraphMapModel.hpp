#pragma once
// The camera of the artist map: the viewport shown (none until the map has
// had a size) and the viewport a drag started from. Every change goes through
// set(), which refuses a viewport equal to the current one, so input that
// only runs into a clamp publishes nothing. Plain C++: the map widget listens
// through `onViewportChanged`.

#include <cstdint>
#include <functional>
#include <optional>

#include "arthistory/graph/model/ArtistGraphViewport.hpp"

namespace ovra {

class ArtistGraphMapModel {
public:
    // The width the detail panel covers on the map's trailing side (336 of
    // chrome and its 8-point inset) and the margin kept around a revealed
    // selection.
    static constexpr double panelOcclusion = 344;
    static constexpr double revealMargin = 96;

    const std::optional<ArtistGraphViewport>& viewport() const { return viewport_; }
    const std::optional<ArtistGraphViewport>& dragStart() const { return dragStart_; }

    // Stores the viewport unless it equals the current one; true on a change.
    // `animated` is handed to the listener (a glide instead of a jump).
    bool set(const ArtistGraphViewport& viewport, bool animated = false);

    void pan(SizeD delta);
    void zoom(double factor, PointD anchor);
    void toggleSmartZoom(PointD anchor, bool animated);
    void step(ZoomShortcutDirection direction, bool animated);

    // A drag: every change pans the viewport at the drag's start by the whole
    // translation; without a viewport nothing happens.
    void dragChanged(SizeD translation);
    void dragEnded() { dragStart_.reset(); }

    // Keeps the camera in step with the map's size: the opening viewport the
    // first time, the current one resized afterwards.
    void sizeChanged(const std::optional<ArtistGraphViewport>& opening);

    // The zoom control's figures.
    std::int64_t percentage() const;
    bool canZoomIn() const { return viewport_ && viewport_->zoom < 3.995; }
    bool canZoomOut() const { return viewport_ && viewport_->zoom > 1.005; }

    std::function<void(const ArtistGraphViewport&, bool animated)> onViewportChanged;
    std::int64_t changeCount() const { return changes_; }

private:
    std::optional<ArtistGraphViewport> viewport_;
    std::optional<ArtistGraphViewport> dragStart_;
    std::int64_t changes_ = 0;
};

// The first camera of a map of `size`: the layout's bounds inside insets of
// 40 at the top and 64 elsewhere at zoom 1; with an opening selection, room
// for the panel and the selection revealed. Nothing for an empty size.
std::optional<ArtistGraphViewport> openingViewport(SizeD size, const ArtistRelationGraphLayout& layout,
                                                   const std::optional<ArtistGraphSelection>& selection,
                                                   const ArtistRelationGraph& graph);

// The camera for the next state: room for the panel while something is
// selected, the zoom saved before a walk restored about the middle of the
// visible area, and a new selection revealed (only with a layout).
ArtistGraphViewport cameraTarget(const ArtistGraphViewport& current, const std::optional<ArtistGraphSelection>& from,
                                 const ArtistGraphState& next, std::optional<double> restoringZoom,
                                 const ArtistRelationGraph& restrictedNext, const ArtistRelationGraphLayout* layout);

}  // namespace ovra
