/*
 * Moves the canvas's keyboard focus and keeps the place in view steady. Keys and focus events
 * choose a target, which setKeyTarget() stores on the canvas, scrolls to if asked, and announces
 * to assistive technology. Targets and the timeline's own focus are turned into document rects,
 * from which TimelineKeptPlace works out a scroll position that applyPlace() carries out. The
 * state is shared with the canvas: the target, scroll offsets and laid-out items live there, while
 * the flag for showing the ring is kept here. Only focusRingRect() answers in canvas coordinates.
 */
#include "arthistory/timeline/TimelineCanvasKeyFocus.hpp"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

#include "arthistory/timeline/TimelineCanvasPainter.hpp"
#include "arthistory/timeline/TimelineCanvasView.hpp"

namespace ovra {

namespace {

// Turns a key target into the form a pointer hit takes, so that a key press runs through the same
// activate().
TimelineCanvasView::Hit hitFor(const TimelineCanvasKeyTarget& target) {
    TimelineCanvasView::Hit hit;
    switch (target.kind) {
    case TimelineCanvasKeyTarget::Kind::row: hit.kind = TimelineCanvasView::Hit::Kind::row; break;
    case TimelineCanvasKeyTarget::Kind::moment: hit.kind = TimelineCanvasView::Hit::Kind::moment; break;
    case TimelineCanvasKeyTarget::Kind::chapter: hit.kind = TimelineCanvasView::Hit::Kind::chapter; break;
    }
    hit.artistID = target.artistID;
    hit.moment = target.moment;
    hit.chapterID = target.chapterID;
    return hit;
}

}  // namespace

// The part of the document that can really be seen. The occluded width comes off the right side: a
// canvas 1000 wide with 300 occluded leaves 700, and never less than 0.
TimelineKeptPlace::View TimelineCanvasKeyFocus::keptView() const {
    return {v_.scrollX_, v_.scrollY_, std::max(0.0, v_.width() - v_.occlusion_), v_.bodyViewportHeight()};
}

// In document coordinates. No value means that the present layout has no such element, which
// callers must expect after the content changes.
std::optional<QRectF> TimelineCanvasKeyFocus::targetRect(const TimelineCanvasKeyTarget& target) const {
    switch (target.kind) {
    case TimelineCanvasKeyTarget::Kind::row:
        for (const auto& row : v_.rows_)
            if (row.artistID == target.artistID) return QRectF(row.startX, row.centerY - 20, row.width, 40);
        return std::nullopt;
    case TimelineCanvasKeyTarget::Kind::moment:
        for (const auto& m : v_.moments_) {
            const auto& label = v_.layout().momentLabels[m.label];
            if (label.artistID == target.artistID && target.moment && label.placement.id == *target.moment)
                return TimelineCanvasPainter::toQRect(m.button);
        }
        return std::nullopt;
    case TimelineCanvasKeyTarget::Kind::chapter:
        for (const auto& button : v_.chapterButtons())
            if (button.chapterID == target.chapterID)
                // The header does not scroll vertically: the body's top.
                return QRectF(button.bandStart, v_.scrollY_, button.bandWidth, 1);
        return std::nullopt;
    }
    return std::nullopt;
}

// Tries the closest thing drawn for the focus first: a moment's button, then a connection's line,
// then, for an event, its artist's row. No value when none of them is laid out.
std::optional<QRectF> TimelineCanvasKeyFocus::focusRect(const ArtHistoryTimelineFocus& focus) const {
    switch (focus.kind) {
    case ArtHistoryTimelineFocus::Kind::none: return std::nullopt;
    case ArtHistoryTimelineFocus::Kind::artist: return targetRect(TimelineCanvasKeyTarget::row(focus.id));
    case ArtHistoryTimelineFocus::Kind::event:
    case ArtHistoryTimelineFocus::Kind::connection: {
        const auto reference = focus.kind == ArtHistoryTimelineFocus::Kind::event
                                   ? ArtHistoryTimelineMomentReference::event(focus.id)
                                   : ArtHistoryTimelineMomentReference::connection(focus.id);
        for (const auto& m : v_.moments_)
            if (v_.layout().momentLabels[m.label].placement.id == reference)
                return TimelineCanvasPainter::toQRect(m.button);
        // A connection without a label: its line from the first ring to the last.
        for (const auto& line : v_.lines_) {
            // A line without markers has no extent, and front() below needs at least one.
            if (line.id != focus.id || line.markers.empty()) continue;
            double top = line.markers.front().y, bottom = top;
            for (const auto& marker : line.markers) {
                top = std::min(top, marker.y);
                bottom = std::max(bottom, marker.y);
            }
            // Leaves 8 on every side of the line: markers from y 100 to 180 give a top of 92 and a
            // height of 96.
            return QRectF(line.x - 8, top - 8, 16, bottom - top + 16);
        }
        // An event may have no button in this layout; its artist's row then stands for it, if the
        // projection knows the event.
        if (focus.kind == ArtHistoryTimelineFocus::Kind::event && v_.inputs_.projection) {
            if (const auto* event = v_.inputs_.projection->timeline.event(focus.id))
                return targetRect(TimelineCanvasKeyTarget::row(event->artistID));
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

void TimelineCanvasKeyFocus::applyPlace(const TimelineKeptPlace::Place& place) {
    // With neither axis to move, a running scroll animation is left to finish.
    if (!place.x && !place.y) return;
    // Both animations stop before the jump; one still running would go on steering the scroll
    // towards its old goal. An axis without a value keeps its present offset.
    v_.scrollAnimX_.active = v_.scrollAnimY_.active = false;
    v_.setScroll(place.x.value_or(v_.scrollX_), place.y.value_or(v_.scrollY_));
}

// Does nothing until the canvas has a size, since the view rect would mean nothing. When the focus
// is not laid out, keep() gets no rect and has just the rows and the view to go by.
void TimelineCanvasKeyFocus::keepPlace(const ArtHistoryTimelineFocus& focus, bool mayMoveX) {
    if (!v_.hasSize_) return;
    std::optional<TimelineCanvasRect> kept;
    if (const auto rect = focusRect(focus))
        kept = TimelineCanvasRect{rect->x(), rect->y(), rect->width(), rect->height()};
    applyPlace(TimelineKeptPlace::keep(v_.rowPresentations(), kept, keptView(), mayMoveX));
}

bool TimelineCanvasKeyFocus::showsAnyRow() const {
    return TimelineKeptPlace::showsRow(v_.rowPresentations(), keptView());
}

// Stores, repaints, scrolls, then announces, in that order. An empty target clears the focus and
// ends after the repaint.
void TimelineCanvasKeyFocus::setKeyTarget(std::optional<TimelineCanvasKeyTarget> target, bool reveal) {
    v_.keyTarget_ = std::move(target);
    v_.update();
    if (!v_.keyTarget_) return;
    if (reveal) {
        if (auto rect = targetRect(*v_.keyTarget_)) {
            const auto view = keptView();
            // A long bar in view shows its name (kept at the leading edge):
            // only its visible part needs to stay in view.
            if (v_.keyTarget_->kind == TimelineCanvasKeyTarget::Kind::row) {
                // For a bar from 100 to 900 in a view from 300 to 1000, left is 300 and right 900.
                // The rect becomes 332 to 452, already inside the view, so the long bar's hidden
                // start does not count. With less than 60 showing, the bar's first 240 at most are
                // used instead.
                const double left = std::max(rect->left(), view.x),
                             right = std::min(rect->right(), view.x + view.width);
                if (right - left >= 60)
                    rect->setRect(left + 32, rect->y(), std::clamp(right - left - 64, 1.0, 120.0), rect->height());
                else
                    rect->setWidth(std::min(rect->width(), 240.0));
            }
            TimelineKeptPlace::Place place = TimelineKeptPlace::keep(
                v_.rowPresentations(), TimelineCanvasRect{rect->x(), rect->y(), rect->width(), rect->height()}, view);
            // A chapter's header stays put vertically, so only the horizontal answer is used.
            if (v_.keyTarget_->kind == TimelineCanvasKeyTarget::Kind::chapter) place.y.reset();
            applyPlace(place);
        }
    }
    // Assistive technology follows the focus.
    const auto items = v_.accessibleItems();
    // The list was read after the scroll, so a target just brought into view is in it, and its
    // position is the child index the canvas's accessible interface uses. A target still out of
    // view is not announced.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].focused) continue;
        QAccessibleEvent event(&v_, QAccessible::Focus);
        event.setChild(int(i));
        QAccessible::updateAccessibility(&event);
        break;
    }
}

// Prefers the focused artist's row even when it is out of view. The chapters come last, for a
// layout without rows; no value means there is nothing to focus.
std::optional<TimelineCanvasKeyTarget> TimelineCanvasKeyFocus::firstKeyTarget() const {
    if (v_.inputs_.focus.kind == ArtHistoryTimelineFocus::Kind::artist &&
        std::any_of(v_.rows_.begin(), v_.rows_.end(), [&](const auto& r) { return r.artistID == v_.inputs_.focus.id; }))
        return TimelineCanvasKeyTarget::row(v_.inputs_.focus.id);
    // The first row in view in reading order, else the first row.
    const auto view = keptView();
    const TimelineCanvasRow* best = nullptr;
    for (const auto& row : v_.rows_) {
        const bool shown = row.startX < view.x + view.width && row.startX + row.width > view.x &&
                           row.centerY > view.y && row.centerY < view.y + view.height;
        if (!shown) continue;
        // Reading order is top to bottom, then left to right: of two rows at centerY 40, the one
        // starting at 90 wins over the one starting at 200.
        if (!best || row.centerY < best->centerY || (row.centerY == best->centerY && row.startX < best->startX))
            best = &row;
    }
    if (best) return TimelineCanvasKeyTarget::row(best->artistID);
    if (!v_.rows_.empty()) return TimelineCanvasKeyTarget::row(v_.rows_.front().artistID);
    const auto buttons = v_.chapterButtons();
    if (!buttons.empty()) return TimelineCanvasKeyTarget::chapter(buttons.front().chapterID);
    return std::nullopt;
}

// Returns whether the key was used. Keys with modifiers are passed over, so the caller can treat
// them otherwise.
bool TimelineCanvasKeyFocus::keyPress(QKeyEvent* event) {
    std::optional<TimelineCanvasKeyMove> move;
    switch (event->key()) {
    case Qt::Key_Up: move = TimelineCanvasKeyMove::up; break;
    case Qt::Key_Down: move = TimelineCanvasKeyMove::down; break;
    case Qt::Key_Left: move = TimelineCanvasKeyMove::left; break;
    case Qt::Key_Right: move = TimelineCanvasKeyMove::right; break;
    default: break;
    }
    if (move && event->modifiers() == Qt::NoModifier) {
        ringShown_ = true;
        // The first arrow only places the focus; moving starts with the next one.
        if (!v_.keyTarget_) {
            setKeyTarget(firstKeyTarget());
        } else if (auto next = TimelineCanvasKeyboard::move(v_.rowPresentations(), v_.layout().momentLabels,
                                                            v_.chapterButtons(), *v_.keyTarget_, *move)) {
            setKeyTarget(std::move(next));
        }
        // Accepted even when there is no neighbour that way, so an arrow at the edge does not go
        // on to a parent widget.
        event->accept();
        return true;
    }
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (press && event->modifiers() == Qt::NoModifier && v_.keyTarget_) {
        ringShown_ = true;
        // A copy, because activate() may change or clear the canvas's target while it runs.
        const TimelineCanvasKeyTarget pressed = *v_.keyTarget_;
        v_.activate(hitFor(pressed));
        // Activation can change the layout or the target, so whatever target is left is brought
        // into view and announced again.
        if (v_.keyTarget_) setKeyTarget(*v_.keyTarget_);
        event->accept();
        return true;
    }
    return false;
}

// Keeps the earlier target if it still exists in the present layout, so coming back resumes at the
// same element; otherwise picks a first one. Only Tab and Backtab scroll to it: a click leaves the
// view where it is.
void TimelineCanvasKeyFocus::focusIn(QFocusEvent* event) {
    if (!v_.keyTarget_ || !TimelineCanvasKeyboard::exists(v_.rowPresentations(), v_.layout().momentLabels,
                                                          v_.chapterButtons(), *v_.keyTarget_))
        v_.keyTarget_ = firstKeyTarget();
    // A click shows no ring; the window coming back keeps what it showed.
    if (event->reason() == Qt::MouseFocusReason)
        ringShown_ = false;
    else if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        ringShown_ = true;
    // Reached by the keyboard: the element shows in view.
    setKeyTarget(v_.keyTarget_, event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason);
}

void TimelineCanvasKeyFocus::pointerPressed() {
    if (!ringShown_) return;
    // Must be read before the flag is cleared, since focusRingRect() is empty once the ring is
    // hidden. Only that area is repainted, widened by 2 on each side.
    const QRectF ring = focusRingRect();
    ringShown_ = false;
    v_.update(ring.toAlignedRect().adjusted(-2, -2, 2, 2));
}

// Empty whenever no ring is to be drawn: hidden by a click, no target, no widget focus, or a
// target no longer laid out.
QRectF TimelineCanvasKeyFocus::focusRingRect() const {
    if (!ringShown_ || !v_.keyTarget_ || !v_.hasFocus()) return {};
    if (v_.keyTarget_->kind == TimelineCanvasKeyTarget::Kind::chapter)
        return v_.chapterHeaderRect(v_.keyTarget_->chapterID);
    const auto rect = targetRect(*v_.keyTarget_);
    if (!rect) return {};
    QRectF r = *rect;
    // A row's ring goes round its bar; round the part in view of a bar
    // longer than the view (its name is kept there too), so that the whole
    // ring shows.
    if (v_.keyTarget_->kind == TimelineCanvasKeyTarget::Kind::row) {
        r = QRectF(r.x(), r.center().y() - 11, r.width(), 22);
        const auto view = keptView();
        // The inset of 3 makes up for the 3 added at the end. A bar from 0 to 2000 in a view from
        // 500 to 1200 is cut to 503 to 1197, and its ring then runs from 500 to 1200. A bar wholly
        // out of view keeps its full width.
        const double left = std::max(r.left(), view.x + 3), right = std::min(r.right(), view.x + view.width - 3);
        if (right > left) {
            r.setLeft(left);
            r.setRight(right);
        }
    }
    // From document to canvas coordinates, with the ring 3 outside the element on each side.
    return r.translated(-v_.scrollX_, v_.headerHeight() - v_.scrollY_).adjusted(-3, -3, 3, 3);
}

}  // namespace ovra
