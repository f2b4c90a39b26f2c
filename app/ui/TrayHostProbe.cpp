#include "ui/TrayHostProbe.hpp"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace ovra {

TrayHostProbe::TrayHostProbe(QDBusConnection bus, QString platformName, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), platformName_(std::move(platformName)) {
    if (!bus_.isConnected()) {
        answered_ = true;
        return;
    }
    watcher_ = new QDBusServiceWatcher(QString::fromLatin1(watcherService), bus_,
                                       QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayHostProbe::recheck);
    // A host registering with an existing watcher.
    bus_.connect(QString::fromLatin1(watcherService), QStringLiteral("/StatusNotifierWatcher"),
                 QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("StatusNotifierHostRegistered"), this,
                 SLOT(recheck()));
    recheck();
}

TrayHostProbe::TrayHostProbe(bool availableAtStart, bool availableNow, QObject* parent)
    : QObject(parent),
      bus_(QStringLiteral("ovra-no-bus")),
      answered_(true),
      atStart_(availableAtStart),
      now_(availableNow) {}

void TrayHostProbe::setAvailableNow(bool available) {
    if (available == now_) return;
    now_ = available;
    emit changed();
}

void TrayHostProbe::confirmWatcherAnswers(std::function<void(bool)> then) {
    if (!bus_.isConnected()) {
        then(true);
        return;
    }
    // A property the watcher answers from its own loop, as it answers Qt.
    QDBusMessage get =
        QDBusMessage::createMethodCall(QString::fromLatin1(watcherService), QStringLiteral("/StatusNotifierWatcher"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierWatcher") << QStringLiteral("ProtocolVersion");
    get.setAutoStartService(false);
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(get, answerTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, call, then = std::move(then)] {
        call->deleteLater();
        const bool answers = !call->isError();
        if (!answers && (atStart_ || now_)) {
            // Silent now: no tray icon this time.
            atStart_ = now_ = false;
            emit changed();
        }
        then(answers);
    });
}

void TrayHostProbe::answer(bool available) {
    if (answered_) {
        setAvailableNow(available);
        return;
    }
    answered_ = true;
    atStart_ = now_ = available;
    emit changed();
}

void TrayHostProbe::recheck() {
    TrayHostFacts facts;
    facts.platformName = platformName_.toStdString();
    // Only a watcher with a host counts, and only where Qt can export an
    // item at all; otherwise nothing needs asking.
    facts.watcherOnBus = true;
    facts.hostRegistered = true;
    if (!trayHostAvailable(facts)) {
        answer(false);
        return;
    }
    // The newest question wins: an older answer that comes late is dropped.
    const quint64 question = ++asked_;
    QDBusMessage get =
        QDBusMessage::createMethodCall(QString::fromLatin1(watcherService), QStringLiteral("/StatusNotifierWatcher"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierWatcher") << QStringLiteral("IsStatusNotifierHostRegistered");
    // Asked of the watcher directly: without one the bus answers at once
    // that the name has no owner (and starts no service to answer).
    get.setAutoStartService(false);
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(get, answerTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, call, question] {
        call->deleteLater();
        if (question != asked_) return;
        const QDBusPendingReply<QDBusVariant> reply = *call;
        answer(!reply.isError() && reply.value().variant().toBool());
    });
}

}  // namespace ovra
