/*
 * One filter stays on the owner and follows its show and hide events; these add or remove a second
 * filter on the whole application, through which events of the chosen types reach the handler.
 */
#include "ui/AppEventMonitor.hpp"

#include <QCoreApplication>
#include <QEvent>

namespace ovra {

AppEventMonitor::AppEventMonitor(QWidget* owner, QSet<QEvent::Type> types, Handler handler)
    : QObject(owner), owner_(owner), types_(std::move(types)), handler_(std::move(handler)) {
    owner->installEventFilter(this);
    update();
}

void AppEventMonitor::update() {
    const bool want = owner_ && owner_->isVisible();
    if (want == monitoring_) return;
    monitoring_ = want;
    if (want) {
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool AppEventMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        update();
        return false;
    }
    // The owner's filter outlasts monitoring, so without this test its events would reach the
    // handler while it is hidden.
    if (!monitoring_ || !types_.contains(event->type()) || !handler_) return false;
    return handler_(watched, event);
}

}  // namespace ovra
