/*
 * Drives the canvas's two scrolling axes and turns the horizontal position into scrollbar metrics.
 * A request to centre or reveal a position goes to the connected surface at once when the document
 * has the size it asks for; otherwise it is stored and replayed by connect or
 * documentFrameDidChange. Horizontal moves made here end in updateScroller, which reads the axis
 * back and publishes the metrics to the observers. A drag is measured from the origin stored at
 * its start, so endTimelineDrag must come before the next one begins.
 */
#include "arthistory/timeline/model/TimelineScrollControllers.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ovra {

namespace {
bool finite(double v) { return std::isfinite(v); }
}  // namespace

// A document shorter than its clip has a range of 0, so origins clamped to it stay at 0.
double TimelineScrollAxis::range() const { return std::max(0.0, documentLength - clipLength); }

void TimelineHorizontalScrollerModel::setMetrics(const TimelineHorizontalScrollerMetrics& metrics) {
    if (metrics == metrics_) return;
    metrics_ = metrics;
    // A copy: an observer may remove itself.
    const auto observers = observers_;
    for (const auto& [token, observer] : observers) observer(metrics_);
}

int TimelineHorizontalScrollerModel::addObserver(Observer observer) {
    // Tokens count up from 1 and are not reused after a removal, so an old token cannot remove a
    // later observer.
    observers_.emplace(++nextToken_, std::move(observer));
    return nextToken_;
}

void TimelineHorizontalScrollerModel::removeObserver(int token) { observers_.erase(token); }

// Horizontal ------------------------------------------------------------------

TimelineHorizontalScrollController::TimelineHorizontalScrollController(TimelineDeferredCall deferred)
    : deferred_(std::move(deferred)) {}

void TimelineHorizontalScrollController::connect(TimelineScrollSurface* surface) {
    surface_ = surface;
    scheduleScrollerUpdate();
    if (pending_) {
        const CenterRequest request = *pending_;
        // Cleared before the replay, because scrollToCenter stores the request again when the
        // document still does not fit; clearing afterwards would lose it.
        pending_.reset();
        scrollToCenter(request.documentX, request.trailingOcclusion, request.expectedDocumentWidth, request.animated);
    }
}

void TimelineHorizontalScrollController::scrollToCenter(double documentX, double trailingOcclusion,
                                                        std::optional<double> expectedDocumentWidth, bool animated) {
    // A position that is not finite cannot be scrolled to; an occlusion that
    // is not finite counts as none, an expected width that is not finite as absent.
    if (!finite(documentX)) return;
    if (!finite(trailingOcclusion)) trailingOcclusion = 0;
    if (expectedDocumentWidth && !finite(*expectedDocumentWidth)) expectedDocumentWidth.reset();
    const auto axis = surface_ ? surface_->axis() : std::nullopt;
    if (!axis) {
        pending_ = CenterRequest{documentX, trailingOcclusion, expectedDocumentWidth, animated};
        return;
    }
    // The width must match in both directions, within half a point: a position laid out for one
    // zoom is wrong in a document still sized for another.
    if (expectedDocumentWidth && std::abs(axis->documentLength - *expectedDocumentWidth) > 0.5) {
        pending_ = CenterRequest{documentX, trailingOcclusion, expectedDocumentWidth, animated};
        return;
    }
    const double range = axis->range();
    // Centres in the part left of the occlusion. With a clip of 1000, a document of 3000 and an
    // occlusion of 300, half is 350, so documentX 1200 scrolls to 850 and documentX 100 stops at
    // 0. An occlusion wider than the clip gives a half of 0, which puts the position at the left
    // edge; a negative one is ignored.
    const double visible = trailingOcclusion >= 0 ? axis->clipLength - trailingOcclusion : axis->clipLength;
    const double half = visible >= 0 ? visible / 2 : 0;
    const double x = std::min(range, std::max(0.0, documentX - half));
    surface_->scrollAxis(x, animated);
    updateScroller();
}

std::optional<double> TimelineHorizontalScrollController::visibleCenterDocumentX(double trailingOcclusion) const {
    const auto axis = surface_ ? surface_->axis() : std::nullopt;
    if (!axis) return std::nullopt;
    if (!finite(trailingOcclusion)) trailingOcclusion = 0;
    const double visible =
        trailingOcclusion >= 0 ? std::max(0.0, axis->clipLength - trailingOcclusion) : std::max(0.0, axis->clipLength);
    // The inverse of scrollToCenter away from the ends: origin 850 with 700 visible gives back
    // 1200.
    return axis->clipOrigin + visible / 2;
}

void TimelineHorizontalScrollController::beginTimelineDrag() {
    // A repeated begin keeps the first origin, since translations are totals from the start of the
    // drag.
    if (dragStartOffset_ || !surface_) return;
    if (const auto axis = surface_->axis()) dragStartOffset_ = axis->clipOrigin;
}

void TimelineHorizontalScrollController::dragTimeline(double translation) {
    const auto axis = surface_ ? surface_->axis() : std::nullopt;
    if (!axis || !finite(translation)) return;
    if (!dragStartOffset_) dragStartOffset_ = axis->clipOrigin;
    // Subtracted so that the content follows the pointer: from a start of 500, a translation of
    // 120 scrolls to 380.
    const double x = std::min(axis->range(), std::max(0.0, *dragStartOffset_ - translation));
    surface_->scrollAxis(x, false);
    updateScroller();
}

void TimelineHorizontalScrollController::scrollToFraction(double fraction) {
    const auto axis = surface_ ? surface_->axis() : std::nullopt;
    if (!axis || !finite(fraction)) return;
    surface_->scrollAxis(std::clamp(fraction, 0.0, 1.0) * axis->range(), false);
    updateScroller();
}

void TimelineHorizontalScrollController::scheduleScrollerUpdate() {
    // Several requests before the deferred call runs share one computation.
    if (isScrollerUpdateScheduled_) return;
    isScrollerUpdateScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    deferred_([this, alive] {
        // The call may run after the controller is gone, so the weak pointer is checked before any
        // member is touched.
        if (alive.expired()) return;
        // Reset before the update, so that a request made by an observer during it schedules a new
        // call.
        isScrollerUpdateScheduled_ = false;
        updateScroller();
    });
}

void TimelineHorizontalScrollController::updateScroller() {
    const auto axis = surface_ ? surface_->axis() : std::nullopt;
    if (!axis) return;
    ++metricsComputations_;
    const double docW = axis->documentLength;
    const double clipW = axis->clipLength;
    const double range = std::max(0.0, docW - clipW);
    TimelineHorizontalScrollerMetrics metrics;
    // An origin beyond either end is clamped first. Origin 500 in a range of 2000 gives 0.25;
    // without a range the value is 0, avoiding a division by zero.
    metrics.value = range > 0 ? std::min(std::max(axis->clipOrigin, 0.0), range) / range : 0;
    metrics.knobProportion = docW > 0 && clipW / docW < 1 ? clipW / docW : 1;
    metrics.isEnabled = range > 0;
    if (!finite(metrics.value)) metrics.value = 0;
    // A clip of zero length would give an empty knob; it becomes a full one.
    if (!finite(metrics.knobProportion) || metrics.knobProportion <= 0) metrics.knobProportion = 1;
    scroller_.setMetrics(metrics);
}

void TimelineHorizontalScrollController::documentFrameDidChange() {
    scheduleScrollerUpdate();
    if (pending_) {
        const CenterRequest request = *pending_;
        pending_.reset();
        scrollToCenter(request.documentX, request.trailingOcclusion, request.expectedDocumentWidth, request.animated);
    }
}

// Vertical --------------------------------------------------------------------

void TimelineVerticalScrollController::connect(TimelineScrollSurface* surface) {
    surface_ = surface;
    if (pending_) {
        const RevealRequest request = *pending_;
        pending_.reset();
        reveal(request.documentY, request.clearance, request.minimumDocumentHeight, request.animated);
    }
}

void TimelineVerticalScrollController::reveal(double documentY, double clearance,
                                              std::optional<double> minimumDocumentHeight, bool animated) {
    if (!finite(documentY)) return;
    if (!finite(clearance)) clearance = 0;
    if (minimumDocumentHeight && !finite(*minimumDocumentHeight)) minimumDocumentHeight.reset();
    const auto axis = surface_ ? surface_->axis() : std::nullopt;
    // Unlike the horizontal width, the height is only a minimum: a taller document already
    // contains the position.
    if (!axis || (minimumDocumentHeight && *minimumDocumentHeight > axis->documentLength + 0.5)) {
        pending_ = RevealRequest{documentY, clearance, minimumDocumentHeight, animated};
        return;
    }
    const double range = axis->range();
    const double current = std::min(range, std::max(0.0, axis->clipOrigin));
    const double clip = std::max(0.0, axis->clipLength);
    double y = current;
    // Scrolls only when the position and its clearance are not wholly visible. With a clip of 600
    // at origin 300 and a clearance of 40, documentY 500 stays put, while 880 needs 920, past the
    // edge at 900, and is centred at origin 580 if the range allows.
    if (!(documentY - clearance >= current && documentY + clearance <= current + clip)) {
        y = std::min(range, std::max(0.0, documentY - clip / 2));
    }
    surface_->scrollAxis(y, animated);
}

void TimelineVerticalScrollController::beginTimelineDrag() {
    if (dragStartOffset_ || !surface_) return;
    if (const auto axis = surface_->axis()) dragStartOffset_ = axis->clipOrigin;
}

void TimelineVerticalScrollController::dragTimeline(double translation) {
    const auto axis = surface_ ? surface_->axis() : std::nullopt;
    if (!axis || !finite(translation)) return;
    if (!dragStartOffset_) dragStartOffset_ = axis->clipOrigin;
    surface_->scrollAxis(std::min(axis->range(), std::max(0.0, *dragStartOffset_ - translation)), false);
}

void TimelineVerticalScrollController::documentFrameDidChange() {
    if (pending_) {
        // Taken out first, as reveal may store it again while the document is still too short.
        const RevealRequest request = *pending_;
        pending_.reset();
        reveal(request.documentY, request.clearance, request.minimumDocumentHeight, request.animated);
    }
}

}  // namespace ovra
