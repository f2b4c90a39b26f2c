#include "composition/SingleInstanceGuard.hpp"
#include "services/LogCategories.hpp"

#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include "services/identity/ApplicationIdentity.hpp"

namespace ovra {

namespace {
constexpr char activateCommand[] = "activate";
const QString applicationInterface = QStringLiteral("org.freedesktop.Application");
const QString startupIdKey = QStringLiteral("desktop-startup-id");
const QString activationTokenKey = QStringLiteral("activation-token");

// RequestName's flag and its answers, as the bus daemon defines them.
constexpr uint doNotQueue = 4;
constexpr uint primaryOwner = 1;
constexpr uint alreadyOwner = 4;

bool onX11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }
}  // namespace

bool SingleInstanceGuard::isValidToken(const QByteArray& token) {
    if (token.isEmpty() || token.size() > maximumTokenLength) return false;
    for (const char c : token) {
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    return true;
}

QByteArray SingleInstanceGuard::activationTokenFromEnvironment() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray token = qgetenv(name);
        if (isValidToken(token)) return token;
    }
    return {};
}

QVariantMap SingleInstanceGuard::platformDataFromEnvironment() {
    QVariantMap data;
    if (const QByteArray id = qgetenv("DESKTOP_STARTUP_ID"); isValidToken(id))
        data.insert(startupIdKey, QString::fromLatin1(id));
    if (const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN"); isValidToken(token))
        data.insert(activationTokenKey, QString::fromLatin1(token));
    return data;
}

QString SingleInstanceGuard::tokenFromPlatformData(const QVariantMap& platformData, bool x11) {
    const auto valid = [&](const QString& key) {
        const QVariant value = platformData.value(key);
        if (value.typeId() != QMetaType::QString) return QString();
        const QByteArray token = value.toString().toLatin1();
        return value.toString().size() == token.size() && isValidToken(token) ? value.toString() : QString();
    };
    const QString preferred = valid(x11 ? startupIdKey : activationTokenKey);
    return preferred.isEmpty() ? valid(x11 ? activationTokenKey : startupIdKey) : preferred;
}

SingleInstanceGuard::SingleInstanceGuard(QString runtimeFolder, QObject* parent)
    : SingleInstanceGuard(std::move(runtimeFolder), QDBusConnection(QString()), QString(), parent) {}

SingleInstanceGuard::SingleInstanceGuard(QString runtimeFolder, QDBusConnection bus, QString busName, QObject* parent)
    : QObject(parent), folder_(std::move(runtimeFolder)), bus_(std::move(bus)), busName_(std::move(busName)) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstanceGuard::onConnection);
}

std::unique_ptr<SingleInstanceGuard> SingleInstanceGuard::live() {
    return std::make_unique<SingleInstanceGuard>(defaultFolder(), QDBusConnection::sessionBus(),
                                                 ApplicationIdentity::id());
}

void SingleInstanceGuard::Activate(const QVariantMap& platformData) {
    emit activationRequested(tokenFromPlatformData(platformData, onX11()));
}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (ownsName_) {
        bus_.unregisterObject(ApplicationIdentity::objectPath());
        bus_.unregisterService(busName_);
    }
    server_.close();
    if (lock_ && locked_) lock_->unlock();
}

QString SingleInstanceGuard::defaultFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists()) return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstanceGuard::socketPath() const { return folder_ + QStringLiteral("/ovra.socket"); }

void SingleInstanceGuard::prepareLock() {
    if (lock_) return;
    QDir().mkpath(folder_);
    lock_ = std::make_unique<QLockFile>(folder_ + QStringLiteral("/ovra.lock"));
    // The lock is held for the life of the process: it never goes stale.
    lock_->setStaleLockTime(0);
}

bool SingleInstanceGuard::tryLock() {
    prepareLock();
    if (!locked_) locked_ = lock_->tryLock(0);
    return locked_;
}

void SingleInstanceGuard::listen() {
    // Only the lock holder may clear a socket left behind by a crash.
    QLocalServer::removeServer(socketPath());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath()))
        qCWarning(logStartup, "cannot listen on %s: %s", qPrintable(socketPath()), qPrintable(server_.errorString()));
}

SingleInstanceGuard::Role SingleInstanceGuard::acquire() {
    if (!busName_.isEmpty() && bus_.isConnected()) return acquireOnBus();
    return acquireWithLock();
}

SingleInstanceGuard::Role SingleInstanceGuard::acquireOnBus() {
    usesBus_ = true;
    // The object first, so that a launch that finds the name finds Activate too.
    const QString path = ApplicationIdentity::objectPath();
    if (!bus_.registerObject(path, applicationInterface, this, QDBusConnection::ExportScriptableSlots)) {
        qCWarning(logStartup, "cannot offer %s on the session bus", qPrintable(path));
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        QDBusMessage request = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
        request << busName_ << doNotQueue;
        const QDBusMessage answer = bus_.call(request, QDBus::Block, busTimeoutMs);
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
            qCWarning(logStartup, "the session bus did not give the name %s: %s", qPrintable(busName_),
                      qPrintable(answer.errorMessage()));
            bus_.unregisterObject(path);
            usesBus_ = false;
            return acquireWithLock();
        }
        const uint result = answer.arguments().constFirst().toUInt();
        if (result == primaryOwner || result == alreadyOwner) {
            ownsName_ = true;
            return Role::primary;
        }

        // Another process owns the name: ask it to show its window.
        QDBusMessage activate =
            QDBusMessage::createMethodCall(busName_, path, applicationInterface, QStringLiteral("Activate"));
        activate << (launchTokens_ ? *launchTokens_ : platformDataFromEnvironment());
        const QDBusMessage reply = bus_.call(activate, QDBus::Block, busTimeoutMs);
        // Answered, or still starting: then the request waits in its queue
        // and is answered once its event loop runs.
        if (reply.type() == QDBusMessage::ReplyMessage ||
            reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply")) {
            bus_.unregisterObject(path);
            return Role::secondary;
        }
        // It ended meanwhile: the name may be free now.
        if (reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown")) continue;
        qCWarning(logStartup, "%s on the session bus did not answer as Ovra: %s", qPrintable(busName_),
                  qPrintable(reply.errorMessage()));
        break;
    }
    bus_.unregisterObject(path);
    return Role::unanswered;
}

SingleInstanceGuard::Role SingleInstanceGuard::acquireWithLock() {
    prepareLock();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (tryLock()) {
            listen();
            return Role::primary;
        }
        if (lock_->error() != QLockFile::LockFailedError) {
            qCWarning(logStartup, "cannot use the lock in %s; running without the single-instance guard",
                      qPrintable(folder_));
            return Role::primary;
        }
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(500)) {
            QByteArray message = activateCommand;
            QByteArray token = activationTokenFromEnvironment();
            if (launchTokens_) {
                // The Wayland token first, as activationTokenFromEnvironment() does.
                const QVariantMap& data = *launchTokens_;
                token = data.value(QStringLiteral("activation-token"), data.value(QStringLiteral("desktop-startup-id")))
                            .toString()
                            .toLatin1();
            }
            if (!token.isEmpty()) message += ' ' + token;
            socket.write(message + '\n');
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return Role::secondary;
        }
        // The first process is still starting (or just ended): try again.
        if (waited.elapsed() > 2000) return Role::secondary;
        QThread::msleep(50);
    }
}

void SingleInstanceGuard::onConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine(maximumTokenLength + 64).trimmed();
                const qsizetype space = line.indexOf(' ');
                const QByteArray command = space < 0 ? line : line.left(space);
                if (command != activateCommand) continue;
                // A token that is not one is dropped; the window still comes.
                const QByteArray token = space < 0 ? QByteArray() : line.mid(space + 1);
                emit activationRequested(isValidToken(token) ? QString::fromLatin1(token) : QString());
            }
            // Only short lines are ever sent: a peer that sends more is cut off.
            if (socket->bytesAvailable() > maximumTokenLength + 64) socket->abort();
        });
    }
}

}  // namespace ovra
