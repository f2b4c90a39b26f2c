// The timeline screen in a real main window over the application state:
// mounted in the Art History tab, requests of other screens taken when the
// tab is shown, hand-overs to the detail, the gallery and the graph, Escape,
// zoom around the centre year, and a document that could not be read.

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "../detail/DetailTestWorld.hpp"
#include "CuratedTimelineBundle.hpp"
#include "arthistory/shared/ArtHistoryDetailComponents.hpp"
#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/timeline/TimelineCanvasView.hpp"
#include "arthistory/timeline/TimelineDetailPanel.hpp"
#include "arthistory/timeline/TimelineScreen.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "mainwindow/TabStack.hpp"
#include "mainwindow/ZoomShortcuts.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "ui/EmptyStateView.hpp"
#include "ui/KeyRouter.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {
namespace {

using detailtest::DetailWorld;
using testing::waitFor;

// A catalog with Monet (three artworks, one the event artwork of the
// timeline's "Impression, Sunrise") and Renoir.
struct TimelineWorld : DetailWorld {
    OvraCoreResources::ScopedOverride bundle = testing::curatedTimelineBundle();
    TimelineWorld() {
        PlatformPreferences::Values values;
        values.reduceMotion = true;
        UiTheme::instance().platform().setValues(values);
        Artist monet;
        monet.id = "claude-monet";
        monet.name = "Claude Monet";
        monet.nationality = "French";
        monet.birthDate = DayDate{1840, 11, 14};
        monet.deathDate = DayDate{1926, 12, 5};
        Artist renoir = monet;
        renoir.id = "pierre-auguste-renoir";
        renoir.name = "Pierre-Auguste Renoir";
        world.artists = {monet, renoir};
        world.artworks.clear();
        for (const char* id : {"impression-sunrise", "monet-2", "monet-3"}) {
            Artwork a = fakes::artwork(id);
            a.artistId = "claude-monet";
            world.artworks.push_back(a);
        }
        Artwork r = fakes::artwork("renoir-1");
        r.artistId = "pierre-auguste-renoir";
        world.artworks.push_back(r);
        start();
        openWindow();
    }
    ~TimelineWorld() { UiTheme::instance().platform().setValues({}); }

    TimelineScreen* screen() const {
        return qobject_cast<TimelineScreen*>(window->tabStack()->screen(MainWindowTab::timeline));
    }
    void showTimeline() {
        window->navigator().setSelectedTab(MainWindowTab::timeline);
        ASSERT_TRUE(waitFor([&] { return screen() && screen()->isVisible() && screen()->isActive(); }));
        settle();
    }
};

TEST(TimelineScreenTest, ArtHistoryTabShowsTheTimeline) {
    TimelineWorld w;
    w.showTimeline();
    TimelineScreen* screen = w.screen();
    ASSERT_NE(screen, nullptr);
    for (const char* name : {"timeline.filter.movement", "timeline.filter.artist", "timeline.filter.event",
                             "timeline.zoom", "timeline.canvas", "artHistory.view.graph"})
        EXPECT_NE(screen->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(screen->errorView(), nullptr);
    // The default artist is selected, the panel hidden.
    EXPECT_EQ(screen->model()->state().selection,
              ArtHistoryTimelineSelection::artist(TimelineScreenState::defaultArtistID));
    EXPECT_FALSE(screen->panelChrome()->isVisible());
}

TEST(TimelineScreenTest, PendingArtistWaitsForTheTabAndOpensOnTheArtist) {
    TimelineWorld w;
    // Posted while the gallery is shown: the window switches to the
    // timeline, which takes the request.
    w.state->navigation().post(pendingTimelineArtistID, std::string("claude-monet"));
    ASSERT_TRUE(waitFor([&] { return w.screen() && w.screen()->isActive() && w.screen()->isVisible(); }));
    w.settle();
    TimelineScreen* screen = w.screen();
    EXPECT_FALSE(w.state->navigation().pending(pendingTimelineArtistID));
    const TimelineScreenState& s = screen->model()->state();
    EXPECT_EQ(s.selection, ArtHistoryTimelineSelection::artist("claude-monet"));
    EXPECT_TRUE(s.isSidePanelPresented);
    EXPECT_TRUE(screen->panelChrome()->isVisible());
    // The screen opened on the artist, not on the opening year: the artist's
    // anchor is at the centre of the width left of the panel (or its start
    // 32 points in).
    TimelineCanvasView* canvas = screen->canvas();
    const auto destination = canvas->layout().scrollDestination(ArtHistoryTimelineScrollTarget::artist("claude-monet"));
    ASSERT_TRUE(destination);
    const double visible = canvas->width() - 352.0;
    const double expected = std::min(destination->x, destination->leadingX - 32 + visible / 2);
    const auto centre = canvas->horizontalController().visibleCenterDocumentX(352);
    ASSERT_TRUE(centre);
    const double maxScroll = std::max(0.0, canvas->documentWidth() - canvas->width());
    EXPECT_NEAR(canvas->scrollX(), std::clamp(expected - visible / 2, 0.0, maxScroll), 1.0);
    // The panel covers the trailing 352 points.
    EXPECT_EQ(screen->panelChrome()->geometry().right(), screen->width() - 9);
    EXPECT_EQ(screen->panelChrome()->geometry().width(), 336);
}

TEST(TimelineScreenTest, UnknownPendingArtistIsOnlyCleared) {
    TimelineWorld w;
    w.showTimeline();
    const auto before = w.screen()->model()->state().selection;
    w.state->navigation().post(pendingTimelineArtistID, std::string("nobody-at-all"));
    w.settle();
    EXPECT_FALSE(w.state->navigation().pending(pendingTimelineArtistID));
    EXPECT_EQ(w.screen()->model()->state().selection, before);
}

TEST(TimelineScreenTest, HeroOpensTheEventArtworkAndTheTabStays) {
    TimelineWorld w;
    w.showTimeline();
    TimelineScreen* screen = w.screen();
    screen->model()->selectEvent("claude-monet-impression-sunrise");
    w.settle();
    auto* hero = screen->panel()->findChild<ArtHistoryDetailHeroPicture*>(QStringLiteral("timeline.detail.hero"));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->height(), 224);  // a 3:2 artwork
    EXPECT_TRUE(hero->showsCue());
    hero->click();
    ASSERT_TRUE(waitFor([&] { return w.selectedId() == "impression-sunrise"; }));
    const auto& detail = w.state->navigation().detailNavigationState();
    EXPECT_EQ(detail.artworks.size(), 3u);  // Monet's artworks
    EXPECT_EQ(w.window->navigator().selectedTab(), MainWindowTab::timeline);
    w.state->navigation().dismissDetail();
    w.settle();
    // Actions hold identifiers and resolve them when they run: an artwork
    // the catalog does not hold opens nothing.
    screen->model()->openArtwork("hidden-or-gone", "claude-monet");
    w.settle();
    EXPECT_EQ(w.selectedId(), "");
}

TEST(TimelineScreenTest, GalleryAndGraphHandOvers) {
    TimelineWorld w;
    w.showTimeline();
    TimelineScreen* screen = w.screen();
    screen->model()->selectArtist("claude-monet", ArtHistoryTimelineSelectionOrigin::canvasRow);
    w.settle();
    auto* graph = screen->panel()->findChild<ArtHistoryDetailRow*>(QStringLiteral("timeline.detail.graph"));
    ASSERT_NE(graph, nullptr);
    graph->click();
    w.settle();
    EXPECT_EQ(w.window->navigator().selectedTab(), MainWindowTab::graph);
    EXPECT_EQ(screen->model()->state().selection, ArtHistoryTimelineSelection::artist("claude-monet"));

    w.showTimeline();
    auto* artworks = screen->panel()->findChild<ArtHistoryInfoLink*>(QStringLiteral("timeline.detail.artworks"));
    ASSERT_NE(artworks, nullptr);
    EXPECT_EQ(artworks->accessibleName(), QStringLiteral("3 in Ovra"));
    artworks->click();
    w.settle();
    EXPECT_EQ(w.window->navigator().selectedTab(), MainWindowTab::gallery);
    // The screen survives the trip through another tab with its state.
    w.showTimeline();
    EXPECT_EQ(w.screen(), screen);
    EXPECT_EQ(screen->model()->state().selection, ArtHistoryTimelineSelection::artist("claude-monet"));

    // The view switch asks for the graph with the focused artist.
    auto* toGraph = screen->findChild<HoverButton*>(QStringLiteral("artHistory.view.graph"));
    ASSERT_NE(toGraph, nullptr);
    toGraph->click();
    w.settle();
    EXPECT_EQ(w.window->navigator().selectedTab(), MainWindowTab::graph);
}

TEST(TimelineScreenTest, EscapeClosesThePopoverThenThePanel) {
    TimelineWorld w;
    w.showTimeline();
    TimelineScreen* screen = w.screen();
    KeyRouter* router = KeyRouter::of(screen);
    ASSERT_NE(router, nullptr);
    // Nothing to close: Escape is not taken.
    EXPECT_FALSE(screen->handleEscape());
    screen->model()->selectEvent("claude-monet-impression-sunrise");
    w.settle();
    auto* pill = screen->findChild<ArtHistoryFilterPill*>(QStringLiteral("timeline.filter.event"));
    pill->setPresented(true);
    w.settle();
    ASSERT_EQ(w.window->findChild<PopoverHost*>()->count(), 1);
    EXPECT_TRUE(router->routeEscape());
    w.settle();
    EXPECT_EQ(w.window->findChild<PopoverHost*>()->count(), 0);
    EXPECT_TRUE(screen->model()->state().isSidePanelPresented);
    EXPECT_TRUE(router->routeEscape());
    const TimelineScreenState& s = screen->model()->state();
    EXPECT_FALSE(s.isSidePanelPresented);
    EXPECT_EQ(s.focus, ArtHistoryTimelineFocus::none());
    EXPECT_FALSE(s.expandedArtistIDs.count("claude-monet"));
    EXPECT_EQ(s.selection, ArtHistoryTimelineSelection::event("claude-monet-impression-sunrise"));
    // Hidden tab: Escape is left alone.
    screen->model()->selectEvent("claude-monet-impression-sunrise");
    w.window->navigator().setSelectedTab(MainWindowTab::gallery);
    w.settle();
    EXPECT_FALSE(screen->handleEscape());
}

TEST(TimelineScreenTest, ZoomKeepsTheCentreYearAtEveryLevel) {
    TimelineWorld w;
    w.showTimeline();
    TimelineScreen* screen = w.screen();
    // Enough artists for a wide document: monet revealed with his partners.
    screen->model()->selectArtist("claude-monet", ArtHistoryTimelineSelectionOrigin::navigation);
    w.settle();
    TimelineCanvasView* canvas = screen->canvas();
    for (bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "with panel" : "without panel");
        if (panel)
            screen->model()->selectArtist("claude-monet", ArtHistoryTimelineSelectionOrigin::canvasRow);
        else
            screen->model()->hideDetails();
        w.settle();
        const double o = panel ? 352 : 0;
        auto centreYear = [&] {
            const auto x = canvas->horizontalController().visibleCenterDocumentX(o);
            return x ? canvas->scale().year(*x - 32) : -1;
        };
        while (w.state->preferences().timelineZoom.levelIndex > 0) screen->zoom(ZoomShortcutDirection::zoomOut);
        w.settle();
        canvas->centerYear(1870, false);
        w.settle();
        const std::int64_t year = centreYear();
        for (int step = 0; step < 5; ++step) {
            screen->zoom(ZoomShortcutDirection::zoomIn);
            w.settle();
            EXPECT_NEAR(centreYear(), year, 1) << "level " << w.state->preferences().timelineZoom.levelIndex;
        }
        EXPECT_EQ(w.state->preferences().timelineZoom.levelIndex, 5);
        for (int step = 0; step < 5; ++step) {
            screen->zoom(ZoomShortcutDirection::zoomOut);
            w.settle();
            EXPECT_NEAR(centreYear(), year, 1) << "level " << w.state->preferences().timelineZoom.levelIndex;
        }
    }
    // Suspended (another tab shown): the zoom keys do nothing.
    w.window->navigator().setSelectedTab(MainWindowTab::gallery);
    w.settle();
    for (QAction* action : screen->zoomStepper()->shortcuts()->findChildren<QAction*>())
        EXPECT_FALSE(action->isEnabled()) << action->shortcut().toString().toStdString();
}

TEST(TimelineScreenTest, UnreadableDocumentShowsItsError) {
    TimelineWorld w;
    TimelineScreen::Sources sources;
    sources.error = std::make_exception_ptr(std::runtime_error("broken document"));
    TimelineScreen screen(*w.state, sources);
    screen.resize(800, 600);
    screen.show();
    ASSERT_NE(screen.errorView(), nullptr);
    EXPECT_EQ(screen.errorView()->title(), QStringLiteral("The art-history timeline couldn't be loaded."));
    EXPECT_EQ(screen.model(), nullptr);
    EXPECT_EQ(screen.canvas(), nullptr);
}

}  // namespace
}  // namespace ovra
