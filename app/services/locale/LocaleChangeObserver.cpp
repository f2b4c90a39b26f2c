#include "services/locale/LocaleChangeObserver.hpp"

#include <QEvent>

namespace ovra {

LocaleChangeObserver::LocaleChangeObserver(QObject* target) : target_(target) {}

LocaleChangeObserver::~LocaleChangeObserver() { stop(); }

void LocaleChangeObserver::start(std::function<void()> action) {
    stop();
    std::lock_guard lock(mutex_);
    action_ = std::move(action);
    observing_ = true;
    if (target_) target_->installEventFilter(this);
}

void LocaleChangeObserver::stop() {
    bool wasObserving = false;
    {
        std::lock_guard lock(mutex_);
        wasObserving = observing_;
        observing_ = false;
        action_ = nullptr;
    }
    if (wasObserving && target_) target_->removeEventFilter(this);
}

bool LocaleChangeObserver::isObserving() const {
    std::lock_guard lock(mutex_);
    return observing_;
}

bool LocaleChangeObserver::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_ && event->type() == QEvent::LocaleChange) {
        std::function<void()> action;
        {
            std::lock_guard lock(mutex_);
            action = action_;
        }
        // Called outside the lock: the action may stop or restart us.
        if (action) action();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ovra
