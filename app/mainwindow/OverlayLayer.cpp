#include "mainwindow/OverlayLayer.hpp"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include "mainwindow/CommandLauncherWidget.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

OverlayLayer::OverlayLayer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mainwindow.overlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        progress_ = appearing_ ? t : 1 - t;
        update();
    });
    connect(&animation_, &QVariantAnimation::finished, this, &OverlayLayer::finishTransition);
    hide();
}

namespace {

QEasingCurve easing(MotionCurve curve) {
    QEasingCurve e(QEasingCurve::BezierSpline);
    switch (curve) {
    case MotionCurve::easeIn: e.addCubicBezierSegment({0.42, 0}, {1, 1}, {1, 1}); break;
    case MotionCurve::easeInOut: e.addCubicBezierSegment({0.42, 0}, {0.58, 1}, {1, 1}); break;
    default: e.addCubicBezierSegment({0, 0}, {0.58, 1}, {1, 1}); break;
    }
    return e;
}

}  // namespace

void OverlayLayer::finishTransition() {
    capture_ = QPixmap();
    progress_ = 1;
    if (launcher_) launcher_->show();
    relayout();
}

void OverlayLayer::setDetail(QWidget* detail) {
    if (detail_ == detail) return;
    if (detail_) detail_->deleteLater();
    detail_ = detail;
    if (detail_) {
        detail_->setParent(this);
        detail_->show();
    }
    relayout();
}

void OverlayLayer::setLauncher(CommandLauncherWidget* launcher, MotionSpec motion, bool fadeOnly) {
    if (launcher_ == launcher) return;
    animation_.stop();
    capture_ = QPixmap();
    progress_ = 1;
    CommandLauncherWidget* leaving = launcher_;
    launcher_ = launcher;
    if (leaving) {
        if (!motion.isImmediate() && isVisible()) {
            captureRect_ = leaving->geometry();
            capture_ = leaving->grab();
        }
        leaving->hide();
        leaving->deleteLater();
    }
    if (launcher_) {
        launcher_->setParent(this);
        relayout();
        if (!motion.isImmediate()) {
            // Kept hidden (not only unshown) until the transition ends.
            launcher_->hide();
            launcher_->ensurePolished();
            if (launcher_->layout()) launcher_->layout()->activate();
            captureRect_ = launcher_->geometry();
            capture_ = launcher_->grab();
        } else {
            launcher_->show();
        }
    }
    fadeOnly_ = fadeOnly;
    appearing_ = launcher_ != nullptr;
    if (!capture_.isNull()) {
        progress_ = appearing_ ? 0 : 1;
        animation_.setDuration(std::max(1, static_cast<int>(motion.seconds * 1000)));
        animation_.setEasingCurve(easing(motion.curve));
        setVisible(true);
        raise();
        animation_.start();
        update();
        return;
    }
    relayout();
}

void OverlayLayer::relayout() {
    if (parentWidget()) setGeometry(parentWidget()->rect());
    if (detail_) detail_->setGeometry(rect());
    if (launcher_) {
        // Centred, 24 clear on each side (the shadow margin already gives room).
        const QSize size = launcher_->size();
        launcher_->move((width() - size.width()) / 2, std::max(0, (height() - size.height()) / 2));
        launcher_->raise();
    }
    setVisible(detail_ || launcher_ || !capture_.isNull());
    if (isVisible()) raise();
    update();
}

void OverlayLayer::resizeEvent(QResizeEvent*) { relayout(); }

void OverlayLayer::paintEvent(QPaintEvent*) {
    if (!launcher_ && capture_.isNull()) return;
    QPainter p(this);
    const double scrim = UiTheme::instance().isDark() ? 0.28 : 0.16;
    const double t = capture_.isNull() ? 1 : progress_;
    p.fillRect(rect(), QColor(0, 0, 0, qRound(scrim * t * 255)));
    if (capture_.isNull()) return;
    // The captured panel: fading, and unless only fading, scaling from 0.98
    // about its centre and rising from 8 below.
    p.setOpacity(t);
    const QPointF centre = QRectF(captureRect_).center();
    p.translate(centre);
    if (!fadeOnly_) {
        const double scale = 0.98 + 0.02 * t;
        p.translate(0, -8 * (1 - t));
        p.scale(scale, scale);
    }
    p.translate(-centre);
    p.drawPixmap(captureRect_.topLeft(), capture_);
}

void OverlayLayer::mousePressEvent(QMouseEvent* event) {
    if (launcher_ && !launcher_->panelRect().translated(launcher_->pos()).contains(event->position().toPoint())) {
        event->accept();
        emit scrimClicked();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace ovra
