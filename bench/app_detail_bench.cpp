// The detail overlay's two per-frame costs, each beside its reference in the
// same run:
// - one dot-matrix placeholder frame (computed and painted) at the card size
//   and at the focus size, at device pixel ratio 2: sprites copied to whole
//   pixels, against one anti-aliased ellipse per dot;
// - a repaint of the detail image, 1920 × 1280 drawn at 1720 × 1146: the
//   cached scaled pixmap, against a smooth rescale on every paint;
// - an arrow-key step in the open overlay (2,000-character description,
//   five relations) until the new panel is laid out, against building the
//   panel's content alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QImage>
#include <QPainter>

#include "content/ArtworkRelationCatalog.hpp"
#include "detail/ArtworkDetailOverlay.hpp"
#include "detail/DetailInfoPanel.hpp"
#include "ui/DotMatrixPainter.hpp"
#include "support/AppStateFakes.hpp"
#include "detail/ScaledPixmapCache.hpp"
#include "ui/model/DotMatrixFrame.hpp"
#include "window/BenchWindow.hpp"

namespace ovra {
namespace {

QApplication& application() { return bench::windowApplication("app_detail_bench"); }

const std::vector<PaletteColor> palette{{0.10, 0.55, 0.70, 0.5}, {0.58, 0.45, 0.60, 0.3}, {0.30, 0.40, 0.55, 0.2}};

// Canvas in points; drawn at scale 2.
void dotMatrix(benchmark::State& state, bool sprites) {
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
        if (sprites)
            painter.paint(p, frame, Qt::black, dpr);
        else
            DotMatrixPainter::paintDirect(p, frame, Qt::black);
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
void BM_DotMatrixFrame_ClearOnly(benchmark::State& state) {
    application();
    QImage canvas(int(state.range(0) * 2), int(state.range(1) * 2), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    for (auto _ : state) {
        canvas.fill(Qt::transparent);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

BENCHMARK(BM_DotMatrixFrame_ClearOnly)->Args({860, 780})->Args({1848, 1152})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DotMatrixFrame_Sprites)
    ->Args({860, 780})
    ->Args({1848, 1152})
    ->Args({240, 300})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DotMatrixFrame_NaiveEllipses)
    ->Args({860, 780})
    ->Args({1848, 1152})
    ->Args({240, 300})
    ->Unit(benchmark::kMillisecond);

QImage photo() {
    QImage image(1920, 1280, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1920, 1280);
    g.setColorAt(0, QColor(30, 60, 90));
    g.setColorAt(1, QColor(220, 180, 120));
    p.fillRect(image.rect(), g);
    return image;
}

void BM_DetailImageRepaint_CachedPixmap(benchmark::State& state) {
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

void BM_DetailImageRepaint_SmoothRescalePerPaint(benchmark::State& state) {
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

// Six artworks with long descriptions, each related to five others.
struct SteppingWorld {
    fakes::World world;
    std::unique_ptr<AppState> state;
    SteppingWorld() {
        std::string description;
        while (description.size() < 2000) description += "A long description of the painting and its making. ";
        description.resize(2000);
        for (auto& a : world.artworks) a.description = description;
        std::vector<ArtworkRelation> relations;
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 6; ++j) {
                if (i >= j) continue;
                ArtworkRelation r;
                r.id = "r" + std::to_string(i) + std::to_string(j);
                r.firstArtworkID = "a" + std::to_string(i);
                r.secondArtworkID = "a" + std::to_string(j);
                r.summary = LocalizedText{"A connection between the two works.", ""};
                relations.push_back(r);
            }
        }
        AppStateEnvironment e = world.environment();
        e.resources.loadRelations = [relations] { return std::make_shared<const ArtworkRelationCatalog>(relations); };
        state = std::make_unique<AppState>(e, world.services());
    }
};

void BM_ArrowStep_ToLaidOutPanel(benchmark::State& state) {
    application();
    SteppingWorld w;
    const auto& catalog = *w.state->catalog();
    ArtworkHandles all;
    for (const Artwork& artwork : catalog.artworks()) all.push_back(catalog.handle(artwork));
    w.state->navigation().showDetail(all.front(), all);
    QWidget window;
    window.resize(1100, 700);
    auto* overlay = new ArtworkDetailOverlay(*w.state, {}, ScreenProfile{}, MainWindowTab::gallery, &window);
    overlay->resize(1100, 700);
    window.show();
    QApplication::processEvents();
    int direction = 1;
    for (auto _ : state) {
        // The key goes through the overlay's own filter, as a real press does.
        QKeyEvent press(QEvent::KeyPress, direction > 0 ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(overlay, &press);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto& selected = w.state->navigation().detailNavigationState().selectedArtwork;
        if (selected && (selected->id == "a5" || selected->id == "a0")) direction = -direction;
    }
}
BENCHMARK(BM_ArrowStep_ToLaidOutPanel)->Unit(benchmark::kMillisecond);

void BM_ArrowStep_PanelContentAlone(benchmark::State& state) {
    application();
    SteppingWorld w;
    DetailInfoPanel panel(w.state->shownLanguage(), w.state->catalogs(), w.state->artworkImages());
    panel.resize(320, 600);
    panel.show();
    const auto& artworks = w.state->catalog()->artworks();
    std::size_t i = 0;
    for (auto _ : state) {
        panel.setArtwork(artworks[i++ % artworks.size()]);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_ArrowStep_PanelContentAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ovra
