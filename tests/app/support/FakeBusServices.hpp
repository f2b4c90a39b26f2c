#pragma once
// Fake desktop services that own their names on the session bus, each on a
// connection and thread of its own, so the code under test talks to them
// through the bus daemon even when it blocks on a call.

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>

namespace ovra::fixtures {

// org.freedesktop.FileManager1: counts ShowItems and keeps the last items.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    using QObject::QObject;
    std::atomic<int> showItemsCalls{0};
    QStringList lastItems() const {
        QMutexLocker lock(&mutex_);
        return items_;
    }

public slots:
    void ShowItems(const QStringList& uris, const QString&) {
        QMutexLocker lock(&mutex_);
        items_ = uris;
        ++showItemsCalls;
    }

private:
    mutable QMutex mutex_;
    QStringList items_;
};

// org.kde.StatusNotifierWatcher with a registered host; records the items.
class FakeStatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    using QObject::QObject;
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const {
        QMutexLocker lock(&mutex_);
        return items_;
    }

public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        QMutexLocker lock(&mutex_);
        // Items register by bus name or by object path on the sender.
        items_ << (service.startsWith(QLatin1Char('/')) ? message.service() + service : service);
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    mutable QMutex mutex_;
    QStringList items_;
};

// Owns `service` at `path` with `object` on a private connection, served from
// its own thread; gives the name back when it ends.
template <class Service>
class BusServiceHost {
public:
    BusServiceHost(const QString& service, const QString& path)
        : name_(QStringLiteral("fake-") + service),
          connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_)),
          service_(service),
          path_(path) {
        thread_.start();
        helper_.moveToThread(&thread_);
        // Made, registered, unregistered and deleted on the service's own thread.
        QMetaObject::invokeMethod(
            &helper_,
            [this] {
                object_ = new Service;
                connection_.registerObject(path_, object_,
                                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                               QDBusConnection::ExportAllProperties);
                registered_ = connection_.registerService(service_);
            },
            Qt::BlockingQueuedConnection);
    }
    ~BusServiceHost() {
        QMetaObject::invokeMethod(
            &helper_,
            [this] {
                connection_.unregisterService(service_);
                connection_.unregisterObject(path_);
                delete object_;
                helper_.moveToThread(QCoreApplication::instance()->thread());
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
        QDBusConnection::disconnectFromBus(name_);
    }
    bool isRegistered() const { return registered_; }
    Service& object() { return *object_; }

    // The service goes silent: calls reach it and wait, unanswered, until
    // `release` (a service that hangs).
    void hold() {
        QMetaObject::invokeMethod(
            &helper_, [this] { held_.acquire(); }, Qt::QueuedConnection);
    }
    void release() { held_.release(); }
    QDBusConnection& connection() { return connection_; }

private:
    QString name_;
    QDBusConnection connection_;
    QString service_;
    QString path_;
    QThread thread_;
    QObject helper_;
    Service* object_ = nullptr;
    QSemaphore held_;
    bool registered_ = false;
};

}  // namespace ovra::fixtures
