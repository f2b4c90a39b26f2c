#include "services/wallpaper/DesktopPictureBackend.hpp"

#include <QFileInfo>

#include "services/wallpaper/AsyncSteps.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"

namespace ovra {

bool isReadablePictureFile(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile() && info.isReadable();
}

std::optional<QFuture<std::vector<DesktopWriteOutcome>>> DesktopPictureBackend::unreadablePicture(const QString& path) {
    if (isReadablePictureFile(path)) return std::nullopt;
    return async::failed<std::vector<DesktopWriteOutcome>>(
        std::make_exception_ptr(DesktopPictureError(DesktopPictureError::Kind::fileMissing, path)));
}

}  // namespace ovra

// Compiled here rather than with every other meta-object of the library.
#include "moc_DesktopPictureBackend.cpp"
