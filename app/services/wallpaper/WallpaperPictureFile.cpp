#include "services/wallpaper/WallpaperPictureFile.hpp"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTimeZone>
#include <QUuid>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "services/wallpaper/AppStorageLocations.hpp"
#include <cerrno>

namespace ovra::WallpaperPictureFile {

QString sniffedExtension(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = file.read(8);
    if (head.startsWith("\xFF\xD8\xFF")) return QStringLiteral("jpg");
    if (head.startsWith("\x89PNG\r\n\x1A\n")) return QStringLiteral("png");
    return {};
}

bool hasOrientation(const QString& path)
{
    QImageReader reader(path);
    return reader.transformation() != QImageIOHandler::TransformationNone;
}

namespace {

// A hidden name in the folder for a file being written: listings skip it,
// so the folder never shows half a picture.
QString partialName(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// Moves the finished file into place; throws std::system_error.
void moveIntoPlace(const QString& partial, const QString& destination)
{
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(destination).constData()) != 0) {
        const int saved = errno;
        QFile::remove(partial);
        throw std::system_error(saved, std::generic_category(), "saving the wallpaper image");
    }
}

}  // namespace

QString stageCopy(const QString& source, const QString& folder, const QString& extension, Instant stagedAt)
{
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

QString writeJpeg(const QImage& image, const QString& folder)
{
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

}  // namespace ovra::WallpaperPictureFile
