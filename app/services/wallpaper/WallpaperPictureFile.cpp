#include "services/wallpaper/WallpaperPictureFile.hpp"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTimeZone>
#include <QUuid>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "services/wallpaper/AppStorageLocations.hpp"

namespace ovra::WallpaperPictureFile {

QString sniffedExtension(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = file.read(8);
    if (head.startsWith("\xFF\xD8\xFF")) return QStringLiteral("jpg");
    if (head.startsWith("\x89PNG\r\n\x1A\n")) return QStringLiteral("png");
    return {};
}

bool hasOrientation(const QString& path) {
    QImageReader reader(path);
    return reader.transformation() != QImageIOHandler::TransformationNone;
}

namespace {

// A hidden name in the folder for a file being written: listings skip it,
// so the folder never shows half a picture.
QString partialName(const QString& folder) { return QDir(folder).filePath(AppliedWallpaperFile::partialName()); }

std::atomic<FlushObserver> flushObserver{nullptr};

int syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

// Moves the finished file into place once its bytes are on the disk, then
// makes the new name durable too; throws std::system_error.
void moveIntoPlace(const QString& partial, const QString& destination) {
    if (const int error = syncPath(partial, O_RDONLY)) {
        QFile::remove(partial);
        throw std::system_error(error, std::generic_category(), "saving the wallpaper image");
    }
    if (const FlushObserver observer = flushObserver.load()) observer(partial);
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(destination).constData()) != 0) {
        const int saved = errno;
        QFile::remove(partial);
        throw std::system_error(saved, std::generic_category(), "saving the wallpaper image");
    }
    // The rename itself is kept by the folder; a folder that cannot be
    // synced still holds a complete file under either name.
    syncPath(QFileInfo(destination).absolutePath(), O_RDONLY | O_DIRECTORY);
}

}  // namespace

QString stageCopy(const QString& source, const QString& folder, const QString& extension, Instant stagedAt) {
    const QString destination = AppliedWallpaperFile::newURL(folder, extension);
    const QString partial = partialName(folder);
    std::error_code error;
    std::filesystem::copy_file(QFile::encodeName(source).toStdString(), QFile::encodeName(partial).toStdString(),
                               std::filesystem::copy_options::none, error);
    if (error) {
        QFile::remove(partial);
        throw std::system_error(error, "copying the wallpaper image");
    }
    {
        QFile copy(partial);
        if (copy.open(QIODevice::ReadWrite)) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(stagedAt.time_since_epoch()).count();
            copy.setFileTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), QFileDevice::FileModificationTime);
        }
    }
    moveIntoPlace(partial, destination);
    return destination;
}

QString writeJpeg(const QImage& image, const QString& folder) {
    const QString destination = AppliedWallpaperFile::newURL(folder, QStringLiteral("jpg"));
    const QString partial = partialName(folder);
    {
        QFile file(partial);
        if (!file.open(QIODevice::WriteOnly)) return {};
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(jpegQuality);
        if (!writer.write(image) || !file.flush()) {
            file.close();
            QFile::remove(partial);
            return {};
        }
    }
    try {
        moveIntoPlace(partial, destination);
    } catch (const std::system_error&) {
        return {};
    }
    return destination;
}

void setFlushObserver(FlushObserver observer) { flushObserver.store(observer); }

}  // namespace ovra::WallpaperPictureFile
