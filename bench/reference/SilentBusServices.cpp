// Owns the desktop portal's and the StatusNotifier watcher's names on the
// session bus and never answers a call to them: every call waits until the
// caller's own time-out. Prints "ready" once both names are owned.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QThread>

#include <cstdio>

#include <unistd.h>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    // The objects live on a thread whose event loop never runs again: the
    // calls routed to them are queued there and never answered.
    QThread held;
    held.start();
    QObject portal;
    QObject watcher;
    portal.moveToThread(&held);
    watcher.moveToThread(&held);
    QMetaObject::invokeMethod(
        &portal,
        [] {
            for (;;) ::pause();
        },
        Qt::QueuedConnection);
    const auto everything = QDBusConnection::ExportAllContents;
    bool ok = bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal, everything) &&
              bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher, everything) &&
              bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
              bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    if (!ok) {
        std::fprintf(stderr, "could not own the names\n");
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    const int code = QCoreApplication::exec();
    ::_exit(code);  // the held thread never ends
}
