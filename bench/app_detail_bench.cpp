// The detail overlay's two per-frame costs, each beside its reference in the
// same run:
// - one dot-matrix placeholder frame (computed and painted) at the card size
//   and at the focus size, at device pixel ratio 2: sprites copied to whole
//   pixels, against one anti-aliased ellipse per dot;
// - a repaint of the detail image, 1920 × 1280 drawn at 1720 × 1146: the
//   cached scaled pixmap, against a smooth rescale on every paint.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "detail/DotMatrixPainter.hpp"
#include "detail/ScaledPixmapCache.hpp"
#include "detail/model/DotMatrixFrame.hpp"

namespace ovra {
namespace {

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "app_detail_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

const std::vector<PaletteColor> palette{{0.10, 0.55, 0.70, 0.5}, {0.58, 0.45, 0.60, 0.3}, {0.30, 0.40, 0.55, 0.2}};

// Canvas in points; drawn at scale 2.
void dotMatrix(benchmark::State& state, bool sprites)
{
    application();
    const double width = double(state.range(0)), height = double(state.range(1));
    const qreal dpr = 2;
    QImage canvas(int(width * dpr), int(height * dpr), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    DotMatrixPainter painter;
    DotMatrixFrame frame;
    double t = 757382400.0;  // an ordinary date in 2025
    std::size_t dots = 0;
    for (auto _ : state) {
        canvas.fill(Qt::transparent);
        DotMatrixFrame::make(frame, width, height, 18, 1.6, t, palette, DotMatrixScheme::light);
        QPainter p(&canvas);
        if (sprites) painter.paint(p, frame, Qt::black, dpr);
        else DotMatrixPainter::paintDirect(p, frame, Qt::black);
        p.end();
        dots = frame.dots.size();
        t += 1.0 / 30;
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.counters["dots"] = double(dots);
}

void BM_DotMatrixFrame_Sprites(benchmark::State& state) { dotMatrix(state, true); }
void BM_DotMatrixFrame_NaiveEllipses(benchmark::State& state) { dotMatrix(state, false); }
// What clearing the canvas alone costs (part of both figures above).
void BM_DotMatrixFrame_ClearOnly(benchmark::State& state)
{
    application();
    QImage canvas(int(state.range(0) * 2), int(state.range(1) * 2), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    for (auto _ : state) {
        canvas.fill(Qt::transparent);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

BENCHMARK(BM_DotMatrixFrame_ClearOnly)->Args({860, 780})->Args({1848, 1152})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DotMatrixFrame_Sprites)->Args({860, 780})->Args({1848, 1152})->Args({240, 300})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DotMatrixFrame_NaiveEllipses)->Args({860, 780})->Args({1848, 1152})->Args({240, 300})->Unit(benchmark::kMillisecond);

QImage photo()
{
    QImage image(1920, 1280, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1920, 1280);
    g.setColorAt(0, QColor(30, 60, 90));
    g.setColorAt(1, QColor(220, 180, 120));
    p.fillRect(image.rect(), g);
    return image;
}

void BM_DetailImageRepaint_CachedPixmap(benchmark::State& state)
{
    application();
    const QImage image = photo();
    QImage target(1720, 1146, QImage::Format_ARGB32_Premultiplied);
    ScaledPixmapCache cache;
    for (auto _ : state) {
        QPainter p(&target);
        p.drawPixmap(QRect(0, 0, 1720, 1146), cache.pixmap(image, QSize(1720, 1146), 1));
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["scales"] = cache.scaleCount();
}
BENCHMARK(BM_DetailImageRepaint_CachedPixmap)->Unit(benchmark::kMillisecond);

void BM_DetailImageRepaint_SmoothRescalePerPaint(benchmark::State& state)
{
    application();
    const QImage image = photo();
    QImage target(1720, 1146, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, 1720, 1146), image);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_DetailImageRepaint_SmoothRescalePerPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ovra
