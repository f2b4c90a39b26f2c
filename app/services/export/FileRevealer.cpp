#include "services/export/FileRevealer.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>

namespace ovra {

namespace {

FileRevealer::FolderOpener& folderOpener() {
    static FileRevealer::FolderOpener opener;
    return opener;
}

bool openFolder(const QString& filePath) {
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(filePath).absolutePath());
    if (const auto& replaced = folderOpener()) return replaced(folder);
    return QDesktopServices::openUrl(folder);
}

}  // namespace

void FileRevealer::setFolderOpenerForTesting(FolderOpener opener) { folderOpener() = std::move(opener); }

void FileRevealer::reveal(const QString& filePath, QObject* context, std::function<void(bool)> done,
                          QDBusConnection bus) {
    const QPointer<QObject> guard(context);
    if (!bus.isConnected()) {
        const bool shown = openFolder(filePath);
        if (guard && done) done(shown);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMilliseconds), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, guard, filePath, done = std::move(done)] {
                         watcher->deleteLater();
                         bool shown = !watcher->isError();
                         // No file manager on the bus: the desktop opens the folder.
                         if (!shown) shown = openFolder(filePath);
                         if (guard && done) done(shown);
                     });
}

}  // namespace ovra
