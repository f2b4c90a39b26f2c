#include "services/export/FileRevealer.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>

#include "services/desktop/DesktopUrlOpener.hpp"

namespace ovra {

namespace {

FileRevealer::FolderOpener& folderOpener() {
    static FileRevealer::FolderOpener opener;
    return opener;
}

// Whether the desktop opened the folder is known only once its handler
// has answered.
void openFolder(const QString& filePath, QObject* context, std::function<void(bool)> done) {
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(filePath).absolutePath());
    if (const auto& replaced = folderOpener()) {
        done(replaced(folder));
        return;
    }
    DesktopUrlOpener::open(folder, context, std::move(done));
}

}  // namespace

void FileRevealer::setFolderOpenerForTesting(FolderOpener opener) { folderOpener() = std::move(opener); }

void FileRevealer::reveal(const QString& filePath, QObject* context, std::function<void(bool)> done,
                          QDBusConnection bus) {
    const QPointer<QObject> guard(context);
    if (!bus.isConnected()) {
        openFolder(filePath, context, [guard, done = std::move(done)](bool shown) {
            if (guard && done) done(shown);
        });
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
                         if (!watcher->isError()) {
                             if (guard && done) done(true);
                             return;
                         }
                         // No file manager on the bus: the desktop opens the folder.
                         if (!guard) return;
                         openFolder(filePath, guard, [guard, done](bool shown) {
                             if (guard && done) done(shown);
                         });
                     });
}

}  // namespace ovra
