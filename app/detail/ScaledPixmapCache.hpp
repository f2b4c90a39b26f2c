#pragma once
// One smoothly scaled copy of an image at a drawn size and device pixel
// ratio, made again only when the image, the size or the ratio changes, so
// a repaint is a plain pixmap copy.

#include <QImage>
#include <QPixmap>

namespace ovra {

class ScaledPixmapCache {
public:
    // The image scaled to `logicalSize` × `devicePixelRatio` device pixels.
    const QPixmap& pixmap(const QImage& image, const QSize& logicalSize, qreal devicePixelRatio);
    int scaleCount() const { return scaleCount_; }
    void clear() { *this = ScaledPixmapCache(); }

private:
    qint64 key_ = 0;
    QSize size_;
    qreal devicePixelRatio_ = 0;
    QPixmap pixmap_;
    int scaleCount_ = 0;
};

}  // namespace ovra
