#pragma once
// Composes the close-look frame by hand: the surround (kept at one pixel per
// point) repeated to device pixels, and inside the aperture's circle the
// visible mip level sampled bilinearly, blended with the surround at the
// circle's and the image's edges by how much of each pixel they cover. It
// draws what a painter draws with a clip path, a scaled surround and a
// smooth image, with none of the painter's per-span work. A widget's frame
// is composed straight into the window's image, only in the region being
// repainted, large parts shared out among helper threads the frame waits
// for; any other painter gets it a band of rows at a time, copied pixel for
// pixel (the band is kept between frames). Nothing is scaled or converted
// per frame.

#include <QImage>
#include <QRect>
#include <QRectF>

#include <cstdint>
#include <vector>

class QPainter;

namespace ovra {

struct ApertureScene {
    // The surround at one pixel per point, the size of the viewer
    // (RGB32); null paints black.
    QImage surround;
    QRectF aperture;
    // The level to draw (RGB32 or ARGB32_Premultiplied) and where the whole
    // of it goes, in points; null draws the surround alone.
    const QImage* level = nullptr;
    QRectF imageRect;
};

class ApertureCompositor {
public:
    // Paints `area` (points) of the scene. Returns false, painting nothing,
    // when the painter does not map points to device pixels by a whole
    // scale and whole-pixel offset (the caller then draws in the usual way).
    bool paint(QPainter& painter, const QRect& area, const ApertureScene& scene);

    // How the pixels wholly inside the circle and the image are weighed:
    // several at a time, or one by one (the same pixels, slower).
    enum class Interior { vectorised, perPixel };

    // Composes the device pixels from `origin` into `out` (RGB32, its whole
    // size), `scale` device pixels per point.
    static void compose(QImage& out, QPoint origin, const ApertureScene& scene, int scale,
                        Interior interior = Interior::vectorised);

    std::int64_t byteCount() const { return band_.sizeInBytes(); }

private:
    bool paintInPlace(QPainter& painter, const QRect& device, const ApertureScene& scene, int scale);

    QImage band_;
};

}  // namespace ovra
