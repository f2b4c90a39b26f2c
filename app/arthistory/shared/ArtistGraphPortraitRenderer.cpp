/*
 * Cuts the largest square from a picture and scales it to a pixel size; for the timeline it also
 * paints that square as a circle inside a coloured ring. disc() gets its face through square(), so
 * both share one crop rule. Nothing is kept between calls, and a null image signals failure.
 */
#include "arthistory/shared/ArtistGraphPortraitRenderer.hpp"

#include <QColorSpace>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ovra::ArtistGraphPortraitRenderer {

namespace {

QImage blank(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QImage square(const QImage& image, int pixelSize, Anchor anchor) {
    if (pixelSize <= 0 || image.isNull()) return {};
    const int side = std::min(image.width(), image.height());
    if (side <= 0) return {};
    // A 300 × 500 picture gives side 300 and x 0, with y 0 for the top anchor and 100 for the
    // centre.
    const int x = (image.width() - side) / 2;
    const int y = anchor == Anchor::top ? 0 : (image.height() - side) / 2;
    QImage crop = image.copy(x, y, side, side);
    if (crop.isNull()) return {};
    if (crop.format() != QImage::Format_ARGB32_Premultiplied)
        crop = crop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage scaled =
        side == pixelSize ? crop : crop.scaled(pixelSize, pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull()) return {};
    // copy() carries over the source's device pixel ratio; at 1, disc() can place the face in raw
    // pixels.
    scaled.setDevicePixelRatio(1);
    scaled.setColorSpace(QColorSpace::SRgb);
    return scaled;
}

QImage disc(const QImage& face, Anchor anchor, const QColor& accent, int scale) {
    if (scale < 1) return {};
    const QImage faceSquare = square(face, 24 * scale, anchor);
    if (faceSquare.isNull()) return {};
    const int side = 32 * scale;
    QImage out = blank(side);
    if (out.isNull()) return {};
    {
        QPainter painter(&out);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(QRectF(0, 0, side, side));
        // Clear erases the inside of the ring to transparent. At scale 2 the disc is 64 pixels
        // wide, the hole runs from 4 to 60 and the face from 8 to 56.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.drawEllipse(QRectF(2.0 * scale, 2.0 * scale, side - 4.0 * scale, side - 4.0 * scale));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QPainterPath clip;
        const QRectF faceRect(4.0 * scale, 4.0 * scale, 24.0 * scale, 24.0 * scale);
        clip.addEllipse(faceRect);
        painter.setClipPath(clip);
        painter.drawImage(faceRect.topLeft(), faceSquare);
    }
    // Set only after painting, since the coordinates above count device pixels.
    out.setDevicePixelRatio(scale);
    return out;
}

}  // namespace ovra::ArtistGraphPortraitRenderer
