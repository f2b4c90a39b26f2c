/*
 * Gives the wallpaper tests file helpers, a fake desktop, a fake image source and a D-Bus session
 * of their own. The two fakes answer from plain fields the tests fill in and return futures that
 * are already finished, except for fetches held back until releaseFetches(). The bus starts a
 * dbus-daemon with its own home and XDG folders, so desktop code under test stays away from the
 * user's session.
 */
#include "services/wallpaper/WallpaperTestSupport.hpp"

#include <QFile>
#include <QImageWriter>
#include <QUuid>

namespace ovra::fixtures {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage solidImage(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The given format decides the encoding, whatever the path's suffix; an empty string reports
// failure.
QString writeImage(const QImage& image, const QString& path, const char* format, int quality) {
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    if (!writer.write(image)) return {};
    return path;
}

// Dot files are left out, as QDir::Hidden is not asked for, so .partial- leftovers do not enter
// the tests' counts.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

QFuture<std::vector<DesktopPicture>> FakeDesktopBackend::desktops(DesktopScope scope) {
    std::vector<DesktopPicture> result;
    for (const auto& desktop : all) {
        if (scope == DesktopScope::currentDesktop && desktop.workspace != currentWorkspace) continue;
        result.push_back(desktop);
    }
    return async::ready(result);
}

QFuture<std::vector<DesktopWriteOutcome>> FakeDesktopBackend::setPicture(const QString& path, const QStringList& ids) {
    if (auto refused = unreadablePicture(path)) return *refused;
    writes.emplace_back(path, ids);
    std::vector<DesktopWriteOutcome> outcomes;
    // Outcomes follow the order of all, not of ids, and an id without a desktop gets none. A
    // desktop in both late and refusing counts as late.
    for (auto& desktop : all) {
        if (!ids.contains(desktop.id)) continue;
        if (late.contains(desktop.id)) {
            desktop.picturePath = path;
            DesktopWriteOutcome outcome{desktop.id, false, QStringLiteral("no answer")};
            outcome.timedOut = true;
            outcomes.push_back(outcome);
        } else if (refusing.contains(desktop.id)) {
            outcomes.push_back({desktop.id, false, QStringLiteral("refused by %1").arg(desktop.id)});
        } else {
            desktop.picturePath = path;
            outcomes.push_back({desktop.id, true, {}});
        }
    }
    return async::ready(outcomes);
}

std::optional<QString> FakeDesktopBackend::pictureOf(const QString& id) const {
    for (const auto& desktop : all) {
        if (desktop.id == id) return desktop.picturePath;
    }
    return std::nullopt;
}

void FakeDesktopBackend::showForeignPicture(const QString& id, const QString& path) {
    for (auto& desktop : all) {
        if (desktop.id == id) desktop.picturePath = path;
    }
    emit desktopsChanged(id, path);
}

QFuture<std::optional<WallpaperSourceFile>> FakeImageSource::cachedWallpaperIfAvailable(const Artwork& artwork, QSize) {
    auto it = cached.find(artwork.id);
    return async::ready(it == cached.end() ? std::optional<WallpaperSourceFile>() : std::optional(it->second));
}

QFuture<WallpaperSourceFile> FakeImageSource::wallpaperReady(const Artwork& artwork, ImageLoadPriority, QSize) {
    // Counted first, so failed and held fetches count as well.
    ++fetches;
    auto promise = async::startedPromise<WallpaperSourceFile>();
    auto future = promise->future();
    auto it = fetchable.find(artwork.id);
    // Tested before holdFetches, so an artwork without an entry fails at once even while fetches
    // are held.
    if (it == fetchable.end()) {
        promise->setException(std::make_exception_ptr(ImagePipelineError()));
        promise->finish();
        return future;
    }
    if (holdFetches) {
        pending.push_back(promise);
        return future;
    }
    promise->addResult(it->second);
    promise->finish();
    return future;
}

// Ends the held fetches with an error, though a file was registered for them; the list is then
// emptied, as a promise is finished once.
void FakeImageSource::releaseFetches() {
    for (auto& promise : pending) {
        promise->setException(std::make_exception_ptr(ImagePipelineError()));
        promise->finish();
    }
    pending.clear();
}

PrivateSessionBus::PrivateSessionBus() {
    for (const char* folder : {"home", "config", "data", "cache", "runtime"}) {
        QDir(root_.path()).mkpath(QLatin1String(folder));
    }
    // The XDG rules ask for a runtime folder that its owner alone can use.
    QFile::setPermissions(root_.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root_.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root_.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root_.filePath(QStringLiteral("runtime")));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    daemon_.setProcessEnvironment(environment);
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    // --nofork keeps the daemon as the child process itself, so terminate() reaches it; the
    // address goes to standard output, where the loop below reads it.
    daemon_.setArguments(
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    daemon_.start();
    if (!daemon_.waitForStarted(10000)) return;
    // Ends with a whole line, or when no output comes for ten seconds or the daemon exits; the
    // address is then empty and the bus stays unconnected.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {}
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty()) return;
    // Qt keeps connections by name within a process, so a fresh identifier keeps two instances
    // apart.
    name_ = QStringLiteral("ovra-test-bus-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    connection_ = QDBusConnection::connectToBus(address_, name_);
}

QDBusConnection PrivateSessionBus::serviceConnection() {
    const QString name = name_ + QStringLiteral("-service-") + QString::number(extraConnections_.size());
    extraConnections_ << name;
    return QDBusConnection::connectToBus(address_, name);
}

PrivateSessionBus::~PrivateSessionBus() {
    // Connections are closed while the daemon still runs. name_ is still empty if the constructor
    // returned early.
    for (const auto& name : extraConnections_) QDBusConnection::disconnectFromBus(name);
    if (!name_.isEmpty()) QDBusConnection::disconnectFromBus(name_);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
}

}  // namespace ovra::fixtures
