#pragma once
// A borderless button with pointer feedback: a wash in its shape under the
// pointer, a brightness change for filled controls, a shrink while pressed.

#include <QAbstractButton>
#include <QVariantAnimation>

#include <functional>

#include "ui/model/PointerFeedback.hpp"

namespace ovra {

class HoverButton : public QAbstractButton {
    Q_OBJECT

public:
    using ContentPainter = std::function<void(QPainter&, const QRectF&, const HoverButton&)>;

    explicit HoverButton(QWidget* parent = nullptr);

    void setShape(ControlHighlightShape shape);
    void setTreatment(ControlHighlightTreatment treatment);
    void setScalesOnPress(bool scales);
    // Draws the label; without one the button draws its icon name, then its text.
    void setContentPainter(ContentPainter painter);
    // A symbol from the icon table, drawn in `iconColor` at `iconSize`.
    void setSymbol(const QString& name, int size);
    void setIconColor(const QColor& color);
    void setFixedContentSize(const QSize& size);

    ControlHighlightShape shape() const { return shape_; }
    QString symbol() const { return symbol_; }
    bool isHovered() const { return hovered_; }
    // The feedback the button draws now (after any running animation).
    ControlPointerFeedback currentFeedback() const { return shown_; }
    ControlPointerFeedback targetFeedback() const;

    // A button that lays out children (a row with an icon and two lines of
    // text) is as tall as they need at its width.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // The accent ring is drawn while the keyboard has put the focus here.
    static constexpr double focusRingWidth = 2.0;
    bool showsFocusRing() const;

    // The shape's outline in a rectangle.
    static QPainterPath shapePath(const ControlHighlightShape& shape, const QRectF& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();

    ControlHighlightShape shape_ = ControlHighlightShape::capsule();
    ControlHighlightTreatment treatment_ = ControlHighlightTreatment::wash;
    bool scalesOnPress_ = true;
    bool hovered_ = false;
    ContentPainter contentPainter_;
    QString symbol_;
    int symbolSize_ = 16;
    QColor iconColor_;
    QSize contentSize_;
    ControlPointerFeedback shown_;
    ControlPointerFeedback from_;
    QVariantAnimation animation_;
};

}  // namespace ovra
