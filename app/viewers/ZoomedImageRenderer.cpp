#include "viewers/ZoomedImageRenderer.hpp"

#include <QPainter>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace ovra {

namespace {

QImage drawable(const QImage& image) {
    if (image.isNull()) return {};
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return image.format() == format ? image : image.convertToFormat(format);
}

}  // namespace

ZoomedImageRenderer::ZoomedImageRenderer(QObject* parent) : QObject(parent) {}

ZoomedImageRenderer::~ZoomedImageRenderer() { ++*generation_; }

std::vector<QImage> ZoomedImageRenderer::makeChain(const QImage& image) {
    std::vector<QImage> chain;
    QImage level = drawable(image);
    if (level.isNull()) return chain;
    chain.push_back(level);
    while (level.width() > 256 && level.height() > 1) {
        // Each halving averages 2 x 2 pixels, so fine detail turns to its
        // mean colour instead of aliasing.
        level = level.scaled(std::max(1, level.width() / 2), std::max(1, level.height() / 2), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
        chain.push_back(level);
    }
    return chain;
}

void ZoomedImageRenderer::setImageNow(const QImage& image) {
    ++*generation_;
    levels_ = makeChain(image);
    chainReady_ = !levels_.empty();
    backdrops_.clear();
    emit readyChanged();
}

void ZoomedImageRenderer::setImage(const QImage& image) {
    const std::uint64_t generation = ++*generation_;
    backdrops_.clear();
    chainReady_ = false;
    levels_.clear();
    if (image.isNull()) {
        emit readyChanged();
        return;
    }
    // Level 0 as it came (converted on the worker with the rest); drawing a
    // large image unscaled in the meantime is slow but correct.
    levels_.push_back(image);
    emit readyChanged();
    QPointer<ZoomedImageRenderer> self(this);
    auto alive = generation_;
    QThreadPool::globalInstance()->start([self, alive, generation, image] {
        std::vector<QImage> chain = makeChain(image);
        if (*alive != generation) return;
        QMetaObject::invokeMethod(
            QThreadPool::globalInstance(),
            [self, alive, generation, chain = std::move(chain)]() mutable {
                if (!self || *alive != generation) return;
                self->levels_ = std::move(chain);
                self->chainReady_ = true;
                self->backdrops_.clear();
                emit self->readyChanged();
            },
            Qt::QueuedConnection);
    });
}

std::int64_t ZoomedImageRenderer::byteCount() const {
    std::int64_t total = 0;
    for (const Backdrop& b : backdrops_) total += b.image.sizeInBytes();
    for (const QImage& level : levels_) total += level.sizeInBytes();
    return total;
}

const QImage& ZoomedImageRenderer::levelFor(double deviceWidth) const {
    // The smallest level at least as wide as what is drawn.
    const QImage* chosen = &levels_.front();
    for (const QImage& level : levels_) {
        if (level.width() >= deviceWidth)
            chosen = &level;
        else
            break;
    }
    return *chosen;
}

void ZoomedImageRenderer::draw(QPainter& painter, const QRectF& imageRect, const QRectF& visible,
                               double devicePixelRatio) const {
    if (levels_.empty() || imageRect.isEmpty()) return;
    const double dpr = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1;
    const QImage& level = levelFor(imageRect.width() * dpr);
    QRectF target = imageRect.intersected(visible);
    if (target.isEmpty()) return;
    // Whole level pixels around the visible part, so the filter sees the
    // same neighbours as a full draw.
    const double sx = level.width() / imageRect.width(), sy = level.height() / imageRect.height();
    QRectF source((target.left() - imageRect.left()) * sx, (target.top() - imageRect.top()) * sy, target.width() * sx,
                  target.height() * sy);
    QRectF snapped(std::floor(source.left()), std::floor(source.top()), 0, 0);
    snapped.setRight(std::min(double(level.width()), std::ceil(source.right())));
    snapped.setBottom(std::min(double(level.height()), std::ceil(source.bottom())));
    target = QRectF(imageRect.left() + snapped.left() / sx, imageRect.top() + snapped.top() / sy, snapped.width() / sx,
                    snapped.height() / sy);
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, level, snapped);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void ZoomedImageRenderer::boxBlur(QImage& image, int radius) {
    if (image.isNull() || radius < 1) return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    std::vector<int> acc;
    const auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w, length = horizontal ? w : h;
        std::vector<QRgb> line(std::size_t(length), 0);
        for (int l = 0; l < lines; ++l) {
            for (int i = 0; i < length; ++i)
                line[std::size_t(i)] = horizontal ? reinterpret_cast<const QRgb*>(image.constScanLine(l))[i]
                                                  : reinterpret_cast<const QRgb*>(image.constScanLine(i))[l];
            int sum[4] = {0, 0, 0, 0};
            const auto add = [&](QRgb c, int sign) {
                sum[0] += sign * qRed(c);
                sum[1] += sign * qGreen(c);
                sum[2] += sign * qBlue(c);
                sum[3] += sign * qAlpha(c);
            };
            const auto at = [&](int i) { return line[std::size_t(std::clamp(i, 0, length - 1))]; };
            for (int i = -radius; i <= radius; ++i) add(at(i), 1);
            const int n = 2 * radius + 1;
            for (int i = 0; i < length; ++i) {
                const QRgb out = qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
                if (horizontal)
                    reinterpret_cast<QRgb*>(image.scanLine(l))[i] = out;
                else
                    reinterpret_cast<QRgb*>(image.scanLine(i))[l] = out;
                add(at(i - radius), -1);
                add(at(i + radius + 1), 1);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

QImage ZoomedImageRenderer::backdrop(QSize size, double devicePixelRatio, double dim) const {
    if (levels_.empty() || size.isEmpty()) return {};
    for (const Backdrop& b : backdrops_)
        if (b.size == size && b.scale == devicePixelRatio && b.dim == dim) return b.image;
    // A blur hides detail anyway: blur a copy about 1/8 of the size and let
    // the draw scale it up smoothly.
    const QImage& small = levels_.back();
    const QSize work = (QSizeF(size) / 8).toSize().expandedTo(QSize(8, 8));
    QImage canvas(work, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF filled = QSizeF(small.size()).scaled(QSizeF(work) * 1.08, Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(QPointF((work.width() - filled.width()) / 2, (work.height() - filled.height()) / 2), filled),
                    small);
    }
    boxBlur(canvas, 2);
    {
        QPainter p(&canvas);
        p.fillRect(canvas.rect(), QColor(0, 0, 0, int(std::clamp(dim, 0.0, 1.0) * 255)));
    }
    if (backdrops_.size() >= 2) backdrops_.erase(backdrops_.begin());
    backdrops_.push_back({size, devicePixelRatio, dim, canvas});
    return canvas;
}

}  // namespace ovra
