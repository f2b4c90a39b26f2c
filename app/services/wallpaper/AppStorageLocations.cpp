#include "services/wallpaper/AppStorageLocations.hpp"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace ovra {

namespace {

QString orTemporary(const QString& base) { return base.isEmpty() ? QDir::tempPath() : base; }

}  // namespace

AppStorageLocations AppStorageLocations::under(const QString& cacheBase, const QString& dataBase)
{
    return {QDir::cleanPath(orTemporary(cacheBase) + QStringLiteral("/Ovra/ImageCache")),
            QDir::cleanPath(orTemporary(dataBase) + QStringLiteral("/Ovra/AppliedWallpaper"))};
}

const AppStorageLocations& AppStorageLocations::live()
{
    static const AppStorageLocations value =
        under(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return value;
}

QString AppliedWallpaperFile::newURL(const QString& folder, const QString& pathExtension)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) throw std::system_error(error, "creating the applied-wallpaper folder");
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return QDir(folder).filePath(QStringLiteral("wallpaper-") + uuid + QLatin1Char('.') + pathExtension);
}

}  // namespace ovra
