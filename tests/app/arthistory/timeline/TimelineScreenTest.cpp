// The timeline screen in a real main window over the application state:
// mounted in the Art History tab, requests of other screens taken when the
// tab is shown, hand-overs to the detail, the gallery and the graph, Escape,
// zoom around the centre year, and a document that could not be read.

#include <gtest/gtest.h>

#include <utility>

#include <QAction>
#include <QLabel>
#include <QTest>

#include "detail/DetailTestWorld.hpp"
#include "CuratedTimelineBundle.hpp"
#include "TimelineWorld.hpp"
#include "arthistory/shared/ArtHistoryDetailComponents.hpp"
#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/timeline/TimelineCanvasView.hpp"
#include "arthistory/timeline/TimelineDetailPanel.hpp"
#include "arthistory/timeline/TimelineScreen.hpp"
#include "arthistory/timeline/model/TimelineScreenModel.hpp"
#include "viewers/HistoricalSourceImageCard.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "localization/L10n.hpp"
#include "mainwindow/TabStack.hpp"
#include "ui/ZoomShortcuts.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "ui/EmptyStateView.hpp"
#include "ui/KeyRouter.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {
namespace {

using detailtest::DetailWorld;
using fixtures::waitFor;

using fixtures::TimelineWorld;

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

// The overview follows the catalog shown: Monet has ten artworks with the
// sensitive one hidden (not enough for the overview) and eleven with it
// shown. The screen shown after each change (the tab may be made anew)
// projects with that catalog, and its canvas shows that projection.
TEST(TimelineScreenTest, CatalogChangeProjectsWithTheNewCatalog) {
    TimelineWorld w(8);
    w.showTimeline();
    auto shows = [&](bool monet) {
        TimelineScreen* screen = w.screen();
        if (!screen || !screen->model()) return false;
        const auto& projection = screen->model()->state().projection;
        return (projection->timeline.profile("claude-monet") != nullptr) == monet &&
               screen->canvas()->inputs().projection == projection;
    };
    EXPECT_TRUE(shows(false));
    w.state->preferenceOptions().showsSensitiveArtworks.set(true);
    EXPECT_TRUE(waitFor([&] { return shows(true); }));
    w.state->preferenceOptions().showsSensitiveArtworks.set(false);
    EXPECT_TRUE(waitFor([&] { return shows(false); }));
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

// Each filter pill's popover has its own width, whatever its rows' titles.
TEST(TimelineScreenTest, TheFilterPopoversHaveTheirWidths) {
    TimelineWorld w;
    w.showTimeline();
    TimelineScreen* screen = w.screen();
    for (const auto& [name, width] :
         {std::pair{"timeline.filter.movement", 240}, std::pair{"timeline.filter.artist", 260},
          std::pair{"timeline.filter.event", 200}}) {
        SCOPED_TRACE(name);
        auto* pill = screen->findChild<ArtHistoryFilterPill*>(QString::fromLatin1(name));
        ASSERT_TRUE(pill);
        pill->setPresented(true);
        w.settle();
        ASSERT_TRUE(pill->popoverContent());
        EXPECT_EQ(pill->popoverContent()->width(), width);
        pill->setPresented(false);
        w.settle();
    }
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
        while (w.state->preferenceOptions().timelineZoom.get().levelIndex > 0)
            screen->zoom(ZoomShortcutDirection::zoomOut);
        w.settle();
        canvas->centerYear(1870, false);
        w.settle();
        const std::int64_t year = centreYear();
        for (int step = 0; step < 5; ++step) {
            screen->zoom(ZoomShortcutDirection::zoomIn);
            w.settle();
            EXPECT_NEAR(centreYear(), year, 1)
                << "level " << w.state->preferenceOptions().timelineZoom.get().levelIndex;
        }
        EXPECT_EQ(w.state->preferenceOptions().timelineZoom.get().levelIndex, 5);
        for (int step = 0; step < 5; ++step) {
            screen->zoom(ZoomShortcutDirection::zoomOut);
            w.settle();
            EXPECT_NEAR(centreYear(), year, 1)
                << "level " << w.state->preferenceOptions().timelineZoom.get().levelIndex;
        }
    }
    // Suspended (another tab shown): the zoom keys do nothing.
    w.window->navigator().setSelectedTab(MainWindowTab::gallery);
    w.settle();
    for (QAction* action : screen->zoomStepper()->shortcuts()->findChildren<QAction*>())
        EXPECT_FALSE(action->isEnabled()) << action->shortcut().toString().toStdString();
}

// The chapter browser serves a filter of two or more regions: its button
// shows only then, measures the years in view when pressed and lists the
// chapters; a row selects its chapter and closes the popover, and so do
// Escape and a filter that no longer holds two regions (without selecting).
TEST(TimelineScreenTest, HistoryButtonOpensTheChapterBrowser) {
    TimelineWorld w;
    w.showTimeline();
    TimelineScreen* screen = w.screen();
    auto* popovers = w.window->findChild<PopoverHost*>();
    QWidget* button = screen->findChild<QWidget*>(QStringLiteral("timeline.history.open"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
    ArtHistoryTimelineFilter filter = ArtHistoryTimelineFilter::empty();
    filter.regions = {ArtHistoryTimelineRegion::europe, ArtHistoryTimelineRegion::eastAsia};
    screen->model()->changeFilter(filter);
    w.settle();
    ASSERT_TRUE(button->isVisible());
    EXPECT_TRUE(screen->canvas()->layout().chapterBands.empty());

    QTest::mouseClick(button, Qt::LeftButton);
    w.settle();
    const auto& span = screen->model()->state().historyBrowserSelection;
    ASSERT_TRUE(span);
    ASSERT_NE(screen->historyBrowser(), nullptr);
    EXPECT_EQ(popovers->count(), 1);
    // The years of the whole canvas width around its centre.
    const auto centre = screen->canvas()->horizontalController().visibleCenterDocumentX(0);
    ASSERT_TRUE(centre);
    EXPECT_EQ(span->years,
              TimelineZoomPlanner::yearsInView(centre, screen->canvas()->width(), screen->canvas()->scale()));
    auto* years = screen->historyBrowser()->findChild<QLabel*>(QStringLiteral("timeline.history.years"));
    ASSERT_NE(years, nullptr);
    EXPECT_EQ(
        years->text(),
        QStringLiteral("Years in view \u00B7 %1\u2013%2").arg(span->years.lowerBound).arg(span->years.upperBound));
    // The browser as it looks, only with OVRA_SCREENSHOT_DIR.
    if (const QString dir = qEnvironmentVariable("OVRA_SCREENSHOT_DIR"); !dir.isEmpty())
        w.window->grab().save(dir + QStringLiteral("/timeline-history-browser.png"));
    auto* row =
        screen->historyBrowser()->findChild<QAbstractButton*>(QStringLiteral("timeline.history.chapter.ch-japonisme"));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->accessibleName().isEmpty());
    QTest::mouseClick(row, Qt::LeftButton);
    w.settle();
    EXPECT_EQ(popovers->count(), 0);
    EXPECT_EQ(screen->historyBrowser(), nullptr);
    EXPECT_FALSE(screen->model()->state().historyBrowserSelection);
    EXPECT_EQ(screen->model()->state().selection, ArtHistoryTimelineSelection::chapter("ch-japonisme"));
    EXPECT_TRUE(screen->model()->state().isSidePanelPresented);
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("timeline.chapter.reading")), nullptr);

    // Escape closes the browser and leaves the panel.
    QTest::mouseClick(button, Qt::LeftButton);
    w.settle();
    ASSERT_EQ(popovers->count(), 1);
    EXPECT_TRUE(KeyRouter::of(screen)->routeEscape());
    w.settle();
    EXPECT_EQ(popovers->count(), 0);
    EXPECT_FALSE(screen->model()->state().historyBrowserSelection);
    EXPECT_TRUE(screen->model()->state().isSidePanelPresented);

    // A filter of one region hides the button and closes an open browser.
    QTest::mouseClick(button, Qt::LeftButton);
    w.settle();
    ASSERT_EQ(popovers->count(), 1);
    filter.regions = {ArtHistoryTimelineRegion::europe};
    screen->model()->changeFilter(filter);
    w.settle();
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(popovers->count(), 0);
    EXPECT_FALSE(screen->model()->state().historyBrowserSelection);
}

// A click on a chapter header selects the chapter; the header is drawn and
// read out as selected while the panel shows it.
TEST(TimelineScreenTest, ChapterHeaderSelectsItsChapter) {
    TimelineWorld w;
    w.showTimeline();
    TimelineScreen* screen = w.screen();
    TimelineCanvasView* canvas = screen->canvas();
    ASSERT_FALSE(canvas->layout().chapterBands.empty());
    const std::string id = canvas->layout().chapterBands.front().id;
    const QRectF header = canvas->chapterHeaderRect(id);
    ASSERT_FALSE(header.isEmpty());
    const QPoint point(int(header.right()) - 12, int(header.top()) + 3);
    // The grab has the screen's pixels: on a scale-2 screen, two per point.
    const QPoint probe = point * canvas->devicePixelRatioF();
    const QColor before = canvas->grab().toImage().pixelColor(probe);
    const auto item = [&] {
        for (const auto& candidate : canvas->accessibleItems())
            if (candidate.target.kind == TimelineCanvasView::Hit::Kind::chapter && candidate.target.chapterID == id)
                return std::optional(candidate);
        return std::optional<TimelineCanvasView::AccessibleItem>();
    };
    ASSERT_TRUE(item());
    EXPECT_TRUE(item()->name.endsWith(QStringLiteral(", Explore this era"))) << item()->name.toStdString();
    EXPECT_FALSE(item()->selected);

    QTest::mouseClick(canvas, Qt::LeftButton, {}, header.center().toPoint());
    w.settle();
    const TimelineScreenState& s = screen->model()->state();
    EXPECT_EQ(s.selection, ArtHistoryTimelineSelection::chapter(id));
    EXPECT_EQ(s.focus, ArtHistoryTimelineFocus::none());
    EXPECT_TRUE(s.isSidePanelPresented);
    EXPECT_TRUE(item()->selected);
    EXPECT_NE(canvas->grab().toImage().pixelColor(probe), before);

    // Panel closed: drawn unselected again.
    screen->model()->hideDetails();
    w.settle();
    EXPECT_FALSE(item()->selected);
    EXPECT_EQ(canvas->grab().toImage().pixelColor(probe), before);
}

// Only the rows near the opening view exist until the mounting timer has
// run, shortly after the first appearance; an empty timeline never starts
// it, a timeline that stops being empty does, and a hidden page stops it.
TEST(TimelineScreenTest, EveryRowIsMountedShortlyAfterTheFirstAppearance) {
    TimelineWorld w;
    w.window->navigator().setSelectedTab(MainWindowTab::timeline);
    TimelineScreen* screen = w.screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isVisible());
    // Shown at once, before any event ran. This catalog's overview is empty.
    ASSERT_TRUE(screen->model()->state().projection->timeline.profiles().empty());
    EXPECT_FALSE(screen->isMountTimerRunning());
    screen->model()->selectArtist("claude-monet", ArtHistoryTimelineSelectionOrigin::navigation);
    ASSERT_FALSE(screen->model()->state().projection->timeline.profiles().empty());
    EXPECT_FALSE(screen->model()->state().mountsEveryRow);
    EXPECT_TRUE(screen->isMountTimerRunning());
    ASSERT_TRUE(screen->canvas()->rowMounting());
    EXPECT_TRUE(screen->canvas()->isRowMounted("claude-monet"));
    w.window->navigator().setSelectedTab(MainWindowTab::gallery);
    EXPECT_FALSE(screen->isMountTimerRunning());
    w.window->navigator().setSelectedTab(MainWindowTab::timeline);
    EXPECT_TRUE(screen->isMountTimerRunning());
    ASSERT_TRUE(waitFor([&] { return screen->model()->state().mountsEveryRow; }));
    EXPECT_FALSE(screen->canvas()->rowMounting());
    EXPECT_FALSE(screen->isMountTimerRunning());
}

// The historical sources of a chapter: one entry per image in order, the
// topic's name above its card, in either language.
TEST(TimelineScreenTest, ChapterHistoricalSourcesListTheirImagesByTopic) {
    TimelineWorld w;
    TimelineDetailModel model;
    model.caption = TimelineDetailModel::Caption::chapter;
    model.chapterID = "ch-test";
    model.summary = "A period.";
    const auto image = [](const char* id) {
        HistoricalSourceImage i;
        i.id = id;
        i.title = LocalizedText{"A print", "版画"};
        i.imageURL = *Url::parse("https://images.example/" + std::string(id) + ".jpg");
        i.imageWidth = 400;
        i.imageHeight = 300;
        return i;
    };
    model.historicalImages = {{HistoricalContextTopic::reception, image("paper")},
                              {HistoricalContextTopic::time, image("calendar")}};
    TimelineDetailPanel::Actions actions;
    std::vector<QString> made;
    actions.historicalCard = [&](const HistoricalSourceImage& i, const QString& identifier, QWidget* parent) {
        made.push_back(identifier);
        return new HistoricalSourceImageCard(w.state->shownLanguage(), w.state->historicalImages(), i, identifier,
                                             parent);
    };
    TimelineDetailPanel panel(actions, nullptr);
    panel.resize(336, 900);
    panel.show();
    const auto labels = [&] {
        std::vector<QString> texts;
        auto* sources = panel.findChild<QWidget*>(QStringLiteral("timeline.chapter.ch-test.historical-sources"));
        if (!sources) return texts;
        for (auto* label : sources->findChildren<QLabel*>())
            if (!label->text().isEmpty()) texts.push_back(label->text());
        return texts;
    };
    struct Case {
        AppLanguage language;
        std::vector<QString> topics;
    };
    for (const Case& c :
         {Case{AppLanguage::english, {"Reception", "Time"}}, Case{AppLanguage::japanese, {"受容", "時代"}}}) {
        made.clear();
        panel.present(model, c.language, 1);
        EXPECT_EQ(made, (std::vector<QString>{"timeline.chapter.ch-test.historical.reception.paper",
                                              "timeline.chapter.ch-test.historical.time.calendar"}));
        const auto cards = panel.findChildren<HistoricalSourceImageCard*>();
        ASSERT_EQ(cards.size(), 2);
        EXPECT_EQ(cards[0]->objectName(), made[0]);
        EXPECT_LT(cards[0]->mapTo(&panel, QPoint()).y(), cards[1]->mapTo(&panel, QPoint()).y());
        const auto texts = labels();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0], c.topics[0]);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.topics[1]), texts.end());
    }
    // Without images the section is left out.
    model.historicalImages.clear();
    panel.present(model, AppLanguage::english, 1);
    EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("timeline.chapter.ch-test.historical-sources")), nullptr);
}

TEST(TimelineScreenTest, ADamagedCatalogIsSaidAsTheGallerySaysItNotShownAsAnEmptyTimeline) {
    TimelineWorld w(0, /*catalogMissing=*/true);
    w.showTimeline();
    TimelineScreen* screen = w.screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->catalogErrorView(), nullptr);
    EXPECT_TRUE(screen->catalogErrorView()->isVisible());
    EXPECT_EQ(screen->catalogErrorView()->title(), L10n(AppLanguage::english).catalogLoadFailed());
    EXPECT_EQ(screen->catalogErrorView()->systemImage(), QStringLiteral("exclamationmark.triangle"));
    EXPECT_FALSE(screen->canvas()->isVisible());
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("artHistory.view.graph"))->isVisible())
        << "the switch to the graph stays";

    w.state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    ASSERT_TRUE(waitFor([&] { return w.state->language() == AppLanguage::japanese; }));
    EXPECT_EQ(screen->catalogErrorView()->title(), L10n(AppLanguage::japanese).catalogLoadFailed());
}

TEST(TimelineScreenTest, UnreadableDocumentShowsItsError) {
    TimelineWorld w;
    TimelineScreen::Sources sources;
    sources.error = std::make_exception_ptr(std::runtime_error("broken document"));
    TimelineScreen screen(w.state->shownLanguage(), w.state->catalogs(), w.state->navigation(),
                          w.state->preferenceOptions(), w.state->artworkImages(), w.state->historicalImages(), sources);
    screen.resize(800, 600);
    screen.show();
    ASSERT_NE(screen.errorView(), nullptr);
    EXPECT_EQ(screen.errorView()->title(), QStringLiteral("The art-history timeline couldn't be loaded."));
    EXPECT_EQ(screen.model(), nullptr);
    EXPECT_EQ(screen.canvas(), nullptr);
}

}  // namespace
}  // namespace ovra
