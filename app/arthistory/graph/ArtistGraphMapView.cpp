/*
 * Hosts the drawing surface and the legend strip, and turns mouse, wheel and gesture events into
 * calls on the controller. Clicks arrive through callbacks set on the surface, drags through an
 * event filter on it, and wheel and gesture events through an application-wide monitor whose
 * events are first translated into an action. Camera changes travel the other way: the map model
 * reports a new viewport and the surface is handed it. The camera is fitted to the surface's size,
 * so the children must be placed before that size is passed on.
 */
#include "arthistory/graph/ArtistGraphMapView.hpp"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include "arthistory/graph/ArtistGraphLegend.hpp"
#include "arthistory/graph/ArtistGraphPainter.hpp"
#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/graph/model/ArtistGraphScreenController.hpp"
#include "arthistory/shared/model/ArtHistoryDrag.hpp"
#include "ui/AppEventMonitor.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

// The controller is held by reference and its map model is given a callback into this view, so the
// controller must outlive the view.
ArtistGraphMapView::ArtistGraphMapView(ArtistGraphScreenController& controller, ArtistGraphHoverModel& hover,
                                       QWidget* parent)
    : QWidget(parent), controller_(controller) {
    surface_ = new ArtistGraphSurface(this);
    surface_->setHoverModel(&hover);
    // The filter sees the surface's mouse events before the surface does, which lets a drag hold
    // back the moves and the release that would otherwise count as a click.
    surface_->installEventFilter(this);
    legend_ = new ArtistGraphLegend(this);
    // Shift is taken from the moment of the press, so letting go of the key before the button does
    // not change what the click means.
    surface_->onSelectArtist = [this](const std::string& id) { controller_.selectArtist(id, shiftAtPress_); };
    // A press from a screen reader never holds Shift, whatever the last click did.
    surface_->onPressArtist = [this](const std::string& id) { controller_.selectArtist(id, false); };
    surface_->onSelectLine = [this](const ArtistRelationGraph::Pair& pair) { controller_.selectLine(pair); };
    surface_->onSpotlightMovement = [this](Movement movement) { controller_.spotlightMovement(movement); };
    surface_->onClearSelection = [this] { controller_.clearSelection(); };
    controller_.map().onViewportChanged = [this](const ArtistGraphViewport& viewport, bool animated) {
        surface_->setViewport(viewport, animated);
    };
    // The callback reports only later changes; a viewport that already exists is handed over once
    // here, without animation.
    if (controller_.map().viewport()) surface_->setViewport(*controller_.map().viewport(), false);
    monitor_ = new AppEventMonitor(this, {QEvent::Wheel, QEvent::NativeGesture},
                                   [this](QObject* receiver, QEvent* event) { return handleInput(receiver, event); });
    showState(false);
}

void ArtistGraphMapView::showState(bool animated) {
    surface_->setKinds(controller_.state().filter.kinds);
    surface_->setHighlight(controller_.highlight(), animated);
}

void ArtistGraphMapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

// Qt holds back a hidden widget's resize event until it is shown, so the children are placed by
// hand first; the scene is then prepared for the right size.
void ArtistGraphMapView::prepareOpeningScene() {
    placeChildren();
    surface_->prepareScene();
}

void ArtistGraphMapView::placeChildren() {
    // The legend keeps a strip of its own under the map, 16 above the
    // bottom edge and 8 below the map: it never covers a disc or a label.
    const QSize legend = legend_->sizeHint();
    // The 24 is the gap of 8 plus the margin of 16. A view 600 high with a legend 20 high gives a
    // surface of 556 and a legend from 564 to 584. A view too low for the strip gets a surface of
    // height 0, not a negative one.
    surface_->setGeometry(0, 0, width(), std::max(0, height() - legend.height() - 24));
    legend_->setGeometry(24, height() - 16 - legend.height(), legend.width(), legend.height());
    legend_->raise();
    keepCameraInStep();
}

// The surface ends above the legend, so this fill is what shows in the strip around it.
void ArtistGraphMapView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ArtistGraphColors::ground(UiTheme::instance().colorScheme()));
}

void ArtistGraphMapView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    keepCameraInStep();
}

// Without a layout there is nothing to fit. The call from showEvent picks up a layout that arrived
// after the last resize.
void ArtistGraphMapView::keepCameraInStep() {
    if (!controller_.layout()) return;
    controller_.map().sizeChanged(
        openingViewport({static_cast<double>(surface_->width()), static_cast<double>(surface_->height())},
                        *controller_.layout(), controller_.state().selection, controller_.graph()));
}

ArtistGraphInputAction::Value ArtistGraphMapView::translate(QObject* receiver, QEvent* event) const {
    ArtistGraphInputEvent input;
    auto* widget = qobject_cast<QWidget*>(receiver);
    // isAncestorOf is false for the widget itself, hence the separate comparison. A receiver that
    // is not a widget counts as outside the map.
    input.receiverInMap = widget && (widget == this || isAncestorOf(widget));
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The receiver may be a child with its own coordinates, so the position is mapped from the
        // screen. The surface sits at 0, 0 in this view, so the result also holds as a point on
        // the surface.
        const QPointF at = mapFromGlobal(wheel->globalPosition());
        input.kind = ArtistGraphInputEvent::Kind::wheel;
        input.position = {at.x(), at.y()};
        input.wheel.pixelDelta = {static_cast<double>(wheel->pixelDelta().x()),
                                  static_cast<double>(wheel->pixelDelta().y())};
        input.wheel.angleDelta = {static_cast<double>(wheel->angleDelta().x()),
                                  static_cast<double>(wheel->angleDelta().y())};
        input.wheel.fromTouchPad = wheel->device() && wheel->device()->type() == QInputDevice::DeviceType::TouchPad;
        input.control = wheel->modifiers().testFlag(Qt::ControlModifier);
        input.shift = wheel->modifiers().testFlag(Qt::ShiftModifier);
    } else if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        const QPointF at = mapFromGlobal(gesture->globalPosition());
        input.position = {at.x(), at.y()};
        switch (gesture->gestureType()) {
        case Qt::ZoomNativeGesture:
            input.kind = ArtistGraphInputEvent::Kind::pinch;
            input.pinchValue = gesture->value();
            break;
        case Qt::SmartZoomNativeGesture: input.kind = ArtistGraphInputEvent::Kind::smartZoom; break;
        default: input.kind = ArtistGraphInputEvent::Kind::gestureOther; break;
        }
    }
    const auto& viewport = controller_.map().viewport();
    // The size is the surface's, not the view's, which leaves the legend strip out of the area.
    // Before a first viewport exists nothing is taken as occluded.
    const ArtistGraphInputContext context{
        {static_cast<double>(surface_->width()), static_cast<double>(surface_->height())},
        viewport ? viewport->trailingOcclusion : 0.0,
        inputEnabled_};
    return translateInput(input, context);
}

bool ArtistGraphMapView::handleInput(QObject* receiver, QEvent* event) {
    using namespace ArtistGraphInputAction;
    const Value action = translate(receiver, event);
    if (const auto* scroll = std::get_if<Scroll>(&action)) {
        controller_.map().pan(scroll->delta);
    } else if (const auto* zoom = std::get_if<Zoom>(&action)) {
        controller_.map().zoom(zoom->factor, zoom->anchor);
    } else if (const auto* smart = std::get_if<SmartZoom>(&action)) {
        controller_.map().toggleSmartZoom(smart->anchor, !UiTheme::instance().reduceMotion());
    } else {
        // An event that yields no action stays unaccepted and is reported as not handled.
        return false;
    }
    event->accept();
    return true;
}

bool ArtistGraphMapView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != surface_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A quick second click arrives as a double click without its press.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressAt_ = mouse->position();
            dragging_ = false;
            shiftAtPress_ = mouse->modifiers().testFlag(Qt::ShiftModifier);
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pressAt_ || !(mouse->buttons() & Qt::LeftButton)) break;
        const QPointF translation = mouse->position() - *pressAt_;
        // Moves below the threshold are swallowed too, so the surface sees none of them while the
        // button is held. Once a drag has begun, returning close to the press does not end it.
        if (!dragging_ && !ArtHistoryDrag::isDrag(translation.x(), translation.y())) return true;
        dragging_ = true;
        // The translation is the whole way since the press, not the last step: a press at (100,
        // 100) followed by moves to (110, 100) and (115, 100) sends 10, then 15.
        controller_.map().dragChanged({translation.x(), translation.y()});
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) break;
        pressAt_.reset();
        if (dragging_) {
            dragging_ = false;
            controller_.map().dragEnded();
            return true;  // no click after a drag
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace ovra
