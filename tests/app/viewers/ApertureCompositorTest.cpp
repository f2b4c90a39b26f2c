// The close-look frame composed by hand against the same frame drawn by a
// painter (the surround scaled without filtering, then the image drawn
// smoothly through an antialiased circle): the same pixels, up to rounding
// inside and a little coverage at the circle's and the image's edges. And the
// viewers' background pool, whose threads give way to the GUI thread.
#include <QPainter>
#include <QPainterPath>
#include <QBackingStore>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cmath>

#include "viewers/ApertureCompositor.hpp"
#include "viewers/ViewerWorkPool.hpp"

namespace ovra {
namespace {

// Channels that change across the image, so a misplaced sample shows.
QImage level(int w, int h, bool alpha) {
    // With alpha the pixels are written to plain ARGB32, because setPixel stores the value as
    // given and qRgba is not premultiplied. Both sides must be at least 2, as the ramps divide by
    // w - 1 and h - 1.
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           qRgba(x * 255 / (w - 1), y * 255 / (h - 1), ((x / 7 + y / 5) % 2) * 200 + 20,
                                 alpha ? 60 + (x + y) % 180 : 255));
    // The premultiplied form is made only after every pixel is set. An opaque image keeps its
    // format.
    return image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

QImage surround(QSize size) {
    // Neighbouring columns differ by 3 in red and rows by 5 in blue, and the values wrap sharply:
    // column 85 has red 255, column 86 has 258 & 255 = 2. Filtering the surround while scaling
    // would blur these jumps and show at once.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb((x * 3) & 255, 90, (y * 5) & 255));
    return image;
}

QImage painterFrame(const ApertureScene& scene, QSize size, int scale) {
    QImage out(size * scale, QImage::Format_RGB32);
    // The ratio is set before the painter opens, so that the scene's rectangles can be used in
    // points while the image holds scale times as many pixels.
    out.setDevicePixelRatio(scale);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Drawn before the smoothing hint is set, so the surround is scaled without filtering.
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), scene.surround);
    // Source replaces what lies below, so it suits only the surround. The level needs SourceOver
    // to blend its own alpha and the circle's partial coverage.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(scene.aperture);
    // The hints are already on here, so the clip's edge is antialiased too.
    p.setClipPath(circle);
    p.drawImage(scene.imageRect, *scene.level);
    return out;
}

// The largest difference over the three colours. A mean would hide an error in a single channel.
// Alpha is left out, as the frames compared are opaque.
int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST(ApertureCompositor, TheComposedFrameMatchesWhatAPainterDraws) {
    const QSize size(300, 260);
    // Levels as the renderer picks them: at least as wide as drawn, never
    // more than twice.
    const QImage opaque = level(400, 300, false), translucent = level(400, 300, true), small = level(150, 112, false);
    struct Case {
        const char* name;
        int scale;
        QRectF imageRect;
        const QImage* level;
    };
    const QRectF aperture(60.5, 40, 180, 180);
    const Case cases[] = {
        {"covers the circle", 1, QRectF(20, 20, 260, 195), &opaque},
        {"covers the circle at 2x", 2, QRectF(20, 20, 260, 195), &opaque},
        {"upscaled, panned off centre", 2, QRectF(-300.3, -120.7, 800, 600), &opaque},
        {"its edges cross the circle", 1, QRectF(100.25, 80.5, 90, 67.5), &small},
        {"its edges cross the circle at 2x", 2, QRectF(100.25, 80.5, 90, 67.5), &small},
        {"translucent over the surround", 2, QRectF(40, 50, 220, 165), &translucent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApertureScene scene;
        scene.surround = surround(size);
        scene.aperture = aperture;
        scene.level = c.level;
        scene.imageRect = c.imageRect;
        const QImage reference = painterFrame(scene, size, c.scale);
        QImage composed(size * c.scale, QImage::Format_RGB32);
        ApertureCompositor::compose(composed, QPoint(0, 0), scene, c.scale);

        // From here everything is in device pixels. At 2x the circle's centre (150.5, 130) becomes
        // (301, 260) and its radius 90 becomes 180.
        const double k = c.scale;
        const QPointF centre = aperture.center() * k;
        const double radius = aperture.width() / 2 * k;
        const QRectF image(c.imageRect.topLeft() * k, c.imageRect.size() * k);
        int inside = 0, edge = 0;
        long edgeSum = 0;
        int edgeCount = 0;
        for (int y = 0; y < composed.height(); ++y)
            for (int x = 0; x < composed.width(); ++x) {
                // A pixel is judged by its centre, half a pixel in from its corner.
                const QPointF at(x + 0.5, y + 0.5);
                // The distance to the ring itself, so it is small just inside and just outside the
                // circle.
                const double fromRing = std::abs(std::hypot(at.x() - centre.x(), at.y() - centre.y()) - radius);
                const bool nearImageEdge =
                    std::abs(at.x() - image.left()) < 1.5 || std::abs(at.x() - image.right()) < 1.5 ||
                    std::abs(at.y() - image.top()) < 1.5 || std::abs(at.y() - image.bottom()) < 1.5;
                const int d = channelDifference(composed.pixel(x, y), reference.pixel(x, y));
                // Pixels within 1.5 of the ring or of a line through an image edge are partly
                // covered, and two ways of computing coverage may round differently there. They
                // get a looser limit, so the strict one can hold for all the rest.
                if (fromRing < 1.5 || nearImageEdge) {
                    edge = std::max(edge, d);
                    edgeSum += d;
                    ++edgeCount;
                } else {
                    inside = std::max(inside, d);
                }
            }
        EXPECT_LE(inside, 3) << "away from the edges: the same samples";
        // One edge pixel may be off by 60, but the mean must stay below 8. A circle shifted as a
        // whole would push many edge pixels up at once and fail on the mean.
        EXPECT_LE(edge, 60) << "at the edges: the same coverage, roughly";
        EXPECT_LT(double(edgeSum) / std::max(1, edgeCount), 8);
    }
}

TEST(ApertureCompositor, PaintsOnlyWhereItCanCopyPixelForPixel) {
    const QSize size(120, 100);
    const QImage image = level(200, 150, false);
    ApertureScene scene;
    scene.surround = surround(size);
    scene.aperture = QRectF(20, 10, 80, 80);
    scene.level = &image;
    scene.imageRect = QRectF(0, 0, 120, 90);
    struct Case {
        const char* name;
        QTransform transform;
        double dpr;
        bool painted;
    };
    // What counts is whether points land on whole device pixels. A move of (7, 3) at ratio 2 is
    // (14, 6) pixels and can be copied. A move of 0.25 at ratio 2 is half a pixel and cannot, nor
    // can a ratio of 1.5 or a rotation.
    const Case cases[] = {
        {"plain", QTransform(), 1, true},
        {"twice the pixels", QTransform(), 2, true},
        {"moved by whole pixels", QTransform::fromTranslate(7, 3), 2, true},
        {"moved by half a pixel", QTransform::fromTranslate(0.25, 0), 2, false},
        {"a fractional scale", QTransform(), 1.5, false},
        {"rotated", QTransform().rotate(10), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra 20 pixels each way leave room for the moved frame: 240 + 14 = 254 of 260
        // across.
        QImage out((QSizeF(size) * c.dpr).toSize() + QSize(20, 20), QImage::Format_RGB32);
        out.setDevicePixelRatio(c.dpr);
        out.fill(Qt::white);
        QPainter p(&out);
        p.setTransform(c.transform);
        ApertureCompositor compositor;
        // The result tells the caller whether the frame was drawn. On false nothing may have been
        // touched, which the white corner checks, so the caller is free to draw it another way.
        EXPECT_EQ(compositor.paint(p, QRect(QPoint(0, 0), size), scene), c.painted);
        // The painter is closed before the pixels of its image are read.
        p.end();
        if (!c.painted) {
            EXPECT_EQ(out.pixel(0, 0), qRgb(255, 255, 255)) << "nothing painted";
            continue;
        }
        // The frame lands where the painter maps it, band after band.
        const int k = int(c.dpr);
        QImage expected(size * k, QImage::Format_RGB32);
        ApertureCompositor::compose(expected, QPoint(0, 0), scene, k);
        // The map gives points, so the offset is multiplied by the ratio to reach pixels: (7, 3)
        // becomes (14, 6). The sampled places are spread from the first pixel to near the last, so
        // a band put in the wrong place would show.
        const QPoint offset = c.transform.map(QPointF(0, 0)).toPoint() * k;
        for (const QPoint at : {QPoint(0, 0), QPoint(60, 50) * k, QPoint(119, 99) * k, QPoint(30, 40) * k})
            EXPECT_EQ(out.pixel(at + offset), expected.pixel(at)) << at.x() << "," << at.y();
        EXPECT_GT(compositor.byteCount(), 0) << "the band is kept for the next frame";
    }
}

TEST(ApertureCompositor, WeighsSeveralPixelsAtATimeAsItWeighsThemOneByOne) {
    // Odd sizes, so runs of columns end on either parity; levels smaller and
    // larger than drawn; images that end inside, cross and pass the circle.
    const QSize size(97, 83);
    // The pairing with the cases below gives both directions of scaling, and the translucent level
    // takes the blending over the surround.
    const QImage smaller = level(61, 47, false), larger = level(173, 131, false), translucent = level(90, 70, true);
    struct Case {
        const char* name;
        int scale;
        QRectF aperture;
        QRectF imageRect;
        const QImage* level;
        QPoint origin;
    };
    const Case cases[] = {
        {"covers the circle", 1, QRectF(10.5, 5, 70, 70), QRectF(-20, -15, 140, 110), &larger, {}},
        {"covers the circle at 2x", 2, QRectF(10.5, 5, 70, 70), QRectF(-20, -15, 140, 110), &larger, {}},
        {"upscaled, off centre", 2, QRectF(12, 6.5, 71, 71), QRectF(-130.3, -60.7, 300.2, 225.1), &smaller, {}},
        {"upscaled at 1x", 1, QRectF(12, 6.5, 71, 71), QRectF(-30.6, -20.2, 190.7, 143.3), &smaller, {}},
        {"its left and top edges inside", 2, QRectF(10, 5, 72, 72), QRectF(30.25, 20.75, 120, 90), &larger, {}},
        {"its right and bottom edges inside", 1, QRectF(10, 5, 72, 72), QRectF(-60.5, -40.25, 110, 82.5), &larger, {}},
        {"smaller than the circle", 2, QRectF(10, 5, 72, 72), QRectF(33.3, 30.1, 28.7, 21.5), &smaller, {}},
        {"the picture's last column and row", 2, QRectF(10, 5, 72, 72), QRectF(-20.5, -10.5, 92, 69), &smaller, {}},
        {"a part of the frame", 2, QRectF(10, 5, 72, 72), QRectF(-20.5, -10.5, 150, 112.5), &larger, {33, 17}},
        {"translucent", 2, QRectF(10, 5, 72, 72), QRectF(0, 3, 97, 75.4), &translucent, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApertureScene scene;
        scene.surround = surround(size);
        scene.aperture = c.aperture;
        scene.level = c.level;
        scene.imageRect = c.imageRect;
        // The origin is the frame's device pixel that lands at the target's (0, 0), so the target
        // covers what remains. At 2x the frame is 194 × 166, and an origin of (33, 17) leaves 161
        // × 149.
        const QSize device = size * c.scale - QSize(c.origin.x(), c.origin.y());
        QImage fast(device, QImage::Format_RGB32), slow(device, QImage::Format_RGB32);
        ApertureCompositor::compose(fast, c.origin, scene, c.scale);
        // The per-pixel interior is the reference. The two must agree exactly, with no tolerance,
        // so a change to the weights or the rounding has to be made in both.
        ApertureCompositor::compose(slow, c.origin, scene, c.scale, ApertureCompositor::Interior::perPixel);
        // Counts every differing pixel, but only the first three are reported, since one mistake
        // can spoil thousands.
        int different = 0;
        for (int y = 0; y < device.height(); ++y)
            for (int x = 0; x < device.width(); ++x)
                if (fast.pixel(x, y) != slow.pixel(x, y) && different++ < 3)
                    ADD_FAILURE() << "differs at " << x << "," << y;
        EXPECT_EQ(different, 0);
    }
}

// Paints its scene as the viewer does, through the compositor.
class ComposedWidget : public QWidget {
public:
    // The scene holds a pointer to its level, so the image must outlive the widget. The test
    // declares it before the loop for that reason.
    ApertureScene scene;
    ApertureCompositor compositor;
    bool painted = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        // event->rect() is only the bounding box of what needs repainting. The exact region is in
        // the painter's clip, and the compositor has to keep to it.
        painted = compositor.paint(p, event->rect(), scene);
    }
};

TEST(ApertureCompositor, ComposesAWidgetStraightIntoItsWindowOnlyWhereItIsRepainted) {
    const QImage image = level(200, 150, false);
    // In points; the large one is shared out among threads.
    for (const int zoom : {1, 5}) {
        SCOPED_TRACE(zoom);
        const QSize size = QSize(120, 100) * zoom;
        ComposedWidget widget;
        // Qt then does not clear the background before paintEvent, so what changes in the window
        // is the compositor's own work.
        widget.setAttribute(Qt::WA_OpaquePaintEvent);
        widget.resize(size);
        widget.scene.surround = surround(size);
        widget.scene.aperture = QRectF(QPointF(20, 10) * zoom, QSizeF(80, 80) * zoom);
        widget.scene.level = &image;
        widget.scene.imageRect = QRectF(QPointF(-10.5, 0.25) * zoom, QSizeF(130, 97.5) * zoom);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        ASSERT_TRUE(widget.backingStore());
        // The cast below holds only if the backing store's device is a QImage, so this is an
        // ASSERT: going on with another device would be undefined behaviour.
        ASSERT_EQ(widget.backingStore()->paintDevice()->devType(), int(QInternal::Image));
        auto* window = static_cast<QImage*>(widget.backingStore()->paintDevice());
        if (window->format() != QImage::Format_RGB32 && window->format() != QImage::Format_ARGB32_Premultiplied)
            GTEST_SKIP() << "a window image the compositor does not write";
        const int k = int(std::lround(widget.devicePixelRatioF()));
        // White marks the untouched pixels. It is written directly into the window's image, so it
        // causes no paint event, and anything drawn outside the region shows up against it.
        window->fill(Qt::white);
        // At zoom 1 the two rectangles leave rows 55 to 69 free between them. These lie within the
        // bounding box but must stay white.
        const QRegion repainted = QRegion(QRect(15, 5, 75 * zoom, 50 * zoom)) +
                                  QRegion(QRect(50, 70, 64, 22).translated(0, 200 * (zoom - 1)));
        widget.repaint(repainted);
        EXPECT_TRUE(widget.painted);
        // Zero bytes held means the frame went into the window's own memory, unlike in the painter
        // test above, where a band is kept.
        EXPECT_EQ(widget.compositor.byteCount(), 0) << "composed in place, with no band";
        QImage expected(size * k, QImage::Format_RGB32);
        ApertureCompositor::compose(expected, QPoint(0, 0), widget.scene, k);
        int wrong = 0;
        for (int y = 0; y < size.height() * k; ++y)
            for (int x = 0; x < size.width() * k; ++x) {
                // The region is in points and the loop in pixels, so the division finds the point
                // that a pixel belongs to. At ratio 2, pixels 30 and 31 both belong to point 15.
                const bool inside = repainted.contains(QPoint(x / k, y / k));
                const QRgb want = inside ? expected.pixel(x, y) : qRgb(255, 255, 255);
                // The alpha bits are forced on since qRgb always has them set and a window image
                // may carry its own alpha.
                if ((window->pixel(x, y) | 0xff000000U) != want && wrong++ < 3)
                    ADD_FAILURE() << (inside ? "wrong pixel" : "painted outside the region") << " at " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ViewerWorkPool, ItsThreadsGiveWayToTheCaller) {
    // Linux keeps a nice value for each thread, and PRIO_PROCESS accepts a thread id. Asking by
    // the calling thread's id lets the same lambda serve the pool's thread and this one.
    const auto niceOf = [] {
        errno = 0;
        return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    };
    const int mine = niceOf();
    // Outside the nice range of -20 to 19, so a task that never ran cannot pass for a real value.
    std::atomic<int> theirs{-100};
    ViewerWorkPool::start([&] { theirs = niceOf(); });
    // The task writes to a local by reference, so its end is awaited before the value is read.
    ASSERT_TRUE(ViewerWorkPool::waitForDone(10000));
    // Nice values stop at 19. A caller already near that limit gets 19 rather than the full number
    // of steps.
    EXPECT_EQ(theirs.load(), std::min(19, mine + ViewerWorkPool::niceSteps));
    // Raising a nice value usually cannot be undone without privileges, so the steps must be taken
    // on the pool's thread and not on the one that starts the work.
    EXPECT_EQ(niceOf(), mine) << "the calling thread keeps its own";
}

}  // namespace
}  // namespace ovra
