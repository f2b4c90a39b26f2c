#pragma once
// One Ovra per user session. The first process holds a lock file and listens
// on a local socket in the runtime folder; a later one asks it to show its
// window and then ends. A lock left by a process that died is taken over.
//
// The later launch passes on the activation token the desktop gave it
// (XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11), without
// which a Wayland compositor does not let the running window come forward.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace ovra {

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary,    // this process runs Ovra
        secondary,  // another process runs Ovra and was asked to show itself
    };

    // `runtimeFolder`: $XDG_RUNTIME_DIR in production (see defaultFolder()).
    explicit SingleInstanceGuard(QString runtimeFolder, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    static QString defaultFolder();

    // Takes the lock file when it is free; true when this process holds it
    // now. Needs no application object, so it can run first of all; a
    // process that holds the lock is primary.
    bool tryLock();

    // Takes the lock (unless tryLock() did) or signals the running process.
    // A process that cannot tell (a folder it may not write) runs as
    // primary. Needs the application object.
    Role acquire();

    QString socketPath() const;

    // The token this process was started with, or empty; only a token of
    // printable ASCII without spaces, at most `maximumTokenLength` long.
    static QByteArray activationTokenFromEnvironment();
    static constexpr int maximumTokenLength = 512;
    static bool isValidToken(const QByteArray& token);

signals:
    // Another launch asked for the main window, with its activation token
    // (empty when it had none).
    void activationRequested(const QString& activationToken);

private:
    void onConnection();
    void prepareLock();
    void listen();

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    bool locked_ = false;
    QLocalServer server_;
};

}  // namespace ovra
