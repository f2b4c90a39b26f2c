#include "menubar/TrayHostProbe.hpp"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace ovra {

TrayHostProbe::TrayHostProbe(QDBusConnection bus, QString platformName, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), platformName_(std::move(platformName))
{
    atStart_ = now_ = trayHostAvailable(readFacts(bus_, platformName_));
    if (!bus_.isConnected()) return;
    watcher_ = new QDBusServiceWatcher(QString::fromLatin1(watcherService), bus_,
                                       QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayHostProbe::recheck);
    // A host registering with an existing watcher.
    bus_.connect(QString::fromLatin1(watcherService), QStringLiteral("/StatusNotifierWatcher"),
                 QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("StatusNotifierHostRegistered"), this,
                 SLOT(recheck()));
}

TrayHostProbe::TrayHostProbe(bool availableAtStart, bool availableNow, QObject* parent)
    : QObject(parent), bus_(QStringLiteral("ovra-no-bus")), atStart_(availableAtStart), now_(availableNow)
{
}

TrayHostFacts TrayHostProbe::readFacts(QDBusConnection bus, const QString& platformName)
{
    TrayHostFacts facts;
    facts.platformName = platformName.toStdString();
    if (!bus.isConnected() || !bus.interface()) return facts;
    facts.watcherOnBus = bus.interface()->isServiceRegistered(QString::fromLatin1(watcherService)).value();
    if (!facts.watcherOnBus) return facts;
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(watcherService),
                                                      QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierWatcher") << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, 2000);
    facts.hostRegistered = reply.isValid() && reply.value().variant().toBool();
    return facts;
}

void TrayHostProbe::setAvailableNow(bool available)
{
    if (available == now_) return;
    now_ = available;
    emit changed();
}

void TrayHostProbe::recheck() { setAvailableNow(trayHostAvailable(readFacts(bus_, platformName_))); }

}  // namespace ovra
