#include "viewers/ApertureSurround.hpp"

#include <QMetaObject>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <utility>

#include "viewers/ViewerWorkPool.hpp"
#include "viewers/ZoomedImageRenderer.hpp"

namespace ovra {

namespace {

// A dimmed, blurred copy of `small` that fills `size` (aspect fill). A blur
// hides detail anyway: the copy is blurred at about 1/8 of the size and
// scaled up smoothly once, when the layer is composed.
QImage blurredFill(const QImage& small, QSize size, double dim) {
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
    ZoomedImageRenderer::boxBlur(canvas, 2);
    {
        QPainter p(&canvas);
        p.fillRect(canvas.rect(), QColor(0, 0, 0, int(std::clamp(dim, 0.0, 1.0) * 255)));
    }
    return canvas;
}

}  // namespace

ApertureSurround::ApertureSurround(QObject* parent) : QObject(parent) {}

ApertureSurround::~ApertureSurround() = default;

QImage ApertureSurround::compose(const ApertureSurroundLayout& layout, const QImage& small) {
    if (layout.size.isEmpty()) return {};
    QImage out(layout.size, QImage::Format_RGB32);
    if (out.isNull()) return {};
    out.fill(Qt::black);
    const QImage outer = small.isNull() ? QImage() : blurredFill(small, layout.size, 0.42);
    const QRectF aperture = layout.aperture;
    const double radius = aperture.width() / 2;
    const QImage inner = small.isNull() || radius <= 0 ? QImage() : blurredFill(small, aperture.size().toSize(), 0.36);
    QPainterPath circle;
    circle.addEllipse(aperture);
    // Painted a few rows at a time: Qt hands larger fills to its GUI thread
    // pool, where they would hold up the GUI thread's own painting.
    constexpr int bandRows = 16;
    for (int y = 0; y < out.height(); y += bandRows) {
        QImage band(out.scanLine(y), out.width(), std::min(bandRows, out.height() - y), out.bytesPerLine(),
                    out.format());
        QPainter p(&band);
        p.translate(0, -y);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!outer.isNull()) p.drawImage(QRectF(out.rect()), outer);
        if (radius <= 0) continue;
        p.setRenderHint(QPainter::Antialiasing);
        // The shadow under the aperture: black 0.65, radius 28, 12 down.
        const QPointF centre = aperture.center() + QPointF(0, 12);
        if (std::abs(y + bandRows / 2.0 - centre.y()) <= radius + 28 + bandRows) {
            QRadialGradient shadow(centre, radius + 28);
            shadow.setColorAt(std::max(0.0, (radius - 28) / (radius + 28)), QColor(0, 0, 0, int(0.65 * 255)));
            shadow.setColorAt(1, QColor(0, 0, 0, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(shadow);
            p.drawEllipse(centre, radius + 28, radius + 28);
        }
        if (y + bandRows < aperture.top() || y > aperture.bottom()) continue;
        p.setClipPath(circle);
        if (!inner.isNull())
            p.drawImage(aperture, inner);
        else
            p.fillRect(aperture, QColor(0, 0, 0, int(0.92 * 255)));
    }
    return out;
}

QImage ApertureSurround::layer(const ApertureSurroundLayout& layout, const QImage& small) {
    if (made_ && *made_ == layout) return layer_;
    if (composing_) {
        // Asked again once the running composition ends.
        if (*composing_ != layout) {
            wanted_ = layout;
            wantedSmall_ = small;
        } else {
            wanted_.reset();
            wantedSmall_ = {};
        }
        return {};
    }
    start(layout, small);
    return {};
}

void ApertureSurround::start(const ApertureSurroundLayout& layout, const QImage& small) {
    composing_ = layout;
    ++compositions_;
    QPointer<ApertureSurround> self(this);
    std::weak_ptr<int> alive = alive_;
    ViewerWorkPool::start([self, alive, layout, small] {
        QImage made = compose(layout, small);
        if (alive.expired()) return;
        // Handed to the application object: it lives on the GUI thread,
        // whichever thread first made the global pool.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, alive, layout, made = std::move(made)]() mutable {
                if (!self || alive.expired() || self->composing_ != layout) return;
                self->composing_.reset();
                // The previous layer is freed off the GUI thread too.
                ViewerWorkPool::start([old = std::exchange(self->layer_, std::move(made))] {});
                self->made_ = layout;
                if (self->wanted_) {
                    const ApertureSurroundLayout next = *self->wanted_;
                    QImage nextSmall = std::move(self->wantedSmall_);
                    self->wanted_.reset();
                    self->wantedSmall_ = {};
                    self->start(next, nextSmall);
                }
                emit self->ready();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace ovra
