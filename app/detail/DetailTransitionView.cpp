#include "detail/DetailTransitionView.hpp"

#include <QPainter>

#include "ui/model/Motion.hpp"

namespace ovra {

DetailTransitionView::DetailTransitionView(QPixmap under, QPixmap over, Direction direction, bool fadeOnly,
                                           QWidget* parent)
    : QWidget(parent), under_(std::move(under)), over_(std::move(over)), direction_(direction), fadeOnly_(fadeOnly) {
    setObjectName(QStringLiteral("artwork.detail.transition"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    progress_ = direction == Direction::in ? 0 : 1;
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    animation_.setDuration(durationMs(direction));
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        progress_ = direction_ == Direction::in ? motionProgress(MotionCurve::easeOut, t)
                                                : 1 - motionProgress(MotionCurve::easeOut, t);
        update();
    });
    connect(&animation_, &QVariantAnimation::finished, this, &QObject::deleteLater);
    animation_.start();
}

void DetailTransitionView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(rect(), under_);
    p.setOpacity(progress_);
    const double scale = fadeOnly_ || direction_ == Direction::out ? 1.0 : 0.985 + 0.015 * progress_;
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(scale, scale);
    p.translate(-width() / 2.0, -height() / 2.0);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), over_);
}

}  // namespace ovra
