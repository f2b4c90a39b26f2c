#pragma once
// One scrolling axis of the timeline canvas, as its scroll controllers see
// it: clip origin, clip length and document length in points. Included by
// the canvas only.

#include "arthistory/timeline/TimelineCanvasView.hpp"

namespace ovra {

// One scrolling axis of the canvas, for the controllers.
class TimelineCanvasView::Axis final : public TimelineScrollSurface {
public:
    Axis(TimelineCanvasView& view, bool horizontal) : view_(view), horizontal_(horizontal) {}
    std::optional<TimelineScrollAxis> axis() const override {
        if (!view_.hasSize_) return std::nullopt;
        if (horizontal_) return TimelineScrollAxis{view_.scrollX_, double(view_.width()), view_.documentWidth()};
        const double clip = view_.bodyViewportHeight();
        return TimelineScrollAxis{view_.scrollY_, clip, std::max(view_.layout().bodyContentHeight, clip)};
    }
    void scrollAxis(double origin, bool animated) override {
        if (animated) {
            view_.animateScroll(horizontal_, origin);
        } else if (horizontal_) {
            view_.scrollAnimX_.active = false;
            view_.setScroll(origin, view_.scrollY_);
        } else {
            view_.scrollAnimY_.active = false;
            view_.setScroll(view_.scrollX_, origin);
        }
    }

private:
    TimelineCanvasView& view_;
    bool horizontal_;
};

}  // namespace ovra
