// The timeline screen over the shipped timeline and catalog, as a reader
// uses it: every change of what the canvas holds (movements, event kinds, an
// artist filter, clearing, each zoom level, arrivals from the graph) leaves
// rows in view and a still-shown focus clear of the panel; the zoom stepper
// stays outside the panel; the scrollbar speaks the reader's language; the
// artist panel shows the artist's face and keeps Japanese names whole.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>

#include "CuratedTimelineBundle.hpp"
#include "TimelineWorld.hpp"
#include "arthistory/shared/ArtHistoryDetailComponents.hpp"
#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/shared/TimelineArtworkThumbnail.hpp"
#include "arthistory/timeline/TimelineCanvasView.hpp"
#include "arthistory/timeline/TimelineDetailPanel.hpp"
#include "arthistory/timeline/TimelineScreen.hpp"
#include "arthistory/timeline/TimelineScrollbar.hpp"
#include "arthistory/timeline/model/TimelineScreenModel.hpp"
#include "mainwindow/TabStack.hpp"
#include "ui/WrappedText.hpp"

namespace ovra {
namespace {

using fixtures::waitFor;

// The shipped catalog (every artist of the timeline with life years) in a
// real main window.
struct ShippedTimelineWorld : detailtest::DetailWorld {
    OvraCoreResources::ScopedOverride bundle = fixtures::curatedTimelineBundle();
    ShippedTimelineWorld() {
        PlatformPreferences::Values values;
        values.reduceMotion = true;
        UiTheme::instance().platform().setValues(values);
        const auto shipped = ArtworkCatalog::loadBundled();
        world.artworks = shipped->artworks();
        world.artists.clear();
        for (const auto& [id, artist] : shipped->artistsById()) world.artists.push_back(artist);
        start();
        openWindow();
    }
    ~ShippedTimelineWorld() { UiTheme::instance().platform().setValues({}); }
    TimelineScreen* screen() const {
        return qobject_cast<TimelineScreen*>(window->tabStack()->screen(MainWindowTab::timeline));
    }
    void showTimeline() {
        window->navigator().setSelectedTab(MainWindowTab::timeline);
        ASSERT_TRUE(waitFor([&] { return screen() && screen()->isVisible() && screen()->isActive(); }));
        settle();
    }
};

// The focus, else the selection of a shown panel, as the canvas keeps it.
ArtHistoryTimelineFocus keptFocus(const TimelineScreenState& s) {
    if (s.focus.kind != ArtHistoryTimelineFocus::Kind::none) return s.focus;
    if (!s.isSidePanelPresented) return {};
    switch (s.selection.kind) {
    case ArtHistoryTimelineSelection::Kind::artist: return ArtHistoryTimelineFocus::artist(s.selection.id);
    case ArtHistoryTimelineSelection::Kind::event: return ArtHistoryTimelineFocus::event(s.selection.id);
    case ArtHistoryTimelineSelection::Kind::connection: return ArtHistoryTimelineFocus::connection(s.selection.id);
    default: return {};
    }
}

void expectOnSomething(ShippedTimelineWorld& w, const std::string& what) {
    w.settle();
    TimelineScreen* screen = w.screen();
    TimelineCanvasView* canvas = screen->canvas();
    const TimelineScreenState& s = screen->model()->state();
    if (s.projection->timeline.profiles().empty()) return;
    EXPECT_TRUE(canvas->showsAnyRow()) << what << ": no row in view at " << canvas->scrollX();
    const double occlusion = s.isSidePanelPresented ? 352 : 0;
    EXPECT_EQ(canvas->trailingOcclusion(), occlusion) << what;
    if (const auto rect = canvas->focusRect(keptFocus(s))) {
        const double left = canvas->scrollX(), right = left + canvas->width() - occlusion;
        EXPECT_LT(rect->left(), right) << what << ": the focus lies under the panel or right of the view";
        EXPECT_GT(rect->right(), left) << what << ": the focus lies left of the view";
        EXPECT_LT(rect->top(), canvas->scrollY() + canvas->bodyViewportHeight()) << what;
        EXPECT_GT(rect->bottom(), canvas->scrollY()) << what;
    }
}

TEST(TimelineScreenReaderTest, EveryChangeKeepsTheReaderOnSomething) {
    ShippedTimelineWorld w;
    w.window->resize(1024, 700);
    w.showTimeline();
    TimelineScreen* screen = w.screen();
    TimelineScreenModel& model = *screen->model();
    TimelineCanvasView* canvas = screen->canvas();
    // Far from anything first, where the reader of the issue was left.
    const auto away = [&] {
        canvas->horizontalController().scrollToFraction(0);
        w.settle();
    };
    for (const bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "with the panel" : "without the panel");
        if (panel) model.selectArtist("claude-monet", ArtHistoryTimelineSelectionOrigin::canvasRow);
        w.settle();
        for (const Movement movement : model.timeline().movements()) {
            away();
            model.chooseMovement(movement);
            expectOnSomething(w, std::string("movement ") + std::string(displayName(movement, AppLanguage::english)));
        }
        model.chooseMovement(std::nullopt);
        for (const auto kind : {ArtHistoryTimelineEventKind::artwork, ArtHistoryTimelineEventKind::life,
                                ArtHistoryTimelineEventKind::place}) {
            away();
            model.toggleEventKind(kind);
            expectOnSomething(w, "event kind " + std::to_string(int(kind)));
            model.toggleEventKind(kind);
        }
        away();
        model.toggleFilterArtist("vincent-van-gogh");
        expectOnSomething(w, "artist filter");
        away();
        model.clearFilters();
        expectOnSomething(w, "clear");
        for (int step = 0; step < 5; ++step) {
            screen->zoom(ZoomShortcutDirection::zoomOut);
            expectOnSomething(
                w, "zoom out, level " + std::to_string(w.state->preferenceOptions().timelineZoom.get().levelIndex));
        }
        away();
        for (int step = 0; step < 5; ++step) {
            screen->zoom(ZoomShortcutDirection::zoomIn);
            expectOnSomething(
                w, "zoom in, level " + std::to_string(w.state->preferenceOptions().timelineZoom.get().levelIndex));
        }
    }

    // Arrivals from the graph: with an artist, with a connection's first
    // artist, and with a traced path (no artist).
    const ArtHistoryConnection& connection = *model.timeline().connections().front();
    for (const auto& [what, artist] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"artist", "claude-monet"}, {"connection", connection.artistIDs.front()}, {"path", std::nullopt}}) {
        away();
        w.window->navigator().setSelectedTab(MainWindowTab::gallery);
        w.settle();
        w.state->navigation().post(pendingArtHistoryViewRequest,
                                   ArtHistoryViewRequest{ArtHistoryViewKind::timeline, artist});
        w.showTimeline();
        expectOnSomething(w, "arrival with " + what);
    }
}

TEST(TimelineScreenReaderTest, StepperClearOfThePanelScrollbarNamedAndHeroWithTheFace) {
    ShippedTimelineWorld w;
    w.window->resize(1024, 700);
    w.showTimeline();
    TimelineScreen* screen = w.screen();
    screen->model()->selectArtist("vincent-van-gogh", ArtHistoryTimelineSelectionOrigin::canvasRow);
    w.settle();
    ASSERT_TRUE(screen->panelChrome()->isVisible());
    // The stepper stays left of the panel, on the timeline as on the graph.
    const QRect stepper(screen->zoomStepper()->mapTo(screen, QPoint()), screen->zoomStepper()->size());
    EXPECT_LE(stepper.right(), screen->panelChrome()->geometry().left());
    EXPECT_GT(stepper.width(), 0);

    // The artist's face picture fills the hero band (it never opens).
    QWidget* hero = screen->panel()->findChild<QWidget*>(QStringLiteral("timeline.detail.hero"));
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(hero->findChild<TimelineArtworkThumbnail*>(), nullptr);

    for (const auto language : {AppLanguage::english, AppLanguage::japanese}) {
        w.state->preferenceOptions().languagePreference.set(
            language == AppLanguage::japanese ? LanguagePreference::japanese : LanguagePreference::english);
        w.settle();
        auto* bar = screen->findChild<TimelineScrollbar*>(QStringLiteral("timeline.horizontal-scrollbar"));
        ASSERT_NE(bar, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(accessible, nullptr);
        const QString expected =
            language == AppLanguage::japanese ? QStringLiteral("時間軸の位置") : QStringLiteral("Timeline position");
        EXPECT_EQ(accessible->text(QAccessible::Name), expected);
        EXPECT_EQ(bar->toolTip(), expected);
        // Japanese names break only between their words.
        auto* name = screen->panel()->findChild<QLabel*>(QStringLiteral("timeline.detail.artist"));
        ASSERT_NE(name, nullptr);
        const QString display = QString::fromStdString(w.state->catalog()->displayName(
            w.state->catalog()->artistsById().find(std::string("vincent-van-gogh"))->second, language));
        EXPECT_EQ(name->text(), WrappedText::keepingNameWordsTogether(display));
    }
}

}  // namespace
}  // namespace ovra
