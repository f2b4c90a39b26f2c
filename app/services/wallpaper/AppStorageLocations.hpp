#pragma once
// The two folders the application keeps files of its own in, and the names
// of new applied desktop pictures.

#include <QString>

namespace ovra {

struct AppStorageLocations {
    QString imageCacheDirectory;        // ".../Ovra/ImageCache"
    QString appliedWallpaperDirectory;  // ".../Ovra/AppliedWallpaper"

    // The production value, computed once. Desktops read an applied picture
    // again at login, so it lives in the data location, never in a
    // temporary folder unless the system names no data location at all.
    // Creates no folder.
    static const AppStorageLocations& live();

    // The value for given base folders; an empty base stands for the
    // temporary folder.
    static AppStorageLocations under(const QString& cacheBase, const QString& dataBase);
};

namespace AppliedWallpaperFile {

// "<folder>/wallpaper-<UUID in upper case>.<extension>". Creates the folder
// with its missing parents first; throws std::system_error when that fails.
// Creates no file.
QString newURL(const QString& folder, const QString& pathExtension);

// Whether a file name is one `newURL` gives ("wallpaper-<UUID>.<extension>",
// the UUID in upper case, the extension letters only).
bool isAppliedName(const QString& fileName);

// A hidden file a picture is written to before it is renamed into place:
// ".partial-<UUID>".
QString partialName();
bool isPartialName(const QString& fileName);

}  // namespace AppliedWallpaperFile

}  // namespace ovra
