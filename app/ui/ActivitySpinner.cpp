/*
 * A timer steps a counter through twelve positions, and each step repaints the arc at its new
 * angle. Showing and hiding both lead to one function that starts or stops the timer, so a hidden
 * spinner does no work.
 */
#include "ui/ActivitySpinner.hpp"

#include <QPainter>
#include <QTimer>

#include "ui/UiTheme.hpp"

namespace ovra {

ActivitySpinner::ActivitySpinner(int diameter, QColor color, QWidget* parent) : QWidget(parent), color_(color) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_ = new QTimer(this);
    // Integer division gives 83 ms, so twelve steps take 996 ms.
    timer_->setInterval(1000 / 12);
    connect(timer_, &QTimer::timeout, this, &ActivitySpinner::advance);
}

void ActivitySpinner::setColor(QColor color) {
    color_ = color;
    update();
}

bool ActivitySpinner::isSpinning() const { return timer_->isActive(); }

void ActivitySpinner::advance() {
    step_ = (step_ + 1) % 12;
    update();
}

void ActivitySpinner::sync() {
    // Reduce motion is read here alone, so a change to it counts from the next show or hide.
    if (isVisible() && !UiTheme::instance().reduceMotion())
        timer_->start();
    else
        timer_->stop();
}

void ActivitySpinner::showEvent(QShowEvent*) { sync(); }

void ActivitySpinner::hideEvent(QHideEvent*) { sync(); }

void ActivitySpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double pen = std::max(2.0, width() / 9.0);
    p.setPen(QPen(color_, pen, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    // Qt counts from three o'clock, anticlockwise, in sixteenths.
    p.drawArc(box, (90 - angle()) * 16, -270 * 16);
}

}  // namespace ovra
