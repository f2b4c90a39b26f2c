// The artist graph map's costs on the synthetic 300- and 1,000-artist graphs,
// each beside its reference in the same run:
// - a scene build (routing, placement, labels) at rest;
// - routing every line of a scene: the grid-indexed router against the
//   straightforward port that tests every disc (a fingerprint of the control
//   points labels both, so equal labels mean equal results);
// - frames of the surface at 1200 × 800, device scale 1 and 2, timed from the
//   start to the end of its paint event: a pan, a zoom glide (pinch and
//   Ctrl-scroll draw the same way), a highlight cross-fade with its label
//   fades, and a hover at rest; against one full vector frame of the scene;
// - the same frames in a real window, from the change to the flushed frame,
//   beside the floor (a bare widget of the same size filling and flushing
//   itself);
// - the crisp frame after a zoom stops (scene build and tiles on the
//   workers), also in a real window up to the flushed frame.
// The device scale is the screen's: run once plainly and once with
// QT_SCALE_FACTOR=2.
// Counters: scene builds and vector paints on the GUI thread while moving
// (both must stay 0) and the tiles' memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <cstring>
#include <future>
#include <memory>

#include "arthistory/graph/ArtistGraphPainter.hpp"
#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/graph/ArtistGraphText.hpp"
#include "arthistory/graph/ArtistGraphTileRenderer.hpp"
#include "data/SyntheticTimeline.hpp"
#include "graph/model/ArtistGraphReference.hpp"
#include "window/BenchWindow.hpp"

namespace ovra {
namespace {

QApplication& application() { return bench::windowApplication("app_graph_bench"); }

struct World {
    ArtistRelationGraph graph;
    ArtistRelationGraphLayout layout;
    std::vector<ArtistGraphRegion> regions;
    ArtistGraphSceneText text;

    explicit World(std::size_t artists)
        : graph(bench::syntheticTimeline(artists).document),
          layout(graph, ArtistRelationGraphLayout::Configuration::standard()),
          regions(ArtistGraphRegions::regions(graph, layout)),
          text{[](const std::string& id) { return "Painter " + id; },
               [](Movement m) { return std::string(displayName(m, AppLanguage::english)); },
               [](ArtHistoryTimelineConnectionKind k) { return std::string(rawValue(k)); }} {}

    ArtistGraphViewport viewport(double zoom) const {
        ArtistGraphViewport v{{1200, 800}, layout.bounds(), {40, 64, 64, 64}, 1, {}, 0, 0};
        v = v.normalised().atRest();
        return v.zoomed(zoom, {v.center.x, v.center.y}, {600, 420});
    }
    ArtistGraphHighlight highlight(std::optional<ArtistGraphSelection> selection) const {
        return ArtistGraphHighlight(graph, std::nullopt, std::move(selection));
    }
    // The artist with most connections.
    std::string hub() const {
        std::string chosen = graph.nodes().front().artistID;
        for (const auto& n : graph.nodes())
            if (n.degree > graph.node(chosen)->degree) chosen = n.artistID;
        return chosen;
    }
    ArtistGraphScene scene(double zoom) const {
        return ArtistGraphScene::make(viewport(zoom).atRest(), graph, {}, layout, regions, highlight(std::nullopt),
                                      text, artistGraphSceneMetrics());
    }
};

const World& world(std::size_t artists) {
    static std::map<std::size_t, std::unique_ptr<World>> worlds;
    auto& w = worlds[artists];
    if (!w) w = std::make_unique<World>(artists);
    return *w;
}

void sceneBuild(benchmark::State& state) {
    application();
    const auto& w = world(static_cast<std::size_t>(state.range(0)));
    w.scene(1.5);  // text measured once, as in the application
    for (auto _ : state) benchmark::DoNotOptimize(w.scene(1.5));
}
BENCHMARK(sceneBuild)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

std::uint64_t fingerprint(std::uint64_t h, const std::optional<PointD>& p) {
    auto mix = [&h](double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    if (!p) {
        mix(-1);
        return h;
    }
    mix(p->x);
    mix(p->y);
    return h;
}

void routing(benchmark::State& state, bool optimised) {
    application();
    const auto& w = world(static_cast<std::size_t>(state.range(0)));
    auto scene = w.scene(static_cast<double>(state.range(1)) / 2);
    std::vector<ArtistGraphDisc> discs;
    std::unordered_map<std::string, PointD> centers;
    for (const auto& a : scene.artists()) {
        discs.push_back({a.center, a.diameter / 2});
        centers[a.id] = a.center;
    }
    std::vector<std::pair<PointD, PointD>> lines;
    for (const auto& edge : w.graph.edges())
        lines.emplace_back(centers.at(edge.pair.first()), centers.at(edge.pair.second()));
    std::uint64_t print = 14695981039346656037ull;
    for (auto _ : state) {
        print = 14695981039346656037ull;
        if (optimised) {
            ArtistGraphLineRouter router(discs);
            for (const auto& [from, to] : lines) print = fingerprint(print, router.control(from, to));
        } else {
            for (const auto& [from, to] : lines) print = fingerprint(print, reference::control(from, to, discs));
        }
    }
    state.SetLabel("lines " + std::to_string(lines.size()) + " fingerprint " + std::to_string(print % 1000000007));
}
void routingOptimised(benchmark::State& state) { routing(state, true); }
void routingReference(benchmark::State& state) { routing(state, false); }
// Arguments: artists, zoom × 2.
BENCHMARK(routingOptimised)->Args({300, 2})->Args({300, 4})->Args({1000, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(routingReference)->Args({300, 2})->Args({300, 4})->Args({1000, 2})->Unit(benchmark::kMillisecond);

// A surface over a world, at rest and settled, with an injected clock.
struct SurfaceRig {
    const World& w;
    double now = 1000;
    ArtistGraphSurface surface;
    QImage target;

    explicit SurfaceRig(const World& world) : w(world) {
        surface.setGraph(&w.graph, &w.layout, &w.regions);
        surface.setText(AppLanguage::english, w.text);
        surface.setClock([this] { return now; });
        surface.tiles().setClock([this] { return now; });
        surface.resize(1200, 800);
        surface.setAppearance(ColorScheme::light, false);
        surface.setViewport(w.viewport(1.5), false);
        surface.setHighlight(w.highlight(std::nullopt), false);
        const double scale = surface.devicePixelScale();
        target = QImage(QSize(1200, 800) * scale, QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(scale);
        settle();
    }
    void settle() {
        now += 1;
        frame();
        surface.settle(20000);
        frame();
    }
    double frame() {
        surface.render(&target);
        return surface.counters().lastFrameMilliseconds;
    }
};

void report(benchmark::State& state, SurfaceRig& rig, std::int64_t buildsBefore, std::int64_t guiBefore,
            std::int64_t vectorBefore) {
    const auto& c = rig.surface.counters();
    state.counters["builds_while_moving"] = static_cast<double>(rig.surface.scenes().buildCount() - buildsBefore);
    state.counters["gui_scene_builds"] = static_cast<double>(c.scenesBuiltOnGuiThread - guiBefore);
    state.counters["gui_vector_paints"] = static_cast<double>(c.vectorPaintsOnGuiThread - vectorBefore);
    state.counters["tile_MB"] = static_cast<double>(rig.surface.tiles().bytes()) / (1 << 20);
}

enum class FrameKind { pan, glide, crossFade, hover };

// What each kind of frame changes, the same offscreen and in a window: the
// destinations are cached first, as after the first visit; then each step
// makes the next frame's change.
class FrameSteps {
public:
    FrameSteps(SurfaceRig& rig, const World& w, FrameKind kind)
        : rig_(rig), w_(w), kind_(kind), hub_(w.hub()), rest_(rig.surface.viewport()) {
        auto& s = rig_.surface;
        if (kind_ == FrameKind::glide) {
            s.setViewport(zoomed(), false);
            rig_.settle();
            s.setViewport(rest_, false);
            rig_.settle();
        }
        if (kind_ == FrameKind::crossFade || kind_ == FrameKind::hover) {
            s.setHighlight(w_.highlight(ArtistGraphSelection::artist(hub_)), false);
            rig_.settle();
            s.setHighlight(w_.highlight(std::nullopt), false);
            rig_.settle();
        }
    }

    // The next frame's change; true when only the clock moved on, so the
    // surface has to be asked for the frame.
    bool next() {
        auto& s = rig_.surface;
        ++step_;
        switch (kind_) {
        case FrameKind::pan: s.setViewport(s.viewport().panned({step_ % 2 ? 7.0 : -7.0, 3.0}), false); return false;
        case FrameKind::glide:
            // Every 12 frames a new glide between the two cached zooms.
            if (step_ % 12 == 1) {
                zoomedIn_ = !zoomedIn_;
                s.setViewport(zoomedIn_ ? zoomed() : rest_, true);
            }
            rig_.now += 0.02;
            return true;
        case FrameKind::crossFade:
            if (step_ % 12 == 1) {
                selected_ = !selected_;
                s.setHighlight(
                    w_.highlight(selected_ ? std::optional(ArtistGraphSelection::artist(hub_)) : std::nullopt), true);
            }
            rig_.now += 0.02;
            return true;
        case FrameKind::hover:
            s.setAppearance(ColorScheme::light, true);  // the emphasis at once
            s.hoverModel().setTarget(step_ % 2 ? std::optional(ArtistGraphSceneTarget::artist(hub_)) : std::nullopt);
            return false;
        }
        return false;
    }

    static std::string name(FrameKind kind) {
        static const char* names[] = {"pan", "glide", "cross-fade", "hover"};
        return names[static_cast<int>(kind)];
    }

private:
    ArtistGraphViewport zoomed() const { return rest_.zoomed(2, rest_.center, {600, 400}); }

    SurfaceRig& rig_;
    const World& w_;
    FrameKind kind_;
    std::string hub_;
    ArtistGraphViewport rest_;
    int step_ = 0;
    bool zoomedIn_ = false;
    bool selected_ = false;
};

// Arguments: artists, frame kind.
void frames(benchmark::State& state) {
    application();
    const auto& w = world(static_cast<std::size_t>(state.range(0)));
    const auto kind = static_cast<FrameKind>(state.range(1));
    SurfaceRig rig(w);
    auto& s = rig.surface;
    FrameSteps steps(rig, w, kind);
    auto buildsBefore = s.scenes().buildCount();
    auto guiBefore = s.counters().scenesBuiltOnGuiThread;
    auto vectorBefore = s.counters().vectorPaintsOnGuiThread;
    for (auto _ : state) {
        steps.next();
        state.SetIterationTime(rig.frame() / 1000);
    }
    report(state, rig, buildsBefore, guiBefore, vectorBefore);
    state.SetLabel(FrameSteps::name(kind) + " at scale " + std::to_string(s.devicePixelScale()));
}
void framesArguments(benchmark::internal::Benchmark* b) {
    for (int artists : {300, 1000})
        for (int kind = 0; kind < 4; ++kind) b->Args({artists, kind});
}
BENCHMARK(frames)->Apply(framesArguments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(96);

// The same frames in a real window, as a person sees them: from the change
// to the frame painted and flushed (a glide or cross-fade frame is the
// ticker's step: the clock moved on and the surface asked to repaint),
// beside the floor in the same run: a bare widget of the window's size
// filling and flushing itself. Arguments: artists, frame kind.
void windowFrames(benchmark::State& state) {
    application();
    const auto& w = world(static_cast<std::size_t>(state.range(0)));
    const auto kind = static_cast<FrameKind>(state.range(1));
    SurfaceRig rig(w);
    auto& s = rig.surface;
    bench::showExposed(s);
    rig.settle();
    FrameSteps steps(rig, w, kind);
    bench::settle();
    auto buildsBefore = s.scenes().buildCount();
    auto guiBefore = s.counters().scenesBuiltOnGuiThread;
    auto vectorBefore = s.counters().vectorPaintsOnGuiThread;
    bench::PaintCounter counter;
    s.installEventFilter(&counter);
    std::vector<double> times;
    QElapsedTimer timer;
    for (auto _ : state) {
        const int paints = counter.paints;
        timer.start();
        if (steps.next()) s.update();
        bench::flushFrame(s, counter, paints);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    s.removeEventFilter(&counter);
    const double frames = static_cast<double>(times.size());
    const std::vector<double> floor = bench::floorFrames(s.window()->size());
    bench::reportFrames(state, times, &floor, &s);
    report(state, rig, buildsBefore, guiBefore, vectorBefore);
    if (frames > 0) state.counters["paints_per_frame"] = static_cast<double>(counter.paints) / frames;
    state.SetLabel(FrameSteps::name(kind) + " in a window at scale " + std::to_string(s.devicePixelScale()));
}
BENCHMARK(windowFrames)->Apply(framesArguments)->Unit(benchmark::kMillisecond)->Iterations(240);

// The reference: the whole frame drawn as vectors.
void vectorFrame(benchmark::State& state) {
    application();
    const auto& w = world(static_cast<std::size_t>(state.range(0)));
    const double scale = std::max(1.0, application().devicePixelRatio());
    auto scene = w.scene(1.5);
    auto v = w.viewport(1.5);
    auto origin = ArtistGraphSurfaceMaths::origin(v, scale);
    QImage target(QSize(1200, 800) * scale, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(scale);
    ArtistGraphPaintInput input{&scene, nullptr, 1, ColorScheme::light, scale, nullptr, nullptr, 0};
    for (auto _ : state) {
        target.fill(ArtistGraphColors::ground(ColorScheme::light));
        QPainter p(&target);
        ArtistGraphPainter::draw(p, input, origin, {1200, 800});
    }
}
BENCHMARK(vectorFrame)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// From the end of a zoom to its crisp frame: a new scene built and its tiles
// drawn on the workers.
void crispFrameAfterZoom(benchmark::State& state) {
    application();
    const auto& w = world(static_cast<std::size_t>(state.range(0)));
    SurfaceRig rig(w);
    auto& s = rig.surface;
    const auto rest = s.viewport();
    double zoom = 1.5;
    const auto framesBefore = s.counters().frames;
    for (auto _ : state) {
        zoom = zoom >= 3.5 ? 1.6 : zoom + 0.1;  // a zoom not seen before: nothing cached
        s.setViewport(rest.zoomed(zoom, rest.center, {600, 400}), false);
        QElapsedTimer timer;
        timer.start();
        s.settle(20000);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["tile_MB"] = static_cast<double>(s.tiles().bytes()) / (1 << 20);
    // Frames painted on the GUI thread from the zoom to its crisp frame.
    state.counters["frames"] =
        static_cast<double>(s.counters().frames - framesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(crispFrameAfterZoom)->Arg(300)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

// The crisp frame after a zoom in a real window: from the zoom to its last
// frame painted and flushed, scene built and tiles drawn on the workers (the
// pool's thread count is the "pool_threads" counter; pin the run to two
// cores for the two-core figure).
void crispFrameAfterZoomInWindow(benchmark::State& state) {
    application();
    const auto& w = world(static_cast<std::size_t>(state.range(0)));
    SurfaceRig rig(w);
    auto& s = rig.surface;
    bench::showExposed(s);
    rig.settle();
    const auto rest = s.viewport();
    double zoom = 1.5;
    std::vector<double> times;
    QElapsedTimer timer;
    for (auto _ : state) {
        zoom = zoom >= 3.5 ? 1.6 : zoom + 0.1;  // a zoom not seen before: nothing cached
        timer.start();
        s.setViewport(rest.zoomed(zoom, rest.center, {600, 400}), false);
        s.settle(20000);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    bench::reportFrames(state, times, nullptr, &s);
    state.counters["pool_threads"] = QThreadPool::globalInstance()->maxThreadCount();
    state.counters["tile_MB"] = static_cast<double>(s.tiles().bytes()) / (1 << 20);
}
BENCHMARK(crispFrameAfterZoomInWindow)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(24);

// Every tile of one resting view at zoom 2.5, drawn one after another on one
// thread of the global pool (as the renderer's workers draw them), against
// the same tiles drawn with nothing culled or clipped (each tile the whole
// scene's drawing, as the tile tests' reference). Time: the drawing
// thread's processor time.
void tilesOfAView(benchmark::State& state) {
    application();
    const auto& w = world(static_cast<std::size_t>(state.range(0)));
    const bool whole = state.range(1) != 0;
    const double scale = std::max(1.0, application().devicePixelRatio());
    auto scene = std::make_shared<const ArtistGraphScene>(w.scene(2.5));
    auto origin = ArtistGraphSurfaceMaths::origin(w.viewport(2.5).atRest(), scale);
    ArtistGraphTileRenderer::Layer layer{scene, ColorScheme::light, scale, nullptr, 0};
    const double side = ArtistGraphTileRenderer::tilePoints(scale);
    const RectD view{-origin.x, -origin.y, 1200, 800};
    const int c0 = static_cast<int>(std::floor(std::max(view.minX(), 0.0) / side));
    const int r0 = static_cast<int>(std::floor(std::max(view.minY(), 0.0) / side));
    const double maxX = std::min(view.maxX(), scene->size().width), maxY = std::min(view.maxY(), scene->size().height);
    const RectD everything{-10, -10, scene->size().width + 20, scene->size().height + 20};
    int count = 0;
    auto draw = [&](int c, int r) {
        if (!whole) return ArtistGraphTileRenderer::render(layer, c, r);
        QImage image(ArtistGraphTileRenderer::kTilePixels, ArtistGraphTileRenderer::kTilePixels,
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(ArtistGraphColors::ground(ColorScheme::light));
        QPainter p(&image);
        p.translate(-c * side, -r * side);
        ArtistGraphPaintInput input{scene.get(), nullptr, 1, ColorScheme::light, scale, nullptr, nullptr, 0};
        ArtistGraphPainter::paintBase(p, input, everything);
        return image;
    };
    auto all = [&] {
        count = 0;
        for (int r = r0; r * side < maxY; ++r) {
            for (int c = c0; c * side < maxX; ++c) {
                benchmark::DoNotOptimize(draw(c, r));
                ++count;
            }
        }
    };
    for (auto _ : state) {
        // The time is handed over through the future's shared state, which
        // outlives this iteration whatever the pool thread does last.
        const auto timed = std::make_shared<std::promise<double>>();
        auto done = timed->get_future();
        QThreadPool::globalInstance()->start([&all, timed] {
            timespec a{}, b{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
            all();
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
            timed->set_value(static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 +
                             static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e6);
        });
        state.SetIterationTime(done.get() / 1000);
    }
    state.SetLabel(std::string(whole ? "whole drawing" : "tiles") + ", " + std::to_string(count) + " tiles at scale " +
                   std::to_string(scale));
}
// Arguments: artists, reference.
BENCHMARK(tilesOfAView)
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ovra
