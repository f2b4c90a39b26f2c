#pragma once
// The detail's entrance and exit, drawn from two captures: what lies under
// the overlay and the overlay itself. It fades the overlay in while growing
// it from 0.985 (a fade alone with reduced motion) and fades it out on the
// way back. It takes no input and removes itself when done.

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

namespace ovra {

class DetailTransitionView : public QWidget {
    Q_OBJECT

public:
    enum class Direction { in, out };

    DetailTransitionView(QPixmap under, QPixmap over, Direction direction, bool fadeOnly, QWidget* parent);

    // Seconds: 0.2 in, 0.14 out.
    static int durationMs(Direction direction) { return direction == Direction::in ? 200 : 140; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap under_;
    QPixmap over_;
    Direction direction_;
    bool fadeOnly_;
    double progress_ = 0;  // 0 hidden … 1 shown
    QVariantAnimation animation_;
};

}  // namespace ovra
