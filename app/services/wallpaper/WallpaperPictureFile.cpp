#include "services/wallpaper/WallpaperPictureFile.hpp"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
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

QString stageCopy(const QString& source, const QString& folder, const QString& extension, Instant stagedAt)
{
    const QString destination = AppliedWallpaperFile::newURL(folder, extension);
    // Copied under a hidden name first, so the folder never shows half a file.
    const QString partial = QDir(folder).filePath(
        QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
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
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(destination).constData()) != 0) {
        const int saved = errno;
        QFile::remove(partial);
        throw std::system_error(saved, std::generic_category(), "saving the wallpaper image");
    }
    return destination;
}

QString writeJpeg(const QImage& image, const QString& folder)
{
    const QString destination = AppliedWallpaperFile::newURL(folder, QStringLiteral("jpg"));
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly)) return {};
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(image)) {
        file.cancelWriting();
        return {};
    }
    return file.commit() ? destination : QString();
}

}  // namespace ovra::WallpaperPictureFile
