#include "composition/SingleInstanceGuard.hpp"
#include "services/LogCategories.hpp"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace ovra {

namespace {
constexpr char activateCommand[] = "activate";
}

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

SingleInstanceGuard::SingleInstanceGuard(QString runtimeFolder, QObject* parent)
    : QObject(parent), folder_(std::move(runtimeFolder)) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstanceGuard::onConnection);
}

SingleInstanceGuard::~SingleInstanceGuard() {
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
            if (const QByteArray token = activationTokenFromEnvironment(); !token.isEmpty()) message += ' ' + token;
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
