/*
 * Collects pointer, pinch, wheel and key input and passes it to the subclass through the zoomPan
 * hooks. Drags and pinches share one gesture record: each step updates it and calls
 * zoomPanGestureChanged, and the end hands a copy to zoomPanGestureEnded after the record is
 * cleared. Wheel and key steps skip that record and go straight to zoomPanZoom or zoomPanPan. A
 * drag additionally needs a stored press position, so moves without one are accepted but do
 * nothing.
 */
#include "ui/ZoomPanCanvas.hpp"

#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <cmath>

#include "ui/model/ZoomPanInput.hpp"

namespace ovra {

ZoomPanCanvas::ZoomPanCanvas(QWidget* parent) : QWidget(parent) {}

void ZoomPanCanvas::cancelGesture() {
    // Remembered before the reset, so the hook runs only if something was being drawn, and it then
    // sees the cleared gesture. Dropping the press as well keeps further moves of a held button
    // from starting the drag again.
    const bool was = gesture_.isActive;
    press_.reset();
    dragging_ = false;
    gesture_ = {};
    if (was) zoomPanGestureChanged();
}

std::optional<QPointF> ZoomPanCanvas::arrowTranslation(int key) const {
    if (arrowStep_ <= 0) return std::nullopt;
    switch (key) {
    // The content moves opposite to the view: with a step of 40, Left gives (40, 0), which brings
    // in what lies to the left.
    case Qt::Key_Left: return QPointF(arrowStep_, 0);
    case Qt::Key_Right: return QPointF(-arrowStep_, 0);
    case Qt::Key_Up: return QPointF(0, arrowStep_);
    case Qt::Key_Down: return QPointF(0, -arrowStep_);
    default: return std::nullopt;
    }
}

bool ZoomPanCanvas::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(event);
        switch (g->gestureType()) {
        case Qt::BeginNativeGesture:
            gesture_ = {};
            gesture_.anchor = g->position();
            gesture_.isActive = true;
            break;
        case Qt::ZoomNativeGesture:
            // The platform gives steps; the magnification is 1 + their sum.
            if (!gesture_.isActive) {
                // A zoom step can arrive with no begin before it; it then starts the gesture
                // itself, anchored at its own position.
                gesture_ = {};
                gesture_.anchor = g->position();
                gesture_.isActive = true;
            }
            // Steps of 0.1 and 0.2 take the magnification from 1 to 1.3. A NaN or infinite step is
            // skipped, since it would spoil the sum for the rest of the pinch.
            if (std::isfinite(g->value())) gesture_.magnification += g->value();
            zoomPanGestureChanged();
            break;
        case Qt::EndNativeGesture:
            if (gesture_.isActive) {
                // Copied and cleared first, so gesture() is already idle when the subclass
                // commits; otherwise a repaint from the hook could apply the pinch on top of the
                // committed state.
                const Gesture ended = gesture_;
                gesture_ = {};
                zoomPanGestureEnded(ended);
            }
            break;
        default: break;
        }
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The arrows (and +/- when asked) are this canvas's while it has the
        // keyboard, before any shortcut of the window.
        auto* key = static_cast<QKeyEvent*>(event);
        // Arrows on the keypad carry KeypadModifier and still count as plain. With Ctrl held the
        // key is not claimed, which leaves combinations such as Ctrl+plus to the window's
        // shortcuts.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool zoomKey = keyZoomFactor_ > 0 &&
                             (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal || key->key() == Qt::Key_Minus);
        if (plain && (arrowTranslation(key->key()) || zoomKey)) {
            // Accepting the override makes Qt deliver the key as an ordinary press, so this test
            // has to match the one in keyPressEvent.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void ZoomPanCanvas::mousePressEvent(QMouseEvent* event) {
    // The canvas takes the click, so nothing behind it reacts.
    event->accept();
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        press_ = event->position();
        dragging_ = false;
    }
}

void ZoomPanCanvas::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!press_) return;
    const QPointF delta = event->position() - *press_;
    // The distance is measured in a straight line: at a threshold of 1, a move of (0.6, 0.6) is
    // about 0.85 and still a click. Once dragging, the test is skipped, so returning near the
    // start remains a drag.
    if (!dragging_ && std::hypot(delta.x(), delta.y()) < dragThreshold_) return;
    dragging_ = true;
    gesture_.isActive = true;
    gesture_.magnification = 1;
    gesture_.anchor = *press_;
    // The translation is the total since the press, not a step since the last move, so a subclass
    // must not add up successive values.
    gesture_.translation = delta;
    zoomPanGestureChanged();
}

void ZoomPanCanvas::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Releasing another button leaves a left-button drag running.
    if (!press_ || event->button() != Qt::LeftButton) return;
    const bool wasDragging = dragging_;
    const QPointF delta = event->position() - *press_;
    press_.reset();
    dragging_ = false;
    if (!wasDragging) return;
    Gesture ended = gesture_;
    // The release position may differ from that of the last move, so the final translation is
    // taken from it.
    ended.translation = delta;
    gesture_ = {};
    zoomPanGestureEnded(ended);
}

void ZoomPanCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && zoomPanDoubleClicked(event->position())) {
        event->accept();
        // Without a press, moving on after a handled double click does not begin a drag.
        press_.reset();
        dragging_ = false;
        return;
    }
    mousePressEvent(event);
}

void ZoomPanCanvas::wheelEvent(QWheelEvent* event) {
    // Only Ctrl+wheel is the canvas's; a plain wheel passes on.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const bool hasPixels = !event->pixelDelta().isNull();
    const bool precise =
        hasPixels || (event->device() && event->device()->type() == QInputDevice::DeviceType::TouchPad);
    const double dy = ZoomPanInput::wheelDeltaY(event->pixelDelta().y(), event->angleDelta().y(), hasPixels, precise);
    const double factor = ZoomPanInput::wheelZoomFactor(dy, precise);
    event->accept();
    // A factor of 1 changes nothing and is not reported, though the event stays accepted and does
    // not scroll a parent.
    if (factor != 1) zoomPanZoom(factor, event->position(), false);
}

void ZoomPanCanvas::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (const auto t = arrowTranslation(event->key())) {
            zoomPanPan(*t, true);
            return;
        }
        if (keyZoomFactor_ > 0) {
            const QPointF centre(width() / 2.0, height() / 2.0);
            if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
                zoomPanZoom(keyZoomFactor_, centre, true);
                return;
            }
            if (event->key() == Qt::Key_Minus) {
                // The reciprocal makes minus undo plus: a factor of 1.25 zooms out by 0.8.
                zoomPanZoom(1 / keyZoomFactor_, centre, true);
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void ZoomPanCanvas::hideEvent(QHideEvent* event) {
    // A hidden canvas may not receive the release or the end of the pinch, which would leave the
    // gesture active when it is shown again.
    cancelGesture();
    QWidget::hideEvent(event);
}

}  // namespace ovra
