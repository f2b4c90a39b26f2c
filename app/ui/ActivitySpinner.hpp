#pragma once
// A small indeterminate progress indicator: a three-quarter arc that turns
// once a second while it is shown, and stands still under reduce motion.
// It takes no clicks: whatever lies under it stays clickable.

#include <QColor>
#include <QWidget>

class QTimer;

namespace ovra {

class ActivitySpinner : public QWidget {
    Q_OBJECT

public:
    explicit ActivitySpinner(int diameter, QColor color, QWidget* parent = nullptr);

    void setColor(QColor color);
    // The arc's start in degrees (0 at the top, clockwise); steps of 30.
    int angle() const { return step_ * 30; }
    bool isSpinning() const;
    // Turns the spinner one step, as its timer does.
    void advance();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void sync();

    QColor color_;
    int step_ = 0;
    QTimer* timer_ = nullptr;
};

}  // namespace ovra
