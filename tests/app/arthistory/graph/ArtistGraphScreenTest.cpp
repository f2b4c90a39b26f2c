// The graph screen in a real window over the real application state: take-
// overs and hand-overs, wheel and Escape, panel texts in both languages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <string>
#include <vector>

#include "arthistory/graph/ArtistGraphDetailPanel.hpp"
#include "arthistory/graph/ArtistGraphFilterBar.hpp"
#include "arthistory/graph/ArtistGraphMapView.hpp"
#include "arthistory/graph/ArtistGraphScreen.hpp"
#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/shared/ArtHistoryViewSwitch.hpp"
#include "arthistory/timeline/TimelineScreen.hpp"
#include "ShippedGraph.hpp"
#include "model/ArtistGraphScreenFixture.hpp"
#include "detail/DetailTestWorld.hpp"
#include "ui/KeyRouter.hpp"
#include "ui/PopoverHost.hpp"

namespace ovra {
namespace {

using testing::waitFor;

struct GraphWorld : detailtest::DetailWorld {
    explicit GraphWorld(const char* language = "en-US") {
        testing::useShippedResources();
        world.languages = {language};
        start();
        openWindow();
    }
    MainWindowNavigator& navigator() { return window->navigator(); }
    ArtistGraphScreen* screen() {
        return qobject_cast<ArtistGraphScreen*>(window->tabStack()->screen(MainWindowTab::graph));
    }
    // The graph tab shown with its map laid out.
    ArtistGraphScreen* showGraph() {
        navigator().setSelectedTab(MainWindowTab::graph);
        EXPECT_TRUE(waitFor(
            [this] { return screen() && screen()->mapView() && screen()->controller().map().viewport(); }, 20000));
        return screen();
    }
    template <class T = QWidget>
    T* find(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
};

// Two artists joined by one line, the first with the most lines.
struct GraphArtists {
    std::string hub;
    std::string neighbour;
    GraphArtists() {
        testing::useShippedResources();
        const auto& graph = ArtistGraph::graph();
        std::int64_t best = -1;
        for (const auto& node : graph.nodes()) {
            if (node.degree > best) {
                best = node.degree;
                hub = node.artistID;
            }
        }
        if (!hub.empty() && !graph.neighbors(hub).empty()) neighbour = graph.neighbors(hub).front();
    }
};

// Why the shipped graph is missing, when it is.
std::string curatedFailure() {
    try {
        if (auto error = ArtHistoryTimeline::curatedDocumentError()) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error; artists: " + std::to_string(ArtistGraph::graph().nodes().size());
}

TEST(ArtistGraphScreen, APendingArtistIsTakenOnShowAndTheStateSurvivesAnotherTab) {
    GraphWorld w;
    const GraphArtists artists;
    ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
    w.state->navigation().post(pendingGraphArtistID, artists.hub);  // the main window switches to the graph
    ASSERT_TRUE(waitFor([&] { return w.screen() && w.screen()->controller().state().selection; }, 20000));
    EXPECT_EQ(w.screen()->controller().state().selection, ArtistGraphSelection::artist(artists.hub));
    EXPECT_FALSE(w.state->navigation().pending(pendingGraphArtistID));
    ASSERT_TRUE(waitFor([&] { return w.find("graph.detail") && w.find("graph.detail")->isVisible(); }));

    w.navigator().setSelectedTab(MainWindowTab::gallery);
    w.navigator().setSelectedTab(MainWindowTab::graph);
    EXPECT_EQ(w.screen()->controller().state().selection, ArtistGraphSelection::artist(artists.hub));
    EXPECT_TRUE(w.find("graph.detail")->isVisible());

    // An unknown artist is cleared without a change.
    w.state->navigation().post(pendingGraphArtistID, std::string("nobody-at-all"));
    EXPECT_TRUE(waitFor([&] { return !w.state->navigation().pending(pendingGraphArtistID); }));
    EXPECT_EQ(w.screen()->controller().state().selection, ArtistGraphSelection::artist(artists.hub));
}

TEST(ArtistGraphScreen, HandOversGoThroughTheApplicationState) {
    GraphWorld w;
    const GraphArtists artists;
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    screen->controller().selectArtist(artists.hub, false);

    // The timeline tab comes up while the request is being posted and takes
    // it at once, so what arrives is read from the timeline itself: the
    // request is gone and the timeline shows the artist.
    QTest::mouseClick(w.find("graph.detail.timeline"), Qt::LeftButton);
    EXPECT_EQ(w.navigator().selectedTab(), MainWindowTab::timeline);
    auto* timeline = qobject_cast<TimelineScreen*>(w.window->tabStack()->screen(MainWindowTab::timeline));
    ASSERT_TRUE(timeline && timeline->model());
    EXPECT_FALSE(w.state->navigation().pending(pendingTimelineArtistID));
    EXPECT_EQ(timeline->model()->state().selectedArtistID, artists.hub);
    EXPECT_EQ(timeline->model()->state().selection, ArtHistoryTimelineSelection::artist(artists.hub));
    EXPECT_TRUE(timeline->model()->state().isSidePanelPresented);

    w.navigator().setSelectedTab(MainWindowTab::graph);
    QTest::mouseClick(w.find("graph.detail.artworks"), Qt::LeftButton);
    EXPECT_EQ(w.navigator().selectedTab(), MainWindowTab::gallery);

    w.navigator().setSelectedTab(MainWindowTab::graph);
    auto* viewSwitch = screen->filterBar()->viewSwitch();
    QTest::mouseClick(viewSwitch->segment(ArtHistoryViewKind::timeline), Qt::LeftButton);
    EXPECT_EQ(w.navigator().selectedTab(), MainWindowTab::timeline);

    // Opening an artwork shows the detail over the graph.
    w.navigator().setSelectedTab(MainWindowTab::graph);
    screen->controller().openArtwork("a0");
    EXPECT_TRUE(w.state->navigation().isDetailPresented());
    EXPECT_EQ(w.selectedId(), "a0");
}

TEST(ArtistGraphScreen, WheelPansAndCtrlWheelZoomsOnlyOverTheOpenMap) {
    GraphWorld w;
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    ArtistGraphMapModel& map = screen->controller().map();
    map.set(map.viewport()->zoomed(2, map.viewport()->center, {300, 300}));
    auto* surface = screen->mapView()->surface();
    const auto wheel = [&](QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers) {
        const QPoint global = surface->mapToGlobal(at);
        QWidget* target = QApplication::widgetAt(global);
        if (!target) target = surface;
        QWheelEvent event(target->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    const ArtistGraphViewport before = *map.viewport();
    wheel({200, 200}, {0, 120}, Qt::NoModifier);
    EXPECT_NEAR((before.center.y - map.viewport()->center.y) * before.pointsPerStep(), 10, 1e-6);

    const ArtistGraphViewport mid = *map.viewport();
    const auto pinned = mid.layoutPoint({200, 200});
    wheel({200, 200}, {0, 120}, Qt::ControlModifier);
    EXPECT_NEAR(map.viewport()->zoom, std::min(4.0, mid.zoom * std::exp(0.08)), 1e-9);
    EXPECT_NEAR(map.viewport()->layoutPoint({200, 200}).x, pinned.x, 1e-6);

    // With the panel open, its strip belongs to the panel.
    screen->controller().selectArtist(GraphArtists().hub, false);
    const ArtistGraphViewport open = *map.viewport();
    wheel({surface->width() - 100, 200}, {0, 120}, Qt::NoModifier);
    EXPECT_EQ(*map.viewport(), open);
}

TEST(ArtistGraphScreen, EscapeClosesTheOpenPickerBeforeThePanel) {
    GraphWorld w;
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    screen->controller().selectArtist(GraphArtists().hub, false);
    auto* pill = screen->filterBar()->artistPill();
    QTest::mouseClick(pill, Qt::LeftButton);
    ASSERT_TRUE(pill->isPresented());
    auto* router = KeyRouter::of(w.window);
    ASSERT_TRUE(router);
    EXPECT_TRUE(router->routeEscape());
    EXPECT_FALSE(pill->isPresented());
    EXPECT_TRUE(screen->controller().isPanelPresented());
    EXPECT_TRUE(router->routeEscape());
    EXPECT_FALSE(screen->controller().isPanelPresented());

    // Picking from the picker selects the artist and closes it.
    QTest::mouseClick(pill, Qt::LeftButton);
    auto* search = w.find<QLineEdit>("graph.picker.search");
    ASSERT_TRUE(search);
    const GraphArtists artists;
    auto* row = w.find<ArtHistoryFilterRow>(("graph.picker.artist." + artists.neighbour).c_str());
    ASSERT_TRUE(row);
    row->click();
    EXPECT_TRUE(waitFor([&] { return screen->controller().state().selection.has_value(); }));
    EXPECT_EQ(screen->controller().state().selection, ArtistGraphSelection::artist(artists.neighbour));
}

TEST(ArtistGraphScreen, ArrowsStepAWalkAndRestWhileTheDetailCoversTheTab) {
    GraphWorld w;
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    const GraphArtists artists;
    const auto& graph = ArtistGraph::graph();
    const std::string third = graph.neighbors(artists.neighbour).front() == artists.hub
                                  ? graph.neighbors(artists.neighbour).back()
                                  : graph.neighbors(artists.neighbour).front();
    screen->controller().apply({{}, ArtistGraphSelection::walk({artists.hub, artists.neighbour, third}, 0), {}});
    QTest::keyClick(w.window, Qt::Key_Right);
    EXPECT_EQ(screen->controller().state().selection->as<ArtistGraphSelection::Walk>()->step, 1);
    QTest::keyClick(w.window, Qt::Key_Right);  // the last step
    EXPECT_EQ(screen->controller().state().selection->as<ArtistGraphSelection::Walk>()->step, 1);
    screen->controller().openArtwork("a0");
    ASSERT_TRUE(w.state->navigation().isDetailPresented());
    QTest::keyClick(w.window, Qt::Key_Left);
    EXPECT_EQ(screen->controller().state().selection->as<ArtistGraphSelection::Walk>()->step, 1);
}

struct PanelCase {
    const char* language;
    const char* directly;
    const char* progress;
    const char* progressLabel;
    const char* walkStart;
};

// The panel alone (no map, whose labels would be measured on worker threads)
// over the real application state in each language.
TEST(ArtistGraphPanel, TextsReadExactlyInBothLanguages) {
    for (const PanelCase& c : {PanelCase{"en-US", "Directly connected", "1 / 1", "Step 1 of 1", "Walk it step by step"},
                               PanelCase{"ja-JP", "直接つながっている", "1 / 1", "1歩のうち1歩目", "一歩ずつたどる"}}) {
        SCOPED_TRACE(c.language);
        testing::useShippedResources();
        detailtest::DetailWorld w;
        w.world.languages = {c.language};
        w.start();
        testing::FakeNavigationPort port;
        ArtistGraphScreenController controller({&ArtistGraph::graph(), &ArtHistoryTimeline::curated()}, port);
        ArtistGraphHoverModel hover;
        ArtistGraphDetailPanel panel(controller, *w.state, hover);
        controller.onStateChanged = [&] { panel.rebuild(); };
        const auto find = [&](const char* name) { return panel.findChild<QWidget*>(QString::fromLatin1(name)); };
        const GraphArtists artists;
        ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
        controller.apply({{}, ArtistGraphSelection::path({artists.hub, artists.neighbour}), {}});
        auto* length = qobject_cast<QLabel*>(find("graph.detail.path.length"));
        ASSERT_TRUE(length);
        EXPECT_EQ(length->text().toStdString(), c.directly);
        auto* walk = qobject_cast<QAbstractButton*>(find("graph.detail.walk.start"));
        ASSERT_TRUE(walk);
        EXPECT_EQ(walk->text().toStdString(), c.walkStart);
        walk->click();
        auto* progress = panel.walkBar()->progress();
        EXPECT_EQ(progress->text().toStdString(), c.progress);
        EXPECT_EQ(progress->accessibleName().toStdString(), c.progressLabel);
        EXPECT_FALSE(panel.walkBar()->previousButton()->isEnabled());
        EXPECT_FALSE(panel.walkBar()->nextButton()->isEnabled());
        // Back returns to the path.
        qobject_cast<QAbstractButton*>(find("graph.detail.back"))->click();
        EXPECT_EQ(controller.state().selection, ArtistGraphSelection::path({artists.hub, artists.neighbour}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(ArtistGraphScreen, HoverLinksRingRowsAndARowDeletedUnderThePointerLetsGo) {
    GraphWorld w;
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    const GraphArtists artists;
    screen->controller().selectArtist(artists.hub, false);
    const std::string rowName = "graph.detail.connection." + artists.neighbour;
    auto* row = w.find<ArtistGraphPanelRow>(rowName.c_str());
    ASSERT_TRUE(row);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(row, &enter);
    EXPECT_EQ(screen->hover().target(), ArtistGraphSceneTarget::artist(artists.neighbour));
    EXPECT_TRUE(row->showsRing());
    const auto builds = screen->panel()->buildCount();
    screen->hover().setTarget(ArtistGraphSceneTarget::artist(artists.hub));  // the map points elsewhere
    EXPECT_EQ(screen->panel()->buildCount(), builds);                        // hover never rebuilds
    EXPECT_FALSE(row->showsRing());
    screen->hover().setTarget(ArtistGraphSceneTarget::artist(artists.neighbour));
    // Rebuilding deletes the row under the pointer: it leaves on its way out.
    screen->panel()->rebuild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(screen->hover().target(), std::nullopt);
}

}  // namespace
}  // namespace ovra
