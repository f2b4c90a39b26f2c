#include "services/wallpaper/DesktopPictureBackend.hpp"

#include <QFileInfo>

#include "services/wallpaper/WallpaperErrors.hpp"

namespace ovra {

bool isReadablePictureFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile() && info.isReadable();
}

void requireReadablePictureFile(const QString& path)
{
    if (!isReadablePictureFile(path)) throw DesktopPictureError(DesktopPictureError::Kind::fileMissing, path);
}

}  // namespace ovra

// Compiled here rather than with every other meta-object of the library.
#include "moc_DesktopPictureBackend.cpp"
