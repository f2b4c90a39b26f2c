#pragma once
// One Ovra per user session. On the session bus the first process owns the
// application's well-known name and offers org.freedesktop.Application's
// Activate there; a later one asks it to show its window and then ends.
// Without a session bus the first process holds a lock file and listens on a
// local socket in the runtime folder instead; a lock left by a process that
// died is taken over.
//
// The later launch passes on the token the desktop gave it
// (XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11): a Wayland
// compositor lets the running window come forward only with it, and an X11
// launcher shows its busy cursor until the startup it names is complete.

#include <QDBusConnection>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace ovra {

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary,     // this process runs Ovra
        secondary,   // another process runs Ovra and was asked to show itself
        unanswered,  // the name is owned by a process that does not answer as Ovra
    };

    // The lock and socket in `runtimeFolder` only.
    explicit SingleInstanceGuard(QString runtimeFolder, QObject* parent = nullptr);
    // `busName` on `bus` while the bus is connected, else the lock and socket.
    SingleInstanceGuard(QString runtimeFolder, QDBusConnection bus, QString busName, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // The application id on the session bus, $XDG_RUNTIME_DIR for the lock.
    static std::unique_ptr<SingleInstanceGuard> live();
    static QString defaultFolder();

    // How long a call to the bus or to the running Ovra may take at start.
    static constexpr int busTimeoutMs = 1000;

    // Takes the lock file when it is free; true when this process holds it
    // now. Needs no application object. For the lock and socket only.
    bool tryLock();

    // Becomes the one Ovra or asks the running one to show its window. A
    // process that cannot tell (a folder it may not write) runs as primary.
    // Needs the application object.
    Role acquire();

    // Whether acquire() went through the session bus.
    bool usesBus() const { return usesBus_; }
    QString socketPath() const;

    // The token this process was started with, or empty; only a token of
    // printable ASCII without spaces, at most `maximumTokenLength` long.
    static QByteArray activationTokenFromEnvironment();
    static constexpr int maximumTokenLength = 512;
    static bool isValidToken(const QByteArray& token);
    // The platform data of Activate for this process's tokens. Qt takes
    // them out of the environment when its application starts: main() reads
    // them first and hands them over with setLaunchTokens().
    static QVariantMap platformDataFromEnvironment();
    void setLaunchTokens(QVariantMap platformData) { launchTokens_ = std::move(platformData); }
    // The token of Activate's platform data that the windowing system of this
    // process uses: "desktop-startup-id" on X11, "activation-token" elsewhere
    // (the other one when only it is there); empty when none is valid.
    static QString tokenFromPlatformData(const QVariantMap& platformData, bool x11);

public slots:
    // org.freedesktop.Application.Activate, called by a later launch.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

signals:
    // Another launch asked for the main window, with its token (empty when
    // it had none).
    void activationRequested(const QString& activationToken);

private:
    Role acquireOnBus();
    Role acquireWithLock();
    void onConnection();
    void prepareLock();
    void listen();

    QString folder_;
    QDBusConnection bus_;
    QString busName_;
    bool usesBus_ = false;
    bool ownsName_ = false;
    std::optional<QVariantMap> launchTokens_;
    std::unique_ptr<QLockFile> lock_;
    bool locked_ = false;
    QLocalServer server_;
};

}  // namespace ovra
