// The graph screen under a real X server with real input from xdotool: wheel
// and Ctrl+wheel over the map, a drag, clicks and Shift-clicks on artists, a
// double click, the walk's arrows and the Escape order. Runs only on the xcb
// platform (scripts/test starts it under xvfb-run); elsewhere it skips. With
// OVRA_SCREENSHOT_DIR set it writes screenshots there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QScrollArea>

#include <cmath>

#include "arthistory/graph/ArtistGraphArtistPicker.hpp"
#include "arthistory/graph/ArtistGraphDetailPanel.hpp"
#include "arthistory/graph/ArtistGraphFilterBar.hpp"
#include "arthistory/graph/ArtistGraphMapView.hpp"
#include "arthistory/graph/ArtistGraphScreen.hpp"
#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/shared/model/ArtistGraphArtists.hpp"
#include "ShippedGraph.hpp"
#include "detail/DetailTestWorld.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "support/XdoTool.hpp"

namespace ovra {
namespace {

using fixtures::waitFor;

// True only when Qt runs on its X11 platform plugin, the one case where xdotool's input can reach
// the window. SetUp skips the test otherwise.
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

using fixtures::xdotool;

// Returns the arguments rather than running them, so callers can append a click or a button press
// with <<. The pointer then moves and acts within one xdotool call, in that order.
QStringList at(QPoint global) {
    return {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())};
}

// The condition never holds, so the wait lasts its whole time limit. It is for places with no
// state to wait on; where a change can be observed, the tests use waitFor with a real condition.
void settle(int ms = 120) {
    waitFor([] { return false; }, ms);
}

// The world w owns the window, and screen is a plain pointer found through that window's tab
// stack, so screen must not be used once w is reset.
struct X11Graph : ::testing::Test {
    std::unique_ptr<detailtest::DetailWorld> w;
    ArtistGraphScreen* screen = nullptr;

    void SetUp() override {
        if (!onX11()) GTEST_SKIP() << "needs the xcb platform (run under xvfb-run)";
        fixtures::useShippedResources();
        w = std::make_unique<detailtest::DetailWorld>();
        w->start();
        w->openWindow();
        w->window->move(0, 0);
        w->window->navigator().setSelectedTab(MainWindowTab::graph);
        // The screen and its viewport may appear some time after the tab is selected. Waiting for
        // both is what lets camera() and surface() dereference without checks in the tests. If the
        // wait fails, the fatal assertion keeps the test body from running.
        ASSERT_TRUE(waitFor(
            [this] {
                screen = qobject_cast<ArtistGraphScreen*>(w->window->tabStack()->screen(MainWindowTab::graph));
                return screen && screen->mapView() && screen->controller().map().viewport();
            },
            20000));
        // xdotool's keys go to whichever window has the keyboard focus, so this one has to be
        // active before any key test starts.
        w->window->activateWindow();
        settle(300);
    }
    void TearDown() override {
        // Modifier state lives in the X server, not in this process. A Ctrl or Shift left down by
        // a failed call would turn the next test's plain clicks into modified ones. This also runs
        // after a skipped SetUp, where w is still null and the reset does nothing.
        xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl"), QStringLiteral("shift")});
        w.reset();
    }

    ArtistGraphSurface* surface() { return screen->mapView()->surface(); }
    // Tests that compare before and after copy the result into a value, then call this again for
    // the current camera.
    const ArtistGraphViewport& camera() { return *screen->controller().map().viewport(); }
    // Goes from layout position to view position to global pixel, rounding to the nearest whole
    // one. The answer holds only for the camera at the moment of the call, so ask again after the
    // camera has moved. An unknown artist makes at() throw.
    QPoint onScreen(const std::string& artistID) {
        const auto p = camera().viewPosition(screen->controller().layout()->positions().at(artistID));
        return surface()->mapToGlobal(QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))));
    }
    // Without the variable this returns before the settle, so a run that writes pictures is 400 ms
    // slower per call. The outcome of the save is not checked, and a picture that fails to write
    // does not fail the test.
    void shoot(const char* name) {
        const QString dir = qEnvironmentVariable("OVRA_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        settle(400);
        w->window->grab().save(dir + QStringLiteral("/graph-x11-") + QString::fromLatin1(name) +
                               QStringLiteral(".png"));
    }
    // Two artists joined by a line, both far enough from the map's edges.
    std::pair<std::string, std::string> pair() {
        const auto& graph = screen->controller().graph();
        for (const auto& edge : graph.edges()) {
            // On a 1200 by 800 surface this leaves x from 80 to 779 and y from 80 to 719. Both
            // ends of the line must fall inside under the present camera, and the first such line
            // wins.
            const QRect inside = surface()->rect().adjusted(80, 80, -420, -80);
            const auto a = camera().viewPosition(screen->controller().layout()->positions().at(edge.pair.first()));
            const auto b = camera().viewPosition(screen->controller().layout()->positions().at(edge.pair.second()));
            if (inside.contains(QPoint(int(a.x), int(a.y))) && inside.contains(QPoint(int(b.x), int(b.y))))
                return {edge.pair.first(), edge.pair.second()};
        }
        // With no suitable line both names are empty, which the caller must check before using
        // them.
        return {};
    }
};

TEST_F(X11Graph, WheelPansTenPointsAndCtrlWheelZoomsAboutThePointer) {
    ArtistGraphMapModel& map = screen->controller().map();
    map.set(camera().zoomed(2, camera().center, {400, 300}));
    const QPoint pointer = surface()->mapToGlobal(QPoint(300, 250));
    const ArtistGraphViewport before = camera();
    // X reports wheel up as a click of button 4.
    ASSERT_TRUE(xdotool(at(pointer) << QStringLiteral("click") << QStringLiteral("4")));
    // xdotool can return before the window has handled the event, hence the wait. The pan is then
    // measured in points: if a step were 5 points, the centre's y would have to fall by 2.
    ASSERT_TRUE(waitFor([&] { return camera() != before; }));
    // Wheel up moves the content down by one line of 10 points.
    EXPECT_NEAR((before.center.y - camera().center.y) * before.pointsPerStep(), 10, 1e-6);

    const ArtistGraphViewport mid = camera();
    // The same surface point the pointer was put on above. The second xdotool call does not move
    // the pointer, so this layout point should still lie under it after the zoom.
    const auto pinned = mid.layoutPoint({300, 250});
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("click"),
                         QStringLiteral("4"), QStringLiteral("keyup"), QStringLiteral("ctrl")}));
    ASSERT_TRUE(waitFor([&] { return camera().zoom != mid.zoom; }));
    // One wheel click multiplies the zoom by e to the 0.08, about 1.083, so a zoom of 2 would
    // become about 2.167.
    EXPECT_NEAR(camera().zoom, mid.zoom * std::exp(0.08), 1e-9);
    EXPECT_NEAR(camera().layoutPoint({300, 250}).x, pinned.x, 1e-6);
    shoot("wheel");
}

TEST_F(X11Graph, ADragPansWithoutAClick) {
    screen->controller().map().set(camera().zoomed(2, camera().center, {400, 300}));
    const ArtistGraphViewport before = camera();
    const QPoint start = surface()->mapToGlobal(QPoint(250, 250));
    ASSERT_TRUE(xdotool(at(start) << QStringLiteral("mousedown") << QStringLiteral("1")));
    settle();
    // Six steps of 10 across and 5 down end 60 and 30 points from the press, the exact pan
    // expected below. The button stays down between the separate xdotool calls.
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(xdotool(at(start + QPoint(10 * i, 5 * i))));
        settle(30);
    }
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    // The drag's start is cleared on release, so its absence shows that the release has been
    // handled and the camera can be compared.
    ASSERT_TRUE(waitFor([&] { return !screen->controller().map().dragStart(); }));
    EXPECT_EQ(camera(), before.panned({60, 30}));
    EXPECT_FALSE(screen->controller().state().selection);
}

TEST_F(X11Graph, ClicksSelectShiftClickTracesAndADoubleClickTogglesBack) {
    const auto [a, b] = pair();
    ASSERT_FALSE(a.empty());
    ASSERT_TRUE(waitFor([&] { return surface()->currentScene() != nullptr; }, 20000));
    ASSERT_TRUE(xdotool(at(onScreen(a)) << QStringLiteral("click") << QStringLiteral("1")));
    ASSERT_TRUE(waitFor([&] { return screen->controller().state().selection.has_value(); }));
    EXPECT_EQ(screen->controller().state().selection, ArtistGraphSelection::artist(a));
    settle(400);  // the camera moves to reveal the artist
    // onScreen(b) below must be worked out with the camera at rest, or the click would land where
    // the artist used to be.
    ASSERT_TRUE(waitFor([&] { return !surface()->isMoving(); }));
    ASSERT_TRUE(waitFor([&] { return surface()->currentScene() != nullptr; }, 20000));
    ASSERT_TRUE(xdotool(at(onScreen(b)) << QStringLiteral("keydown") << QStringLiteral("shift")
                                        << QStringLiteral("click") << QStringLiteral("1") << QStringLiteral("keyup")
                                        << QStringLiteral("shift")));
    // Waits for a path, not just for a selection: artist a is already selected, so a test for any
    // selection would pass before the click arrived.
    ASSERT_TRUE(waitFor([&] {
        const auto& s = screen->controller().state().selection;
        return s && s->as<ArtistGraphSelection::Path>();
    }));
    EXPECT_EQ(screen->controller().state().selection, ArtistGraphSelection::path({a, b}));
    shoot("path");

    screen->controller().dismiss();
    settle(400);
    ASSERT_TRUE(waitFor([&] { return !surface()->isMoving() && surface()->currentScene() != nullptr; }, 20000));
    // The position is worked out once, so both clicks, 80 ms apart, hit the same pixel even if the
    // first one starts the camera moving.
    ASSERT_TRUE(xdotool(at(onScreen(a)) << QStringLiteral("click") << QStringLiteral("--repeat") << QStringLiteral("2")
                                        << QStringLiteral("--delay") << QStringLiteral("80") << QStringLiteral("1")));
    // The expected end is no selection, which could also be true before the clicks arrive, so a
    // fixed wait is used instead of a condition.
    settle(500);
    EXPECT_FALSE(screen->controller().state().selection);  // selected, then the same artist again
}

TEST_F(X11Graph, ArrowsStepAWalkAndEscapeClosesThePickerBeforeThePanel) {
    // A walk through an artist with two neighbours.
    const auto& graph = screen->controller().graph();
    std::string a, b, c;
    // Takes the first artist with at least two neighbours as the middle of the walk, with the
    // first and last of those neighbours as its ends. If there is none, c stays empty and the
    // assertion below stops the test.
    for (const auto& node : graph.nodes()) {
        const auto& neighbours = graph.neighbors(node.artistID);
        if (neighbours.size() < 2) continue;
        a = neighbours.front();
        b = node.artistID;
        c = neighbours.back();
        break;
    }
    ASSERT_FALSE(c.empty());
    screen->controller().apply({{}, ArtistGraphSelection::walk({a, b, c}, 0), {}});
    surface()->setFocus();
    settle();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Right")}));
    ASSERT_TRUE(
        waitFor([&] { return screen->controller().state().selection->as<ArtistGraphSelection::Walk>()->step == 1; }));
    shoot("walk");
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Left")}));
    ASSERT_TRUE(
        waitFor([&] { return screen->controller().state().selection->as<ArtistGraphSelection::Walk>()->step == 0; }));

    // Selecting an artist opens the panel, so that with the picker open too there are two things
    // for Escape to close.
    screen->controller().selectArtist(a, false);
    auto* pill = screen->filterBar()->artistPill();
    const QPoint pillCentre = pill->mapToGlobal(pill->rect().center());
    ASSERT_TRUE(xdotool(at(pillCentre) << QStringLiteral("click") << QStringLiteral("1")));
    ASSERT_TRUE(waitFor([&] { return pill->isPresented(); }));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("a")}));
    shoot("picker");
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitFor([&] { return !pill->isPresented(); }));
    // The first Escape may close only the picker, even with text typed in it. The second then
    // closes the panel.
    EXPECT_TRUE(screen->controller().isPanelPresented());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitFor([&] { return !screen->controller().isPanelPresented(); }));
}

// Real keys on the smallest window: Return picks the only match in the
// artist picker and the row Down moved to in the trace picker, whose popover
// stays whole inside the window beside a row low in the panel.
TEST_F(X11Graph, ReturnPicksInBothPickersAndTheTracePopoverStaysInsideASmallWindow) {
    w->window->resize(w->window->minimumSize());
    settle(300);
    // The painter with the most lines: the longest trace list, its row
    // lowest in the panel.
    std::string b;
    // Starting below zero lets even an artist with no lines be chosen, so b is empty only for an
    // empty graph. Ties keep the first: degrees 3, 7, 7 give the second artist.
    std::int64_t most = -1;
    for (const auto& node : screen->controller().graph().nodes()) {
        if (node.degree > most) {
            most = node.degree;
            b = node.artistID;
        }
    }
    ASSERT_FALSE(b.empty());
    // Both pickers answer to the same object name, so visibility tells them apart. It is looked up
    // afresh on each call and is null while none is shown.
    const auto shownPicker = [&]() -> ArtistGraphArtistPicker* {
        for (auto* picker : w->window->findChildren<ArtistGraphArtistPicker*>(QStringLiteral("graph.picker")))
            if (picker->isVisible()) return picker;
        return nullptr;
    };

    auto* pill = screen->filterBar()->artistPill();
    ASSERT_TRUE(
        xdotool(at(pill->mapToGlobal(pill->rect().center())) << QStringLiteral("click") << QStringLiteral("1")));
    ASSERT_TRUE(waitFor([&] { return shownPicker() && QApplication::focusWidget() == shownPicker()->searchField(); }));
    shownPicker()->searchField()->setText(
        QString::fromStdString(ArtistGraphArtists::name(b, *w->state->catalog(), AppLanguage::english)));
    // Return is pressed without moving to a row, so the full name must leave exactly one match.
    ASSERT_EQ(shownPicker()->shownArtistIDs(), std::vector<std::string>{b});
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitFor([&] { return screen->controller().state().selection == ArtistGraphSelection::artist(b); }));
    // The first picker has to be gone before the trace picker is sought, or shownPicker could
    // return the old one.
    ASSERT_TRUE(waitFor([&] { return !shownPicker(); }));

    settle();
    QWidget* row = w->window->findChild<QWidget*>(QStringLiteral("graph.detail.trace"));
    ASSERT_TRUE(row);
    auto* scroll = qobject_cast<QScrollArea*>(screen->panel()->findChild<OverlayScrollArea*>());
    ASSERT_TRUE(scroll);
    // A real click needs the row on screen. The settle that follows lets the scroll finish before
    // the row's global position is read.
    scroll->ensureWidgetVisible(row, 0, 0);
    settle();
    ASSERT_TRUE(xdotool(at(row->mapToGlobal(row->rect().center())) << QStringLiteral("click") << QStringLiteral("1")));
    ASSERT_TRUE(waitFor([&] { return shownPicker() && QApplication::focusWidget() == shownPicker()->searchField(); }));
    ArtistGraphArtistPicker* picker = shownPicker();
    settle();
    shoot("trace-small");
    QWidget* frame = picker;
    // Climbs from the picker until the frame's parent or grandparent is the window. With window,
    // A, B, C, picker nested in that order, it stops at B.
    while (frame->parentWidget() && frame->parentWidget()->parentWidget() != w->window.data() &&
           frame->parentWidget() != w->window.data())
        frame = frame->parentWidget();
    auto* scroller = frame->findChild<QScrollArea*>(QStringLiteral("popover.scroller"));
    // When the popover scrolls, the picker inside can be taller than what is seen, so the
    // scroller's rectangle is the one measured. In a 900 by 600 window it may span 8 to 891 across
    // and 8 to 591 down.
    QWidget* shownPart = scroller ? static_cast<QWidget*>(scroller) : static_cast<QWidget*>(picker);
    const QRect shown(shownPart->mapTo(w->window.data(), QPoint(0, 0)), shownPart->size());
    // The popover's panel lies 4 points round the picker, 4 points off the
    // window's edges.
    EXPECT_TRUE(w->window->rect().adjusted(8, 8, -8, -8).contains(shown))
        << "window " << w->window->width() << "x" << w->window->height() << ", picker " << shown.x() << "," << shown.y()
        << " " << shown.width() << "x" << shown.height();

    ASSERT_FALSE(picker->shownArtistIDs().empty());
    // A copy, since the name is still needed after Return has closed the picker.
    const std::string first = picker->shownArtistIDs().front();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down")}));
    ASSERT_TRUE(waitFor([&] {
        return QApplication::focusWidget() ==
               picker->findChild<QWidget*>(QString::fromStdString("graph.picker.artist." + first));
    }));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    // Only the ends of the path are checked, from the selected artist to the picked one; whatever
    // lies between depends on the graph. Any other kind of selection gives a null path and the
    // wait goes on.
    ASSERT_TRUE(waitFor([&] {
        const auto& selection = screen->controller().state().selection;
        const auto* path = selection ? selection->as<ArtistGraphSelection::Path>() : nullptr;
        return path && path->ids.front() == b && path->ids.back() == first;
    }));
}

}  // namespace
}  // namespace ovra
