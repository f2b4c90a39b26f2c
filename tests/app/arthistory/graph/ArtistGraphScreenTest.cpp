// The graph screen in a real window over the real application state: take-
// overs and hand-overs, wheel and Escape, panel texts in both languages.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arthistory/graph/ArtistGraphArtistPicker.hpp"
#include "arthistory/graph/ArtistGraphDetailPanel.hpp"
#include "arthistory/graph/ArtistGraphPanelRow.hpp"
#include "arthistory/graph/ArtistGraphPathArtistRow.hpp"
#include "arthistory/graph/ArtistGraphPathStepRow.hpp"
#include "arthistory/graph/ArtistGraphFilterBar.hpp"
#include "arthistory/graph/ArtistGraphLegend.hpp"
#include "arthistory/graph/ArtistGraphMapView.hpp"
#include "arthistory/graph/ArtistGraphScreen.hpp"
#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/shared/ArtHistoryDetailComponents.hpp"
#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/shared/model/ArtistGraphArtists.hpp"
#include "arthistory/timeline/TimelineScreen.hpp"
#include "arthistory/timeline/model/TimelineScreenModel.hpp"
#include "arthistory/shared/ArtHistoryViewSwitch.hpp"
#include "ShippedGraph.hpp"
#include "model/ArtistGraphScreenFixture.hpp"
#include "detail/DetailTestWorld.hpp"
#include "localization/AppText.hpp"
#include "localization/GraphText.hpp"
#include "localization/L10n.hpp"
#include "ui/KeyRouter.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {
namespace {

using fixtures::waitFor;

struct GraphWorld : detailtest::DetailWorld {
    explicit GraphWorld(const char* language = "en-US") {
        fixtures::useShippedResources();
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
        fixtures::useShippedResources();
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

// The real application state over the shipped data, in `language`.
struct ShippedWorld : detailtest::DetailWorld {
    explicit ShippedWorld(const char* language) {
        fixtures::useShippedResources();
        world.languages = {language};
        start();
    }
};

// The graph's detail panel alone over it, rebuilt on every state change as
// the screen does.
struct PanelWorld {
    explicit PanelWorld(const char* language = "en-US") : w(language) {
        controller.onStateChanged = [this] { panel.rebuild(); };
    }
    template <class T = QWidget>
    T* find(const std::string& name) {
        return panel.findChild<T*>(QString::fromStdString(name));
    }
    ShippedWorld w;
    fixtures::FakeNavigationPort port;
    ArtistGraphScreenController controller{{&ArtistGraph::graph(), &ArtHistoryTimeline::curated()}, port};
    ArtistGraphHoverModel hover;
    ArtistGraphDetailPanel panel{controller, w.state->shownLanguage(), w.state->catalogs(), w.state->artworkImages(),
                                 hover};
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

// Prepared while the window idles, the graph screen builds its map's opening
// scene hidden, for the size the map will have: the first visit's first
// frame shows that scene, and nothing is built for it.
TEST(ArtistGraphScreen, APreparedScreenBuildsItsOpeningSceneBeforeItsFirstVisit) {
    GraphWorld w;
    ASSERT_FALSE(GraphArtists().neighbour.empty()) << curatedFailure();
    w.window->tabStack()->prepare(MainWindowTab::graph);
    auto* screen = w.screen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(
        waitFor([&] { return screen->mapView() && screen->mapView()->surface()->sceneReadyForFrame(); }, 20000));
    auto* surface = screen->mapView()->surface();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_FALSE(surface->isVisible());
    const auto builds = surface->scenes().buildCount();
    EXPECT_EQ(builds, 1);

    w.navigator().setSelectedTab(MainWindowTab::graph);
    ASSERT_TRUE(surface->isVisible());
    surface->repaint();
    EXPECT_NE(surface->currentScene(), nullptr);
    EXPECT_EQ(surface->scenes().buildCount(), builds);
    EXPECT_EQ(QSizeF(surface->size()), QSizeF(surface->viewport().size.width, surface->viewport().size.height));
}

TEST(ArtistGraphScreen, HandOversGoThroughTheApplicationState) {
    GraphWorld w;
    const GraphArtists artists;
    ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    screen->controller().selectArtist(artists.hub, false);

    // The timeline screen takes each request as it is posted (and clears
    // it): what it shows tells which artist the request carried.
    const auto timelineShows = [&](const std::string& id) {
        return waitFor([&] {
            auto* timeline = qobject_cast<TimelineScreen*>(w.window->tabStack()->screen(MainWindowTab::timeline));
            return timeline && timeline->model() &&
                   timeline->model()->state().selection == ArtHistoryTimelineSelection::artist(id);
        });
    };
    QTest::mouseClick(w.find("graph.detail.timeline"), Qt::LeftButton);
    EXPECT_EQ(w.navigator().selectedTab(), MainWindowTab::timeline);
    EXPECT_TRUE(timelineShows(artists.hub));
    EXPECT_FALSE(w.state->navigation().pending(pendingTimelineArtistID));

    // The view switch hands the selected artist over too.
    w.navigator().setSelectedTab(MainWindowTab::graph);
    screen->controller().selectArtist(artists.neighbour, false);
    QTest::mouseClick(screen->filterBar()->viewSwitch()->segment(ArtHistoryViewKind::timeline), Qt::LeftButton);
    EXPECT_EQ(w.navigator().selectedTab(), MainWindowTab::timeline);
    EXPECT_TRUE(timelineShows(artists.neighbour));

    w.navigator().setSelectedTab(MainWindowTab::graph);
    QTest::mouseClick(w.find("graph.detail.artworks"), Qt::LeftButton);
    EXPECT_EQ(w.navigator().selectedTab(), MainWindowTab::gallery);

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
    const char* back;
    const char* close;
    const char* connections;
    const char* traceSection;
    const char* traceRow;
    const char* next;
};

// The captions of a kind drawn in a widget, in order.
QStringList captions(QWidget* root, ArtHistoryDetailCaption::Kind kind) {
    QStringList texts;
    for (auto* caption : root->findChildren<ArtHistoryDetailCaption*>())
        if (caption->kind() == kind) texts << caption->text();
    return texts;
}

// The panel alone (no map, whose labels would be measured on worker threads)
// over the real application state in each language.
TEST(ArtistGraphPanel, TextsReadExactlyInBothLanguages) {
    for (const PanelCase& c :
         {PanelCase{"en-US", "Directly connected", "1 / 1", "Step 1 of 1", "Walk it step by step", "Back",
                    "Hide details", "Artist connections", "Trace a link", "Choose a painter to reach", "Next"},
          PanelCase{"ja-JP", "直接つながっている", "1 / 1", "1歩のうち1歩目", "一歩ずつたどる", "戻る", "詳細を隠す",
                    "画家とのつながり", "つながりをたどる", "たどり着きたい画家を選ぶ", "次へ"}}) {
        SCOPED_TRACE(c.language);
        PanelWorld p(c.language);
        auto& w = p.w;
        auto& controller = p.controller;
        auto& panel = p.panel;
        const auto find = [&](const char* name) { return panel.findChild<QWidget*>(QString::fromLatin1(name)); };
        const GraphArtists artists;
        ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
        // The artist: its sections, the trace row and the neighbour's row
        // with its line summary; the hero never opens anything.
        controller.apply({{}, ArtistGraphSelection::artist(artists.hub), {}});
        EXPECT_EQ(captions(panel.content(), ArtHistoryDetailCaption::Kind::sectionHeader),
                  (QStringList{QString::fromUtf8(c.connections), QString::fromUtf8(c.traceSection)}));
        auto* trace = qobject_cast<ArtHistoryDetailRow*>(find("graph.detail.trace"));
        ASSERT_TRUE(trace);
        EXPECT_EQ(trace->rowContent().title.toStdString(), c.traceRow);
        EXPECT_FALSE(trace->rowContent().subtitle);
        const std::string neighbourRow = "graph.detail.connection." + artists.neighbour;
        auto* row = qobject_cast<ArtHistoryDetailRow*>(find(neighbourRow.c_str()));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->rowContent().title.toStdString(),
                  ArtistGraphArtists::name(artists.neighbour, *w.state->catalog(), w.state->language()));
        ASSERT_TRUE(row->rowContent().subtitle);
        const auto edge = ArtistGraph::graph().edge(artists.hub, artists.neighbour);
        ASSERT_TRUE(edge);
        // The kinds in their names, then the years, all joined by " · ".
        const auto summary = ArtistGraphPanel::lineSummary(*edge, w.state->language());
        QStringList parts;
        for (auto kind : summary.kinds) parts << L10n(w.state->language()).graphKindName(kind);
        parts << QString::fromStdString(summary.years);
        EXPECT_EQ(*row->rowContent().subtitle, parts.join(QStringLiteral(" · ")));
        auto* hero = qobject_cast<ArtHistoryDetailHeroPicture*>(find("graph.detail.hero"));
        ASSERT_TRUE(hero);
        EXPECT_FALSE(hero->showsCue());
        EXPECT_EQ(hero->focusPolicy(), Qt::NoFocus);
        auto* close = qobject_cast<ArtHistoryDetailCornerButton*>(find("graph.detail.close"));
        ASSERT_TRUE(close);
        EXPECT_EQ(close->accessibleName().toStdString(), c.close);
        EXPECT_EQ(close->toolTip().toStdString(), c.close);

        // A connection whose featured artwork the catalog lacks: the 52-point
        // gradient with its caption, opening nothing.
        controller.apply({{}, ArtistGraphSelection::connection(edge->pair), {}});
        hero = qobject_cast<ArtHistoryDetailHeroPicture*>(find("graph.detail.hero"));
        ASSERT_TRUE(hero);
        EXPECT_EQ(hero->height(), 52);
        EXPECT_FALSE(hero->showsCue());
        // One year under the title, and one over each further connection of
        // the pair (how many depends on the shipped connections).
        EXPECT_EQ(static_cast<std::size_t>(captions(panel.content(), ArtHistoryDetailCaption::Kind::year).size()),
                  edge->links.size());

        controller.apply({{}, ArtistGraphSelection::path({artists.hub, artists.neighbour}), {}});
        EXPECT_EQ(captions(panel.content(), ArtHistoryDetailCaption::Kind::kind).front().toStdString(), c.traceSection);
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
        EXPECT_EQ(panel.walkBar()->nextButton()->text().toStdString(), c.next);
        // The disabled Next draws its own faded look.
        EXPECT_NEAR(panel.walkBar()->nextButton()->fillColor().alphaF(), 0.35, 0.01);
        auto* back = qobject_cast<ArtHistoryDetailCornerButton*>(find("graph.detail.back"));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->accessibleName().toStdString(), c.back);
        // Back returns to the path.
        back->click();
        EXPECT_EQ(controller.state().selection, ArtistGraphSelection::path({artists.hub, artists.neighbour}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The hero's caption reads as one element naming what it shows: the artist
// and their line, or a connection's title and year (the year is drawn, not a
// label, and is named all the same).
TEST(ArtistGraphPanel, TheHeroCaptionIsOneElementNamingWhatItShows) {
    for (const char* language : {"en-US", "ja-JP"}) {
        SCOPED_TRACE(language);
        PanelWorld p(language);
        auto& w = p.w;
        auto& controller = p.controller;
        auto& panel = p.panel;
        const GraphArtists artists;
        ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
        const auto element = [&] {
            auto* caption = panel.findChild<QWidget*>(QStringLiteral("graph.detail.hero.caption"));
            return caption ? QAccessible::queryAccessibleInterface(caption) : nullptr;
        };

        controller.apply({{}, ArtistGraphSelection::artist(artists.hub), {}});
        QAccessibleInterface* artist = element();
        ASSERT_TRUE(artist);
        EXPECT_EQ(artist->childCount(), 0);
        const QString name =
            QString::fromStdString(ArtistGraphArtists::name(artists.hub, *w.state->catalog(), w.state->language()));
        // The name, then the artist's line when the catalog has one.
        const QString spoken = artist->text(QAccessible::Name);
        EXPECT_TRUE(spoken == name || spoken.startsWith(name + QStringLiteral(", "))) << spoken.toStdString();

        const auto edge = ArtistGraph::graph().edge(artists.hub, artists.neighbour);
        ASSERT_TRUE(edge);
        controller.apply({{}, ArtistGraphSelection::connection(edge->pair), {}});
        const auto details =
            ArtistGraphPanel::connectionDetails(edge->pair, ArtistGraph::graph(), ArtHistoryTimeline::curated());
        ASSERT_FALSE(details.connections.empty());
        const ArtHistoryConnection& first = *details.connections.front();
        QAccessibleInterface* connection = element();
        ASSERT_TRUE(connection);
        EXPECT_EQ(connection->childCount(), 0);
        EXPECT_EQ(connection->text(QAccessible::Name).toStdString(),
                  (w.state->language() == AppLanguage::japanese ? first.title.japanese : first.title.english) + ", " +
                      std::to_string(first.year));
    }
}

// Every text a person meets on the graph screen follows a language change
// made while the screen shows: with the panels and popovers opened before
// the change and again after it, no widget's text, tooltip or accessible
// name is an English entry of the graph's string table.
TEST(ArtistGraphScreen, ALanguageChangeReachesEveryTextTooltipAndName) {
    GraphWorld w;
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    const GraphArtists artists;
    ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
    auto& controller = screen->controller();
    const auto pills = {"graph.filter.movement", "graph.filter.artist", "graph.filter.kind"};
    // Every pill's popover, then every kind of panel, the trace picker on the way.
    const auto openEverything = [&] {
        for (const char* name : pills) {
            auto* pill = w.find<ArtHistoryFilterPill>(name);
            EXPECT_TRUE(pill) << name;
            if (!pill) continue;
            pill->setPresented(true);
            QApplication::processEvents();
            pill->setPresented(false);
        }
        controller.selectArtist(artists.hub, false);
        QApplication::processEvents();
        if (auto* trace = w.find<QAbstractButton>("graph.detail.trace")) {
            trace->click();
            QApplication::processEvents();
        }
        controller.selectLine({artists.hub, artists.neighbour});
        QApplication::processEvents();
        controller.selectArtist(artists.neighbour, true);
        QApplication::processEvents();
        controller.startWalk();
        QApplication::processEvents();
    };
    std::vector<std::pair<QString, QString>> english;  // text, its Japanese
    // The graph's own texts and the shared ones its bars and panel show.
    const auto add = [&](const Bilingual& text) {
        if (std::string(text.english) != text.japanese)
            english.emplace_back(QString::fromUtf8(text.english), QString::fromUtf8(text.japanese));
    };
    for (const auto& row : textRows<GraphText>()) add(row.text);
    for (const AppText shared :
         {AppText::facetMovement, AppText::facetArtist, AppText::clearFilters, AppText::allMovements,
          AppText::artistSearchPlaceholder, AppText::suggestionsNone, AppText::hideDetails, AppText::viewArtwork,
          AppText::artistConnections, AppText::openSource, AppText::artHistoryViewTimeline, AppText::seeTimeline})
        add(bilingual(shared));
    const auto englishIn = [&](QWidget* root) {
        // Closed popovers and replaced panel contents go first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList found;
        auto widgets = root->findChildren<QWidget*>();
        widgets.push_back(root);
        for (QWidget* widget : widgets) {
            QStringList texts{widget->toolTip(), widget->accessibleName(), widget->accessibleDescription()};
            if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
            if (auto* field = qobject_cast<QLineEdit*>(widget)) texts << field->placeholderText() << field->text();
            for (const QString& text : texts) {
                for (const auto& [en, ja] : english) {
                    if (!text.isEmpty() && text.contains(en))
                        found << widget->objectName() + QStringLiteral(": ") + text;
                }
            }
        }
        return found;
    };
    openEverything();
    EXPECT_FALSE(englishIn(w.window.data()).isEmpty()) << "the English screen shows the table's English";

    w.state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    ASSERT_TRUE(waitFor([&] { return w.state->language() == AppLanguage::japanese; }));
    QApplication::processEvents();
    EXPECT_EQ(englishIn(w.window.data()).join(QStringLiteral("\n")).toStdString(), "");
    EXPECT_EQ(w.find("graph.filter.clear")->toolTip().toStdString(),
              localized(AppText::clearFilters, AppLanguage::japanese));
    controller.clearSelection();
    QApplication::processEvents();
    openEverything();
    EXPECT_EQ(englishIn(w.window.data()).join(QStringLiteral("\n")).toStdString(), "");
}

// The legend lies in its own strip under the map: at every window size and
// zoom no disc, label or region title that shows on the map lies under it,
// and each region title stands by its artists.
TEST(ArtistGraphScreen, TheLegendCoversNoDiscAndNoLabelAndTitlesStandByTheirArtists) {
    GraphWorld w;
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    for (const QSize size : {QSize(1024, 700), QSize(1600, 1000)}) {
        w.window->resize(size);
        QApplication::processEvents();
        // Back to the whole map.
        for (auto& map = screen->controller().map(); map.canZoomOut();) map.step(ZoomShortcutDirection::zoomOut, false);
        for (int zoom = 0; zoom < 3; ++zoom) {
            SCOPED_TRACE(std::to_string(size.width()) + " wide, zoom step " + std::to_string(zoom));
            if (zoom > 0) screen->controller().map().step(ZoomShortcutDirection::zoomIn, false);
            auto* surface = screen->mapView()->surface();
            surface->settle();
            const auto scene = surface->currentScene();
            ASSERT_TRUE(scene);
            auto* legend = screen->mapView()->legend();
            // Both in the map view's coordinates.
            const QRect legendRect = legend->geometry();
            const PointD o = surface->origin();
            const auto shown = [&](const RectD& r) {
                const QRectF onSurface(r.x + o.x, r.y + o.y, r.width, r.height);
                return onSurface.intersected(QRectF(surface->rect())).translated(surface->pos());
            };
            for (const auto& a : scene->artists()) {
                const double d = a.diameter;
                EXPECT_FALSE(shown({a.center.x - d / 2, a.center.y - d / 2, d, d}).intersects(legendRect)) << a.id;
                if (a.label) {
                    EXPECT_FALSE(shown(a.label->frame).intersects(legendRect)) << a.id << " label";
                }
                if (a.relationLabel) {
                    EXPECT_FALSE(shown(a.relationLabel->frame).intersects(legendRect)) << a.id << " relation";
                }
            }
            EXPECT_TRUE(legend->isVisible());
            // Every region title is shown whole and off the legend. It stands
            // by its artists: it meets the box round their discs grown by the
            // title's own width sideways and twice its height up and down.
            // The one exception is the whole map in the small window: its
            // middle is so crowded that no title fits between the discs, so
            // the titles ring the crowd, each on the free place nearest its
            // region's middle.
            const bool crowded = size.width() == 1024 && zoom == 0;
            const QRectF visible(surface->rect().translated(surface->pos()));
            for (const auto& region : scene->regions()) {
                const RectD& t = region.frame;
                const QRectF title = QRectF(t.x + o.x, t.y + o.y, t.width, t.height).translated(surface->pos());
                if (!title.intersects(visible)) continue;
                if (zoom == 0)
                    EXPECT_TRUE(visible.contains(title))
                        << region.title << " is cut by the map's edge " << title.x() << "," << title.y() << " "
                        << title.width() << "x" << title.height() << " in " << visible.x() << "," << visible.y() << " "
                        << visible.width() << "x" << visible.height() << " origin " << o.x << "," << o.y;
                EXPECT_FALSE(title.intersects(legendRect)) << region.title << " is under the legend";
                if (crowded) continue;
                double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
                for (const auto& a : scene->artists()) {
                    if (a.movement != region.movement) continue;
                    left = std::min(left, a.center.x - a.diameter / 2);
                    top = std::min(top, a.center.y - a.diameter / 2);
                    right = std::max(right, a.center.x + a.diameter / 2);
                    bottom = std::max(bottom, a.center.y + a.diameter / 2);
                }
                if (left > right) continue;
                const bool near = t.x < right + t.width && t.x + t.width > left - t.width &&
                                  t.y < bottom + 2 * t.height && t.y + t.height > top - 2 * t.height;
                EXPECT_TRUE(near) << region.title << " title " << t.x << "," << t.y << " " << t.width << "x" << t.height
                                  << " artists " << left << "," << top << "-" << right << "," << bottom;
            }
        }
    }
}

// Shows the graph with `artist` chosen and clicks the panel's trace row, as
// a person would once the row is scrolled into the panel's view; the picker
// has the keyboard. Null when something on the way is missing.
struct OpenedTracePicker {
    ArtistGraphScreen* screen = nullptr;
    QWidget* row = nullptr;
    ArtistGraphArtistPicker* picker = nullptr;
};
OpenedTracePicker openTracePicker(GraphWorld& w, const std::string& artist) {
    OpenedTracePicker opened;
    opened.screen = w.showGraph();
    if (!opened.screen) return opened;
    opened.screen->controller().selectArtist(artist, false);
    w.window->activateWindow();
    if (!QTest::qWaitForWindowActive(w.window.data())) return opened;
    opened.row = w.find("graph.detail.trace");
    auto* scroll = qobject_cast<QScrollArea*>(opened.screen->panel()->findChild<OverlayScrollArea*>());
    if (!opened.row || !scroll) return opened;
    QApplication::processEvents();
    scroll->ensureWidgetVisible(opened.row, 0, 200);
    QApplication::processEvents();
    QTest::mouseClick(opened.row, Qt::LeftButton);
    opened.picker = w.find<ArtistGraphArtistPicker>("graph.picker");
    if (opened.picker && !waitFor([&] { return QApplication::focusWidget() == opened.picker->searchField(); }))
        opened.picker = nullptr;
    return opened;
}

// The panel's trace picker takes the keys at once, stands on the trace row's
// leading side and re-fits there under a narrowing search.
TEST(ArtistGraphScreen, TheTracePickerTakesTheKeysAndKeepsItsEdgeAtTheRow) {
    GraphWorld w;
    const GraphArtists artists;
    ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
    const auto [screen, row, picker] = openTracePicker(w, artists.hub);
    ASSERT_TRUE(picker);
    QWidget* frame = picker->parentWidget();
    QApplication::processEvents();
    const QRect opened = frame->geometry();
    const QRect rowRect(row->mapTo(frame->parentWidget(), QPoint(0, 0)), row->size());
    // The picker stands on the row's leading side, over the map, and spans
    // the row's middle.
    const auto pickerRect = [&] { return QRect(picker->mapTo(frame->parentWidget(), QPoint(0, 0)), picker->size()); };
    EXPECT_LT(pickerRect().right(), rowRect.left());
    EXPECT_GT(pickerRect().right(), rowRect.left() - 24);
    EXPECT_LE(frame->y(), rowRect.center().y());
    EXPECT_GE(frame->geometry().bottom(), rowRect.center().y());

    const std::string name = ArtistGraphArtists::name(artists.neighbour, *w.state->catalog(), AppLanguage::english);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(name));
    ASSERT_EQ(picker->shownArtistIDs(), std::vector<std::string>{artists.neighbour});
    ASSERT_TRUE(waitFor([&] { return frame->height() < opened.height(); }));
    // Narrowed, it keeps its side and centres on the row.
    EXPECT_EQ(frame->x(), opened.x());
    EXPECT_LT(pickerRect().right(), rowRect.left());
    EXPECT_NEAR(frame->geometry().center().y(), rowRect.center().y(), 1);
}

// A language change while the trace picker is open makes the panel again:
// the picker stays open on the new trace row, in the new language, with what
// was typed and the keyboard still in its field.
TEST(ArtistGraphScreen, TheTracePickerStaysOpenOnItsRowAcrossALanguageChange) {
    GraphWorld w;
    const GraphArtists artists;
    ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
    const auto [screen, row, picker] = openTracePicker(w, artists.hub);
    ASSERT_TRUE(picker);
    auto* scroll = qobject_cast<QScrollArea*>(screen->panel()->findChild<OverlayScrollArea*>());
    const QString typed = QString::fromStdString(
        ArtistGraphArtists::name(artists.neighbour, *w.state->catalog(), AppLanguage::english).substr(0, 4));
    QTest::keyClicks(picker->searchField(), typed);
    const auto shown = picker->shownArtistIDs();
    auto* host = w.window->findChild<PopoverHost*>();

    w.state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    ASSERT_TRUE(waitFor([&] { return w.state->language() == AppLanguage::japanese; }));
    // The old panel content, and with it the old row, is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_EQ(w.find<ArtistGraphArtistPicker>("graph.picker"), picker);
    EXPECT_TRUE(host->isOpen(picker));
    EXPECT_TRUE(screen->panel()->showsPathPicker());
    EXPECT_EQ(picker->searchField()->text(), typed);
    EXPECT_EQ(picker->searchField()->placeholderText().toStdString(),
              localized(AppText::artistSearchPlaceholder, AppLanguage::japanese));
    EXPECT_EQ(picker->shownArtistIDs(), shown);
    EXPECT_EQ(QApplication::focusWidget(), picker->searchField());
    // It points at the new row: on its leading side, level with its middle.
    auto* newRow = w.find("graph.detail.trace");
    ASSERT_TRUE(newRow);
    ASSERT_NE(newRow, row);
    scroll->ensureWidgetVisible(newRow, 0, 200);
    QApplication::processEvents();
    host->refit(picker);
    QWidget* frame = picker->parentWidget();
    const QRect rowRect(newRow->mapTo(frame->parentWidget(), QPoint(0, 0)), newRow->size());
    EXPECT_LT(QRect(picker->mapTo(frame->parentWidget(), QPoint(0, 0)), picker->size()).right(), rowRect.left());
    EXPECT_LE(frame->y(), rowRect.center().y());
    EXPECT_GE(frame->geometry().bottom(), rowRect.center().y());
    // A pick still traces the path.
    QTest::keyClick(picker->searchField(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(host->isOpen(picker));
    EXPECT_FALSE(screen->panel()->showsPathPicker());
}

// Each step row of a traced path draws its connector as tall as the row and
// in the column of the portraits above and below, fainter in light than in
// dark.
TEST(ArtistGraphPanel, PathStepsJoinThePortraitsAboveAndBelow) {
    const GraphArtists artists;
    ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
    const auto& graph = ArtistGraph::graph();
    std::string third;
    for (const auto& id : graph.neighbors(artists.neighbour))
        if (id != artists.hub) third = id;
    ASSERT_FALSE(third.empty());
    struct Case {
        AppearancePreference appearance;
        double opacity;
    };
    for (const Case& c : {Case{AppearancePreference::light, 0.2}, Case{AppearancePreference::dark, 0.3}}) {
        SCOPED_TRACE(c.opacity);
        UiTheme::instance().setAppearance(c.appearance);
        PanelWorld p;
        p.controller.apply({{}, ArtistGraphSelection::path({artists.hub, artists.neighbour, third}), {}});
        p.panel.resize(ArtistGraphDetailPanel::width, 900);
        p.panel.show();
        QApplication::processEvents();
        const auto steps = p.panel.findChildren<ArtistGraphPathStepRow*>();
        ASSERT_EQ(steps.size(), 2);
        auto* first = p.find<ArtistGraphPathArtistRow>("graph.detail.path.artist." + artists.hub);
        ASSERT_TRUE(first && first->portrait());
        const int portraitCentre = first->portrait()->mapTo(&p.panel, first->portrait()->rect().center()).x();
        for (auto* step : steps) {
            auto* connector = step->connector();
            ASSERT_TRUE(connector);
            EXPECT_EQ(connector->objectName(), QStringLiteral("graph.detail.path.connector"));
            EXPECT_EQ(connector->geometry(), QRect(ArtistGraphPathRow::horizontalPadding, 0, 32, step->height()));
            EXPECT_NEAR(connector->mapTo(&p.panel, connector->rect().center()).x(), portraitCentre, 1);
            EXPECT_EQ(connector->lineColor(), UiTheme::instance().primary(c.opacity));
            // A one-point line down the middle of the column, top to bottom,
            // and nothing else in the column.
            const QImage shot = step->grab().toImage();
            const int middle = connector->x() + 16;
            for (int y : {1, step->height() / 2, step->height() - 2}) {
                const int line = std::max(std::abs(qGray(shot.pixel(middle - 1, y)) - qGray(shot.pixel(middle - 6, y))),
                                          std::abs(qGray(shot.pixel(middle, y)) - qGray(shot.pixel(middle - 6, y))));
                EXPECT_GT(line, 25) << "y " << y;
                EXPECT_EQ(shot.pixel(middle - 6, y), shot.pixel(middle + 6, y)) << "y " << y;
            }
        }
        // Clicking a step selects its connection.
        steps.front()->click();
        EXPECT_TRUE(p.controller.state().selection->as<ArtistGraphSelection::Connection>());
    }
    UiTheme::instance().setAppearance(AppearancePreference::light);
}

// The hover ring fades in and out over 0.18 s, turns back from where it
// stands when the target changes mid-fade, jumps under reduce motion, and
// leaves nothing running once settled or while the target moves between
// other artists.
TEST(ArtistGraphPanel, HoverRingsFadeAndRestWithoutATimer) {
    const GraphArtists artists;
    ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
    UiTheme::instance().platform().setValues({});
    PanelWorld p;
    p.controller.apply({{}, ArtistGraphSelection::artist(artists.hub), {}});
    p.panel.resize(ArtistGraphDetailPanel::width, 900);
    p.panel.show();
    auto* row = p.find<ArtistGraphPanelRow>("graph.detail.connection." + artists.neighbour);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ringOpacity(), 0);
    EXPECT_FALSE(row->isRingFading());

    p.hover.setTarget(ArtistGraphSceneTarget::artist(artists.neighbour));
    EXPECT_TRUE(row->isRingFading());
    EXPECT_LT(row->ringOpacity(), 1);
    ASSERT_TRUE(waitFor([&] { return !row->isRingFading(); }));
    EXPECT_EQ(row->ringOpacity(), 1);

    // Pointing elsewhere fades it out; pointing back mid-way turns it round.
    p.hover.setTarget(ArtistGraphSceneTarget::artist(artists.hub));
    EXPECT_TRUE(row->isRingFading());
    waitFor([&] { return row->ringOpacity() < 1 || !row->isRingFading(); });
    const double standing = row->ringOpacity();
    p.hover.setTarget(ArtistGraphSceneTarget::artist(artists.neighbour));
    EXPECT_EQ(row->ringOpacity(), standing);
    EXPECT_TRUE(row->isRingFading());
    ASSERT_TRUE(waitFor([&] { return !row->isRingFading(); }));
    EXPECT_EQ(row->ringOpacity(), 1);

    // Moving between other artists, or to a region, starts nothing.
    p.hover.setTarget(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !row->isRingFading(); }));
    p.hover.setTarget(ArtistGraphSceneTarget::artist(artists.hub));
    EXPECT_FALSE(row->isRingFading());
    EXPECT_EQ(row->ringOpacity(), 0);

    PlatformPreferences::Values values;
    values.reduceMotion = true;
    UiTheme::instance().platform().setValues(values);
    p.hover.setTarget(ArtistGraphSceneTarget::artist(artists.neighbour));
    EXPECT_FALSE(row->isRingFading());
    EXPECT_EQ(row->ringOpacity(), 1);
    p.hover.setTarget(std::nullopt);
    EXPECT_EQ(row->ringOpacity(), 0);
    UiTheme::instance().platform().setValues({});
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

// Return in either picker's popover picks the only match, or the row the
// arrow keys moved to; with several matches and none highlighted it picks
// nothing and the popover stays.
TEST(ArtistGraphScreen, ReturnPicksTheHighlightedOrOnlyMatchInBothPickers) {
    GraphWorld w;
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    const GraphArtists artists;
    ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
    w.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.data()));
    auto& controller = screen->controller();
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {"artist picker", [&] { QTest::mouseClick(screen->filterBar()->artistPill(), Qt::LeftButton); }},
        {"trace picker",
         [&] {
             controller.apply({{}, ArtistGraphSelection::artist(artists.hub), {}});
             QApplication::processEvents();
             auto* row = w.find<QAbstractButton>("graph.detail.trace");
             ASSERT_TRUE(row);
             row->click();
         }},
    };
    // A closed popover's picker goes later: the one on screen.
    const auto shownPicker = [&]() -> ArtistGraphArtistPicker* {
        for (auto* picker : w.window->findChildren<ArtistGraphArtistPicker*>(QStringLiteral("graph.picker")))
            if (picker->isVisible()) return picker;
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto open = [&]() -> ArtistGraphArtistPicker* {
            c.open();
            ArtistGraphArtistPicker* picker = nullptr;
            EXPECT_TRUE(waitFor([&] {
                picker = shownPicker();
                return picker && QApplication::focusWidget() == picker->searchField();
            }));
            return picker;
        };
        const auto pickedID = [&]() -> std::optional<std::string> {
            const auto& selection = controller.state().selection;
            if (!selection) return std::nullopt;
            if (const auto* artist = selection->as<ArtistGraphSelection::Artist>()) return artist->id;
            if (const auto* path = selection->as<ArtistGraphSelection::Path>()) return path->ids.back();
            return std::nullopt;
        };

        // The only match.
        auto* picker = open();
        ASSERT_TRUE(picker);
        const std::string name = ArtistGraphArtists::name(artists.neighbour, *w.state->catalog(), AppLanguage::english);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(name));
        ASSERT_EQ(picker->shownArtistIDs(), std::vector<std::string>{artists.neighbour});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(waitFor([&] { return pickedID() == artists.neighbour; })) << "the only match";
        EXPECT_TRUE(waitFor([&] { return !shownPicker(); }));

        // Several matches: Return alone picks nothing; Down then Return picks
        // the row it highlights.
        picker = open();
        ASSERT_TRUE(picker);
        const auto before = controller.state().selection;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
        ASSERT_GE(picker->shownArtistIDs().size(), 2u);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(controller.state().selection, before);
        ASSERT_EQ(shownPicker(), picker) << "nothing picked, the popover stays";
        const std::string first = picker->shownArtistIDs().front();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(),
                  picker->findChild<QWidget*>(QString::fromStdString("graph.picker.artist." + first)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(waitFor([&] { return pickedID() == first; })) << "the highlighted row";
        EXPECT_TRUE(waitFor([&] { return !shownPicker(); }));
    }
}

// On the smallest window the trace picker opens beside a row low in the
// panel and stays whole inside the window, its panel (4 points round the
// picker) 4 points off the window's edges.
TEST(ArtistGraphScreen, TheTracePickerStaysInsideASmallWindow) {
    GraphWorld w;
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    const GraphArtists artists;
    ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
    w.window->resize(w.window->minimumSize());
    QApplication::processEvents();
    screen->controller().selectArtist(artists.hub, false);
    QApplication::processEvents();
    auto* row = w.find("graph.detail.trace");
    ASSERT_TRUE(row);
    auto* scroll = qobject_cast<QScrollArea*>(screen->panel()->findChild<OverlayScrollArea*>());
    ASSERT_TRUE(scroll);
    scroll->ensureWidgetVisible(row, 0, 0);
    QApplication::processEvents();
    QTest::mouseClick(row, Qt::LeftButton);
    auto* picker = w.find<ArtistGraphArtistPicker>("graph.picker");
    ASSERT_TRUE(picker);
    QApplication::processEvents();
    QWidget* frame = picker->parentWidget();
    while (frame && frame->parentWidget() != w.window.data() && frame->parentWidget()) frame = frame->parentWidget();
    ASSERT_TRUE(frame);
    // What shows of the picker: the scroller's view when it scrolls.
    auto* scroller = frame->findChild<QScrollArea*>(QStringLiteral("popover.scroller"));
    QWidget* shownPart = scroller ? static_cast<QWidget*>(scroller) : picker;
    const QRect shown(shownPart->mapTo(w.window.data(), QPoint(0, 0)), shownPart->size());
    EXPECT_GE(shown.top(), 8);
    EXPECT_LE(shown.bottom(), w.window->height() - 1 - 8)
        << "window " << w.window->height() << ", picker to " << shown.bottom();
    EXPECT_LT(shown.right(), QRect(row->mapTo(w.window.data(), QPoint(0, 0)), row->size()).left());
}

// The artist picker's popover follows the list: a narrowing search shrinks
// it by exactly the rows that went, and it stays hung from the pill.
TEST(ArtistGraphScreen, TheArtistPickerShrinksUnderItsPillAsASearchNarrowsIt) {
    GraphWorld w;
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    const GraphArtists artists;
    ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
    auto* pill = screen->filterBar()->artistPill();
    QTest::mouseClick(pill, Qt::LeftButton);
    auto* picker = w.find<ArtistGraphArtistPicker>("graph.picker");
    ASSERT_TRUE(picker);
    QWidget* frame = picker->parentWidget();
    ASSERT_TRUE(frame);
    QApplication::processEvents();
    const QRect opened = frame->geometry();
    const auto shownBefore = static_cast<std::int64_t>(picker->shownArtistIDs().size());
    ASSERT_GT(shownBefore, 8);

    const std::string name = ArtistGraphArtists::name(artists.neighbour, *w.state->catalog(), AppLanguage::english);
    QTest::keyClicks(picker->searchField(), QString::fromStdString(name));
    ASSERT_EQ(picker->shownArtistIDs(), std::vector<std::string>{artists.neighbour});
    ASSERT_TRUE(waitFor([&] { return frame->height() < opened.height(); }));
    EXPECT_EQ(opened.height() - frame->height(), static_cast<int>(ArtistGraphPanel::listHeight(shownBefore, 320)) -
                                                     static_cast<int>(ArtistGraphPanel::listHeight(1, 320)));
    const QPoint pillBottom = pill->mapTo(frame->parentWidget(), QPoint(0, pill->height()));
    EXPECT_EQ(frame->y(), opened.y());
    EXPECT_GT(frame->geometry().center().y(), pillBottom.y()) << "still below the pill";
    EXPECT_EQ(frame->x(), opened.x());
    EXPECT_EQ(frame->width(), opened.width());

    // Clearing the search brings the whole list back, at the same place.
    picker->searchField()->clear();
    ASSERT_TRUE(waitFor([&] { return frame->height() == opened.height(); }));
    EXPECT_EQ(frame->geometry(), opened);
}

}  // namespace
}  // namespace ovra

namespace ovra {
namespace {

// The key of the line styles lies over the map's bottom leading corner and
// lets clicks through to the map. (English: a Japanese map measures its
// labels on worker threads, where fontconfig keeps what LSan calls leaks.)
TEST(ArtistGraphScreen, TheLegendLiesOverTheBottomLeadingCornerOfTheMap) {
    GraphWorld w;
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    auto* map = screen->mapView();
    auto* legend = map->legend();
    ASSERT_TRUE(legend);
    EXPECT_TRUE(legend->isVisible());
    EXPECT_EQ(legend->geometry().left(), 24);
    EXPECT_EQ(map->height() - (legend->geometry().bottom() + 1), 16);
    EXPECT_EQ(legend->accessibleName(), QStringLiteral("Line styles"));
    EXPECT_TRUE(legend->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The map as screen readers see it: a canvas valued with its summary, an
// artist named in full, and a press that selects as a plain click does,
// whatever modifier the last click on the map held.
TEST(ArtistGraphScreen, ScreenReadersSeeTheMapAndPressArtistsWithoutShift) {
    GraphWorld w;
    auto* screen = w.showGraph();
    ASSERT_TRUE(screen);
    const GraphArtists artists;
    ASSERT_FALSE(artists.neighbour.empty()) << curatedFailure();
    auto* surface = screen->mapView()->surface();
    surface->settle();
    QAccessibleInterface* map = QAccessible::queryAccessibleInterface(surface);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->role(), QAccessible::Canvas);
    EXPECT_EQ(map->text(QAccessible::Name), QStringLiteral("Artist graph"));
    const auto& graph = ArtistGraph::graph();
    EXPECT_EQ(map->text(QAccessible::Value), L10n(AppLanguage::english)
                                                 .graphMapSummary(static_cast<std::int64_t>(graph.nodes().size()),
                                                                  static_cast<std::int64_t>(graph.edges().size())));

    const auto element = [&](const std::string& id) -> std::pair<QAccessibleInterface*, QPoint> {
        const auto& elements = surface->accessibleElements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i].identifier != "graph.artist." + id) continue;
            const auto& f = elements[i].frame;
            return {map->child(static_cast<int>(i)),
                    QPoint(static_cast<int>(f.x + f.width / 2), static_cast<int>(f.y + f.height / 2))};
        }
        return {nullptr, {}};
    };
    auto [hub, hubCentre] = element(artists.hub);
    auto [neighbour, neighbourCentre] = element(artists.neighbour);
    ASSERT_TRUE(hub && neighbour);
    EXPECT_EQ(hub->role(), QAccessible::Button);
    const std::string fullName = ArtistGraphArtists::name(artists.hub, *w.state->catalog(), AppLanguage::english);
    EXPECT_TRUE(hub->text(QAccessible::Name).startsWith(QString::fromStdString(fullName + ", ")))
        << hub->text(QAccessible::Name).toStdString();
    ASSERT_TRUE(surface->rect().contains(hubCentre));

    // A Shift-click on the map, then a press from a screen reader.
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ShiftModifier, hubCentre);
    ASSERT_EQ(screen->controller().state().selection, ArtistGraphSelection::artist(artists.hub));
    // The selection shows in the next scene the map draws.
    EXPECT_TRUE(waitFor([&] {
        surface->settle();
        return hub->isValid() && hub->state().selected;
    }));
    auto* action = neighbour->actionInterface();
    ASSERT_TRUE(action);
    action->doAction(action->actionNames().front());
    EXPECT_EQ(screen->controller().state().selection, ArtistGraphSelection::artist(artists.neighbour));
}

}  // namespace
}  // namespace ovra
