#include "viewers/ApertureCompositor.hpp"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QRgb>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ovra {

namespace {

constexpr int bandRows = 32;
// From this many device pixels on, composing in place is shared out among
// threads (a thread costs far less than composing a quarter of them).
constexpr std::int64_t sharedPixels = 256 * 1024;

int usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1, int(std::thread::hardware_concurrency()));
}
constexpr quint64 laneMask = 0x00ff00ff00ff00ffULL;

// The four 8-bit channels of a pixel, each in its own 16-bit lane, so one
// multiplication weighs all of them.
inline quint64 spread(quint32 p) { return (p & 0x00ff00ffU) | (quint64(p & 0xff00ff00U) << 24); }
inline quint32 gather(quint64 v) { return quint32(v & 0x00ff00ffU) | quint32((v >> 24) & 0xff00ff00U); }
// a + (b - a) * f / 256, f in 0..256, rounded.
inline quint64 mix(quint64 a, quint64 b, quint32 f) {
    return ((a * (256 - f) + b * f + 0x0080008000800080ULL) >> 8) & laneMask;
}

// A premultiplied pixel over an opaque one.
inline quint32 over(quint32 p, quint32 under) {
    const int inverse = 255 - qAlpha(p);
    const auto channel = [&](int a, int b) { return std::min(255, a + (b * inverse + 127) / 255); };
    return qRgb(channel(qRed(p), qRed(under)), channel(qGreen(p), qGreen(under)), channel(qBlue(p), qBlue(under)));
}

// The fixed-point sampling position of each device column or row.
struct Tap {
    int i0 = 0, i1 = 0;
    quint32 f = 0;
    // How much of the pixel the image covers, 0..256.
    quint32 cover = 0;
};

// A column's tap with its two weights laid out for four channels each.
struct alignas(16) ColumnTap {
    quint16 weights[8];
    int i0 = 0;
    quint32 f = 0;
    quint32 cover = 0;
};

Tap tapAt(int device, double imageStart, double imageLength, int levelLength) {
    Tap t;
    const double covered = std::min(device + 1.0, imageStart + imageLength) - std::max(double(device), imageStart);
    t.cover = quint32(std::lround(std::clamp(covered, 0.0, 1.0) * 256));
    // Pixel centres map to pixel centres, as a smooth scaled draw samples.
    const double s = (device + 0.5 - imageStart) * (levelLength / imageLength) - 0.5;
    const double base = std::floor(s);
    int i0 = int(std::clamp(base, -1.0, double(levelLength)));
    quint32 f = quint32(std::lround((s - base) * 256));
    if (f == 256) {
        ++i0;
        f = 0;
    }
    if (i0 < 0) {
        i0 = 0;
        f = 0;
    } else if (i0 >= levelLength - 1) {
        i0 = levelLength - 1;
        f = 0;
    }
    t.i0 = i0;
    t.i1 = std::min(i0 + 1, levelLength - 1);
    t.f = f;
    return t;
}

// One row of the surround, device columns [x0, x1), repeated from its
// points.
void surroundRow(quint32* out, const QImage& surround, int y, int x0, int x1, int originX, int scale) {
    if (x1 <= x0) return;
    if (surround.isNull()) {
        std::fill(out + (x0 - originX), out + (x1 - originX), 0xff000000U);
        return;
    }
    const auto* line =
        reinterpret_cast<const quint32*>(surround.constScanLine(std::min(y / scale, surround.height() - 1)));
    const int last = surround.width() - 1;
    quint32* d = out + (x0 - originX);
    if (scale == 1 && x1 <= surround.width()) {
        std::memcpy(d, line + x0, std::size_t(x1 - x0) * 4);
        return;
    }
    if (scale == 2 && (x1 + 1) / 2 <= surround.width()) {
        int x = x0;
        if (x & 1) *d++ = line[x++ / 2];
#if defined(__SSE2__)
        for (; x + 8 <= x1; x += 8) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x / 2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi32(four, four));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), _mm_unpackhi_epi32(four, four));
            d += 8;
        }
#endif
        for (; x + 1 < x1; x += 2) {
            d[0] = d[1] = line[x / 2];
            d += 2;
        }
        if (x < x1) *d = line[x / 2];
        return;
    }
    for (int x = x0; x < x1; ++x) *d++ = line[std::min(x / scale, last)];
}

// out[i] = in0[i] + (in1[i] - in0[i]) * f / 256 for n pixels.
void blendRows(quint32* out, const quint32* in0, const quint32* in1, int n, quint32 f) {
    if (n <= 0) return;
    if (f == 0) {
        std::memcpy(out, in0, std::size_t(n) * 4);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i w0 = _mm_set1_epi16(short(256 - f)), w1 = _mm_set1_epi16(short(f));
    const __m128i half = _mm_set1_epi16(128);
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in0 + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in1 + i));
        const auto weigh = [&](__m128i x, __m128i y) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, w0), _mm_mullo_epi16(y, w1)), half),
                                  8);
        };
        const __m128i lo = weigh(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = weigh(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) out[i] = gather(mix(spread(in0[i]), spread(in1[i]), f));
}

// The level's pair at the column's tap, weighed: p[0] + (p[1] - p[0]) * f / 256.
inline quint32 pairAt(const quint32* row, const ColumnTap& c) {
    const quint32* p = row + c.i0;
    if (c.f == 0) return p[0];
#if defined(__SSE2__)
    const __m128i pair = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    const __m128i weighed = _mm_mullo_epi16(pair, _mm_load_si128(reinterpret_cast<const __m128i*>(c.weights)));
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(weighed, _mm_srli_si128(weighed, 8)), _mm_set1_epi16(128));
    return quint32(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_srli_epi16(sum, 8), _mm_setzero_si128())));
#else
    return gather(mix(spread(p[0]), spread(p[1]), c.f));
#endif
}

// The level's pairs for the columns [from, to), weighed and made opaque:
// two columns per step, the same arithmetic as pairAt (a column whose
// second weight is 0 gives its first pixel unchanged).
void opaqueRun(quint32* d, const quint32* row, const ColumnTap* columns, int from, int to) {
    int x = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i alpha = _mm_set1_epi32(int(0xff000000U));
    for (; x + 2 <= to; x += 2) {
        const ColumnTap& a = columns[x];
        const ColumnTap& b = columns[x + 1];
        const __m128i pa = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + a.i0)), zero);
        const __m128i pb = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + b.i0)), zero);
        const __m128i wa = _mm_mullo_epi16(pa, _mm_load_si128(reinterpret_cast<const __m128i*>(a.weights)));
        const __m128i wb = _mm_mullo_epi16(pb, _mm_load_si128(reinterpret_cast<const __m128i*>(b.weights)));
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(wa, wb), _mm_unpackhi_epi64(wa, wb)), half);
        const __m128i two = _mm_or_si128(_mm_packus_epi16(_mm_srli_epi16(sum, 8), zero), alpha);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + x), two);
    }
#endif
    for (; x < to; ++x) d[x] = pairAt(row, columns[x]) | 0xff000000U;
}

// What a frame's rows share: the circle, the image's place and the taps
// of every device column that can show it.
struct FramePlan {
    const QImage* surround = nullptr;
    int scale = 1;
    double cx = 0, cy = 0, radius = 0;
    const QImage* level = nullptr;
    bool opaque = false;
    double top = 0, height = 0;
    int apertureX0 = 0, apertureX1 = 0, fullX0 = 0, fullX1 = 0, read0 = 0, read1 = 0;
    std::vector<ColumnTap> columns;
    // One row of the level, weighed between its two source rows (and one
    // pixel more, so a pair can always be read).
    std::vector<quint32> blended;
    bool perPixel = false;
};

FramePlan plan(const ApertureScene& scene, int scale, int x0, int x1) {
    FramePlan f;
    f.surround = &scene.surround;
    f.scale = scale;
    const double k = scale;
    f.cx = (scene.aperture.left() + scene.aperture.width() / 2) * k;
    f.cy = (scene.aperture.top() + scene.aperture.height() / 2) * k;
    f.radius = scene.aperture.width() / 2 * k;
    f.level = scene.level && !scene.level->isNull() && !scene.imageRect.isEmpty() ? scene.level : nullptr;
    f.opaque = f.level && f.level->format() == QImage::Format_RGB32;
    f.apertureX0 = std::max(x0, int(std::floor(f.cx - f.radius - 1)));
    f.apertureX1 = std::min(x1, int(std::ceil(f.cx + f.radius + 1)));
    f.top = scene.imageRect.top() * k;
    f.height = scene.imageRect.height() * k;
    if (!f.level || f.apertureX1 <= f.apertureX0) {
        f.level = nullptr;
        return f;
    }
    const double left = scene.imageRect.left() * k, w = scene.imageRect.width() * k;
    f.columns.resize(std::size_t(f.apertureX1 - f.apertureX0));
    for (int x = f.apertureX0; x < f.apertureX1; ++x) {
        const Tap t = tapAt(x, left, w, f.level->width());
        ColumnTap& c = f.columns[std::size_t(x - f.apertureX0)];
        for (int i = 0; i < 4; ++i) {
            c.weights[i] = quint16(256 - t.f);
            c.weights[4 + i] = quint16(t.f);
        }
        c.i0 = t.i0;
        c.f = t.f;
        c.cover = t.cover;
    }
    f.fullX0 = int(std::ceil(left));
    f.fullX1 = int(std::floor(left + w));
    f.read0 = f.columns.front().i0;
    f.read1 = std::min(f.columns.back().i0 + 2, f.level->width());
    f.blended.assign(std::size_t(f.read1 - f.read0) + 1, 0);
    return f;
}

void composeRows(QImage& out, QPoint origin, FramePlan& f) {
    const int width = out.width(), rows = out.height();
    const int scale = f.scale;
    const QImage& surround = *f.surround;
    const double cx = f.cx, cy = f.cy, radius = f.radius;
    const QImage* level = f.level;
    const bool opaque = f.opaque;
    for (int r = 0; r < rows; ++r) {
        const int y = origin.y() + r;
        auto* line = reinterpret_cast<quint32*>(out.scanLine(r));
        const double dy = y + 0.5 - cy;
        const double outer = radius + 0.5, inner = radius - 0.5;
        const Tap row = level ? tapAt(y, f.top, f.height, level->height()) : Tap{};
        if (!level || row.cover == 0 || std::abs(dy) >= outer) {
            surroundRow(line, surround, y, origin.x(), origin.x() + width, origin.x(), scale);
            continue;
        }
        // The circle's span in this row, and the part of it every pixel of
        // which lies inside.
        const double half = std::sqrt(outer * outer - dy * dy);
        const int x0 = std::max(f.apertureX0, int(std::floor(cx - half - 1)));
        const int x1 = std::min(f.apertureX1, int(std::ceil(cx + half + 1)));
        int in0 = x1, in1 = x1;
        if (inner > std::abs(dy)) {
            const double h2 = std::sqrt(inner * inner - dy * dy);
            in0 = std::clamp(int(std::ceil(cx - h2 - 0.5)), x0, x1);
            in1 = std::clamp(int(std::floor(cx + h2 - 0.5)) + 1, in0, x1);
        }
        // Where the image hides the surround entirely (whole pixels, inside
        // the circle), it is neither copied nor blended.
        int hide0 = 0, hide1 = 0;
        if (opaque && row.cover == 256) {
            hide0 = std::max(in0, f.fullX0);
            hide1 = std::max(hide0, std::min(in1, f.fullX1));
        }
        if (hide1 > hide0) {
            surroundRow(line, surround, y, origin.x(), hide0, origin.x(), scale);
            surroundRow(line, surround, y, hide1, origin.x() + width, origin.x(), scale);
        } else {
            surroundRow(line, surround, y, origin.x(), origin.x() + width, origin.x(), scale);
        }
        if (x1 <= x0) continue;
        // The level's columns this row reads, weighed between its rows.
        const int c0 = f.columns[std::size_t(x0 - f.apertureX0)].i0;
        const int c1 = std::min(f.columns[std::size_t(x1 - 1 - f.apertureX0)].i0 + 2, level->width());
        quint32* blended = f.blended.data() - f.read0;
        blendRows(blended + c0, reinterpret_cast<const quint32*>(level->constScanLine(row.i0)) + c0,
                  reinterpret_cast<const quint32*>(level->constScanLine(row.i1)) + c0, c1 - c0, row.f);
        const ColumnTap* columns = f.columns.data() - f.apertureX0;
        quint32* d = line - origin.x();
        if (f.perPixel) {
            for (int x = hide0; x < hide1; ++x) d[x] = pairAt(blended, columns[x]) | 0xff000000U;
        } else {
            opaqueRun(d, blended, columns, hide0, hide1);
        }
        const auto edge = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                const ColumnTap& c = columns[x];
                quint32 weight = c.cover;
                if (x < in0 || x >= in1) {
                    const double dist = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + dy * dy);
                    weight = (weight * quint32(std::clamp(radius + 0.5 - dist, 0.0, 1.0) * 256 + 0.5) + 128) >> 8;
                }
                if (row.cover < 256) weight = (weight * row.cover + 128) >> 8;
                if (weight == 0) continue;
                quint32 p = pairAt(blended, c);
                p = opaque ? p | 0xff000000U : over(p, d[x]);
                d[x] = weight >= 256 ? p : gather(mix(spread(d[x]), spread(p), weight)) | 0xff000000U;
            }
        };
        if (hide1 > hide0) {
            edge(x0, hide0);
            edge(hide1, x1);
        } else {
            edge(x0, x1);
        }
    }
}

}  // namespace

void ApertureCompositor::compose(QImage& out, QPoint origin, const ApertureScene& scene, int scale, Interior interior) {
    FramePlan f = plan(scene, scale, origin.x(), origin.x() + out.width());
    f.perPixel = interior == Interior::perPixel;
    composeRows(out, origin, f);
}

bool ApertureCompositor::paint(QPainter& painter, const QRect& area, const ApertureScene& scene) {
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale) return false;
    const double k = t.m11();
    const int scale = int(std::lround(k));
    if (scale < 1 || std::abs(k - scale) > 1e-9 || std::abs(t.m22() - k) > 1e-9) return false;
    if (std::abs(t.dx() - std::round(t.dx())) > 1e-9 || std::abs(t.dy() - std::round(t.dy())) > 1e-9) return false;
    if (!scene.surround.isNull() && scene.surround.format() != QImage::Format_RGB32) return false;
    if (scene.level && !scene.level->isNull() && scene.level->format() != QImage::Format_RGB32 &&
        scene.level->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QRect device(area.topLeft() * scale, area.size() * scale);
    if (device.isEmpty()) return true;
    if (paintInPlace(painter, device, scene, scale)) return true;
    if (band_.width() < device.width() || band_.height() < bandRows)
        band_ = QImage(std::max(band_.width(), device.width()), bandRows, QImage::Format_RGB32);
    if (band_.isNull()) return false;
    painter.save();
    // One painter unit per device pixel: the bands are copied, not scaled.
    painter.setWorldTransform(QTransform::fromScale(1.0 / scale, 1.0 / scale) * painter.worldTransform());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    FramePlan f = plan(scene, scale, device.left(), device.left() + device.width());
    for (int y = device.top(); y <= device.bottom(); y += bandRows) {
        const int rows = std::min(bandRows, device.bottom() + 1 - y);
        QImage band(band_.bits(), device.width(), rows, band_.bytesPerLine(), band_.format());
        composeRows(band, QPoint(device.left(), y), f);
        painter.drawImage(QPoint(device.left(), y), band);
    }
    painter.restore();
    return true;
}

bool ApertureCompositor::paintInPlace(QPainter& painter, const QRect& device, const ApertureScene& scene, int scale) {
    // A widget's painter draws into the window's image: the frame is composed
    // straight into it, with no band to copy, in the parts of the region
    // being repainted (the system clip) when nothing else limits the painter.
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || !painter.device() || painter.device()->devType() != QInternal::Widget || painter.hasClipping() ||
        painter.opacity() < 1.0)
        return false;
    QPaintDevice* target = engine->paintDevice();
    QBackingStore* store = static_cast<QWidget*>(painter.device())->backingStore();
    if (!target || target->devType() != QInternal::Image || !store || target != store->paintDevice()) return false;
    auto* image = static_cast<QImage*>(target);
    // Only an image the painter alone writes (bits() must not detach it)
    // and whose pixels the composed ones are as they stand: every one of
    // them is opaque, so a premultiplied window image takes them unchanged.
    if ((image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) ||
        !image->isDetached())
        return false;
    const QTransform t = painter.deviceTransform();
    const QPoint offset(int(std::lround(t.dx())), int(std::lround(t.dy())));
    const QRect placed = device.translated(offset);
    QRegion region = QRegion(placed).intersected(image->rect());
    const QRegion systemClip = engine->systemClip();
    if (!systemClip.isEmpty()) region = region.intersected(systemClip);
    uchar* const bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    // Rows [top, top + rows) of one part of the region, at its place in the
    // image, composed as the device pixels they show.
    const auto composeRect = [&](const QRect& r, int top, int rows) {
        QImage part(bits + std::ptrdiff_t(top) * stride + std::ptrdiff_t(r.left()) * 4, r.width(), rows, stride,
                    QImage::Format_RGB32);
        FramePlan f = plan(scene, scale, r.left() - offset.x(), r.right() + 1 - offset.x());
        composeRows(part, QPoint(r.left(), top) - offset, f);
    };
    for (const QRect& r : region) {
        // A large part (the whole aperture) is shared out by rows among the
        // cores this process may use, the frame waiting for all of them;
        // each composes from its own plan into rows of its own.
        const int parts = std::int64_t(r.width()) * r.height() >= sharedPixels ? std::min(usableCores(), 4) : 1;
        if (parts <= 1) {
            composeRect(r, r.top(), r.height());
            continue;
        }
        std::vector<std::thread> helpers;
        const auto bounds = [&](int i) { return r.top() + int(std::int64_t(r.height()) * i / parts); };
        for (int i = 1; i < parts; ++i)
            helpers.emplace_back([&, i] { composeRect(r, bounds(i), bounds(i + 1) - bounds(i)); });
        composeRect(r, bounds(0), bounds(1) - bounds(0));
        for (std::thread& t : helpers) t.join();
    }
    return true;
}

}  // namespace ovra
