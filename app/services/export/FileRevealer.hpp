#pragma once
// Shows the user where a file was written: the desktop's file manager with
// the file selected (org.freedesktop.FileManager1 on the session bus),
// otherwise the folder opened by the desktop. Asynchronous; `done` runs on
// the context's thread with whether either way worked, never after the
// context is gone.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace ovra {

class FileRevealer {
public:
    static constexpr int timeoutMilliseconds = 2000;

    static void reveal(const QString& filePath, QObject* context, std::function<void(bool shown)> done,
                       QDBusConnection bus = QDBusConnection::sessionBus());

    // What opening the folder does (the desktop's handler); tests replace it.
    using FolderOpener = std::function<bool(const QUrl&)>;
    static void setFolderOpenerForTesting(FolderOpener opener);
};

}  // namespace ovra
