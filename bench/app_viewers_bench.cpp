// The close-look and context viewers' frame costs, each beside its
// reference in the same run:
// - a close-look frame of a 6000 × 4000 image at device pixel ratio 2, at
//   scales 1, 2 and 5 (aperture 760), the whole viewer as it is drawn on
//   screen: the composed surround, the mip level's visible part through the
//   circle, the ring and the controls; beside it the same surround and
//   image drawn by the painter through a clip path; and the part a zoom or
//   pan step repaints (the aperture's square);
// - the same viewer in a real window: a pan or zoom step from the input to
//   the flushed frame, beside the floor (a bare widget of the same size
//   filling and flushing itself);
// - the aperture alone, like for like, at the same scales: a black ground
//   and the image through the circular clip, drawn from the mip level's
//   visible part by the renderer against the whole decoded image;
// - an inspector frame, 4096 × 3072 fitted into an 1800 × 1200 canvas: the
//   mip level against the whole image;
// - the GUI thread's longest step when the image arrives: handing it to the
//   renderer and drawing, then taking the chain and drawing, then taking the
//   composed surround and drawing (chain and surround made on pool threads),
//   against making the chain at once on the GUI thread;
// - the memory the close-look viewer holds for the image, its mip chain and
//   composed surround, at device pixel ratio 2 (counter
//   bytes_ratio: held bytes over the decoded image's) and the process's
//   resident growth after five open/close cycles;
// - a places-map frame with 12 tiles while panning: cached tiles drawn to
//   their rectangles, against rescaling every tile for every frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QKeyEvent>
#include <QPainterPath>
#include <QResizeEvent>
#include <QThreadPool>

#include <chrono>
#include <ctime>
#include <fstream>

#include "../tests/app/detail/DetailTestWorld.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "viewers/ApertureSurround.hpp"
#include "viewers/ArtworkMonocularView.hpp"
#include "viewers/PlaceMapView.hpp"
#include "viewers/ViewerWorkPool.hpp"
#include "viewers/ZoomedImageRenderer.hpp"
#include "window/BenchWindow.hpp"

namespace ovra {
namespace {

QApplication& application() { return bench::windowApplication("app_viewers_bench"); }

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
            world.state->shownLanguage(), world.state->artworkImages(), world.artwork(0), [] {}, [] { return true; });
        view->resize(1200, 1100);  // aperture 760
        view->show();
        QCoreApplication::processEvents();
    }
    ~MonocularScene() {
        view.reset();
        world.images->cancelAll();
        detailtest::DetailWorld::settle();
    }
    // Lets the pool threads finish and their results land.
    static void settlePool() {
        for (int i = 0; i < 3; ++i) {
            ViewerWorkPool::waitForDone();
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }
};

// A close-look viewer over the big image at the benchmark's zoom (its
// argument in halves), with the surround composed and a frame at scale 2 to
// draw into.
struct CloseLookScene {
    QApplication& app = application();  // before the viewer's widgets
    MonocularScene scene;
    QImage frame{QSize(1200, 1100) * 2, QImage::Format_ARGB32_Premultiplied};
    explicit CloseLookScene(const benchmark::State& state) {
        scene.view->loader()->adopt(bigImage());
        scene.view->renderer()->setImageNow(bigImage());
        scene.view->zoom(double(state.range(0)) / 2, false);
        frame.setDevicePixelRatio(2);
        scene.view->render(&frame);  // the surround is composed once, off this thread
        MonocularScene::settlePool();
    }
};

void closeLookFrame(benchmark::State& state, bool step) {
    CloseLookScene close(state);
    MonocularScene& scene = close.scene;
    QImage& frame = close.frame;
    const int compositions = scene.view->surround()->compositionCount();
    const QRegion region =
        step ? QRegion(scene.view->apertureRect().toAlignedRect().adjusted(-2, -2, 2, 2)) : QRegion(scene.view->rect());
    for (auto _ : state) {
        scene.view->render(&frame, region.boundingRect().topLeft(), region);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["scale"] = scene.view->state().scale;
    state.counters["compositions_per_frame"] =
        double(scene.view->surround()->compositionCount() - compositions) / double(state.iterations());
}
// The whole viewer, as after a resize or when it first shows the image.
void BM_CloseLookFrame_MipLevel(benchmark::State& state) { closeLookFrame(state, false); }

// The reference for the frame: the same surround, image and circle drawn
// with the painter (the surround copied with its pixels repeated, the mip
// level's visible part drawn smoothly through an antialiased clip path), as
// the viewer draws at a fractional display scale. Ring and controls are left
// out, so it is the lower bound of that way.
void BM_CloseLookFrame_PainterReference(benchmark::State& state) {
    CloseLookScene close(state);
    MonocularScene& scene = close.scene;
    QImage& frame = close.frame;
    const QImage surround = scene.view->surround()->latest();
    const QRectF aperture = scene.view->apertureRect();
    const auto shown = scene.view->displayedState();
    const MonocularSize rendered =
        ArtworkMonocularGeometry::renderedImageSize(scene.view->diameter(), 1.5, shown.scale);
    const QRectF imageRect(aperture.center().x() - rendered.width / 2 + shown.offset.width,
                           aperture.center().y() - rendered.height / 2 + shown.offset.height, rendered.width,
                           rendered.height);
    for (auto _ : state) {
        QPainter p(&frame);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QRectF(0, 0, 1200, 1100), surround);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(aperture);
        p.setClipPath(circle);
        scene.view->renderer()->draw(p, imageRect, aperture, 2);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["scale"] = scene.view->state().scale;
}
// What a zoom or pan step repaints: the aperture and its ring.
void BM_CloseLookFrame_ApertureStep(benchmark::State& state) { closeLookFrame(state, true); }

// A close-look step in a real window, as a person sees it: a pan step
// (range 1 = 0) or a zoom step (1) at the zoom of range 0, from the step to
// the frame painted and flushed, beside the floor in the same run (a bare
// widget of the window's size filling and flushing itself).
void BM_CloseLookWindowFrame(benchmark::State& state) {
    CloseLookScene close(state);
    MonocularScene& scene = close.scene;
    ArtworkMonocularView& view = *scene.view;
    const bool zooms = state.range(1) != 0;
    bench::showExposed(view);
    // The surround at the window's own display scale, composed on the pool.
    view.repaint();
    MonocularScene::settlePool();
    view.repaint();
    bench::settle();
    const int compositions = view.surround()->compositionCount();
    bench::PaintCounter counter;
    view.installEventFilter(&counter);
    std::vector<double> times;
    QElapsedTimer timer;
    int step = 0;
    for (auto _ : state) {
        const int paints = counter.paints;
        const bool forth = step++ % 2 == 0;
        timer.start();
        if (zooms)
            view.zoom(forth ? 1.25 : 0.8, false);
        else
            view.pan({forth ? 37.0 : -37.0, forth ? 11.0 : -11.0});
        bench::flushFrame(view, counter, paints);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    view.removeEventFilter(&counter);
    const double frames = double(times.size());
    const std::vector<double> floor = bench::floorFrames(view.window()->size());
    bench::reportFrames(state, times, &floor, &view);
    state.counters["zoom"] = view.state().scale;
    if (frames > 0) {
        state.counters["paints_per_frame"] = double(counter.paints) / frames;
        state.counters["compositions_per_frame"] = double(view.surround()->compositionCount() - compositions) / frames;
    }
}

// The aperture alone: a black ground, then the image through the circle at
// the viewer's scale, either drawn by the renderer from the mip level's
// visible part or drawn straight from the whole decoded image.
void apertureFrame(benchmark::State& state, bool mip) {
    application();
    static ZoomedImageRenderer renderer;
    if (mip && !renderer.hasImage()) renderer.setImageNow(bigImage());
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
        if (mip)
            renderer.draw(p, target, aperture, 2);
        else
            p.drawImage(target, bigImage());
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["scale"] = scale;
}
void BM_CloseLookAperture_MipLevel(benchmark::State& state) { apertureFrame(state, true); }
void BM_CloseLookAperture_WholeImage(benchmark::State& state) { apertureFrame(state, false); }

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

// The GUI thread's longest step when the image arrives: the arrival and the
// frame drawn at once, then each result of the pool landing with the frame
// drawn from it.
void arrival(benchmark::State& state, bool background) {
    application();
    bigImage();  // made before anything is timed
    MonocularScene scene;
    QImage frame(QSize(1200, 1100) * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    scene.view->render(&frame);  // the loading frame's surround
    MonocularScene::settlePool();
    double worst = 0, worstCpu = 0;
    double worstStep[3] = {0, 0, 0};
    // The GUI thread's own processor time beside the wall time: on a busy
    // machine the wall time also counts other programs' turns.
    const auto threadCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    const auto timed = [&](int index, const auto& step) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        step();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worstCpu = std::max(worstCpu, threadCpuMs() - cpuStart);
        worst = std::max(worst, ms);
        worstStep[index] = std::max(worstStep[index], ms);
        return ms;
    };
    for (auto _ : state) {
        double total = timed(0, [&] {
            scene.view->loader()->adopt(bigImage());
            if (!background) scene.view->renderer()->setImageNow(bigImage());
            scene.view->render(&frame);
        });
        state.PauseTiming();
        for (int landing = 0; landing < 2; ++landing) {
            // The chain, then the surround made for it.
            ViewerWorkPool::waitForDone();
            QThreadPool::globalInstance()->waitForDone();
            total += timed(1 + landing, [&] {
                // The result's hand-over, then one frame at ratio 2 (the
                // offscreen window's own repaint is left out).
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
                scene.view->render(&frame);
            });
        }
        state.counters["all_steps_ms"] = total;
        MonocularScene::settlePool();
        scene.view->loader()->reset();
        scene.view->render(&frame);
        MonocularScene::settlePool();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["arrival_ms"] = worstStep[0];
    state.counters["chain_landing_ms"] = worstStep[1];
    state.counters["surround_landing_ms"] = worstStep[2];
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
            MonocularScene::settlePool();
            QImage frame(QSize(1200, 1100) * 2, QImage::Format_ARGB32_Premultiplied);
            frame.setDevicePixelRatio(2);
            scene.view->render(&frame);
            MonocularScene::settlePool();
            scene.view->render(&frame);
            ratio = double(scene.view->heldBytes()) / double(decoded.sizeInBytes());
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
    map.resize(880, 520);
    // Laid out without being shown: nothing asks the network.
    QResizeEvent resize(map.size(), QSize());
    QCoreApplication::sendEvent(&map, &resize);
    // A zoom at which both positions of the pan show 12 tiles (4 × 3).
    const auto tilesAfterStep = [&](Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&map, &press);
        return map.camera().visibleTiles(19).size();
    };
    for (int attempt = 0; attempt < 400; ++attempt) {
        const std::size_t here = map.camera().visibleTiles(19).size();
        const std::size_t there = tilesAfterStep(Qt::Key_Right);
        tilesAfterStep(Qt::Key_Left);
        if (here == 12 && there == 12) break;
        map.zoomBy(0.005);
    }
    QImage tile = photo(256, 256);
    const auto tiles = map.camera().visibleTiles(19);
    QImage frame(map.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    double drawn = 0;
    for (auto _ : state) {
        if (cached) {
            // One pan step per frame, as a drag does.
            QKeyEvent key(QEvent::KeyPress, step % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(&map, &key);
            const auto visible = map.camera().visibleTiles(19);
            for (const auto& t : visible)
                if (!map.tiles()->tile(t.tile)) map.tiles()->adopt(t.tile, tile);
            drawn += double(visible.size());
            map.render(&frame);
        } else {
            QPainter p(&frame);
            for (const auto& t : tiles) {
                const QImage scaled = tile.scaled(int(std::ceil(t.size)), int(std::ceil(t.size)), Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation);
                p.drawImage(QPointF(t.left + (step % 3), t.top), scaled);
            }
            drawn += double(tiles.size());
        }
        ++step;
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["tiles"] = drawn / double(state.iterations());
}
void BM_MapFrame_CachedTiles(benchmark::State& state) { mapFrame(state, true); }

// A frame without tiles: the country outlines as vectors (cut to the view),
// the graticule, the scale bar, the locator and the notice, at a town's
// span (arg 0) and at the whole world (arg 1).
void BM_MapFrame_OfflineOutlines(benchmark::State& state) {
    application();
    ArtworkPlace place;
    place.id = "p";
    place.kind = ArtworkPlace::Kind::collection;
    place.precision = ArtworkPlace::Precision::city;
    place.latitude = 38.358486;
    place.longitude = -9.287464;
    PlaceMapView map(place, AppLanguage::english, MapTileSettings{});
    map.resize(620, 300);
    QResizeEvent resize(map.size(), QSize());
    QCoreApplication::sendEvent(&map, &resize);
    if (state.range(0) == 1) map.zoomBy(-20);
    QImage frame(map.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, step++ % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(&map, &key);
        map.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
void BM_MapFrame_RescaledTiles(benchmark::State& state) { mapFrame(state, false); }

BENCHMARK(BM_CloseLookFrame_MipLevel)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseLookFrame_PainterReference)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseLookFrame_ApertureStep)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseLookWindowFrame)->Args({2, 0})->Args({2, 1})->Args({5, 0})->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CloseLookAperture_MipLevel)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseLookAperture_WholeImage)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InspectorFrame_MipLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InspectorFrame_WholeImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageArrival_ChainOnPool)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageArrival_ChainOnGuiThread)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseLookMemory_FiveCycles)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrame_CachedTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrame_RescaledTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrame_OfflineOutlines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ovra
