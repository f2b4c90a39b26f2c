// The close-look and context viewers' frame costs, each beside its
// reference in the same run:
// - a close-look frame of a 6000 × 4000 image at device pixel ratio 2, at
//   scales 1, 2 and 5 (aperture 760): the mip level's visible part, against
//   drawing the whole image through the circular clip;
// - an inspector frame, 4096 × 3072 fitted into an 1800 × 1200 canvas: the
//   mip level against the whole image;
// - the GUI thread's time when the image arrives: handing it to the renderer
//   (the chain is made on a pool thread) against making the chain at once;
// - the memory the close-look viewer holds for the image (counter
//   bytes_ratio: held bytes over the decoded image's) and the process's
//   resident growth after five open/close cycles;
// - a places-map frame with 12 tiles while panning: cached tiles drawn to
//   their rectangles, against rescaling every tile for every frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QKeyEvent>
#include <QPainterPath>
#include <QResizeEvent>
#include <QThreadPool>

#include <chrono>
#include <fstream>

#include "../tests/app/detail/DetailTestWorld.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "viewers/ArtworkMonocularView.hpp"
#include "viewers/PlaceMapView.hpp"
#include "viewers/ZoomedImageRenderer.hpp"

namespace ovra {
namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "app_viewers_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

QImage photo(int w, int h) {
    // A picture with detail everywhere (gradients and a fine pattern).
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = qRgb((x * 255 / w) ^ (y & 7), (y * 255 / h) ^ (x & 15), (x + y) & 255);
    }
    return image;
}

const QImage& bigImage() {
    static const QImage image = photo(6000, 4000);
    return image;
}

struct MonocularScene {
    detailtest::DetailWorld world;
    std::unique_ptr<ArtworkMonocularView> view;
    MonocularScene() {
        world.world.artworks[0] = fakes::artwork("a0", false, 6000, 4000);
        world.start();
        view = std::make_unique<ArtworkMonocularView>(
            *world.state, world.artwork(0), [] {}, [] { return true; });
        view->resize(1200, 1100);  // aperture 760
        view->show();
        QCoreApplication::processEvents();
    }
    ~MonocularScene() {
        view.reset();
        world.images->cancelAll();
        detailtest::DetailWorld::settle();
    }
};

void BM_CloseLookFrame_MipLevel(benchmark::State& state) {
    application();
    MonocularScene scene;
    scene.view->loader()->adopt(bigImage());
    scene.view->renderer()->setImageNow(bigImage());
    scene.view->zoom(double(state.range(0)) / 2, false);
    QImage frame(QSize(1200, 1100) * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    scene.view->render(&frame);  // the backdrop is made once
    for (auto _ : state) {
        scene.view->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["scale"] = scene.view->state().scale;
}

// The straightforward draw: the whole decoded image through the circle.
void BM_CloseLookFrame_WholeImage(benchmark::State& state) {
    application();
    const double scale = std::clamp(double(state.range(0)), 1.0, 5.0);
    const double d = 760;
    const MonocularSize size = ArtworkMonocularGeometry::renderedImageSize(d, 1.5, scale);
    QImage frame(QSize(1200, 1100) * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    const QRectF aperture(600 - d / 2, 550 - d / 2, d, d);
    const QRectF target(600 - size.width / 2, 550 - size.height / 2, size.width, size.height);
    for (auto _ : state) {
        QPainter p(&frame);
        p.fillRect(QRectF(0, 0, 1200, 1100), Qt::black);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(aperture);
        p.setClipPath(circle);
        p.drawImage(target, bigImage());
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["scale"] = scale;
}

void inspectorFrame(benchmark::State& state, bool mip) {
    application();
    static const QImage source = photo(4096, 3072);
    ZoomedImageRenderer renderer;
    renderer.setImageNow(source);
    QImage frame(1800, 1200, QImage::Format_ARGB32_Premultiplied);
    const QSizeF fitted = QSizeF(4096, 3072).scaled(QSizeF(1800, 1200), Qt::KeepAspectRatio);
    const QRectF target(QPointF((1800 - fitted.width()) / 2, (1200 - fitted.height()) / 2), fitted);
    for (auto _ : state) {
        QPainter p(&frame);
        p.fillRect(frame.rect(), Qt::black);
        if (mip) {
            renderer.draw(p, target, QRectF(frame.rect()), 1);
        } else {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, source);
        }
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
void BM_InspectorFrame_MipLevel(benchmark::State& state) { inspectorFrame(state, true); }
void BM_InspectorFrame_WholeImage(benchmark::State& state) { inspectorFrame(state, false); }

// What the GUI thread spends when the image arrives, including the first
// frame drawn from it.
void arrival(benchmark::State& state, bool background) {
    application();
    MonocularScene scene;
    QImage frame(QSize(1200, 1100) * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    double worst = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.view->loader()->adopt(bigImage());
        if (!background) scene.view->renderer()->setImageNow(bigImage());
        scene.view->render(&frame);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
        state.PauseTiming();
        // Let the pool finish before the next arrival.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        scene.view->loader()->reset();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
}
void BM_ImageArrival_ChainOnPool(benchmark::State& state) { arrival(state, true); }
void BM_ImageArrival_ChainOnGuiThread(benchmark::State& state) { arrival(state, false); }

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

void BM_CloseLookMemory_FiveCycles(benchmark::State& state) {
    application();
    double ratio = 0;
    long growth = 0;
    for (auto _ : state) {
        const long before = residentKilobytes();
        for (int cycle = 0; cycle < 5; ++cycle) {
            MonocularScene scene;
            const QImage decoded = photo(6000, 4000);
            scene.view->loader()->adopt(decoded);
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            QImage frame(QSize(1200, 1100), QImage::Format_ARGB32_Premultiplied);
            scene.view->render(&frame);
            ratio = double(scene.view->renderer()->byteCount()) / double(decoded.sizeInBytes());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        growth = residentKilobytes() - before;
    }
    state.counters["bytes_ratio"] = ratio;
    state.counters["rss_growth_mb"] = double(growth) / 1024;
    state.counters["image_mb"] = 6000.0 * 4000 * 4 / 1024 / 1024;
}

void mapFrame(benchmark::State& state, bool cached) {
    application();
    ArtworkPlace place;
    place.id = "p";
    place.kind = ArtworkPlace::Kind::collection;
    place.precision = ArtworkPlace::Precision::city;
    place.latitude = 52.011667;
    place.longitude = 4.359167;
    MapTileSettings settings;
    settings.urlTemplate = "http://127.0.0.1:9/{z}/{x}/{y}.png";  // never asked: every tile is cached
    settings.attribution = "Bench";
    PlaceMapView map(place, AppLanguage::english, settings);
    map.resize(880, 520);  // 12 tiles at a fractional zoom
    // Laid out without being shown: nothing asks the network.
    QResizeEvent resize(map.size(), QSize());
    QCoreApplication::sendEvent(&map, &resize);
    QImage tile = photo(256, 256);
    const auto tiles = map.camera().visibleTiles(19);
    QImage frame(map.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        if (cached) {
            // One pan step per frame, as a drag does.
            QKeyEvent key(QEvent::KeyPress, step % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(&map, &key);
            for (const auto& t : map.camera().visibleTiles(19))
                if (!map.tiles()->tile(t.tile)) map.tiles()->adopt(t.tile, tile);
            map.render(&frame);
        } else {
            QPainter p(&frame);
            for (const auto& t : tiles) {
                const QImage scaled = tile.scaled(int(std::ceil(t.size)), int(std::ceil(t.size)), Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation);
                p.drawImage(QPointF(t.left + (step % 3), t.top), scaled);
            }
        }
        ++step;
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["tiles"] = double(tiles.size());
}
void BM_MapFrame_CachedTiles(benchmark::State& state) { mapFrame(state, true); }
void BM_MapFrame_RescaledTiles(benchmark::State& state) { mapFrame(state, false); }

BENCHMARK(BM_CloseLookFrame_MipLevel)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseLookFrame_WholeImage)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InspectorFrame_MipLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InspectorFrame_WholeImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageArrival_ChainOnPool)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageArrival_ChainOnGuiThread)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseLookMemory_FiveCycles)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrame_CachedTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrame_RescaledTiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ovra
