#pragma once
// Scroll areas with a thin capsule scroller drawn over the content at the
// trailing edge. The native bars stay hidden (they still hold the range and
// the value), so the viewport keeps its width when the content grows.

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class QScrollBar;

namespace ovra {

class CapsuleScrollBar : public QWidget {
    Q_OBJECT

public:
    CapsuleScrollBar(QAbstractScrollArea* area, Qt::Orientation orientation);

    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }
    QScrollBar* bar() const;
    // The knob's rectangle in this widget (empty when there is nothing to scroll).
    QRectF knobRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reposition();
    void sync();

    QPointer<QAbstractScrollArea> area_;
    Qt::Orientation orientation_;
    bool hovered_ = false;
    bool pressed_ = false;
    double dragOffset_ = 0;
};

// Replaces the area's bars by capsule scrollers; calling it again does nothing.
void installCapsuleScroller(QAbstractScrollArea* area);

// A QScrollArea with the capsule scroller installed.
class OverlayScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit OverlayScrollArea(QWidget* parent = nullptr);
    CapsuleScrollBar* verticalCapsule() const;
};

}  // namespace ovra
