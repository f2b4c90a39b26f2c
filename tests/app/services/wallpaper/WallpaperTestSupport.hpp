#pragma once
// Helpers for the wallpaper tests: waiting for futures on the event loop,
// picture files, an in-memory desktop, an image source, and a private
// session bus whose services see only a temporary home.

#include <QColor>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/wallpaper/AsyncSteps.hpp"
#include "services/wallpaper/DesktopPictureBackend.hpp"
#include "services/wallpaper/WallpaperImageSource.hpp"

namespace ovra::fixtures {

// Runs the event loop until the future has finished (at most 30 s, so a
// broken test fails instead of hanging).
template <class T>
void waitFor(const QFuture<T>& future) {
    if (future.isFinished()) {
        QCoreApplication::processEvents();
        return;
    }
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    loop.exec();
    QCoreApplication::processEvents();
}

// Runs the event loop until the signal arrives (at most 30 s).
template <class Sender, class Signal>
void waitForSignal(Sender* sender, Signal signal) {
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done()` holds, checking it each time the signal
// arrives (at most 30 s, so a broken test fails instead of hanging).
template <class Sender, class Signal, class Condition>
void waitUntil(Sender* sender, Signal signal, Condition done) {
    if (done()) return;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The exception a finished future failed with, or null.
template <class T>
std::exception_ptr failureOf(const QFuture<T>& future) {
    try {
        async::take(future);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

QByteArray readAll(const QString& path);
QImage solidImage(int width, int height, QColor color);
// Writes the image in the format ("JPEG", "PNG", "WEBP") and returns the path.
QString writeImage(const QImage& image, const QString& path, const char* format, int quality = 95);
QStringList filesIn(const QString& folder);

// Desktops kept in memory. Each has a workspace; "current" scope keeps the
// desktops of `currentWorkspace`.
class FakeDesktopBackend : public DesktopPictureBackend {
public:
    std::vector<DesktopPicture> all;
    QString currentWorkspace = QStringLiteral("1");
    std::set<QString> refusing;  // ids that refuse every picture
    std::set<QString> late;      // ids that answer too late, yet show the picture afterwards
    bool reports = true;
    std::vector<std::pair<QString, QStringList>> writes;

    QString name() const override { return QStringLiteral("fake"); }
    bool reportsPictures() const override { return reports; }
    QFuture<std::vector<DesktopPicture>> desktops(DesktopScope scope) override;
    QFuture<std::vector<DesktopWriteOutcome>> setPicture(const QString& path, const QStringList& ids) override;

    std::optional<QString> pictureOf(const QString& id) const;
    void showForeignPicture(const QString& id, const QString& path);  // someone else repaints
};

// Wallpaper renditions by artwork id; counts the fetches.
class FakeImageSource : public WallpaperImageSource {
public:
    std::map<std::string, WallpaperSourceFile> cached;
    std::map<std::string, WallpaperSourceFile> fetchable;
    int fetches = 0;
    bool holdFetches = false;  // fetches stay pending until `releaseFetches`
    std::vector<std::shared_ptr<QPromise<WallpaperSourceFile>>> pending;

    QFuture<std::optional<WallpaperSourceFile>> cachedWallpaperIfAvailable(const Artwork& artwork,
                                                                           QSize targetPixelSize) override;
    QFuture<WallpaperSourceFile> wallpaperReady(const Artwork& artwork, ImageLoadPriority priority,
                                                QSize targetPixelSize) override;
    void releaseFetches();
};

// A D-Bus session daemon of our own. HOME and the XDG folders point into a
// temporary folder before the daemon starts, so the services it activates
// (xfconfd, dconf) write there and never into the developer's own settings.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    bool isRunning() const { return connection_.isConnected(); }
    QDBusConnection connection() const { return connection_; }
    // A second connection, for services a test provides itself.
    QDBusConnection serviceConnection();
    QString home() const { return root_.filePath(QStringLiteral("home")); }
    QString configHome() const { return root_.filePath(QStringLiteral("config")); }

private:
    QTemporaryDir root_;
    QProcess daemon_;
    QString address_;
    QString name_;
    QDBusConnection connection_{QString()};
    QStringList extraConnections_;
};

}  // namespace ovra::fixtures
