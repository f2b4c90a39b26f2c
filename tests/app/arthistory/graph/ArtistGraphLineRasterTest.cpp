// Lines and discs drawn straight into an image's pixels: the cover across a
// stroke, the look against the raster engine's own strokes and fills, the
// same pixels whichever tile draws a stroke, one blend where a stroke's
// pieces meet, and the painters it refuses.

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

#include "arthistory/graph/ArtistGraphLineRaster.hpp"

namespace ovra {
namespace {

using Dashes = ArtistGraphLineRaster::Dashes;
constexpr Dashes kDotted{1, 4};
constexpr Dashes kDashed{5, 4};

QImage canvas(QSize size, double scale) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(250, 250, 248));
    return image;
}

// Draws through the raster, with the painter in the given state.
QImage rastered(QSize size, double scale, PointD shift, const std::function<void(ArtistGraphLineRaster&)>& draw) {
    QImage image = canvas(size, scale);
    QPainter painter(&image);
    painter.translate(shift.x, shift.y);
    auto raster = ArtistGraphLineRaster::of(painter);
    EXPECT_TRUE(raster);
    if (raster) draw(*raster);
    return image;
}

QImage painted(QSize size, double scale, const std::function<void(QPainter&)>& draw) {
    QImage image = canvas(size, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

QPen roundPen(const QColor& color, double width, std::optional<Dashes> dashes) {
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    if (dashes) pen.setDashPattern({dashes->on / width, dashes->off / width});
    return pen;
}

struct Difference {
    int largest = 0;
    double inkRatio = 1;  // how much ink the first image holds for the second's
};

Difference compare(const QImage& a, const QImage& b) {
    Difference d;
    const QRgb ground = QColor(250, 250, 248).rgba();
    // Ink: how far a pixel's channels moved from the ground.
    auto ink = [ground](QRgb p) {
        return std::abs(qRed(p) - qRed(ground)) + std::abs(qGreen(p) - qGreen(ground)) +
               std::abs(qBlue(p) - qBlue(ground));
    };
    long inkA = 0, inkB = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int diff = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            d.largest = std::max(d.largest, diff);
            inkA += ink(p);
            inkB += ink(q);
        }
    }
    d.inkRatio = inkB ? static_cast<double>(inkA) / static_cast<double>(inkB) : 0;
    return d;
}

TEST(ArtistGraphLineRaster, CoverIsTheShareOfAPixelAcrossTheStroke) {
    struct Case {
        double distance, halfWidth, cover;
    };
    const Case cases[] = {
        {0, 1.5, 1},                       // well inside
        {1.0, 1.5, 1},                     // the pixel's box just inside
        {1.5, 1.5, 0.5},                   // centred on the edge
        {1.75, 1.5, 0.25}, {2.0, 1.5, 0},  // the box just outside
        {-1.5, 1.5, 0.5},                  // either side
        {0, 0.25, 0.5},                    // a stroke thinner than a pixel covers its width
        {0.5, 0.25, 0.25},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ArtistGraphLineCover::at(c.distance, c.halfWidth), c.cover)
            << c.distance << " from a stroke " << 2 * c.halfWidth << " wide";
    }
}

// Each primitive against the raster engine's own drawing of it, at the
// device scales the map is drawn at: the same shape, antialiased alike.
TEST(ArtistGraphLineRaster, LooksLikeTheRasterEnginesStrokesAndFills) {
    const QColor ink(30, 30, 30, 150);
    const QColor accent(40, 90, 200, 220);
    struct Case {
        const char* name;
        std::function<void(ArtistGraphLineRaster&)> ours;
        std::function<void(QPainter&)> theirs;
    };
    const Case cases[] = {
        {"slanted solid line",
         [&](auto& r) {
             r.line({6, 9}, {88, 61}, 1.5, ink, std::nullopt);
         },
         [&](QPainter& p) {
             p.setPen(roundPen(ink, 1.5, std::nullopt));
             p.drawLine(QPointF(6, 9), QPointF(88, 61));
         }},
        {"level wide line",
         [&](auto& r) {
             r.line({10, 40.3}, {90, 40.3}, 1.8, ink, std::nullopt);
         },
         [&](QPainter& p) {
             p.setPen(roundPen(ink, 1.8, std::nullopt));
             p.drawLine(QPointF(10, 40.3), QPointF(90, 40.3));
         }},
        {"dashed line",
         [&](auto& r) {
             r.line({5, 70}, {92, 12}, 1.3, ink, kDashed);
         },
         [&](QPainter& p) {
             p.setPen(roundPen(ink, 1.3, kDashed));
             QPainterPath path(QPointF(5, 70));
             path.lineTo(QPointF(92, 12));
             p.drawPath(path);
         }},
        {"dotted line",
         [&](auto& r) {
             r.line({8, 20}, {90, 50}, 1.5, ink, kDotted);
         },
         [&](QPainter& p) {
             p.setPen(roundPen(ink, 1.5, kDotted));
             QPainterPath path(QPointF(8, 20));
             path.lineTo(QPointF(90, 50));
             p.drawPath(path);
         }},
        {"curve",
         [&](auto& r) {
             r.curve({6, 70}, {50, -20}, {94, 66}, 1.3, ink, std::nullopt);
         },
         [&](QPainter& p) {
             p.setPen(roundPen(ink, 1.3, std::nullopt));
             QPainterPath path(QPointF(6, 70));
             path.quadTo(QPointF(50, -20), QPointF(94, 66));
             p.drawPath(path);
         }},
        {"disc",
         [&](auto& r) {
             r.disc({48.3, 40.6}, 17, accent);
         },
         [&](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(accent);
             p.drawEllipse(QPointF(48.3, 40.6), 17, 17);
         }},
        {"ring",
         [&](auto& r) {
             r.ring({48.3, 40.6}, 16.25, 1.5, accent);
         },
         [&](QPainter& p) {
             p.setPen(QPen(accent, 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(48.3, 40.6), 16.25, 16.25);
         }},
    };
    for (double scale : {1.0, 2.0}) {
        const QSize size = QSize(100, 80) * scale;
        for (const auto& c : cases) {
            const auto d = compare(rastered(size, scale, {0, 0}, c.ours), painted(size, scale, c.theirs));
            // As much ink, and antialiased edges that differ by a few
            // levels: a shape out of place or of another width would differ
            // by the whole ink at its edges.
            EXPECT_NEAR(d.inkRatio, 1, 0.08) << c.name << " at scale " << scale;
            EXPECT_LE(d.largest, 40) << c.name << " at scale " << scale;
        }
    }
}

// A stroke drawn in two tiles gives the pixels of the stroke drawn whole:
// dashes are measured from the stroke's start, not from the tile.
TEST(ArtistGraphLineRaster, TilesOfAStrokeMatchTheWholeStroke) {
    const QColor ink(20, 20, 20, 170);
    const double scale = 2;
    const std::function<void(ArtistGraphLineRaster&)> strokes[] = {
        [&](auto& r) {
            r.line({3, 11}, {125, 52}, 1.3, ink, kDashed);
        },
        [&](auto& r) {
            r.line({3, 50}, {125, 7}, 1.5, ink, kDotted);
        },
        [&](auto& r) {
            r.curve({2, 60}, {64, -30}, {126, 60}, 1.8, ink, kDashed);
        },
        [&](auto& r) {
            r.curve({2, 10}, {64, 90}, {126, 10}, 1.3, ink, std::nullopt);
        },
    };
    for (std::size_t i = 0; i < std::size(strokes); ++i) {
        const QImage whole = rastered(QSize(256, 128), scale, {0, 0}, strokes[i]);
        // The right tile draws the same scene points moved left by its place.
        const QImage left = rastered(QSize(128, 128), scale, {0, 0}, strokes[i]);
        const QImage right = rastered(QSize(128, 128), scale, {-64, 0}, strokes[i]);
        EXPECT_EQ(left, whole.copy(0, 0, 128, 128)) << "stroke " << i;
        EXPECT_EQ(right, whole.copy(128, 0, 128, 128)) << "stroke " << i;
    }
}

// Where the chords of a translucent curve or the pieces of one dash meet,
// the stroke is blended once: no pixel is darker than the stroke's own ink.
TEST(ArtistGraphLineRaster, AStrokesPiecesBlendOnce) {
    const QColor ink(0, 0, 0, 100);
    const int oneBlend = qRed(canvas(QSize(1, 1), 1).pixel(0, 0)) * (255 - 100) / 255;
    for (auto dashes : {std::optional<Dashes>(), std::optional<Dashes>(kDashed)}) {
        const QImage image = rastered(QSize(200, 160), 2, {0, 0}, [&](auto& r) {
            r.curve({5, 75}, {50, -40}, {95, 75}, 1.8, ink, dashes);
        });
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qRed(image.pixel(x, y)));
        }
        EXPECT_GE(darkest, oneBlend - 1) << (dashes ? "dashed" : "solid");
        EXPECT_LE(darkest, oneBlend + 1) << "the stroke's middle is wholly covered";
    }
}

TEST(ArtistGraphLineRaster, RefusesPaintersItCannotDrawFor) {
    QImage image = canvas(QSize(64, 64), 1);
    {
        QPainter painter(&image);
        EXPECT_TRUE(ArtistGraphLineRaster::of(painter));
        painter.scale(2, 2);
        painter.translate(3, 4);
        EXPECT_TRUE(ArtistGraphLineRaster::of(painter));
        painter.setClipRect(0, 0, 10, 10);
        EXPECT_FALSE(ArtistGraphLineRaster::of(painter)) << "clipped";
    }
    {
        QPainter painter(&image);
        painter.rotate(10);
        EXPECT_FALSE(ArtistGraphLineRaster::of(painter)) << "rotated";
    }
    {
        QPainter painter(&image);
        painter.scale(2, 1);
        EXPECT_FALSE(ArtistGraphLineRaster::of(painter)) << "scaled unevenly";
    }
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        EXPECT_FALSE(ArtistGraphLineRaster::of(painter)) << "another composition";
    }
    QImage straight(QSize(64, 64), QImage::Format_ARGB32);
    {
        QPainter painter(&straight);
        EXPECT_FALSE(ArtistGraphLineRaster::of(painter)) << "not premultiplied";
    }
    QPixmap pixmap(64, 64);
    {
        QPainter painter(&pixmap);
        EXPECT_FALSE(ArtistGraphLineRaster::of(painter)) << "not an image";
    }
}

// Coordinates far outside the image, or undefined, draw nothing there and
// leave the image as it was.
TEST(ArtistGraphLineRaster, FarOrUndefinedCoordinatesDrawNothing) {
    const double nan = std::nan(""), far = 1e300;
    const QColor ink(0, 0, 0, 200);
    const QImage blank = canvas(QSize(64, 64), 2);
    const QImage image = rastered(QSize(64, 64), 2, {0, 0}, [&](auto& r) {
        r.line({nan, 3}, {20, 20}, 1.5, ink, std::nullopt);
        r.line({-far, -far}, {-far, far}, 1.5, ink, kDashed);
        r.line({far, 3}, {far, 9}, 1.5, ink, std::nullopt);
        r.curve({3, 3}, {nan, 9}, {20, 20}, 1.5, ink, std::nullopt);
        r.curve({-far, 0}, {0, far}, {-far, far}, 1.5, ink, kDotted);
        r.disc({nan, nan}, 10, ink);
        r.disc({far, far}, far, ink);
        r.ring({-far, 5}, 10, 1.5, ink);
        r.line({3, 3}, {20, 20}, nan, ink, std::nullopt);
    });
    EXPECT_EQ(image, blank);
    // Far along a very long dashed line a period no longer moves a double:
    // the dashes near the image are counted, so the drawing ends.
    const QImage farAlong = rastered(QSize(64, 64), 2, {0, 0}, [&](auto& r) {
        r.line({1e17, 10}, {-1e17, 10}, 1.5, ink, kDashed);
    });
    // Whatever it finds stays on its own row band (y = 10 points, 20 pixels).
    for (int y = 0; y < farAlong.height(); ++y) {
        if (std::abs(y + 0.5 - 20) <= 2.5) continue;
        for (int x = 0; x < farAlong.width(); ++x) EXPECT_EQ(farAlong.pixel(x, y), blank.pixel(x, y)) << x << "," << y;
    }
}

// The painter's opacity is applied, and a ring whose hole is narrower than
// its antialiasing blends each pixel once.
TEST(ArtistGraphLineRaster, OpacityAndNarrowHoles) {
    const QColor ink(0, 0, 0, 255);
    QImage half = canvas(QSize(40, 40), 1);
    {
        QPainter painter(&half);
        painter.setOpacity(0.5);
        ArtistGraphLineRaster::of(painter)->disc({20, 20}, 10, ink);
    }
    EXPECT_NEAR(qRed(half.pixel(20, 20)), 125, 1);

    const QColor accent(40, 90, 200, 120);
    for (double radius : {1.2, 1.6, 2.2}) {
        const auto d = compare(rastered(QSize(40, 40), 2, {0, 0},
                                        [&](auto& r) {
                                            r.ring({10, 10}, radius, 1.5, accent);
                                        }),
                               painted(QSize(40, 40), 2, [&](QPainter& p) {
                                   p.setPen(QPen(accent, 1.5));
                                   p.setBrush(Qt::NoBrush);
                                   p.drawEllipse(QPointF(10, 10), radius, radius);
                               }));
        EXPECT_LE(d.largest, 48) << "ring of radius " << radius;
    }
}

}  // namespace
}  // namespace ovra
