// The graph screen's model work on a synthetic 300-artist graph, each figure
// beside its reference in one run:
// - a selection or filter change (highlight and camera target) with the
//   restricted graphs kept per kind set, beside the same change restricting
//   the graph afresh (one copy per change); counter: graph copies per change;
// - the panel contents for the artist with the most lines and for a path of
//   six artists;
// - one wheel line and one Ctrl+wheel line through the translator into the
//   camera, beside the bare viewport operation; counter: published changes;
// - one keystroke in the artist picker over 1,000 names with the names folded
//   once, beside folding every name per keystroke;
// - the event loop while the layout is computed: a 1-ms timer on the GUI
//   thread while a 300- or 1,000-artist layout runs on the low-priority
//   worker, with the longest gap between two ticks (counter max_gap_ms),
//   beside the same timer with nothing running and beside the layout on the
//   GUI thread (its whole time is one gap); and the application's own warm-up
//   of the shipped graph (ArtistGraph::loadLayout) once.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/graph/ArtistGraphLayoutLoading.hpp"
#include "arthistory/graph/model/ArtistGraphHighlight.hpp"
#include "arthistory/graph/model/ArtistGraphInput.hpp"
#include "arthistory/graph/model/ArtistGraphPanelModel.hpp"
#include "arthistory/graph/model/ArtistGraphScreenController.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "data/ShippedDataGuard.hpp"
#include "data/SyntheticTimeline.hpp"
#include "support/Text.hpp"

namespace ovra {
namespace {

struct NullPort : ArtistGraphNavigationPort {
    std::optional<std::string> pendingGraphArtist() const override { return std::nullopt; }
    void clearPendingGraphArtist() override {}
    std::optional<ArtistGraphHandOver::ViewRequest> pendingViewRequest() const override { return std::nullopt; }
    void clearPendingViewRequest() override {}
    void handOver(const ArtistGraphHandOver::Value&) override {}
};

struct World {
    ArtHistoryTimeline timeline;
    ArtistRelationGraph graph;
    ArtistRelationGraphLayout layout;
    std::shared_ptr<const ArtworkCatalog> catalog = ArtworkCatalog::make({}, {}, {});
    std::vector<std::string> ids;
    std::string hub;

    explicit World(std::size_t artists) {
        const auto document = bench::syntheticTimeline(artists).document;
        timeline = ArtHistoryTimeline(document);
        graph = ArtistRelationGraph(document);
        layout = ArtistRelationGraphLayout(graph, ArtistRelationGraphLayout::Configuration::standard());
        std::int64_t best = -1;
        for (const auto& node : graph.nodes()) {
            ids.push_back(node.artistID);
            if (node.degree > best) {
                best = node.degree;
                hub = node.artistID;
            }
        }
    }
};

const World& world300() {
    static const World world(300);
    return world;
}

void BM_GraphSelectionChange(benchmark::State& state) {
    const World& w = world300();
    NullPort port;
    ArtistGraphScreenController controller({&w.graph, &w.timeline}, port);
    controller.setActive(true);
    controller.setLayout(&w.layout);
    controller.map().sizeChanged(openingViewport({1200, 800}, w.layout, std::nullopt, w.graph));
    std::size_t i = 0;
    for (auto _ : state) {
        controller.selectArtist(w.ids[i++ % w.ids.size()], false);
        benchmark::DoNotOptimize(controller.highlight());
    }
    state.counters["graph_copies_per_change"] =
        static_cast<double>(controller.restrictedCopies()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GraphSelectionChange)->Unit(benchmark::kMicrosecond);

void BM_GraphSelectionChangeReferenceRestrictingAfresh(benchmark::State& state) {
    const World& w = world300();
    ArtistGraphViewport viewport = *openingViewport({1200, 800}, w.layout, std::nullopt, w.graph);
    std::size_t i = 0;
    for (auto _ : state) {
        const ArtistGraphState next{{}, ArtistGraphSelection::artist(w.ids[i++ % w.ids.size()]), {}};
        const ArtistRelationGraph restricted = w.graph.restricted({});
        ArtistGraphHighlight highlight(restricted, std::nullopt, next.selection);
        benchmark::DoNotOptimize(highlight);
        viewport = cameraTarget(viewport, std::nullopt, next, std::nullopt, restricted, &w.layout);
        benchmark::DoNotOptimize(viewport);
    }
    state.counters["graph_copies_per_change"] = 1;
}
BENCHMARK(BM_GraphSelectionChangeReferenceRestrictingAfresh)->Unit(benchmark::kMicrosecond);

void BM_GraphPanelHighestDegreeArtist(benchmark::State& state) {
    const World& w = world300();
    const ArtistGraphState selection{{}, ArtistGraphSelection::artist(w.hub), {}};
    for (auto _ : state) {
        auto details = ArtistGraphPanel::artistDetails(w.hub, selection, w.graph, w.graph, w.timeline, *w.catalog,
                                                       AppLanguage::english);
        benchmark::DoNotOptimize(details);
    }
    state.counters["rows"] = static_cast<double>(w.graph.edges(w.hub).size());
}
BENCHMARK(BM_GraphPanelHighestDegreeArtist)->Unit(benchmark::kMicrosecond);

void BM_GraphPanelSixArtistPath(benchmark::State& state) {
    const World& w = world300();
    // The longest of the shortest paths from the hub, cut to six artists.
    std::vector<std::string> path;
    for (const auto& [id, steps] : w.graph.stepCounts(w.hub)) {
        if (steps == 5) {
            path = *w.graph.shortestPath(w.hub, id);
            break;
        }
    }
    if (path.size() != 6) {
        state.SkipWithError("no path of six artists");
        return;
    }
    const ArtistGraphState selection{{}, ArtistGraphSelection::path(path), {}};
    for (auto _ : state) {
        auto details = ArtistGraphPanel::pathDetails(path, selection, w.graph, w.graph, w.timeline, *w.catalog,
                                                     AppLanguage::english);
        benchmark::DoNotOptimize(details);
    }
}
BENCHMARK(BM_GraphPanelSixArtistPath)->Unit(benchmark::kMicrosecond);

void BM_GraphWheelToCamera(benchmark::State& state) {
    const World& w = world300();
    ArtistGraphMapModel map;
    map.set(openingViewport({1200, 800}, w.layout, std::nullopt, w.graph)->zoomed(2, {0, 0}, {600, 400}));
    const ArtistGraphInputContext context{{1200, 800}, 0, true};
    ArtistGraphInputEvent wheel;
    wheel.kind = ArtistGraphInputEvent::Kind::wheel;
    wheel.position = {500, 300};
    bool control = false;
    double direction = 120;
    for (auto _ : state) {
        wheel.control = control;
        wheel.wheel.angleDelta = {0, direction};
        const auto action = translateInput(wheel, context);
        if (const auto* scroll = std::get_if<ArtistGraphInputAction::Scroll>(&action)) {
            map.pan(scroll->delta);
        } else if (const auto* zoom = std::get_if<ArtistGraphInputAction::Zoom>(&action)) {
            map.zoom(zoom->factor, zoom->anchor);
        }
        control = !control;
        if (!control) direction = -direction;
    }
    state.counters["changes_per_event"] =
        static_cast<double>(map.changeCount() - 1) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GraphWheelToCamera);

void BM_GraphWheelReferenceBareViewport(benchmark::State& state) {
    const World& w = world300();
    ArtistGraphViewport viewport =
        openingViewport({1200, 800}, w.layout, std::nullopt, w.graph)->zoomed(2, {0, 0}, {600, 400});
    double direction = 10;
    for (auto _ : state) {
        viewport = viewport.panned({0, direction});
        direction = -direction;
        benchmark::DoNotOptimize(viewport);
    }
}
BENCHMARK(BM_GraphWheelReferenceBareViewport);

std::pair<std::vector<std::string>, std::unordered_map<std::string, std::string>> thousandNames() {
    std::vector<std::string> ids;
    std::unordered_map<std::string, std::string> names;
    const char* parts[] = {"Claude", "Édouard", "Berthe", "Katsushika", "Utagawa", "Rembrandt", "Élisabeth", "Gustave"};
    for (int i = 0; i < 1000; ++i) {
        const std::string id = "artist-" + std::to_string(i);
        ids.push_back(id);
        names[id] = std::string(parts[i % 8]) + " Painter " + std::to_string(i);
    }
    return {ids, names};
}

void BM_GraphPickerKeystroke1000(benchmark::State& state) {
    const auto [ids, names] = thousandNames();
    const ArtistGraphPickerIndex index(ids, names);
    const char* queries[] = {"e", "ed", "edo", "edou"};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(index.matches(queries[i++ % 4]));
}
BENCHMARK(BM_GraphPickerKeystroke1000)->Unit(benchmark::kMicrosecond);

void BM_GraphPickerReferenceFoldingEveryName(benchmark::State& state) {
    const auto [ids, names] = thousandNames();
    const char* queries[] = {"e", "ed", "edo", "edou"};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ArtistGraphArtistSearch::matches(queries[i++ % 4], ids, names));
}
BENCHMARK(BM_GraphPickerReferenceFoldingEveryName)->Unit(benchmark::kMicrosecond);

// MARK: event loop while the layout runs

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "app_graph_screen_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A pool like the warm-up's: one low-priority thread.
QThreadPool& layoutPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return *pool;
}

// Runs the GUI thread's event loop with a 1-ms timer until `finished` holds;
// gives the longest gap between two ticks in milliseconds.
double longestTickGap(const std::function<bool()>& finished) {
    application();
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double worst = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, static_cast<double>(now - last) / 1e6);
        last = now;
        if (finished()) loop.quit();
    });
    timer.start();
    loop.exec();
    return worst;
}

const World& world(std::int64_t artists) {
    if (artists <= 300) return world300();
    static const World large(1000);
    return large;
}

void BM_GraphEventLoopWhileLayoutRuns(benchmark::State& state) {
    const World& w = world(state.range(0));
    double worst = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        QElapsedTimer clock;
        clock.start();
        layoutPool().start([&] {
            ArtistRelationGraphLayout layout(w.graph, ArtistRelationGraphLayout::Configuration::standard());
            benchmark::DoNotOptimize(layout);
            done.store(true, std::memory_order_release);
        });
        worst = std::max(worst, longestTickGap([&] { return done.load(std::memory_order_acquire); }));
        layoutPool().waitForDone();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["max_gap_ms"] = worst;
}
BENCHMARK(BM_GraphEventLoopWhileLayoutRuns)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Reference: the same timer for 100 ms with nothing else running.
void BM_GraphEventLoopReferenceIdle(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        worst = std::max(worst, longestTickGap([&] { return clock.elapsed() >= 100; }));
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["max_gap_ms"] = worst;
}
BENCHMARK(BM_GraphEventLoopReferenceIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Reference: the layout on the GUI thread, where all of it is one gap.
void BM_GraphEventLoopReferenceLayoutOnGuiThread(benchmark::State& state) {
    const World& w = world(state.range(0));
    double worst = 0;
    for (auto _ : state) {
        bool done = false;
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(0, [&] {
            ArtistRelationGraphLayout layout(w.graph, ArtistRelationGraphLayout::Configuration::standard());
            benchmark::DoNotOptimize(layout);
            done = true;
        });
        worst = std::max(worst, longestTickGap([&] { return done; }));
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["max_gap_ms"] = worst;
}
BENCHMARK(BM_GraphEventLoopReferenceLayoutOnGuiThread)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The application's warm-up of the shipped graph: computed once per process.
void BM_GraphEventLoopWhileShippedLayoutLoads(benchmark::State& state) {
    bench::requireShippedData("app_graph_screen_bench", {.catalog = true, .timeline = true});
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto future = ArtistGraph::loadLayout();
        worst = std::max(worst, longestTickGap([&] { return future.isFinished(); }));
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["max_gap_ms"] = worst;
    state.counters["laid_out"] = ArtistGraph::loadedLayout() ? 1 : 0;
}
BENCHMARK(BM_GraphEventLoopWhileShippedLayoutLoads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ovra

BENCHMARK_MAIN();
