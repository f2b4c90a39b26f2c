#pragma once
// The base of every canvas that zooms and pans (the close-look viewer, the
// historical image inspector, the places map): one place that turns the
// wheel, a drag, a pinch, a double click and the keys into zoom and pan, so
// that they all follow one rule (see ui/model/ZoomPanInput.hpp):
// - Ctrl+wheel zooms about the pointer at once; a plain wheel passes on;
// - a drag past a small threshold, and a pinch, are gestures: while they
//   last the canvas draws `gesture()` over its committed state, and only
//   when they end does it commit them; hiding the canvas, or
//   cancelGesture(), drops a gesture without committing it;
// - arrow keys pan by a step (the content moves the way the arrow looks:
//   Left shows what lies to the left), and +/- zoom, when the canvas asks.
// A subclass keeps its own state and says how a zoom or pan changes it.

#include <QPointF>
#include <QWidget>

#include <optional>

namespace ovra {

class ZoomPanCanvas : public QWidget {
    Q_OBJECT

public:
    // A gesture in progress: the magnification of a pinch since it began
    // (1 for none) about its anchor, and the translation of a drag since it
    // began (zero for none).
    struct Gesture {
        double magnification = 1;
        QPointF anchor;
        QPointF translation;
        bool isActive = false;
    };

    explicit ZoomPanCanvas(QWidget* parent = nullptr);

    const Gesture& gesture() const { return gesture_; }
    // Ends a drag or pinch without committing it.
    void cancelGesture();

    // How far the pointer moves before a press becomes a drag (points).
    void setDragThreshold(double points) { dragThreshold_ = points; }
    // Arrow keys pan by this many points; 0 leaves them to others.
    void setArrowStep(double points) { arrowStep_ = points; }
    // The + and - keys zoom by this factor; 0 leaves them to others.
    void setKeyZoomFactor(double factor) { keyZoomFactor_ = factor; }

protected:
    // A committed zoom about `anchor` (canvas points): a Ctrl+wheel step
    // (not animated) or a key (animated).
    virtual void zoomPanZoom(double factor, QPointF anchor, bool animated) = 0;
    // A committed pan by an arrow key (animated).
    virtual void zoomPanPan(QPointF translation, bool animated) = 0;
    // The gesture in progress changed: draw it.
    virtual void zoomPanGestureChanged() { update(); }
    // A gesture ended: commit it (without animation).
    virtual void zoomPanGestureEnded(const Gesture& ended) = 0;
    // A double click; false lets it start a press like any other.
    virtual bool zoomPanDoubleClicked(QPointF) { return false; }

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<QPointF> arrowTranslation(int key) const;

    Gesture gesture_;
    std::optional<QPointF> press_;
    bool dragging_ = false;
    double dragThreshold_ = 1;
    double arrowStep_ = 0;
    double keyZoomFactor_ = 0;
};

}  // namespace ovra
