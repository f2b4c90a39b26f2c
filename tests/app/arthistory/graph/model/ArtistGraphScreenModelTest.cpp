// The graph screen's model: the controller and its take-overs, the camera,
// the input translation and the panel's contents.

#include <gtest/gtest.h>

#include <cmath>

#include "ArtistGraphScreenFixture.hpp"
#include "arthistory/graph/model/ArtistGraphInput.hpp"
#include "arthistory/graph/model/ArtistGraphPanelModel.hpp"
#include "localization/GraphText.hpp"

namespace ovra {
namespace {

using fixtures::FakeNavigationPort;
using fixtures::GraphScreenWorld;
using K = ArtHistoryTimelineConnectionKind;
using Sel = ArtistGraphSelection;

// The member order matters: the controller is built from pointers into world and from port, so
// both must exist before it and are destroyed after it. Each test gets a fresh fixture, which
// starts inactive, without a layout and without a viewport until open() is called.
struct ScreenFixture : ::testing::Test {
    GraphScreenWorld world = fixtures::makeGraphScreenWorld();
    FakeNavigationPort port;
    ArtistGraphScreenController controller{world.world(), port};

    // Active, laid out and measured at 1200 × 800.
    void open() {
        // The viewport comes last because it depends on the selection, and setting the layout on
        // an active screen can already change that by taking up a pending artist.
        controller.setActive(true);
        controller.setLayout(&world.layout);
        controller.map().sizeChanged(
            openingViewport({1200, 800}, world.layout, controller.state().selection, world.graph));
    }
    // Dereferences the map's viewport, so it may be called only once the map has been measured,
    // normally through open(). Tests that need an earlier camera for comparison store a copy in an
    // auto variable.
    const ArtistGraphViewport& camera() { return *controller.map().viewport(); }
};

// The three values are read after a is selected, so only the two calls that should do nothing are
// measured. Were an equal state published again, the epoch would rise and the previous highlight
// would be overwritten by the current one.
TEST_F(ScreenFixture, ApplyingAnEqualStateChangesNothing) {
    open();
    controller.selectArtist("a", false);
    const auto epoch = controller.highlightEpoch();
    const auto previous = controller.previousHighlight();
    const auto changes = controller.map().changeCount();
    controller.apply(controller.state());
    controller.pickArtist("a");  // the same artist with an empty trail
    EXPECT_EQ(controller.highlightEpoch(), epoch);
    EXPECT_EQ(controller.previousHighlight(), previous);
    EXPECT_EQ(controller.map().changeCount(), changes);
}

TEST_F(ScreenFixture, EveryChangeKeepsTheReplacedHighlightAndCountsOnce) {
    open();
    controller.selectArtist("a", false);
    // Taken by value, since the toggle below replaces the controller's highlight and this one must
    // survive for the comparison.
    const ArtistGraphHighlight ofA = controller.highlight();
    controller.toggleKind(K::rivalry);
    // Selecting a is the first change and the rivalry toggle the second; opening the screen adds
    // nothing to the count.
    EXPECT_EQ(controller.highlightEpoch(), 2);
    EXPECT_EQ(controller.previousHighlight(), ofA);
    // No line of a is a rivalry (ab is a friendship, ac a mentorship), so a ends up without lines
    // in the restricted graph and yet stays selected.
    EXPECT_EQ(controller.highlight(),
              ArtistGraphHighlight(world.graph.restricted({K::rivalry}), std::nullopt, Sel::artist("a")));
}

TEST_F(ScreenFixture, MapClicksToggleTraceAndSpotlight) {
    open();
    controller.selectArtist("a", false);
    // Drilling from the artist into one of its lines puts the place it came from on the trail,
    // hence the one entry checked next.
    controller.drillInto(Sel::connection({"a", "b"}));
    ASSERT_EQ(controller.state().trail.size(), 1u);
    controller.selectArtist("c", false);  // another artist: selected, trail emptied
    EXPECT_EQ(controller.state().selection, Sel::artist("c"));
    EXPECT_TRUE(controller.state().trail.empty());
    controller.selectArtist("c", false);  // the same again: panel closes
    EXPECT_FALSE(controller.isPanelPresented());

    // A line is selected first so that the Shift click that follows has no artist to start a path
    // from and must fall back to a plain selection.
    controller.selectLine({"a", "b"});
    controller.selectArtist("d", true);  // Shift with a connection selected: the artist alone
    EXPECT_EQ(controller.state().selection, Sel::artist("d"));
    controller.selectArtist("a", true);  // Shift from d: the path d → b → a or d → c → a
    ASSERT_TRUE(controller.state().selection->as<Sel::Path>());
    // Both routes from d to a have two steps and three artists, so only the length is checked and
    // the choice between b and c stays open.
    EXPECT_EQ(controller.state().selection->as<Sel::Path>()->ids.size(), 3u);

    controller.spotlightMovement(Movement::impressionism);
    EXPECT_EQ(controller.state().filter.movement, Movement::impressionism);
    EXPECT_FALSE(controller.state().selection);
    // With the movement filter still on, an artist is selected again, so the second click on the
    // same movement has two things to undo: the filter and the selection.
    controller.selectArtist("a", false);
    controller.spotlightMovement(Movement::impressionism);
    EXPECT_EQ(controller.state().filter.movement, std::nullopt);
    EXPECT_FALSE(controller.state().selection);
}

TEST_F(ScreenFixture, ThePanelTakesItsStripFromTheCamera) {
    open();
    EXPECT_EQ(camera().trailingOcclusion, 0);
    controller.selectArtist("b", false);
    // An open panel covers 344 points at the right edge, and the camera has to know this to centre
    // on the part of the map that can be seen.
    EXPECT_EQ(camera().trailingOcclusion, 344);
    // The return value tells whether the key was used: true while there is a selection to close,
    // false once nothing is open.
    EXPECT_TRUE(controller.escape());
    EXPECT_EQ(camera().trailingOcclusion, 0);
    EXPECT_FALSE(controller.escape());  // nothing left to close
}

TEST_F(ScreenFixture, LeavingAWalkRestoresTheZoomItBeganAtExactly) {
    open();
    controller.selectArtist("a", false);
    controller.traceTo("d");
    // Sets a zoom that differs from the opening zoom of 1, so that restoring it cannot be mistaken
    // for a reset.
    controller.map().set(camera().zoomed(1.5, camera().center, {400, 400}));
    ASSERT_EQ(camera().zoom, 1.5);
    controller.startWalk();
    EXPECT_EQ(controller.zoomBeforeWalk(), 1.5);
    // The zoom step, the arrow and the explicit 3.25 all move the camera during the walk. If any
    // of them overwrote the saved zoom, escape would come back to the wrong value.
    controller.map().step(ZoomShortcutDirection::zoomIn, false);
    controller.arrow(+1);
    controller.map().set(camera().zoomed(3.25, camera().center, {100, 100}));
    EXPECT_EQ(controller.zoomBeforeWalk(), 1.5);  // steps keep the saved zoom
    controller.escape();
    // Compared exactly, not nearly: the saved number itself has to be put back, not one recomputed
    // by undoing the zooms. The same escape also closes the panel, so the strip is zero again.
    EXPECT_EQ(camera().zoom, 1.5);
    EXPECT_EQ(camera().trailingOcclusion, 0);
    EXPECT_EQ(controller.zoomBeforeWalk(), std::nullopt);
}

TEST_F(ScreenFixture, ArrowsStepOnlyWithinAWalk) {
    open();
    EXPECT_FALSE(controller.arrow(+1));  // no walk: the arrows are not there
    // Three artists make two steps, numbered 0 for a–b and 1 for b–d. The walk is put in place
    // through apply, without a path being traced first.
    controller.apply({{}, Sel::walk({"a", "b", "d"}, 0), {}});
    const auto epoch = controller.highlightEpoch();
    // Within a walk the arrow counts as used even at either end, where the step is held and no
    // change is published; outside a walk it returns false.
    EXPECT_TRUE(controller.arrow(-1));  // first step: unchanged
    EXPECT_EQ(controller.highlightEpoch(), epoch);
    EXPECT_TRUE(controller.arrow(+1));
    EXPECT_EQ(controller.state().selection, Sel::walk({"a", "b", "d"}, 1));
    EXPECT_TRUE(controller.arrow(+1));  // last step: unchanged
    EXPECT_EQ(controller.state().selection, Sel::walk({"a", "b", "d"}, 1));
}

TEST_F(ScreenFixture, AStaleWalkButtonChangesNothing) {
    open();
    controller.selectArtist("a", false);
    const auto epoch = controller.highlightEpoch();
    controller.startWalk();  // the selection is no longer a path
    // This apply is the one real change in the test and accounts for the epoch + 1 below; both
    // startWalk calls must add nothing, since an artist has no steps and neither does a path of
    // one.
    controller.apply({{}, Sel::path({"a"}), {}});
    controller.startWalk();  // a path of one artist
    EXPECT_EQ(controller.highlightEpoch(), epoch + 1);
    EXPECT_EQ(controller.state().selection, Sel::path({"a"}));
}

TEST_F(ScreenFixture, PendingArtistsWaitForAnActiveLaidOutScreen) {
    // A pending artist is taken up only when the screen is active and a layout is set. The steps
    // below add one condition at a time, and the request must remain in the port until the last
    // one is met.
    port.graphArtist = "b";
    controller.shown();
    EXPECT_EQ(port.graphArtist, "b");  // inactive, no layout
    controller.setActive(true);
    EXPECT_EQ(port.graphArtist, "b");  // still loading
    controller.setLayout(&world.layout);
    EXPECT_EQ(port.graphArtist, std::nullopt);
    EXPECT_EQ(controller.state().selection, Sel::artist("b"));

    controller.setActive(false);
    port.graphArtist = "c";
    controller.consumePendingArtist();
    EXPECT_EQ(port.graphArtist, "c");  // hidden: waits
    // Becoming active looks at the port again by itself, so c is taken up without another call to
    // consumePendingArtist.
    controller.setActive(true);
    EXPECT_EQ(controller.state().selection, Sel::artist("c"));
    EXPECT_EQ(port.graphArtist, std::nullopt);

    // An id that the graph does not know is still cleared, otherwise it would be tried again at
    // each later opportunity; the selection c stays as it was.
    port.graphArtist = "nobody";
    controller.consumePendingArtist();
    EXPECT_EQ(port.graphArtist, std::nullopt);  // cleared, nothing changed
    EXPECT_EQ(controller.state().selection, Sel::artist("c"));
}

TEST_F(ScreenFixture, ViewRequestsForTheGraphAreTakenAndTimelineOnesLeft) {
    open();
    struct Case {
        const char* name;
        ArtistGraphHandOver::ViewRequest request;
        bool cleared;
        // The selection expected afterwards. It also decides the expected epoch: a means that
        // nothing changed, anything else means one change.
        std::optional<Sel> selection;
    };
    controller.selectArtist("a", false);
    // The cases run in order on one controller, and each starts from the selection the previous
    // one left. The case that moves to d must therefore stay last, because the others expect a.
    const std::vector<Case> cases = {
        {"timeline request", {ArtHistoryViewKind::timeline, "b"}, false, Sel::artist("a")},
        {"graph, no artist", {ArtHistoryViewKind::graph, std::nullopt}, true, Sel::artist("a")},
        {"graph, selected artist", {ArtHistoryViewKind::graph, "a"}, true, Sel::artist("a")},
        {"graph, unknown artist", {ArtHistoryViewKind::graph, "zz"}, true, Sel::artist("a")},
        {"graph, other artist", {ArtHistoryViewKind::graph, "d"}, true, Sel::artist("d")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto epoch = controller.highlightEpoch();
        port.viewRequest = c.request;
        controller.consumePendingViewRequest();
        EXPECT_EQ(!port.viewRequest.has_value(), c.cleared);
        EXPECT_EQ(controller.state().selection, c.selection);
        EXPECT_EQ(controller.highlightEpoch(), epoch + (c.selection == Sel::artist("a") ? 0 : 1));
        // The timeline request is deliberately left in the port by the controller, so the test
        // removes it itself before the next case.
        port.viewRequest.reset();
    }
}

TEST_F(ScreenFixture, AFailedGraphClearsRequestsInsteadOfKeepingThem) {
    port.graphArtist = "b";
    port.viewRequest = ArtistGraphHandOver::ViewRequest{ArtHistoryViewKind::graph, "b"};
    controller.setActive(true);
    // No layout will arrive after a failed load, so the requests could never meet the conditions
    // they wait for. They are dropped here without being applied, which is why the selection stays
    // empty.
    controller.setLoadFailed();
    EXPECT_EQ(port.graphArtist, std::nullopt);
    EXPECT_EQ(port.viewRequest, std::nullopt);
    EXPECT_FALSE(controller.state().selection);
}

TEST_F(ScreenFixture, LeavingTheTabClearsTheHover) {
    int cleared = 0;
    controller.onClearHover = [&] { ++cleared; };
    open();
    // Only the change from active to inactive clears the hover; the repeated call finds the screen
    // already inactive, and opening it does not fire the callback either, so the count is one.
    controller.setActive(false);
    controller.setActive(false);
    EXPECT_EQ(cleared, 1);
}

TEST_F(ScreenFixture, FilterBarChoices) {
    open();
    controller.selectArtist("a", false);
    controller.showsKindFilter = true;
    // An empty kind set stands for all kinds, so the first toggle narrows the graph to friendship
    // alone, and toggling it again returns to the empty set instead of showing nothing.
    controller.toggleKind(K::friendship);  // a kind keeps the artist
    EXPECT_EQ(controller.state().selection, Sel::artist("a"));
    EXPECT_TRUE(controller.showsKindFilter);  // the relationship popover stays open
    EXPECT_TRUE(controller.hasFilters());
    controller.toggleKind(K::friendship);  // the last kind removed: all kinds again
    EXPECT_TRUE(controller.state().filter.kinds.empty());
    EXPECT_FALSE(controller.hasFilters());

    controller.showsMovementFilter = true;
    controller.chooseMovement(Movement::impressionism);  // a movement closes the panel and the popover
    EXPECT_FALSE(controller.state().selection);
    EXPECT_FALSE(controller.showsMovementFilter);
    // The movement chosen above is still set, so clearFilters has both halves of the filter to
    // reset, the movement and the kinds.
    controller.toggleKind(K::rivalry);
    controller.clearFilters();
    EXPECT_EQ(controller.state().filter, ArtistGraphFilter::empty());

    controller.selectArtist("a", false);
    controller.drillInto(Sel::connection({"a", "b"}));
    controller.showsArtistSearch = true;
    // Unlike picking the selected artist with an empty trail, this is a real change: the selection
    // is the line a–b and the trail holds one entry. The search popover closes as well.
    controller.pickArtist("a");  // with a trail: the trail is emptied
    EXPECT_EQ(controller.state().trail.size(), 0u);
    EXPECT_FALSE(controller.showsArtistSearch);
}

TEST_F(ScreenFixture, TheViewSwitchNamesOnlyASingleArtist) {
    open();
    controller.selectArtist("a", false);
    controller.switchView(ArtHistoryViewKind::timeline);
    // A line has two artists and neither can be named as the one to show, so the second request
    // carries the view alone.
    controller.selectLine({"a", "b"});
    controller.switchView(ArtHistoryViewKind::timeline);
    ASSERT_EQ(port.handOvers.size(), 2u);
    EXPECT_EQ(port.handOvers[0],
              ArtistGraphHandOver::Value(ArtistGraphHandOver::ViewRequest{ArtHistoryViewKind::timeline, "a"}));
    EXPECT_EQ(port.handOvers[1],
              ArtistGraphHandOver::Value(ArtistGraphHandOver::ViewRequest{ArtHistoryViewKind::timeline, std::nullopt}));
}

TEST_F(ScreenFixture, OnlyWebAddressesLeaveTheApplication) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.org/ab", true}, {"HTTP://example.org", true},  {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},   {"smb://host/share", false},   {"https://", false},
        {"/usr/bin/xterm", false},        {"https:///path-only", false},
    };
    for (const auto& [url, leaves] : cases) {
        SCOPED_TRACE(url);
        // Recorded hand-overs would otherwise add up across cases, and the count below is meant
        // for one address only.
        port.handOvers.clear();
        controller.openSource(url);
        EXPECT_EQ(port.handOvers.size(), leaves ? 1u : 0u);
    }
}

TEST_F(ScreenFixture, RestrictedGraphsAreKeptPerKindSetAndTheWholeGraphIsNeverCopied) {
    open();
    controller.selectArtist("a", false);
    controller.selectArtist("b", false);
    // Compares addresses, not contents: with no kind filter the controller must return the world's
    // own graph.
    EXPECT_EQ(&controller.restricted(), &world.graph);
    EXPECT_EQ(controller.restrictedCopies(), 0);
    // The first kind set needs one restricted copy. The selections of c and d use the same set and
    // must reuse that copy, so the counter stays at 1.
    controller.toggleKind(K::friendship);
    controller.selectArtist("c", false);
    controller.selectArtist("d", false);
    EXPECT_EQ(controller.restrictedCopies(), 1);
}

// The camera.

TEST_F(ScreenFixture, OpeningViewports) {
    const auto plain = openingViewport({1200, 800}, world.layout, std::nullopt, world.graph);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->zoom, 1);
    EXPECT_EQ(plain->trailingOcclusion, 0);
    EXPECT_EQ(plain->insets, (ArtistGraphViewport::Insets{40, 64, 64, 64}));
    const auto revealing = openingViewport({1200, 800}, world.layout, Sel::artist("h"), world.graph);
    EXPECT_EQ(revealing->trailingOcclusion, 344);
    // Checks that h is visible beside the panel. With 344 of the 1200 points covered, 856 remain,
    // and a margin of 96 on both sides leaves x between 96 and 760; the 1e-9 only absorbs
    // rounding.
    const PointD shown = revealing->viewPosition(world.layout.positions().at("h"));
    EXPECT_GE(shown.x, 96 - 1e-9);
    EXPECT_LE(shown.x, 1200 - 344 - 96 + 1e-9);
    // A width or height of zero or less gives no viewport at all, so callers have to be ready for
    // an empty result.
    EXPECT_FALSE(openingViewport({0, 800}, world.layout, std::nullopt, world.graph));
    EXPECT_FALSE(openingViewport({1200, -1}, world.layout, std::nullopt, world.graph));
}

TEST_F(ScreenFixture, ADragAndItsReturnGiveTheStartBitForBit) {
    ArtistGraphMapModel& map = controller.map();
    // Before the map is measured there is no camera to drag, and no drag start may be remembered,
    // or a later drag would begin from a stale position.
    map.dragChanged({30, 30});  // no viewport: nothing
    EXPECT_FALSE(map.dragStart());
    open();
    map.set(camera().zoomed(2.5, camera().center, {600, 400}));
    const ArtistGraphViewport start = camera();
    // Each offset is the whole distance from where the drag began, not from the previous event.
    // Applied to the remembered start, {0, 0} gives back exactly that camera; adding steps one
    // after another would pile up rounding errors and miss it.
    for (int i = 0; i < 1000; ++i) map.dragChanged({std::sin(i) * 300.0, std::cos(i * 0.7) * 200.0});
    map.dragChanged({0, 0});
    map.dragEnded();
    EXPECT_EQ(camera(), start);
    EXPECT_FALSE(map.dragStart());
}

TEST_F(ScreenFixture, ZoomingKeepsThePointUnderThePointer) {
    open();
    ArtistGraphMapModel& map = controller.map();
    const PointD anchor{420, 310};
    // Looks up which layout point lies under the pointer, then asks again after the zoom. The
    // point must be the same, whereas the camera's centre is free to move.
    const auto before = camera().layoutPoint(anchor);
    map.zoom(1.7, anchor);
    const auto after = camera().layoutPoint(anchor);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    const auto changes = map.changeCount();
    // Neither a factor of 1 nor setting the current camera may raise the change count, so
    // listeners are not woken for nothing.
    map.zoom(1, anchor);  // a factor of 1 publishes nothing
    map.set(camera());
    EXPECT_EQ(map.changeCount(), changes);
}

TEST_F(ScreenFixture, SmartZoomAndTheZoomControl) {
    open();
    ArtistGraphMapModel& map = controller.map();
    // The toggle goes to 2 or back to 1. At 1.99 the map counts as not yet at 2 and goes there; at
    // 1.995 it counts as already there and returns to 1.
    map.set(camera().zoomed(1.99, camera().center, {600, 400}));
    map.toggleSmartZoom({300, 200}, false);
    EXPECT_EQ(camera().zoom, 2);
    map.set(camera().zoomed(1.995, camera().center, {600, 400}));
    map.toggleSmartZoom({10, 10}, false);
    EXPECT_EQ(camera().zoom, 1);

    struct Case {
        double zoom;
        std::int64_t percentage;
        bool canIn;
        bool canOut;
    };
    // The buttons follow the rounded percentage, not the raw zoom. At 1.004 the display reads 100,
    // so zooming out is off although the zoom is slightly above 1; at 3.995 it reads 400, so
    // zooming in is off although 4 is not reached. 2.345 is 234.5 percent and rounds up to 235.
    for (const Case& c : {Case{1.004, 100, true, false}, Case{1.006, 101, true, true}, Case{3.995, 400, false, true},
                          Case{2.345, 235, true, true}}) {
        SCOPED_TRACE(c.zoom);
        map.set(camera().zoomed(c.zoom, camera().center, {600, 400}));
        EXPECT_EQ(map.percentage(), c.percentage);
        EXPECT_EQ(map.canZoomIn(), c.canIn);
        EXPECT_EQ(map.canZoomOut(), c.canOut);
    }
    // A model that was never measured reads 100 percent and offers neither direction.
    ArtistGraphMapModel empty;
    EXPECT_EQ(empty.percentage(), 100);
    EXPECT_FALSE(empty.canZoomIn());
    EXPECT_FALSE(empty.canZoomOut());
}

TEST_F(ScreenFixture, ResizingKeepsZoomAndCentre) {
    open();
    controller.selectArtist("h", false);
    ArtistGraphMapModel& map = controller.map();
    map.set(camera().zoomed(2, camera().center, {600, 400}));
    const auto before = camera();
    // The map is handed a complete opening viewport for the new size, with a zoom and centre of
    // its own. Since a camera already exists, only the size may be taken from it; otherwise each
    // resize would throw away the user's view.
    map.sizeChanged(openingViewport({1300, 820}, world.layout, controller.state().selection, world.graph));
    EXPECT_EQ(camera().zoom, 2);
    EXPECT_EQ(camera().size, (SizeD{1300, 820}));
    EXPECT_EQ(camera(), before.resized({1300, 820}));
}

// Input.

TEST(ArtistGraphInput, Translation) {
    using namespace ArtistGraphInputAction;
    using E = ArtistGraphInputEvent;
    // A map of 1000 × 600 whose panel covers the right 344 points, so x = 656 is the last position
    // that belongs to the map. The final true means that input is not suspended.
    const ArtistGraphInputContext context{{1000, 600}, 344, true};
    const auto wheel = [](PointD pixel, PointD angle, bool touchPad, bool control, PointD at = {100, 100}) {
        E e;
        e.kind = E::Kind::wheel;
        e.position = at;
        e.wheel = {pixel, angle, touchPad};
        e.control = control;
        return e;
    };
    const auto pinch = [](double value, PointD at = {100, 100}) {
        E e;
        e.kind = E::Kind::pinch;
        e.pinchValue = value;
        e.position = at;
        return e;
    };
    struct Case {
        const char* name;
        E event;
        ArtistGraphInputContext context;
        Value expected;
    };
    // An ordinary wheel line that would pan the map, except that the event was delivered to
    // something outside it. The position alone cannot tell the two apart.
    E inPopover = wheel({}, {0, 120}, false, false);
    inPopover.receiverInMap = false;
    E smart;
    smart.kind = E::Kind::smartZoom;
    smart.position = {50, 60};
    E rotate;
    rotate.kind = E::Kind::gestureOther;
    // Takes the event by value, so the Shift flag is set on a copy.
    const auto shifted = [](E e) {
        e.shift = true;
        return e;
    };
    // Mouse angles are divided by 12 (120 gives 10) and touchpad angles by 8 (16 gives 2); a pixel
    // delta, when present, is used as it is and wins over the angle. Shift turns a vertical delta
    // horizontal. A pinch zooms by 1 plus its value, so 0.25 gives 1.25 and -0.7 gives 0.3, raised
    // to 0.5. Zoom factors are kept between 0.5 and 2. A Ctrl wheel without movement still yields
    // a Zoom of factor 1, not a Pass.
    const std::vector<Case> cases = {
        {"one mouse line pans 10", wheel({}, {0, 120}, false, false), context, Scroll{{0, 10}}},
        {"horizontal line", wheel({}, {-120, 0}, false, false), context, Scroll{{-10, 0}}},
        {"one pixel pans 1", wheel({0, 1}, {0, 8}, false, false), context, Scroll{{0, 1}}},
        {"touchpad angle / 8", wheel({}, {16, -24}, true, false), context, Scroll{{2, -3}}},
        {"shift turns a line sideways", shifted(wheel({}, {0, -120}, false, false)), context, Scroll{{-10, 0}}},
        {"shift turns pixels sideways", shifted(wheel({0, 6}, {0, 48}, false, false)), context, Scroll{{6, 0}}},
        {"shift keeps a horizontal wheel", shifted(wheel({}, {120, 0}, false, false)), context, Scroll{{10, 0}}},
        {"ctrl line zooms e^0.08", wheel({}, {0, 120}, false, true), context, Zoom{std::exp(0.08), {100, 100}}},
        {"ctrl pixel 100 clamps to 2", wheel({0, 100}, {}, false, true), context, Zoom{2, {100, 100}}},
        {"ctrl pixel -100 clamps to 0.5", wheel({0, -100}, {}, false, true), context, Zoom{0.5, {100, 100}}},
        {"ctrl delta 0 is factor 1", wheel({}, {}, false, true), context, Zoom{1, {100, 100}}},
        {"pinch -0.7 clamps to 0.5", pinch(-0.7), context, Zoom{0.5, {100, 100}}},
        {"pinch 0.25", pinch(0.25), context, Zoom{1.25, {100, 100}}},
        {"smart zoom", smart, context, SmartZoom{{50, 60}}},
        {"edge of the panel strip is the map's", wheel({}, {0, 120}, false, false, {656, 10}), context,
         Scroll{{0, 10}}},
        {"one point further is the panel's", wheel({}, {0, 120}, false, false, {657, 10}), context, Pass{}},
        {"below the map", wheel({}, {0, 120}, false, false, {10, 601}), context, Pass{}},
        {"left of the map", wheel({}, {0, 120}, false, false, {-1, 10}), context, Pass{}},
        {"negative occlusion counts as none",
         wheel({}, {0, 120}, false, false, {1000, 10}),
         {{1000, 600}, -50, true},
         Scroll{{0, 10}}},
        {"suspended", wheel({}, {0, 120}, false, false), {{1000, 600}, 0, false}, Pass{}},
        {"suspended pinch", pinch(0.2), {{1000, 600}, 0, false}, Pass{}},
        {"receiver in a popover", inPopover, context, Pass{}},
        {"rotate and begin/end pass", rotate, context, Pass{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Value got = translateInput(c.event, c.context);
        // Zoom factors go through exp, so they are compared with a tolerance of a few units in the
        // last place; the other actions must match exactly. If the two kinds of action differ, the
        // else branch reports it.
        if (const auto* zoom = std::get_if<Zoom>(&got); zoom && std::holds_alternative<Zoom>(c.expected)) {
            EXPECT_DOUBLE_EQ(zoom->factor, std::get<Zoom>(c.expected).factor);
            EXPECT_EQ(zoom->anchor, std::get<Zoom>(c.expected).anchor);
        } else {
            EXPECT_EQ(got, c.expected);
        }
    }
}

// The panel.

struct PanelFixture : ::testing::Test {
    // The panel functions take graph, timeline and catalog as arguments, so these tests need no
    // controller or camera and can pass a restricted graph directly.
    GraphScreenWorld world = fixtures::makeGraphScreenWorld();
    const ArtworkCatalog& catalog() const { return *world.catalog; }
};

TEST_F(PanelFixture, ConnectionRowsByFirstYearThenPairIDs) {
    const auto rows = ArtistGraphPanel::connectionRows(world.graph, "e", AppLanguage::english);
    std::vector<std::string> others;
    for (const auto& r : rows) others.push_back(r.otherArtistID);
    // The circle efg counts as a line from e to f and another from e to g, both from 1880. The
    // line to h comes first through its earliest link, 1860, although the document lists the one
    // from 1890 before it.
    EXPECT_EQ(others, (std::vector<std::string>{"h", "f", "g"}));  // 1860, then 1880 twice by ids
    // The kinds stand in a fixed order of their own: by year exhibition would lead, and by
    // document order influence.
    EXPECT_EQ(rows[0].subtitle.kinds, (std::vector<K>{K::friendship, K::exhibition, K::influence}));
    EXPECT_EQ(rows[0].subtitle.years, "1860–1890");
    // Every kind of e's lines switched off: no rows, the section stays.
    EXPECT_TRUE(
        ArtistGraphPanel::connectionRows(world.graph.restricted({K::rivalry}), "e", AppLanguage::english).empty());
}

TEST_F(PanelFixture, HeroHeights) {
    struct Case {
        std::int64_t w, h;
        double height;
    };
    // The picture is fitted to a width of 336: 3000 × 2000 gives 336 × 2 / 3 = 224. A square would
    // give 336 and is held at 288, as are taller pictures. A width or height of zero or less also
    // gets 288, and an extremely wide picture comes out as exactly 0.
    for (const Case& c : {Case{3000, 2000, 224}, Case{2000, 2000, 288}, Case{1000, 3000, 288}, Case{0, 2000, 288},
                          Case{2000, -5, 288}, Case{1, 1'000'000'000'000'000, 288}, Case{1'000'000'000'000'000, 1, 0},
                          Case{std::numeric_limits<std::int64_t>::max(), 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Artwork artwork = fixtures::fixtureArtwork("x", "a", c.w, c.h);
        EXPECT_EQ(ArtistGraphPanel::heroHeight(&artwork), c.height);
    }
    // Without an artwork the header still takes up a height of 52.
    EXPECT_EQ(ArtistGraphPanel::heroHeight(nullptr), 52);
}

TEST_F(PanelFixture, ArtistDetails) {
    const ArtistGraphState state{{}, Sel::artist("a"), {}};
    const auto a = ArtistGraphPanel::artistDetails("a", state, world.graph, world.graph, world.timeline, catalog(),
                                                   AppLanguage::english);
    ASSERT_TRUE(a.profile);
    ASSERT_TRUE(a.face);
    // The profile of a names w1 as its featured work; the count of 2 below covers w1 and w4.
    EXPECT_EQ(a.face->artwork.id, "w1");
    EXPECT_EQ(a.artworkCount, 2);
    EXPECT_EQ(a.connections.size(), 2u);
    EXPECT_FALSE(a.trace.selectedArtistID);  // from an artist: nothing preselected
    const auto e = ArtistGraphPanel::artistDetails("e", state, world.graph, world.graph, world.timeline, catalog(),
                                                   AppLanguage::english);
    EXPECT_EQ(e.subtitle, "French");  // no dates: nationality alone, no separator
    const auto k = ArtistGraphPanel::artistDetails("k", state, world.graph, world.graph, world.timeline, catalog(),
                                                   AppLanguage::english);
    EXPECT_EQ(k.subtitle, "");  // not in the catalog
    // j is in the catalog but has neither a profile nor an artwork, so there is nothing to
    // describe it with and no picture to show.
    const auto j = ArtistGraphPanel::artistDetails("j", state, world.graph, world.graph, world.timeline, catalog(),
                                                   AppLanguage::english);
    EXPECT_FALSE(j.profile);
    EXPECT_FALSE(j.face);
}

TEST_F(PanelFixture, TraceSectionCountsStepsInBothLanguages) {
    const auto english =
        ArtistGraphPanel::traceSection(world.graph, "a", std::nullopt, catalog(), world.graph, AppLanguage::english);
    EXPECT_EQ(english.details.at("b"), "1 step");
    EXPECT_EQ(english.details.at("d"), "2 steps");
    // The shortest way is a, b or c, then d, j and k, which makes four steps. Targets reach beyond
    // direct neighbours, as far as the graph is connected.
    EXPECT_EQ(english.details.at("k"), "4 steps");
    const auto japanese =
        ArtistGraphPanel::traceSection(world.graph, "a", std::nullopt, catalog(), world.graph, AppLanguage::japanese);
    EXPECT_EQ(japanese.details.at("b"), "1歩");
    EXPECT_EQ(japanese.details.at("d"), "2歩");
    // Every kind of a's lines off: nothing to trace.
    EXPECT_TRUE(ArtistGraphPanel::traceSection(world.graph.restricted({K::circle}), "a", std::nullopt, catalog(),
                                               world.graph, AppLanguage::english)
                    .isEmpty());
    // Tracing from a path that is already shown preselects its far end, so the picker displays d,
    // not the start a.
    const auto fromPath = ArtistGraphPanel::traceSection(world.graph, "a", Sel::path({"a", "b", "d"}), catalog(),
                                                         world.graph, AppLanguage::english);
    EXPECT_EQ(fromPath.selectedArtistID, "d");
}

TEST_F(PanelFixture, ConnectionDetails) {
    // The result holds pointers to connections, not copies, so the timeline must live as long as
    // the details are used.
    const auto eh = ArtistGraphPanel::connectionDetails({"e", "h"}, world.graph, world.timeline);
    std::vector<std::string> ids;
    for (const auto* c : eh.connections) ids.push_back(c->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"eh1", "eh2", "eh3"}));  // by year, not document order
    EXPECT_EQ(eh.participants, (std::vector<std::string>{"e", "h"}));
    const auto ef = ArtistGraphPanel::connectionDetails({"e", "f"}, world.graph, world.timeline);
    // The line e–f exists only through the circle efg, so its participants include g, who is not
    // part of the selected pair.
    EXPECT_EQ(ef.participants, (std::vector<std::string>{"e", "f", "g"}));
    const auto filtered =
        ArtistGraphPanel::connectionDetails({"e", "h"}, world.graph.restricted({K::rivalry}), world.timeline);
    EXPECT_TRUE(filtered.connections.empty());
    // With no connection left to read the participants from, the selected pair itself is used.
    EXPECT_EQ(filtered.participants, (std::vector<std::string>{"e", "h"}));
    EXPECT_EQ(ArtistGraphPanel::featuredArtwork(*eh.connections[1], catalog()), nullptr);  // "missing"
}

TEST_F(PanelFixture, PathDetails) {
    const ArtistGraphState state{{}, Sel::path({"a", "b"}), {}};
    const auto two = ArtistGraphPanel::pathDetails({"a", "b"}, state, world.graph, world.graph, world.timeline,
                                                   catalog(), AppLanguage::english);
    EXPECT_EQ(two->steps, 1);
    EXPECT_TRUE(two->showsWalkButton);
    ASSERT_TRUE(two->entries[0].stepAfter);
    EXPECT_EQ(two->entries[0].stepConnection->id, "ab");
    // Each entry carries the step that leads to the next artist, so the last one has none: two
    // artists give two entries and one step.
    EXPECT_FALSE(two->entries[1].stepAfter);
    EXPECT_EQ(two->trace.selectedArtistID, "b");
    const auto one = ArtistGraphPanel::pathDetails({"a"}, state, world.graph, world.graph, world.timeline, catalog(),
                                                   AppLanguage::english);
    EXPECT_EQ(one->steps, 0);
    EXPECT_FALSE(one->showsWalkButton);
    EXPECT_EQ(one->entries.size(), 1u);
    // Neighbours the filter no longer joins: no step row between them.
    const auto gap = ArtistGraphPanel::pathDetails({"a", "b", "d"}, state, world.graph.restricted({K::friendship}),
                                                   world.graph, world.timeline, catalog(), AppLanguage::english);
    // Under the friendship filter a–b remains but b–d, a rivalry, is gone. All three artists keep
    // their place and only the second step is missing.
    EXPECT_TRUE(gap->entries[0].stepAfter);
    EXPECT_FALSE(gap->entries[1].stepAfter);
    EXPECT_FALSE(ArtistGraphPanel::pathDetails({}, state, world.graph, world.graph, world.timeline, catalog(),
                                               AppLanguage::english));
}

TEST_F(PanelFixture, WalkDetailsAndControls) {
    const std::vector<std::string> path{"a", "b", "d"};
    const auto first = ArtistGraphPanel::walkDetails(path, 0, world.graph, world.timeline);
    // Step i joins artist i with artist i + 1, so three artists allow steps 0 and 1. Step 2 would
    // need a fourth artist and, like -1, gives no details.
    EXPECT_EQ(first->first, "a");
    EXPECT_EQ(first->second, "b");
    const auto second = ArtistGraphPanel::walkDetails(path, 1, world.graph, world.timeline);
    EXPECT_EQ(second->first, "b");
    EXPECT_EQ(second->second, "d");
    EXPECT_FALSE(ArtistGraphPanel::walkDetails(path, 2, world.graph, world.timeline));
    EXPECT_FALSE(ArtistGraphPanel::walkDetails(path, -1, world.graph, world.timeline));
    // The index is valid here, but the rivalry graph has no line between a and b, so there is no
    // step to describe.
    EXPECT_FALSE(ArtistGraphPanel::walkDetails(path, 0, world.graph.restricted({K::rivalry}), world.timeline));
    const auto eh = ArtistGraphPanel::walkDetails({"e", "h"}, 0, world.graph, world.timeline);
    EXPECT_EQ(eh->linkCount, 3);
    // eh1 from 1860 is the earliest of the three, although eh3 is listed first in the document.
    EXPECT_EQ(eh->connection->id, "eh1");  // the edge's first link, whatever the others

    using M = ArtistGraphWalkControlsModel;
    EXPECT_EQ(ArtistGraphPanel::walkControls(Sel::walk({"a", "b"}, 0)), (M{0, 1, false, false}));
    // The fields are the current step, the number of steps (artists minus one), and whether going
    // back and going on are possible. Five artists give four steps, so step 3 is the last and only
    // going back remains.
    EXPECT_EQ(ArtistGraphPanel::walkControls(Sel::walk({"a", "b", "c", "d", "e"}, 0)), (M{0, 4, false, true}));
    EXPECT_EQ(ArtistGraphPanel::walkControls(Sel::walk({"a", "b", "c", "d", "e"}, 3)), (M{3, 4, true, false}));
    EXPECT_FALSE(ArtistGraphPanel::walkControls(Sel::path({"a", "b"})));
    EXPECT_FALSE(ArtistGraphPanel::walkControls(std::nullopt));
}

TEST(ArtistGraphHoverLinks, LateExitsLeaveOtherTargetsAlone) {
    using T = ArtistGraphSceneTarget;
    using ArtistGraphPanel::hoverEntering;
    using ArtistGraphPanel::hoverLeaving;
    // Row a, then straight onto row b: b's enter comes first, a's exit late.
    auto target = hoverEntering(std::nullopt, "a");
    // Entering replaces whatever target was there, while leaving clears it only if it is still
    // that same artist. That makes the late exit of a harmless; an unconditional clear would
    // remove the highlight of b.
    target = hoverEntering(target, "b");
    target = hoverLeaving(target, "a");
    EXPECT_EQ(target, T::artist("b"));
    // The line contains a but is not the artist a, so leaving the row of a must not clear it; the
    // same goes for a region.
    EXPECT_EQ(hoverLeaving(T::line({"a", "b"}), "a"), T::line({"a", "b"}));
    EXPECT_EQ(hoverLeaving(T::region(Movement::realism), "a"), T::region(Movement::realism));
    EXPECT_EQ(hoverEntering(T::line({"a", "b"}), "a"), T::artist("a"));
    EXPECT_EQ(hoverLeaving(T::artist("b"), "b"), std::nullopt);
    EXPECT_EQ(hoverLeaving(std::nullopt, "b"), std::nullopt);
}

TEST_F(PanelFixture, FilterBarCountsAndListHeights) {
    const auto movements = ArtistGraphPanel::artistsPerMovement(world.graph);
    // The nine are a to h and k, and the one realist is j. A movement without artists has no entry
    // at all, so lookups have to allow for a missing key.
    EXPECT_EQ(movements.at(Movement::impressionism), 9);
    EXPECT_EQ(movements.at(Movement::realism), 1);
    EXPECT_FALSE(movements.contains(Movement::baroque));
    const auto kinds = ArtistGraphPanel::linesPerKind(world.graph);
    // A line counts once for each kind among its links, so e–h is included through eh2 although
    // its earliest link is an exhibition.
    EXPECT_EQ(kinds.at(K::friendship), 4);  // ab, cd, eh, jk
    EXPECT_FALSE(kinds.contains(K::mentorship) && kinds.at(K::mentorship) != 1);
    // Rows are 40 high, with a floor of 48 and the second argument as a ceiling: one row gives 40
    // and is raised to 48, three give 120, and thirty would give 1200 but stop at 480.
    EXPECT_EQ(ArtistGraphPanel::listHeight(1, 320), 48);
    EXPECT_EQ(ArtistGraphPanel::listHeight(0, 320), 48);  // "No matches" alone
    EXPECT_EQ(ArtistGraphPanel::listHeight(3, 480), 120);
    EXPECT_EQ(ArtistGraphPanel::listHeight(30, 480), 480);
}

TEST(ArtistGraphPicker, MatchesAcrossCaseAccentsAndWidths) {
    // The first argument fixes the order of the results, the second supplies the names. "nameless"
    // is left out of the names on purpose.
    const ArtistGraphPickerIndex index(
        {"monet", "gogh", "hokusai", "nameless"},
        {{"monet", "Claude Monet"}, {"gogh", "ゴッホ"}, {"hokusai", "Hokusai Katsushika"}});
    using V = std::vector<std::string>;
    // Blank queries, including spaces and line breaks, return every id in the given order.
    // Full-width letters match plain ones, half-width kana match full-width kana, and コッホ finds
    // ゴッホ because voicing marks are ignored like accents.
    const std::vector<std::pair<std::string, V>> cases = {
        {"", V{"monet", "gogh", "hokusai", "nameless"}},
        {"   \n", V{"monet", "gogh", "hokusai", "nameless"}},
        {"monet", V{"monet"}},
        {"ＭＯＮＥＴ", V{"monet"}},
        {"ｺﾞｯﾎ", V{"gogh"}},
        {"コッホ", V{"gogh"}},
        {"namel", V{"nameless"}},  // an id without a name is searched by its id
        {"zzz", V{}},
    };
    for (const auto& [query, expected] : cases) {
        SCOPED_TRACE(query);
        EXPECT_EQ(index.matches(query), expected);
    }
}

TEST(GraphTextTable, EntriesInOrderAndExact) {
    const auto table = textRows<GraphText>();
    // Each row must stand at the position its enumerator has as a number, so that the enumerator
    // can serve as an index. An entry inserted in only one of the two places shifts all later
    // texts and fails here.
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(table[i].id), i);
    EXPECT_STREQ(localized(GraphText::shiftClickHint, AppLanguage::japanese),
                 "相関図でほかの画家を Shift＋クリックしても、たどれます。");
    EXPECT_STREQ(localized(GraphText::nextHelp, AppLanguage::english), "Next (→)");
    EXPECT_STREQ(localized(GraphText::previousHelp, AppLanguage::japanese), "前へ (←)");
    // Only English distinguishes one from several; Japanese uses the same counter for any number.
    EXPECT_EQ(graphStepCount(1, AppLanguage::english), "1 step");
    EXPECT_EQ(graphStepCount(2, AppLanguage::english), "2 steps");
    EXPECT_EQ(graphStepCount(2, AppLanguage::japanese), "2歩");
}

}  // namespace
}  // namespace ovra
