#include "services/wallpaper/WallpaperCropRenderer.hpp"

#include <QImageReader>

#include "services/wallpaper/WallpaperErrors.hpp"
#include "services/wallpaper/WallpaperPictureFile.hpp"
#include "wallpaper/WallpaperCrop.hpp"
#include "wallpaper/WallpaperGeometryError.hpp"

namespace ovra::WallpaperCropRenderer {

QString croppedFile(const WallpaperSourceFile& source, const UnitRect& crop, const QString& folder) {
    QImageReader reader(source.path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty()) throw WallpaperCropError(WallpaperCropError::Kind::invalidImageData);
    const bool upright = reader.transformation() == QImageIOHandler::TransformationNone;
    const QSize size =
        (reader.transformation() & QImageIOHandler::TransformationRotate90) ? stored.transposed() : stored;

    WallpaperCrop::PixelRect pixels;
    try {
        pixels = WallpaperCrop::pixelRect(crop, size.width(), size.height());
    } catch (const WallpaperGeometryError&) {
        throw WallpaperCropError(WallpaperCropError::Kind::croppingFailed);
    }
    const QRect rect(int(pixels.x), int(pixels.y), int(pixels.width), int(pixels.height));

    QImage image;
    if (upright && rect != QRect(QPoint(0, 0), size) && reader.supportsOption(QImageIOHandler::ClipRect)) {
        // The decoder keeps only the rows and columns of the window.
        reader.setClipRect(rect);
        image = reader.read();
    } else {
        image = reader.read();
        if (!image.isNull() && rect != image.rect()) image = image.copy(rect);
    }
    if (image.isNull()) throw WallpaperCropError(WallpaperCropError::Kind::invalidImageData);
    if (image.size() != rect.size()) throw WallpaperCropError(WallpaperCropError::Kind::croppingFailed);

    const QString written = WallpaperPictureFile::writeJpeg(image, folder);
    if (written.isEmpty()) throw WallpaperCropError(WallpaperCropError::Kind::croppingFailed);
    return written;
}

}  // namespace ovra::WallpaperCropRenderer
