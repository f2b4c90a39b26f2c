// The timeline canvas at the shipped timeline and at a synthetic one of
// 5,000 artists: a scroll frame (horizontal step and repaint of the whole
// 1200 × 760 canvas) drawn from the layout with cached sprites and text,
// beside the same frame drawn the straightforward way (antialiased paths and
// text laid out every frame); the layout build; a zoom step (new layout and
// first paint); a layout for another zoom over the same artists; and the
// timer ticks of an idle canvas.
//
// Runs in a real window (scripts/bench runs it under Xvfb at scale 1 and 2;
// OVRA_BENCH_OFFSCREEN=1 times offscreen, named so in the "platform" counter).
// Counters: mean_ms and p95_ms per frame; the scroll frames also give the
// floor (a bare widget of the same size filling and flushing itself) and the
// ratio to it.
//
// The screen's own steps, each beside its model-only part in the same run:
// a filter change (the model's projection and reconciliation, then the
// canvas rebuilt and painted) and a selection (the model, the panel's
// contents, the panel built and painted); the artist popover opened (its
// rows made, laid out and painted) and a key typed into its search, each
// beside the list of matching artists alone. The filter change is also
// timed on the whole screen: the movement chosen through the screen's model,
// applied by the screen and the screen painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/timeline/QuietTimelineHost.hpp"
#include "arthistory/ArtHistoryTimelineEditorial.hpp"
#include "arthistory/graph/model/ArtistGraph.hpp"
#include "arthistory/timeline/TimelineArtistFilterList.hpp"
#include "arthistory/timeline/TimelineCanvasPainter.hpp"
#include "arthistory/timeline/TimelineCanvasView.hpp"
#include "arthistory/timeline/TimelineDetailPanel.hpp"
#include "arthistory/timeline/TimelineScreen.hpp"
#include "arthistory/timeline/model/TimelineDetailModel.hpp"
#include "arthistory/timeline/model/TimelineScreenModel.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "data/ShippedDataGuard.hpp"
#include "window/BenchWindow.hpp"
#include "data/SyntheticTimeline.hpp"
#include "state/AppState.hpp"
#include "support/AppStateFakes.hpp"

namespace ovra {
namespace {

QApplication& application() { return bench::windowApplication("app_timeline_bench"); }

using bench::settle;
using bench::showExposed;

struct Dataset {
    std::shared_ptr<const ArtworkCatalog> catalog;
    ArtHistoryTimeline timeline;
    ArtHistoryTimelineFilter filter;
};

// The shipped catalog and timeline, opened as the screen opens: no filter.
const Dataset& shipped() {
    static const Dataset data = [] {
        Dataset d;
        bench::requireShippedData("app_timeline_bench", {.catalog = true, .timeline = true});
        d.catalog = ArtworkCatalog::loadBundled();
        d.timeline = ArtHistoryTimeline::curated();
        return d;
    }();
    return data;
}

// 5,000 synthetic artists, every region shown.
const Dataset& synthetic() {
    static const Dataset data = [] {
        Dataset d;
        auto made = bench::syntheticTimeline(5000);
        d.timeline = ArtHistoryTimeline(made.document);
        std::vector<Artist> artists;
        for (const auto& [id, years] : made.lifespans) {
            Artist a;
            a.id = id;
            a.name = "Artist " + id;
            a.birthDate = DayDate{years.lowerBound, 1, 1};
            a.deathDate = DayDate{years.upperBound, 1, 1};
            artists.push_back(std::move(a));
        }
        d.catalog = ArtworkCatalog::make({}, std::move(artists), {});
        for (auto region :
             {ArtHistoryTimelineRegion::europe, ArtHistoryTimelineRegion::eastAsia, ArtHistoryTimelineRegion::southAsia,
              ArtHistoryTimelineRegion::southeastAsia, ArtHistoryTimelineRegion::westAsia,
              ArtHistoryTimelineRegion::northAmerica, ArtHistoryTimelineRegion::oceania}) {
            d.filter.regions.insert(region);
        }
        return d;
    }();
    return data;
}

const Dataset& dataset(std::int64_t which) { return which == 0 ? shipped() : synthetic(); }

TimelineCanvasInputs inputsFor(const Dataset& data, std::int64_t zoomLevel, std::size_t expanded) {
    TimelineCanvasInputs inputs;
    inputs.projection = std::make_shared<const ArtHistoryTimelineProjection>(
        TimelineScale::makeTimelineProjection(data.timeline, data.filter, *data.catalog));
    inputs.catalog = data.catalog;
    inputs.zoom = ArtHistoryTimelineZoom{zoomLevel};
    inputs.inlineChapters = ArtHistoryTimelineEditorial::chapters(inputs.projection->visibleYears, std::nullopt);
    for (const auto& profile : inputs.projection->timeline.profiles()) {
        if (inputs.expandedArtistIDs.size() >= expanded) break;
        inputs.expandedArtistIDs.insert(profile->artistID);
    }
    return inputs;
}

void report(benchmark::State& state, std::vector<double>& times, const QWidget* shownIn = nullptr) {
    if (times.empty()) return;
    // The floor: a bare widget of the same size filling and flushing itself.
    const std::vector<double> floor = shownIn ? bench::floorFrames(shownIn->window()->size()) : std::vector<double>{};
    bench::reportFrames(state, times, shownIn ? &floor : nullptr, shownIn);
}

using bench::flushFrame;
using bench::PaintCounter;

// One horizontal step of 37 points and the frame it asks for, painted and
// flushed as the window does it: the cached drawing moves what it drew and paints the strip left
// open, the straightforward drawing paints the whole canvas.
void scrollFrames(benchmark::State& state, bool straightforward) {
    application();
    TimelineCanvasView canvas;
    canvas.resize(1200, 760);
    canvas.setStraightforwardPainting(straightforward);
    showExposed(canvas);
    // 50 %, or the first zoom at which the timeline is wider than the
    // canvas (the shipped overview fits at 50 %): a frame that scrolls
    // nothing would time nothing.
    std::int64_t level = 0;
    for (; level < std::int64_t(ArtHistoryTimelineZoom::levels.size()); ++level) {
        canvas.setInputs(inputsFor(dataset(state.range(0)), level, 3));
        settle();
        if (canvas.documentWidth() > canvas.width() + 200) break;
    }
    level = std::min(level, std::int64_t(ArtHistoryTimelineZoom::levels.size()) - 1);
    state.counters["zoom_percent"] = 100 * ArtHistoryTimelineZoom{level}.multiplier();
    canvas.centerYear(1874, false);
    canvas.verticalController().reveal(300, 20, std::nullopt, false);
    canvas.repaint();
    settle();
    PaintCounter counter;
    canvas.installEventFilter(&counter);
    std::vector<double> times;
    double step = 37;
    QElapsedTimer timer;
    for (auto _ : state) {
        if (canvas.scrollX() + step > canvas.documentWidth() - canvas.width() || canvas.scrollX() + step < 0)
            step = -step;
        const int paints = counter.paints;
        timer.start();
        canvas.horizontalController().scrollToFraction((canvas.scrollX() + step) /
                                                       std::max(1.0, canvas.documentWidth() - canvas.width()));
        flushFrame(canvas, counter, paints);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    canvas.removeEventFilter(&counter);
    report(state, times, &canvas);
    // Paints per frame (1 when every frame was painted on its own): a
    // scroll that asked for nothing would time an empty loop.
    if (!times.empty()) state.counters["paints_per_frame"] = double(counter.paints) / double(times.size());
    if (counter.paints == 0) state.SkipWithError("no scroll frame was painted");
}

void BM_ScrollFrame(benchmark::State& state) { scrollFrames(state, false); }
BENCHMARK(BM_ScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ScrollFrameReferenceStraightforward(benchmark::State& state) { scrollFrames(state, true); }
BENCHMARK(BM_ScrollFrameReferenceStraightforward)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// A layout for new inputs (0, 3 or 10 artists expanded).
void BM_LayoutBuild(benchmark::State& state) {
    application();
    const auto inputs = [&] {
        auto made = inputsFor(dataset(state.range(0)), 2, std::size_t(state.range(1)));
        made.viewportWidth = 1200;
        made.displayScale = 2;
        return made;
    }();
    QFont font;
    const TimelineLabelTextWidth width = [](const std::string& title, std::int64_t) {
        return 6.0 * double(title.size()) + 30;
    };
    for (auto _ : state) {
        ArtHistoryTimelineRenderLayoutCache cache;
        benchmark::DoNotOptimize(cache.layout(inputs, width));
    }
}
BENCHMARK(BM_LayoutBuild)
    ->Args({0, 0})
    ->Args({0, 3})
    ->Args({0, 10})
    ->Args({1, 0})
    ->Args({1, 3})
    ->Args({1, 10})
    ->Unit(benchmark::kMillisecond);

// A layout for a new zoom level over the same artists (as a zoom step,
// language or expansion change makes it): the lanes are kept.
void BM_LayoutRebuildSameArtists(benchmark::State& state) {
    application();
    auto inputs = inputsFor(dataset(state.range(0)), 2, std::size_t(state.range(1)));
    inputs.viewportWidth = 1200;
    inputs.displayScale = 2;
    const TimelineLabelTextWidth width = [](const std::string& title, std::int64_t) {
        return 6.0 * double(title.size()) + 30;
    };
    ArtHistoryTimelineRenderLayoutCache cache;
    cache.layout(inputs, width);
    std::int64_t level = 2;
    for (auto _ : state) {
        level = level == 2 ? 3 : 2;
        inputs.zoom = ArtHistoryTimelineZoom{level};
        benchmark::DoNotOptimize(cache.layout(inputs, width));
    }
    state.counters["lane_builds"] = cache.laneBuilds();
}
BENCHMARK(BM_LayoutRebuildSameArtists)
    ->Args({0, 3})
    ->Args({1, 0})
    ->Args({1, 3})
    ->Args({1, 10})
    ->Unit(benchmark::kMillisecond);

// A zoom step: new layout, presentation and the first paint.
void BM_ZoomStep(benchmark::State& state) {
    application();
    TimelineCanvasView canvas;
    canvas.resize(1200, 760);
    const Dataset& data = dataset(state.range(0));
    // The screen zooms over the projection it shows: the same one each step.
    const TimelineCanvasInputs shown = inputsFor(data, 2, 3);
    canvas.setInputs(shown);
    canvas.show();
    settle();
    std::int64_t level = 2;
    std::vector<double> times;
    QElapsedTimer timer;
    for (auto _ : state) {
        state.PauseTiming();
        level = level == 2 ? 3 : 2;
        auto next = shown;
        next.zoom = ArtHistoryTimelineZoom{level};
        state.ResumeTiming();
        timer.start();
        canvas.setInputs(std::move(next));
        canvas.repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(state, times, &canvas);
}
BENCHMARK(BM_ZoomStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Timer ticks of a shown canvas left alone for half a second.
void BM_IdleCanvasTicks(benchmark::State& state) {
    application();
    TimelineCanvasView canvas;
    canvas.resize(1200, 760);
    canvas.setInputs(inputsFor(shipped(), 2, 3));
    canvas.show();
    settle();
    for (auto _ : state) {
        const int before = canvas.animationTicks();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
        state.counters["ticks"] = canvas.animationTicks() - before;
    }
}
BENCHMARK(BM_IdleCanvasTicks)->Iterations(1)->Unit(benchmark::kMillisecond);

// The screen's model over a host that takes nothing: the benchmarks time
// the screen's work, not the application's.
using QuietHost = fixtures::QuietTimelineHost;

struct ScreenBench {
    explicit ScreenBench(const Dataset& data)
        : data(data),
          facts(TimelineScale::catalogFacts(*data.catalog)),
          basis(data.timeline, facts.lifespans, facts.artworkCounts),
          // As the screen does: the catalog's part once, a projection per filter.
          model(data.timeline, ArtHistoryTimelineEditorial::tables(), host,
                [this](const ArtHistoryTimelineFilter& f) { return ArtHistoryTimelineProjection(basis, f); }) {
        model.changeFilter(data.filter);
        model.setActive(true);
        model.appear();
    }
    TimelineCanvasInputs inputs() const {
        TimelineCanvasInputs in;
        in.projection = model.state().projection;
        in.catalog = data.catalog;
        in.expandedArtistIDs = model.state().expandedArtistIDs;
        in.focus = model.state().focus;
        in.inlineChapters = model.inlineChapters();
        return in;
    }
    TimelineDetailModel detail() const {
        return TimelineDetailModel::make(
            {model.state(), data.timeline, ArtHistoryTimelineEditorial::tables(), *data.catalog, AppLanguage::english,
             [](const std::string& id) { return ArtistGraph::graph().node(id) != nullptr; }});
    }
    const Dataset& data;
    QuietHost host;
    TimelineScale::CatalogFacts facts;
    ArtHistoryTimelineProjectionBasis basis;
    TimelineScreenModel model;
};

// A movement picked and cleared again: model only (arg 1 = 0), or the
// canvas rebuilt and painted as well (arg 1 = 1, the figure held to a frame).
// A filter change each turn: a movement, then all movements again.
std::optional<Movement> alternateMovement(const std::vector<Movement>& movements, std::size_t turn) {
    if (turn % 2 != 0 || movements.empty()) return std::nullopt;
    return movements[turn / 2 % movements.size()];
}

void BM_FilterChange(benchmark::State& state) {
    application();
    ScreenBench bench(dataset(state.range(0)));
    const bool paints = state.range(1) != 0;
    TimelineCanvasView canvas;
    canvas.resize(1200, 760);
    canvas.setInputs(bench.inputs());
    canvas.show();
    settle();
    canvas.centerYear(1874, false);
    canvas.repaint();
    const auto movements = bench.data.timeline.movements();
    std::vector<double> times;
    // Where the time goes: the model, the canvas's layout and presentation,
    // the paint (means, in ms).
    double modelTime = 0, canvasTime = 0, paintTime = 0;
    QElapsedTimer timer;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::optional<Movement> movement = alternateMovement(movements, next++);
        timer.start();
        bench.model.chooseMovement(movement);
        const qint64 modelDone = timer.nsecsElapsed();
        qint64 canvasDone = modelDone;
        if (paints) {
            canvas.setInputs(bench.inputs());
            canvasDone = timer.nsecsElapsed();
            canvas.repaint();
        }
        const qint64 done = timer.nsecsElapsed();
        modelTime += double(modelDone) / 1e6;
        canvasTime += double(canvasDone - modelDone) / 1e6;
        paintTime += double(done - canvasDone) / 1e6;
        times.push_back(double(done) / 1e6);
    }
    const double count = std::max<double>(1, double(times.size()));
    state.counters["model_ms"] = modelTime / count;
    state.counters["canvas_ms"] = canvasTime / count;
    state.counters["paint_ms"] = paintTime / count;
    report(state, times, &canvas);
}
BENCHMARK(BM_FilterChange)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The artist with the most connections in the shown timeline.
std::string mostConnectedArtist(const ArtHistoryTimeline& timeline) {
    std::unordered_map<std::string, int> counts;
    for (const auto& connection : timeline.connections())
        for (const auto& id : connection->artistIDs) ++counts[id];
    std::string best;
    int most = -1;
    for (const auto& [id, count] : counts)
        if (count > most || (count == most && id < best)) {
            best = id;
            most = count;
        }
    return best;
}

// A scroll frame over the most connected artist, its row expanded, with
// (range 1 = 1) and without (0) that artist focused: the focus draws its
// relationship lines (and dims the other rows), all else is the same.
void BM_ScrollFrameFocusedArtist(benchmark::State& state) {
    application();
    const Dataset& data = dataset(state.range(0));
    TimelineCanvasView canvas;
    canvas.resize(1200, 760);
    showExposed(canvas);
    auto inputs = inputsFor(data, 0, 0);
    const std::string artist = mostConnectedArtist(inputs.projection->timeline);
    inputs.expandedArtistIDs = {artist};
    if (state.range(1) == 1) inputs.focus = ArtHistoryTimelineFocus::artist(artist);
    canvas.setInputs(inputs);
    settle();
    canvas.showTarget(ArtHistoryTimelineScrollTarget::artist(artist), 0, false);
    canvas.repaint();
    settle();
    state.counters["lines"] = double(canvas.relationshipLines().size());
    PaintCounter counter;
    canvas.installEventFilter(&counter);
    std::vector<double> times;
    double step = 37;
    const double home = canvas.scrollX();
    QElapsedTimer timer;
    for (auto _ : state) {
        // Back and forth over the artist, so every frame shows its lines.
        if (std::abs(canvas.scrollX() + step - home) > 300 || canvas.scrollX() + step < 0 ||
            canvas.scrollX() + step > canvas.documentWidth() - canvas.width())
            step = -step;
        const int paints = counter.paints;
        timer.start();
        canvas.horizontalController().scrollToFraction((canvas.scrollX() + step) /
                                                       std::max(1.0, canvas.documentWidth() - canvas.width()));
        flushFrame(canvas, counter, paints);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    canvas.removeEventFilter(&counter);
    report(state, times, &canvas);
}
BENCHMARK(BM_ScrollFrameFocusedArtist)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// The relationship-line layer alone for the most connected artist, drawn
// over the whole viewport at scale 2.
void BM_RelationshipLinesLayer(benchmark::State& state) {
    application();
    const Dataset& data = dataset(state.range(0));
    TimelineCanvasView canvas;
    canvas.resize(1200, 760);
    auto inputs = inputsFor(data, 0, 0);
    const std::string artist = mostConnectedArtist(inputs.projection->timeline);
    inputs.expandedArtistIDs = {artist};
    inputs.focus = ArtHistoryTimelineFocus::artist(artist);
    canvas.setInputs(inputs);
    canvas.showTarget(ArtHistoryTimelineScrollTarget::artist(artist), 0, false);
    QImage image(2400, 1520, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    const QRectF doc(canvas.scrollX(), canvas.scrollY(), 1200, 760);
    std::vector<double> times;
    QElapsedTimer timer;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.translate(-doc.topLeft());
        timer.start();
        TimelineCanvasPainter(canvas).paintRelationshipLines(painter, doc);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["lines"] = double(canvas.relationshipLines().size());
    report(state, times);
}
BENCHMARK(BM_RelationshipLinesLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same change made on the screen itself, as the movement popover makes
// it: the model's operation, the screen applying the new state (filter bar,
// canvas, mounting, panel) and the whole screen painted. The application
// state runs over fakes with the dataset's catalog.
struct ScreenWorld {
    fakes::World world;
    std::unique_ptr<AppState> state;
    std::unique_ptr<TimelineScreen> screen;
    explicit ScreenWorld(const Dataset& data) {
        AppStateEnvironment environment = world.environment();
        environment.resources.loadCatalog = [catalog = data.catalog] { return catalog; };
        state = std::make_unique<AppState>(environment, world.services());
        screen = std::make_unique<TimelineScreen>(
            state->shownLanguage(), state->catalogs(), state->navigation(), state->preferenceOptions(),
            state->artworkImages(), state->historicalImages(),
            TimelineScreen::Sources{&data.timeline, &ArtHistoryTimelineEditorial::tables(), nullptr});
        screen->resize(1200, 844);
        screen->show();
        settle();
        screen->model()->changeFilter(data.filter);
        // Past the mount timer: every row is mounted, as a while after opening.
        QElapsedTimer waited;
        waited.start();
        while (!screen->model()->state().mountsEveryRow && waited.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        screen->repaint();
    }
};

// One world per dataset for the whole run: the face loads the screen starts
// hold the state's image provider until they finish.
ScreenWorld& screenWorld(std::int64_t which) {
    static ScreenWorld* worlds[2] = {nullptr, nullptr};
    ScreenWorld*& world = worlds[which == 0 ? 0 : 1];
    if (!world) world = new ScreenWorld(dataset(which));
    return *world;
}

void BM_ScreenFilterChange(benchmark::State& state) {
    application();
    const Dataset& data = dataset(state.range(0));
    TimelineScreen& screen = *screenWorld(state.range(0)).screen;
    const auto movements = data.timeline.movements();
    std::vector<double> times;
    QElapsedTimer timer;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::optional<Movement> movement = alternateMovement(movements, next++);
        timer.start();
        screen.model()->chooseMovement(movement);
        screen.repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["artists"] = double(screen.model()->state().projection->timeline.profiles().size());
    report(state, times, &screen);
}
BENCHMARK(BM_ScreenFilterChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// An artist chosen on the canvas: model only (arg 1 = 0), or the panel's
// contents made, built and painted (arg 1 = 1).
void BM_SelectionToPanel(benchmark::State& state) {
    application();
    ScreenBench bench(dataset(state.range(0)));
    const bool paints = state.range(1) != 0;
    TimelineDetailPanel panel({}, nullptr);
    panel.resize(336, 744);
    panel.show();
    settle();
    std::vector<std::string> artists;
    for (const auto& profile : bench.model.state().projection->timeline.profiles()) {
        artists.push_back(profile->artistID);
        if (artists.size() == 12) break;
    }
    if (artists.empty()) {
        state.SkipWithError("no artist shown");
        return;
    }
    std::vector<double> times;
    QElapsedTimer timer;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& id = artists[next++ % artists.size()];
        timer.start();
        bench.model.selectArtist(id, ArtHistoryTimelineSelectionOrigin::canvasRow);
        if (paints) {
            panel.present(bench.detail(), AppLanguage::english, 2);
            panel.repaint();
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(state, times);
}
BENCHMARK(BM_SelectionToPanel)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The artist names and ranking the popover matches against.
struct ArtistNames {
    std::vector<std::string> ranked;
    std::unordered_map<std::string, std::string> names;
    explicit ArtistNames(const ScreenBench& bench) {
        for (const auto& artist : bench.data.catalog->rankedArtists()) ranked.push_back(artist.artist.id);
        for (const auto& profile : bench.model.timeline().profiles())
            names[profile->artistID] =
                TimelineDetailModel::nameOfArtist(*bench.data.catalog, profile->artistID, AppLanguage::english);
    }
};

// The artist popover opened: the matching artists alone (arg 1 = 0), or
// the list with its rows made, laid out and painted (arg 1 = 1).
void BM_ArtistPopoverOpen(benchmark::State& state) {
    application();
    ScreenBench bench(dataset(state.range(0)));
    const bool paints = state.range(1) != 0;
    const ArtistNames names(bench);
    std::vector<double> times;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        if (paints) {
            TimelineArtistFilterList list(bench.model, bench.data.catalog.get(), AppLanguage::english);
            list.adjustSize();
            list.show();
            list.repaint();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        } else {
            benchmark::DoNotOptimize(
                bench.model.timeline().artistChoices(bench.model.state().filter(), "", names.ranked, names.names));
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    report(state, times);
}
BENCHMARK(BM_ArtistPopoverOpen)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// One key typed into the artist popover's search (a query of one to four
// letters, then cleared): the matching alone (arg 1 = 0), or the rows shown
// and hidden and the list painted (arg 1 = 1).
void BM_ArtistPopoverKey(benchmark::State& state) {
    application();
    ScreenBench bench(dataset(state.range(0)));
    const bool paints = state.range(1) != 0;
    const ArtistNames names(bench);
    TimelineArtistFilterList list(bench.model, bench.data.catalog.get(), AppLanguage::english);
    list.adjustSize();
    list.show();
    settle();
    const std::vector<QString> queries{QStringLiteral("m"), QStringLiteral("ma"), QStringLiteral("mar"),
                                       QStringLiteral("mari"), QString()};
    std::vector<double> times;
    QElapsedTimer timer;
    std::size_t next = 0;
    for (auto _ : state) {
        const QString& query = queries[next++ % queries.size()];
        timer.start();
        if (paints) {
            list.searchField()->setText(query);
            list.repaint();
        } else {
            benchmark::DoNotOptimize(bench.model.timeline().artistChoices(
                bench.model.state().filter(), query.toStdString(), names.ranked, names.names));
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(state, times);
}
BENCHMARK(BM_ArtistPopoverKey)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ovra
