#include "mainwindow/OverlayLayer.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "mainwindow/CommandLauncherWidget.hpp"
#include "ui/Theme.hpp"

namespace ovra {

OverlayLayer::OverlayLayer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mainwindow.overlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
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

void OverlayLayer::setLauncher(CommandLauncherWidget* launcher) {
    if (launcher_ == launcher) return;
    if (launcher_) {
        launcher_->hide();
        launcher_->deleteLater();
    }
    launcher_ = launcher;
    if (launcher_) {
        launcher_->setParent(this);
        launcher_->show();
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
    setVisible(detail_ || launcher_);
    if (isVisible()) raise();
    update();
}

void OverlayLayer::resizeEvent(QResizeEvent*) { relayout(); }

void OverlayLayer::paintEvent(QPaintEvent*) {
    if (!launcher_) return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, qRound((Theme::instance().isDark() ? 0.28 : 0.16) * 255)));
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
