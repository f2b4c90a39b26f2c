#include "services/wallpaper/WallpaperMatRenderer.hpp"

#include <QImageReader>
#include <QPainter>

#include <limits>

#include "services/wallpaper/WallpaperErrors.hpp"
#include "services/wallpaper/WallpaperPictureFile.hpp"
#include "wallpaper/SRGBColor.hpp"

namespace ovra::WallpaperMatRenderer {

namespace {

bool fitsInt(std::int64_t value) { return value > 0 && value <= std::numeric_limits<int>::max() / 4; }

}  // namespace

QString mattedFile(const WallpaperSourceFile& source, std::int64_t imagePixelWidth, std::int64_t imagePixelHeight,
                   const WallpaperScreen& screen, const QString& folder) {
    QImageReader reader(source.path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty()) throw WallpaperCropError(WallpaperCropError::Kind::invalidImageData);
    if (!fitsInt(screen.pixelWidth) || !fitsInt(screen.pixelHeight) || !fitsInt(imagePixelWidth) ||
        !fitsInt(imagePixelHeight)) {
        throw WallpaperMatError();
    }
    const int sw = int(screen.pixelWidth), sh = int(screen.pixelHeight);
    const int mw = int(imagePixelWidth), mh = int(imagePixelHeight);

    // A reduction happens while decoding (for JPEG in the DCT, far cheaper
    // than decoding everything) when no orientation has to be applied
    // first; an enlargement, or an oriented image, is scaled by the painter.
    const bool upright = reader.transformation() == QImageIOHandler::TransformationNone;
    if (upright && mw < stored.width() && mh < stored.height() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        reader.setScaledSize(QSize(mw, mh));
    }
    const QImage image = reader.read();
    if (image.isNull()) throw WallpaperCropError(WallpaperCropError::Kind::invalidImageData);

    QImage canvas(sw, sh, QImage::Format_RGB32);
    if (canvas.isNull()) throw WallpaperMatError();
    const SRGBColor mat = WallpaperMat::color;
    canvas.fill(QColor::fromRgbF(float(mat.red), float(mat.green), float(mat.blue)));
    {
        QPainter painter(&canvas);
        if (!painter.isActive()) throw WallpaperMatError();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Offsets as whole-number halves; the odd row goes to the top.
        const int x = (sw - mw) / 2;
        const int y = sh - mh - (sh - mh) / 2;
        const QRect target(x, y, mw, mh);
        if (image.size() == target.size()) {
            painter.drawImage(target.topLeft(), image);
        } else {
            painter.drawImage(target, image);
        }
    }
    const QString written = WallpaperPictureFile::writeJpeg(canvas, folder);
    if (written.isEmpty()) throw WallpaperMatError();
    return written;
}

}  // namespace ovra::WallpaperMatRenderer
