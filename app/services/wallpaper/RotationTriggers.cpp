#include "services/wallpaper/RotationTriggers.hpp"

#include <QGuiApplication>

namespace ovra {

IntervalTrigger::IntervalTrigger(int intervalMs, QObject* parent) : RotationTrigger(parent) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &RotationTrigger::fired);
}

void IntervalTrigger::activate() { timer_.start(); }

void IntervalTrigger::deactivate() { timer_.stop(); }

WakeTrigger::WakeTrigger(QDBusConnection bus, QObject* parent) : RotationTrigger(parent) {
    if (bus.isConnected()) {
        bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                    SLOT(prepareForSleep(bool)));
    }
}

void WakeTrigger::prepareForSleep(bool sleeping) {
    if (!sleeping) emit fired();
}

ActivationTrigger::ActivationTrigger(QObject* parent) : RotationTrigger(parent) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) emit fired();
        });
    }
}

}  // namespace ovra

// Compiled here rather than with every other meta-object of the library.
#include "moc_RotationTriggers.cpp"
