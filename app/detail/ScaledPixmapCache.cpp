#include "detail/ScaledPixmapCache.hpp"

namespace ovra {

const QPixmap& ScaledPixmapCache::pixmap(const QImage& image, const QSize& logicalSize, qreal dpr) {
    const QSize device = logicalSize * dpr;
    if (key_ != image.cacheKey() || size_ != device || devicePixelRatio_ != dpr) {
        key_ = image.cacheKey();
        size_ = device;
        devicePixelRatio_ = dpr;
        pixmap_ = QPixmap::fromImage(image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        pixmap_.setDevicePixelRatio(dpr);
        ++scaleCount_;
    }
    return pixmap_;
}

}  // namespace ovra
