/*
 * Checks where applied wallpapers and cached images are stored, and how a new wallpaper file gets
 * its path. The location tests compare `live()` with Qt's standard folders and `under({}, {})`
 * with the temporary folder, which covers both the normal roots and the fallback. The file tests
 * work inside a temporary directory and look at the returned path as well as at what appeared on
 * disk.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "services/wallpaper/AppStorageLocations.hpp"
#include <system_error>

namespace ovra {
namespace {

TEST(AppStorageLocations, AppliedPicturesLiveInTheDataLocationNotATemporaryFolder) {
    const auto& live = AppStorageLocations::live();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    EXPECT_EQ(live.appliedWallpaperDirectory, QDir::cleanPath(data + "/Ovra/AppliedWallpaper"));
    EXPECT_EQ(live.imageCacheDirectory, QDir::cleanPath(cache + "/Ovra/ImageCache"));
    // Not the fallback for a system without a data location.
    if (!data.isEmpty()) {
        // Two empty roots select the fallback, so equality here would mean that the data location
        // was ignored.
        EXPECT_NE(live.appliedWallpaperDirectory, AppStorageLocations::under({}, {}).appliedWallpaperDirectory);
    }
}

TEST(AppStorageLocations, WithoutSystemFoldersFallsBackToTheTemporaryFolder) {
    const auto locations = AppStorageLocations::under({}, {});
    EXPECT_EQ(locations.appliedWallpaperDirectory, QDir::cleanPath(QDir::tempPath() + "/Ovra/AppliedWallpaper"));
    EXPECT_EQ(locations.imageCacheDirectory, QDir::cleanPath(QDir::tempPath() + "/Ovra/ImageCache"));
}

TEST(AppliedWallpaperFile, NamesANewFileAndCreatesTheFolderOnly) {
    QTemporaryDir root;
    const QString folder = root.filePath("a/b/AppliedWallpaper");
    const QString first = AppliedWallpaperFile::newURL(folder, "jpg");
    const QString second = AppliedWallpaperFile::newURL(folder, "png");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Two paths have been handed out by now, yet the folder is still empty: writing the file is
    // left to the caller.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 0);
    // The unique part is a UUID in 8-4-4-4-12 form, without braces and in upper case; lower-case
    // hex digits would not match.
    const QRegularExpression form(
        "^wallpaper-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.(jpg|png)$");
    EXPECT_TRUE(form.match(QFileInfo(first).fileName()).hasMatch()) << first.toStdString();
    EXPECT_TRUE(QFileInfo(second).fileName().endsWith(".png"));
    // The names are compared without their extensions, because "jpg" and "png" would make the full
    // names differ even with a repeated UUID.
    EXPECT_NE(QFileInfo(first).completeBaseName(), QFileInfo(second).completeBaseName());
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(folder).absoluteFilePath());
}

TEST(AppliedWallpaperFile, AFolderThatCannotBeCreatedIsAnError) {
    QTemporaryDir root;
    // A regular file takes the place of the parent folder, so creating a folder below it fails
    // whatever permissions the test runs with.
    QFile blocker(root.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(AppliedWallpaperFile::newURL(root.filePath("file/AppliedWallpaper"), "jpg"), std::system_error);
}

}  // namespace
}  // namespace ovra
