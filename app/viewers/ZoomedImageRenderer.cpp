#include "viewers/ZoomedImageRenderer.hpp"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "viewers/ViewerWorkPool.hpp"

namespace ovra {

namespace {

// The work below runs on a pool thread while the GUI thread draws. Qt
// spreads large conversions, smooth scalings and fills over its own GUI
// thread pool, where the GUI thread's painting would then wait behind them;
// so the chain is made here, a few rows at a time and by hand.

// Rows per band small enough for Qt to convert on the calling thread alone.
int bandRows(int width) { return std::max(1, (1 << 16) / std::max(1, width) - 1); }

QImage drawable(const QImage& image) {
    if (image.isNull()) return {};
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() == format) return image;
    QImage out(image.size(), format);
    if (out.isNull()) return {};
    const int rows = bandRows(image.width());
    for (int y = 0; y < image.height(); y += rows) {
        const int h = std::min(rows, image.height() - y);
        // The band reads the image's rows in place.
        QImage band(image.constScanLine(y), image.width(), h, image.bytesPerLine(), image.format());
        if (image.colorCount() > 0) band.setColorTable(image.colorTable());
        const QImage converted = band.convertToFormat(format);
        for (int r = 0; r < h; ++r)
            std::memcpy(out.scanLine(y + r), converted.constScanLine(r), std::size_t(image.width()) * 4);
    }
    return out;
}

// Half the size, each pixel the mean of the 2 x 2 it covers (a last odd
// row or column is left out, as with any halving).
QImage halved(const QImage& level) {
    const int w = std::max(1, level.width() / 2), h = std::max(1, level.height() / 2);
    QImage out(w, h, level.format());
    if (out.isNull()) return {};
    const int sw = level.width(), sh = level.height();
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const quint32*>(level.constScanLine(std::min(2 * y, sh - 1)));
        const auto* b = reinterpret_cast<const quint32*>(level.constScanLine(std::min(2 * y + 1, sh - 1)));
        auto* d = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
            const quint32 p[4] = {a[x0], a[x1], b[x0], b[x1]};
            // Two channels at a time: each 8-bit sum of four fits in 10 bits.
            quint32 rb = 0, ag = 0;
            for (quint32 c : p) {
                rb += c & 0x00ff00ffu;
                ag += (c >> 8) & 0x00ff00ffu;
            }
            rb = ((rb + 0x00020002u) >> 2) & 0x00ff00ffu;
            ag = ((ag + 0x00020002u) >> 2) & 0x00ff00ffu;
            d[x] = rb | (ag << 8);
        }
    }
    return out;
}

// Freeing a chain unmaps the memory of a full-size image: done on the pool,
// it costs the GUI thread nothing.
void releaseOnPool(std::vector<QImage>&& levels) {
    if (levels.empty()) return;
    ViewerWorkPool::start([levels = std::move(levels)]() mutable { levels.clear(); });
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
        level = halved(level);
        if (level.isNull()) break;
        chain.push_back(level);
    }
    return chain;
}

void ZoomedImageRenderer::setImageNow(const QImage& image) {
    ++*generation_;
    releaseOnPool(std::exchange(levels_, makeChain(image)));
    ++serial_;
    chainReady_ = !levels_.empty();
    emit readyChanged();
}

void ZoomedImageRenderer::setImage(const QImage& image) {
    const std::uint64_t generation = ++*generation_;
    chainReady_ = false;
    if (image.isNull()) {
        releaseOnPool(std::exchange(levels_, {}));
        emit readyChanged();
        return;
    }
    QPointer<ZoomedImageRenderer> self(this);
    auto alive = generation_;
    ViewerWorkPool::start([self, alive, generation, image] {
        std::vector<QImage> chain = makeChain(image);
        if (*alive != generation) return;
        // Handed to the application object: it lives on the GUI thread,
        // whichever thread first made the global pool.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, alive, generation, chain = std::move(chain)]() mutable {
                if (!self || *alive != generation) return;
                releaseOnPool(std::exchange(self->levels_, std::move(chain)));
                ++self->serial_;
                self->chainReady_ = true;
                emit self->readyChanged();
            },
            Qt::QueuedConnection);
    });
}

std::int64_t ZoomedImageRenderer::byteCount() const {
    std::int64_t total = 0;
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

}  // namespace ovra
