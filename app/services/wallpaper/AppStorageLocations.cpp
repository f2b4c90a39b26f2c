#include "services/wallpaper/AppStorageLocations.hpp"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace ovra {

namespace {

QString orTemporary(const QString& base) { return base.isEmpty() ? QDir::tempPath() : base; }

// A UUID as QUuid writes it, without braces, in either case.
constexpr const char* uuidPattern = "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}";

}  // namespace

AppStorageLocations AppStorageLocations::under(const QString& cacheBase, const QString& dataBase) {
    return {QDir::cleanPath(orTemporary(cacheBase) + QStringLiteral("/Ovra/ImageCache")),
            QDir::cleanPath(orTemporary(dataBase) + QStringLiteral("/Ovra/AppliedWallpaper"))};
}

const AppStorageLocations& AppStorageLocations::live() {
    static const AppStorageLocations value =
        under(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return value;
}

QString AppliedWallpaperFile::newURL(const QString& folder, const QString& pathExtension) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) throw std::system_error(error, "creating the applied-wallpaper folder");
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return QDir(folder).filePath(QStringLiteral("wallpaper-") + uuid + QLatin1Char('.') + pathExtension);
}

bool AppliedWallpaperFile::isAppliedName(const QString& fileName) {
    static const QRegularExpression pattern(
        QStringLiteral("^wallpaper-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.[A-Za-z]{1,8}$"));
    return pattern.match(fileName).hasMatch();
}

QString AppliedWallpaperFile::partialName() {
    return QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool AppliedWallpaperFile::isPartialName(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral("^\\.partial-") + QString::fromLatin1(uuidPattern) +
                                            QStringLiteral("$"));
    return pattern.match(fileName).hasMatch();
}

}  // namespace ovra
