// The timeline screen's model without any widget: entry and the requests of
// other screens, the selection machine, the reconciliation after a filter
// change, the filter bar's picks and the zoom's centre year, over a small
// fixture timeline and a host that records what the screen asks for.

#include <gtest/gtest.h>

#include "../../../../core/arthistory/TimelineTestSupport.hpp"
#include "arthistory/ArtHistoryTimelineEditorial.hpp"
#include "arthistory/timeline/model/TimelineDetailModel.hpp"
#include "arthistory/timeline/model/TimelineRowMounting.hpp"
#include "arthistory/timeline/model/TimelineScreenModel.hpp"
#include "arthistory/timeline/CuratedTimelineBundle.hpp"

namespace ovra {
namespace {

using SelectionKind = ArtHistoryTimelineSelection::Kind;
using Origin = ArtHistoryTimelineSelectionOrigin;
using Sel = ArtHistoryTimelineSelection;
using Focus = ArtHistoryTimelineFocus;

// Each inbox below is a single optional that a test fills and the model may clear, so a value
// still present after a call proves that the model left the request alone. Outgoing requests are
// appended and not overwritten, which lets a test check their number and order as well as their
// content.
class RecordingHost final : public TimelineHost {
public:
    std::optional<std::string> pendingArtist;
    std::optional<ArtHistoryViewRequest> pendingView;
    std::vector<ArtHistoryViewRequest> viewRequests;
    std::vector<std::string> graphArtists, galleryArtists;
    // Artwork identifier first, artist identifier second, the same order as the arguments of
    // showArtwork.
    std::vector<std::pair<std::string, std::string>> artworks;

    std::optional<std::string> pendingTimelineArtistID() const override { return pendingArtist; }
    void clearPendingTimelineArtistID() override { pendingArtist.reset(); }
    std::optional<ArtHistoryViewRequest> pendingArtHistoryViewRequest() const override { return pendingView; }
    void clearPendingArtHistoryViewRequest() override { pendingView.reset(); }
    void requestArtHistoryView(const ArtHistoryViewRequest& r) override { viewRequests.push_back(r); }
    void requestGraphArtist(const std::string& id) override { graphArtists.push_back(id); }
    void requestGalleryArtist(const std::string& id) override { galleryArtists.push_back(id); }
    void showArtwork(const std::string& artwork, const std::string& artist) override {
        artworks.emplace_back(artwork, artist);
    }
};

// monet, degas and manet have many artworks (the overview), renoir joins
// them through a connection; turner (another movement) and hokusai (another
// region) are outside the overview.
struct ScreenWorld {
    ScreenWorld() {
        using fixtures::connection;
        using fixtures::event;
        using fixtures::profile;
        // Monet has two events in the same year, 1883, one a place and one of kind life. A filter
        // by kind can therefore drop one and keep the other while the artist stays visible, which
        // the reconciliation cases depend on. Other tests rely on his totals of three events and
        // two connections, so adding an entry for him changes their expected numbers.
        timeline = ArtHistoryTimeline(
            YearRange{1750, 1950},
            {profile("monet"), profile("renoir"), profile("degas"), profile("manet", Movement::realism),
             profile("turner", Movement::romanticism),
             profile("hokusai", Movement::japanesePainting, {ArtHistoryTimelineRegion::eastAsia})},
            {event("e-monet-sunrise", "monet", 1872, ArtHistoryTimelineEventKind::artwork, "Impression", "w1"),
             event("e-monet-giverny", "monet", 1883, ArtHistoryTimelineEventKind::place),
             event("e-monet-giverny-again", "monet", 1883, ArtHistoryTimelineEventKind::life),
             event("e-degas-opera", "degas", 1870, ArtHistoryTimelineEventKind::place),
             event("e-turner-fire", "turner", 1834, ArtHistoryTimelineEventKind::artwork),
             event("e-hokusai-wave", "hokusai", 1831, ArtHistoryTimelineEventKind::artwork)},
            {connection("k-monet-renoir", 1869, {"monet", "renoir"}),
             connection("k-three", 1874, {"degas", "monet", "manet"}),
             connection("k-turner-hokusai", 1830, {"turner", "hokusai"})});
        // Renoir has no entry here, so nothing but his connection with monet can bring him into
        // the overview. Giving him a count would hide a break in that rule.
        counts = {{"monet", 40}, {"degas", 20}, {"manet", 15}, {"turner", 3}, {"hokusai", 2}};
    }
    // The returned closure captures this object's address and reads the timeline and counts afresh
    // on each call. The world must therefore stay where it is and outlive the model that holds the
    // closure. The counter makes the number of projections a visible result, so a test can tell
    // one reconciliation from two.
    TimelineScreenModel::Projector projector() {
        return [this](const ArtHistoryTimelineFilter& filter) {
            ++projections;
            return ArtHistoryTimelineProjection(timeline, filter, {}, counts);
        };
    }
    ArtHistoryTimeline timeline;
    std::unordered_map<std::string, std::int64_t> counts;
    int projections = 0;
};

// Members are initialised in the order they are declared, and the model's constructor arguments
// depend on it: the bundle override comes first, then the world that the projector points into,
// then the host. Destruction runs backwards, so the model goes before the things it was given.
// Moving the model above any of these would hand it objects that do not exist yet.
struct Screen {
    OvraCoreResources::ScopedOverride bundle = fixtures::curatedTimelineBundle();
    ScreenWorld world;
    RecordingHost host;
    TimelineScreenModel model;
    int changes = 0;
    // The handler is installed after the model is built and before appear(), so changes counts
    // notices from the first appearance onwards. Passing false for active leaves a screen that has
    // appeared but was not activated, the state in which requests of other screens have to wait.
    explicit Screen(std::optional<ArtHistoryTimelineOpening> opening = std::nullopt, bool active = true)
        : model(world.timeline, ArtHistoryTimelineEditorial::tables(), host, world.projector(), opening) {
        model.setChangeHandler([this] { ++changes; });
        model.appear();
        if (active) model.setActive(true);
    }
    const TimelineScreenState& s() const { return model.state(); }
    // The projection is dereferenced without a check, which works because the constructor has
    // already called appear(). The identifiers keep the order of the projected timeline, so
    // comparisons against a vector also check the row order.
    std::vector<std::string> visible() const { return fixtures::profileIDs(s().projection->timeline); }
};

TEST(TimelineScreenModelTest, DefaultArtistIsInTheCuratedTimeline) {
    // Kept in a named variable so that the override lasts until the end of the test; a temporary
    // would be destroyed before the next line reads the curated timeline.
    const auto bundle = fixtures::curatedTimelineBundle();
    EXPECT_NE(ArtHistoryTimeline::curated().profile(TimelineScreenState::defaultArtistID), nullptr);
}

TEST(TimelineScreenModelTest, OpeningSelectsTheEventAndAppearanceKeepsIt) {
    // The constructor of Screen runs appear() and setActive(true) after the model received this
    // opening, so the checks below show that neither call resets the selection, the open row or
    // the panel.
    Screen screen(ArtHistoryTimelineOpening{"e-degas-opera", "degas"});
    EXPECT_EQ(screen.s().selection, Sel::event("e-degas-opera"));
    EXPECT_EQ(screen.s().focus, Focus::event("e-degas-opera"));
    EXPECT_EQ(screen.s().expandedArtistIDs, std::set<std::string>{"degas"});
    EXPECT_TRUE(screen.s().isSidePanelPresented);
    EXPECT_EQ(screen.s().selectedArtistID, "degas");
    // The first appearance made the full projection of the empty filter.
    EXPECT_EQ(screen.visible(), (std::vector<std::string>{"monet", "renoir", "degas", "manet"}));
}

// Requests of other screens, each case from a fresh screen.
TEST(TimelineScreenModelTest, RequestsOfOtherScreens) {
    // A case fills the host's two inboxes, optionally focuses something first, and then states
    // which inboxes still hold a value, what is selected and how far the scroll counter moved. An
    // empty selected means that the selection has to stay what it was just before the request.
    struct Case {
        const char* name;
        bool active;
        std::optional<std::string> artist;
        std::optional<ArtHistoryViewRequest> view;
        std::optional<Focus> focusBefore;
        // Expected afterwards.
        bool artistLeft, viewLeft;
        std::optional<std::string> selected;
        std::int64_t scrollRequests;
    };
    const ArtHistoryViewRequest timelineDegas{ArtHistoryViewKind::timeline, "degas"};
    const ArtHistoryViewRequest graphDegas{ArtHistoryViewKind::graph, "degas"};
    const ArtHistoryViewRequest timelineNone{ArtHistoryViewKind::timeline, std::nullopt};
    // A request that cannot be met is still consumed: for the unknown artist and for the view
    // request without an artist the inbox ends empty while the selection stays put. A graph
    // request is for another view, so it must remain in the host. Turner is outside the overview,
    // so taking his request also has to change the filter before his row can be shown.
    const Case cases[] = {
        {"artist waits while inactive", false, "degas", {}, {}, true, false, {}, 0},
        {"artist taken when active", true, "degas", {}, {}, false, false, "degas", 1},
        {"unknown artist only cleared", true, "nobody", {}, {}, false, false, {}, 0},
        {"hidden artist revealed", true, "turner", {}, {}, false, false, "turner", 1},
        {"view request waits while inactive", false, {}, timelineDegas, {}, false, true, {}, 0},
        {"timeline view request selects", true, {}, timelineDegas, {}, false, false, "degas", 1},
        {"graph view request left alone", true, {}, graphDegas, {}, false, true, {}, 0},
        {"view request without artist cleared", true, {}, timelineNone, {}, false, false, {}, 0},
        {"focused artist not reselected", true, {}, timelineDegas, Focus::artist("degas"), false, false, {}, 0},
        {"focused event's artist not reselected",
         true,
         {},
         timelineDegas,
         Focus::event("e-degas-opera"),
         false,
         false,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen(std::nullopt, false);
        // Focus is set up through the model's own operations while the screen is still inactive.
        // The last two cases need it: degas is already in focus, directly or through his event, so
        // the request is cleared without a new selection or scroll. In the event case this keeps
        // the event selected instead of replacing it with its artist.
        if (c.focusBefore) {
            if (c.focusBefore->kind == Focus::Kind::event)
                screen.model.selectEvent(c.focusBefore->id);
            else
                screen.model.selectArtist(c.focusBefore->id, Origin::canvasRow);
        }
        // Both baselines are read after the optional focus step, so the comparisons below measure
        // the request alone and not the preparation.
        const Sel before = screen.s().selection;
        const std::int64_t scrolls = screen.s().scrollRequestID;
        screen.host.pendingArtist = c.artist;
        screen.host.pendingView = c.view;
        // Both notices arrive while the screen is inactive, so neither may consume its request. In
        // the active cases it is the setActive(true) below that picks the request up, and a scroll
        // difference of exactly 1 shows that it was handled once and not once per call.
        screen.model.pendingTimelineArtistChanged();
        screen.model.pendingViewRequestChanged();
        screen.model.setActive(c.active);
        EXPECT_EQ(screen.host.pendingArtist.has_value(), c.artistLeft);
        EXPECT_EQ(screen.host.pendingView.has_value(), c.viewLeft);
        if (c.selected) {
            EXPECT_EQ(screen.s().selection, Sel::artist(*c.selected));
            EXPECT_EQ(screen.s().focus, Focus::artist(*c.selected));
            EXPECT_TRUE(screen.s().expandedArtistIDs.count(*c.selected));
            EXPECT_TRUE(screen.s().isSidePanelPresented);
            EXPECT_EQ(screen.s().pendingScrollTarget, ArtHistoryTimelineScrollTarget::artist(*c.selected));
            // The artist must also have a row in the projection. Without this check the turner
            // case could pass with a selection that the canvas cannot show.
            EXPECT_NE(std::find(screen.visible().begin(), screen.visible().end(), *c.selected), screen.visible().end());
        } else {
            EXPECT_EQ(screen.s().selection, before);
        }
        EXPECT_EQ(screen.s().scrollRequestID - scrolls, c.scrollRequests);
    }
    // A request posted while inactive is taken on activation.
    Screen screen(std::nullopt, false);
    screen.host.pendingArtist = "renoir";
    screen.model.pendingTimelineArtistChanged();
    EXPECT_TRUE(screen.host.pendingArtist);
    screen.model.setActive(true);
    EXPECT_FALSE(screen.host.pendingArtist);
    EXPECT_EQ(screen.s().selection, Sel::artist("renoir"));
}

// The transition table: each operation from one starting state.
TEST(TimelineScreenModelTest, SelectionTransitions) {
    // The complete state expected after one operation, including the parts it should leave alone.
    // The scrolls field is the increase of the scroll counter and not its absolute value, because
    // the counter may have moved during the preparation.
    struct Expect {
        std::string selectedArtist;
        Sel selection;
        Focus focus;
        std::set<std::string> expanded;
        bool panel;
        std::int64_t scrolls;
    };
    struct Case {
        const char* name;
        std::function<void(TimelineScreenModel&)> run;
        Expect expect;
    };
    // Start: degas selected from the canvas (expanded, focused, panel shown),
    // monet's row open as well.
    auto start = [](Screen& screen) {
        screen.model.selectArtist("degas", Origin::canvasRow);
        // Opening a collapsed row also selects and focuses its artist, so this step moves the
        // selection to monet. The second selection of degas brings it back while both rows stay
        // open, giving the set of degas and monet from which the cases start.
        screen.model.toggleArtistExpansion("monet");
        screen.model.selectArtist("degas", Origin::canvasRow);
    };
    // The rows to compare are the ones that take something away. Collapsing the selected row or
    // dismissing the details clears the focus, closes degas's row and hides the panel, yet degas
    // remains selected; hiding changes the panel flag alone. For connections, k-three contains
    // degas, so he stays the selected artist, while k-monet-renoir does not, so its first
    // participant, monet, takes over. Navigation adds a scroll even when the artist is already
    // selected; a pick from the canvas adds none, since the row is already under the user's hand.
    const Case cases[] = {
        {"select artist from the canvas",
         [](auto& m) { m.selectArtist("renoir", Origin::canvasRow); },
         {"renoir", Sel::artist("renoir"), Focus::artist("renoir"), {"degas", "monet", "renoir"}, true, 0}},
        {"select artist by navigation",
         [](auto& m) { m.selectArtist("renoir", Origin::navigation); },
         {"renoir", Sel::artist("renoir"), Focus::artist("renoir"), {"degas", "monet", "renoir"}, true, 1}},
        {"reselecting by navigation scrolls again",
         [](auto& m) { m.selectArtist("degas", Origin::navigation); },
         {"degas", Sel::artist("degas"), Focus::artist("degas"), {"degas", "monet"}, true, 1}},
        {"expand a collapsed row",
         [](auto& m) { m.toggleArtistExpansion("manet"); },
         {"manet", Sel::artist("manet"), Focus::artist("manet"), {"degas", "monet", "manet"}, true, 0}},
        {"collapse the selected row",
         [](auto& m) { m.toggleArtistExpansion("degas"); },
         {"degas", Sel::artist("degas"), Focus::none(), {"monet"}, false, 0}},
        {"collapse another row",
         [](auto& m) { m.toggleArtistExpansion("monet"); },
         {"degas", Sel::artist("degas"), Focus::artist("degas"), {"degas"}, true, 0}},
        {"clear focus",
         [](auto& m) { m.clearFocus(); },
         {"degas", Sel::artist("degas"), Focus::none(), {"degas", "monet"}, true, 0}},
        {"dismiss details",
         [](auto& m) { m.dismissDetails(); },
         {"degas", Sel::artist("degas"), Focus::none(), {"monet"}, false, 0}},
        {"close button only hides",
         [](auto& m) { m.hideDetails(); },
         {"degas", Sel::artist("degas"), Focus::artist("degas"), {"degas", "monet"}, false, 0}},
        {"select an event of a collapsed artist",
         [](auto& m) { m.selectEvent("e-monet-giverny"); },
         {"monet", Sel::event("e-monet-giverny"), Focus::event("e-monet-giverny"), {"degas", "monet"}, true, 0}},
        {"select a connection the selected artist is in",
         [](auto& m) { m.selectConnection("k-three"); },
         {"degas", Sel::connection("k-three"), Focus::connection("k-three"), {"degas", "monet"}, true, 0}},
        {"select a connection without the selected artist",
         [](auto& m) { m.selectConnection("k-monet-renoir"); },
         {"monet",
          Sel::connection("k-monet-renoir"),
          Focus::connection("k-monet-renoir"),
          {"degas", "monet"},
          true,
          0}},
        {"select a chapter",
         [](auto& m) { m.selectChapter("ch-overview"); },
         {"degas", Sel::chapter("ch-overview"), Focus::none(), {"degas", "monet"}, true, 0}},
        {"unknown event does nothing",
         [](auto& m) { m.selectEvent("nothing"); },
         {"degas", Sel::artist("degas"), Focus::artist("degas"), {"degas", "monet"}, true, 0}},
        {"moment of a filtered-out artist does nothing",
         [](auto& m) { m.selectMoment(ArtHistoryTimelineMomentReference::event("e-turner-fire")); },
         {"degas", Sel::artist("degas"), Focus::artist("degas"), {"degas", "monet"}, true, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen for each case keeps one transition from influencing the next; the
        // baselines are read after the preparation for the same reason.
        Screen screen;
        start(screen);
        const std::int64_t scrolls = screen.s().scrollRequestID;
        const auto filter = screen.s().filter();
        c.run(screen.model);
        EXPECT_EQ(screen.s().selectedArtistID, c.expect.selectedArtist);
        EXPECT_EQ(screen.s().selection, c.expect.selection);
        EXPECT_EQ(screen.s().focus, c.expect.focus);
        EXPECT_EQ(screen.s().expandedArtistIDs, c.expect.expanded);
        EXPECT_EQ(screen.s().isSidePanelPresented, c.expect.panel);
        EXPECT_EQ(screen.s().scrollRequestID - scrolls, c.expect.scrolls);
        // None of these operations may touch the filter. Turner's event is the telling case:
        // selectMoment leaves a filtered-out artist hidden, whereas selecting a hidden artist
        // directly widens the filter.
        EXPECT_EQ(screen.s().filter(), filter);
    }
}

TEST(TimelineScreenModelTest, HiddenArtistWidensTheFilter) {
    Screen screen;
    // renoir is in the overview: a movement filter that hides him gives way to the empty filter.
    screen.model.chooseMovement(Movement::realism);
    // Manet is the one realist in the fixture. The assertion proves that renoir really is hidden
    // before he is selected; otherwise the test would pass without any widening.
    ASSERT_EQ(screen.visible(), std::vector<std::string>{"manet"});
    screen.model.selectArtist("renoir", Origin::navigation);
    EXPECT_EQ(screen.s().filter(), ArtHistoryTimelineFilter::empty());
    // turner is outside the overview: a filter of turner alone (the other
    // parts of the old filter are dropped).
    screen.model.toggleEventKind(ArtHistoryTimelineEventKind::place);
    screen.model.selectArtist("turner", Origin::navigation);
    // Starts from a default filter and sets the artists alone, so the equality below also fails if
    // the place kind toggled above survives.
    ArtHistoryTimelineFilter turner;
    turner.artistIDs = {"turner"};
    EXPECT_EQ(screen.s().filter(), turner);
    EXPECT_EQ(screen.s().selection, Sel::artist("turner"));
    // The reconciliation ran after the selection: turner's row stays open,
    // rows no longer shown are closed.
    EXPECT_TRUE(screen.s().expandedArtistIDs.count("turner"));
    for (const auto& id : screen.s().expandedArtistIDs)
        EXPECT_NE(screen.s().projection->timeline.profile(id), nullptr) << id;
}

// Each case prepares a state, applies a filter and checks how the selection, focus, panel and open
// rows are brought back into line with what is still visible. The filter replaces the whole
// previous one, and no case selects anything afterwards, so each difference comes from the
// reconciliation.
TEST(TimelineScreenModelTest, ReconciliationAfterFiltering) {
    struct Case {
        const char* name;
        std::function<void(TimelineScreenModel&)> before;
        ArtHistoryTimelineFilter filter;
        std::string selectedArtist;
        Sel selection;
        Focus focus;
        bool panel;
        // Tells whether the row of the artist selected at the end is open. The first case shows
        // why it is separate from the selection: manet becomes the selected artist, but his row
        // stays closed because nothing was in focus.
        bool expandsSelected;
    };
    // Each filter leaves a known remainder of the fixture: realism keeps manet alone, life keeps
    // monet through his second event of 1883, and cubism matches nobody. With europe the artists
    // can stay while the chapter has to go.
    ArtHistoryTimelineFilter realism;
    realism.movement = Movement::realism;
    ArtHistoryTimelineFilter life;
    life.eventKinds = {ArtHistoryTimelineEventKind::life};
    ArtHistoryTimelineFilter nothing;
    nothing.movement = Movement::cubism;
    ArtHistoryTimelineFilter europe;
    europe.regions = {ArtHistoryTimelineRegion::europe};
    ArtHistoryTimelineFilter impressionism;
    impressionism.movement = Movement::impressionism;
    // The focus before the change decides how strong the fallback is. With degas filtered out by
    // realism, manet is selected in both of the first two cases, but he is focused and expanded
    // only where an event was in focus before. When nobody is left there is no artist to fall back
    // to, so selection, focus and panel are kept and just the open rows go. A chapter survives
    // only if the filter still allows it and the selected artist is still visible.
    const Case cases[] = {
        {"selected artist out, focus none: first visible, not expanded",
         [](auto& m) {
             m.selectArtist("degas", Origin::canvasRow);
             m.clearFocus();
         },
         realism, "manet", Sel::artist("manet"), Focus::none(), true, false},
        {"selected artist out, event focused: first visible, focused and expanded",
         [](auto& m) { m.selectEvent("e-degas-opera"); }, realism, "manet", Sel::artist("manet"),
         Focus::artist("manet"), true, true},
        {"selected event filtered out, artist stays: the artist", [](auto& m) { m.selectEvent("e-monet-giverny"); },
         life, "monet", Sel::artist("monet"), Focus::artist("monet"), true, true},
        {"selected event kept", [](auto& m) { m.selectEvent("e-monet-giverny-again"); }, life, "monet",
         Sel::event("e-monet-giverny-again"), Focus::event("e-monet-giverny-again"), true, true},
        {"connection filtered out with focus none",
         [](auto& m) {
             m.selectConnection("k-monet-renoir");
             m.clearFocus();
         },
         impressionism, "monet", Sel::connection("k-monet-renoir"), Focus::none(), true, false},
        {"empty projection keeps selection and focus", [](auto& m) { m.selectEvent("e-monet-giverny"); }, nothing,
         "monet", Sel::event("e-monet-giverny"), Focus::event("e-monet-giverny"), true, false},
        {"chapter allowed stays",
         [](auto& m) {
             m.selectArtist("monet", Origin::canvasRow);
             m.selectChapter("ch-overview");
         },
         impressionism, "monet", Sel::chapter("ch-overview"), Focus::none(), true, true},
        {"chapter not allowed by the regions: panel hidden, artist selected",
         [](auto& m) {
             m.selectArtist("monet", Origin::canvasRow);
             m.selectChapter("ch-overview");
         },
         europe, "monet", Sel::artist("monet"), Focus::none(), false, true},
        {"chapter kept but its artist filtered out: first visible artist",
         [](auto& m) {
             m.selectArtist("degas", Origin::canvasRow);
             m.selectChapter("ch-overview");
         },
         realism, "manet", Sel::artist("manet"), Focus::none(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen;
        c.before(screen.model);
        screen.model.changeFilter(c.filter);
        EXPECT_EQ(screen.s().selectedArtistID, c.selectedArtist);
        EXPECT_EQ(screen.s().selection, c.selection);
        EXPECT_EQ(screen.s().focus, c.focus);
        EXPECT_EQ(screen.s().isSidePanelPresented, c.panel);
        EXPECT_EQ(screen.s().expandedArtistIDs.count(c.selectedArtist) > 0, c.expandsSelected);
        // Holds for each case: an open row must belong to an artist in the current projection. A
        // leftover identifier would describe a row that the canvas has no data for.
        for (const auto& id : screen.s().expandedArtistIDs)
            EXPECT_NE(screen.s().projection->timeline.profile(id), nullptr) << id;
    }
    // A filter that shows nobody empties the open rows.
    Screen screen;
    // Monet's row is opened first, so the empty set at the end is a result of the filter and not
    // simply the starting state.
    screen.model.selectArtist("monet", Origin::canvasRow);
    screen.model.changeFilter(nothing);
    EXPECT_TRUE(screen.s().expandedArtistIDs.empty());
}

TEST(TimelineScreenModelTest, FilterBarPicks) {
    Screen screen;
    screen.model.setMovementFilterShown(true);
    // The artist and the kind are set before the movement pick, so the checks can tell what the
    // pick discards from what it keeps. With no artist chosen beforehand, an empty artist set
    // would prove nothing.
    screen.model.toggleFilterArtist("degas");
    screen.model.toggleEventKind(ArtHistoryTimelineEventKind::place);
    screen.model.chooseMovement(Movement::impressionism);
    // A movement pick replaces the movement, empties the artists, keeps the
    // kinds and closes its popover.
    EXPECT_EQ(screen.s().filter().movement, Movement::impressionism);
    EXPECT_TRUE(screen.s().filter().artistIDs.empty());
    EXPECT_EQ(screen.s().filter().eventKinds, std::set{ArtHistoryTimelineEventKind::place});
    EXPECT_FALSE(screen.s().showsMovementFilter);
    // Toggles keep their popovers open and touch only their own set.
    screen.model.setArtistFilterShown(true);
    // Monet is toggled twice and renoir once. The second toggle of monet removes him again, which
    // leaves renoir alone and shows that a toggle works on one entry without resetting the set.
    screen.model.toggleFilterArtist("monet");
    screen.model.toggleFilterArtist("renoir");
    screen.model.toggleFilterArtist("monet");
    EXPECT_TRUE(screen.s().showsArtistFilter);
    EXPECT_EQ(screen.s().filter().artistIDs, std::set<std::string>{"renoir"});
    EXPECT_EQ(screen.s().filter().movement, Movement::impressionism);
    // Reopening the artist popover clears the search.
    screen.model.setArtistQuery("mon");
    screen.model.setArtistFilterShown(false);
    screen.model.setArtistFilterShown(true);
    EXPECT_EQ(screen.s().artistQuery, "");
    // A browser span goes with every filter change.
    screen.model.chooseHistorySpan(HistoryBrowserSelection{{1800, 1850}});
    screen.model.chooseMovement(std::nullopt);
    EXPECT_FALSE(screen.s().historyBrowserSelection);
    screen.model.clearFilters();
    EXPECT_EQ(screen.s().filter(), ArtHistoryTimelineFilter::empty());
}

// Turner is hidden at the start, so this one call has to select him, replace the filter, project
// again and reconcile. All of that must end in a single projection and a single notice; a nested
// public operation that announced its own change would raise one of the differences to 2.
TEST(TimelineScreenModelTest, OneReconciliationAndOneNoticePerOperation) {
    Screen screen;
    // The appearance has already made a projection, so both counters are compared with their
    // values at this point and not with zero.
    const int projections = screen.world.projections;
    const int changes = screen.changes;
    screen.model.selectArtist("turner", Origin::navigation);
    EXPECT_EQ(screen.world.projections - projections, 1);
    EXPECT_EQ(screen.changes - changes, 1);
}

// A view switch carries an artist along when an event is current, as with degas and his opera
// event. A fresh screen and a connection pass none; k-three, for example, has three participants
// and no single artist to hand over.
TEST(TimelineScreenModelTest, HandOversAndViewSwitch) {
    Screen screen;
    screen.model.switchView(ArtHistoryViewKind::graph);
    screen.model.selectEvent("e-degas-opera");
    screen.model.switchView(ArtHistoryViewKind::graph);
    screen.model.selectConnection("k-three");
    screen.model.switchView(ArtHistoryViewKind::graph);
    // A fatal assertion, because the next lines index the vector and would read past its end if a
    // request were absent.
    ASSERT_EQ(screen.host.viewRequests.size(), 3u);
    EXPECT_EQ(screen.host.viewRequests[0], (ArtHistoryViewRequest{ArtHistoryViewKind::graph, std::nullopt}));
    EXPECT_EQ(screen.host.viewRequests[1], (ArtHistoryViewRequest{ArtHistoryViewKind::graph, "degas"}));
    EXPECT_EQ(screen.host.viewRequests[2], (ArtHistoryViewRequest{ArtHistoryViewKind::graph, std::nullopt}));
    screen.model.showArtistInGraph("monet");
    EXPECT_EQ(screen.host.graphArtists, std::vector<std::string>{"monet"});
    screen.model.showArtistInGallery("monet");
    EXPECT_EQ(screen.host.galleryArtists, std::vector<std::string>{"monet"});
    screen.model.openArtwork("w1", "monet");
    EXPECT_EQ(screen.host.artworks, (std::vector<std::pair<std::string, std::string>>{{"w1", "monet"}}));
}

TEST(TimelineScreenModelTest, ChapterKeyMomentRevealsItsArtists) {
    Screen screen;
    screen.model.chooseMovement(Movement::realism);
    // Realism leaves manet alone, so both participants of this connection are hidden. Unlike
    // selectMoment, which ignores a moment of a filtered-out artist, the route from a chapter has
    // to widen the filter until the connection is in the projection. Turner becomes the selected
    // artist because he is the first participant.
    screen.model.selectChapterMoment(ArtHistoryTimelineMomentReference::connection("k-turner-hokusai"));
    EXPECT_EQ(screen.s().selection, Sel::connection("k-turner-hokusai"));
    EXPECT_NE(screen.s().projection->timeline.connection("k-turner-hokusai"), nullptr);
    EXPECT_EQ(screen.s().selectedArtistID, "turner");
}

TEST(TimelineScreenModelTest, ZoomKeepsTheCentreYear) {
    // Tries each pair of the first six zoom levels, including a level with itself, so the levels
    // table must have at least six entries.
    for (std::int64_t level = 0; level < 6; ++level) {
        ArtHistoryTimelineScale from{{1750, 1950}, 3.0 * ArtHistoryTimelineZoom::levels[std::size_t(level)]};
        for (std::int64_t to = 0; to < 6; ++to) {
            ArtHistoryTimelineScale scale{{1750, 1950}, 3.0 * ArtHistoryTimelineZoom::levels[std::size_t(to)]};
            for (std::int64_t year : {1750, 1800, 1874, 1949}) {
                // Follows what happens during a zoom: the year's position at the old scale, the
                // year read back from that position, and then the same trip at the new scale. One
                // year of difference is tolerated for rounding on the way. At 6 points per year,
                // 1874 lies at 124 × 6 + 32 = 776, and (776 − 32) / 6 gives 124 years after 1750
                // again.
                const double x = TimelineZoomPlanner::centreX(year, from);
                const std::int64_t kept = TimelineZoomPlanner::centreYear(x, from);
                EXPECT_NEAR(TimelineZoomPlanner::centreYear(TimelineZoomPlanner::centreX(kept, scale), scale), year, 1);
            }
        }
    }
    const ArtHistoryTimelineScale scale{{1750, 1950}, 6};
    // Without a known centre the planner falls back to 1874, the same year that the opening view
    // and the chapter browser start from.
    EXPECT_EQ(TimelineZoomPlanner::centreYear(std::nullopt, scale), 1874);
    EXPECT_EQ(TimelineZoomPlanner::centreX(1600, scale), 32);            // clamped to the first year
    EXPECT_EQ(TimelineZoomPlanner::centreX(2100, scale), 200 * 6 + 32);  // and to the last
}

// The chapter browser: its button only with two or more regions, the years
// it measures, the groups it lists and what choosing a chapter does.
TEST(TimelineScreenModelTest, ChapterBrowserYearsInView) {
    const ArtHistoryTimelineScale scale{{1750, 1950}, 6};
    struct Case {
        const char* name;
        std::optional<double> centre;
        double width;
        YearRange expected;
    };
    // The view reaches half its width to each side, converted at 6 points per year. With width
    // 1200 that is 100 years around 1874, so 1774 to 1974, cut to 1950. The position 632 is the
    // year (632 − 32) / 6 = 100 after 1750, and width 300 adds 25 years on each side, giving 1825
    // to 1875. Not-a-number needs its own case because it fails every ordered comparison, so
    // clamping would not catch it.
    const Case cases[] = {
        // No scroll view yet: around 1874, x = 124 × 6 + 32 = 776.
        {"before the canvas is connected", std::nullopt, 1200, {1774, 1950}},
        {"a centre that is not finite counts as none", NAN, 1200, {1774, 1950}},
        {"the leading edge clamps the first year", 32, 600, {1750, 1800}},
        {"a view wider than the years clamps both ends", 632, 10000, {1750, 1950}},
        {"inside the years", 632, 300, {1825, 1875}},
        {"no width: one year, never reversed", 632, 0, {1850, 1850}},
        {"a negative width counts as none", 632, -50, {1850, 1850}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimelineZoomPlanner::yearsInView(c.centre, c.width, scale), c.expected) << c.name;
}

TEST(TimelineScreenModelTest, ChapterBrowserListsRegionalChaptersAndChoosesOne) {
    Screen screen;
    // The empty filter names no region and the next one names a single region; neither shows the
    // button. The three steps therefore pin the threshold at two chosen regions, and with a single
    // region the chapters are drawn on the canvas instead.
    EXPECT_FALSE(screen.model.showsHistoryBrowserButton());
    ArtHistoryTimelineFilter filter = ArtHistoryTimelineFilter::empty();
    filter.regions = {ArtHistoryTimelineRegion::europe};
    screen.model.changeFilter(filter);
    EXPECT_FALSE(screen.model.showsHistoryBrowserButton());
    EXPECT_FALSE(screen.model.inlineChapters().empty());
    filter.regions = {ArtHistoryTimelineRegion::europe, ArtHistoryTimelineRegion::eastAsia};
    screen.model.changeFilter(filter);
    ASSERT_TRUE(screen.model.showsHistoryBrowserButton());
    // With two regions the canvas draws no chapters; the browser lists them.
    EXPECT_TRUE(screen.model.inlineChapters().empty());

    // The screen's viewport width, the panel not subtracted.
    screen.model.setViewportWidth(240);
    const ArtHistoryTimelineScale scale{{1750, 1950}, 6};
    screen.model.presentHistoryBrowser(TimelineZoomPlanner::centreX(1880, scale), scale);
    ASSERT_TRUE(screen.s().historyBrowserSelection);
    EXPECT_EQ(screen.s().historyBrowserSelection->years, (YearRange{1860, 1900}));

    const auto groups = screen.model.historyBrowserGroups();
    // Reduces the groups to regions and chapter identifiers, so a single comparison covers the
    // order of the regions, the order within each one and the duplicates between them.
    std::vector<std::pair<ArtHistoryTimelineRegion, std::vector<std::string>>> listed;
    for (const auto& group : groups) {
        std::vector<std::string> ids;
        for (const auto& chapter : group.chapters) ids.push_back(chapter.id);
        listed.emplace_back(group.region, ids);
    }
    // Regions in their declared order, chapters by start year; the overview
    // is never listed; a chapter of both regions is listed in each; one that
    // ends on the first year in view is listed.
    const std::vector<std::pair<ArtHistoryTimelineRegion, std::vector<std::string>>> expected{
        {ArtHistoryTimelineRegion::europe,
         {"ch-realism-salon", "ch-pre-raphaelites", "ch-japonisme", "ch-impressionism", "ch-post-impressionism",
          "ch-fin-de-siecle"}},
        {ArtHistoryTimelineRegion::eastAsia, {"ch-joseon-painting", "ch-japonisme"}},
    };
    EXPECT_EQ(listed, expected);

    // Pressing the button again measures afresh; a chapter that begins on
    // the last year in view is listed.
    screen.model.presentHistoryBrowser(TimelineZoomPlanner::centreX(1840, scale), scale);
    // Half the width is 20 years, so the centre 1840 gives 1820 to 1860. The previous span from
    // 1860 to 1900 must be gone, which shows that presenting again measures anew and does not keep
    // the old result.
    EXPECT_EQ(screen.s().historyBrowserSelection->years, (YearRange{1820, 1860}));
    // The flag gathers over all groups with a logical or, since a chapter of both regions appears
    // in more than one group and finding it once is enough.
    bool japonisme = false;
    for (const auto& group : screen.model.historyBrowserGroups())
        for (const auto& chapter : group.chapters) japonisme = japonisme || chapter.id == "ch-japonisme";
    EXPECT_TRUE(japonisme);

    // Choosing closes the browser, selects the chapter, clears the focus and
    // shows the panel; a second choice replaces the content.
    screen.model.selectEvent("e-monet-sunrise");
    screen.model.chooseHistoryChapter("ch-japonisme");
    EXPECT_FALSE(screen.s().historyBrowserSelection);
    EXPECT_EQ(screen.s().selection, Sel::chapter("ch-japonisme"));
    EXPECT_EQ(screen.s().focus, Focus::none());
    EXPECT_TRUE(screen.s().isSidePanelPresented);
    ASSERT_TRUE(screen.model.selectedChapter());
    EXPECT_EQ(screen.model.selectedChapter()->id, "ch-japonisme");
    // With no centre given, the span is taken around 1874. The browser is opened again while a
    // chapter is still shown in the panel, which is the state in which a second choice has to
    // replace the first.
    screen.model.presentHistoryBrowser(std::nullopt, scale);
    screen.model.chooseHistoryChapter("ch-impressionism");
    EXPECT_EQ(screen.s().selection, Sel::chapter("ch-impressionism"));
    EXPECT_TRUE(screen.s().isSidePanelPresented);

    // Selecting an artist the filter hides closes the browser too.
    screen.model.toggleFilterArtist("degas");
    screen.model.presentHistoryBrowser(std::nullopt, scale);
    ASSERT_TRUE(screen.s().historyBrowserSelection);
    ASSERT_FALSE(screen.s().projection->timeline.profile("turner"));
    screen.model.selectArtist("turner", Origin::navigation);
    EXPECT_FALSE(screen.s().historyBrowserSelection);
    // And a dismissal closes it without a selection.
    screen.model.presentHistoryBrowser(std::nullopt, scale);
    // Read after the browser is open again, so the comparison covers the dismissal alone.
    const Sel before = screen.s().selection;
    screen.model.dismissHistoryBrowser();
    EXPECT_FALSE(screen.s().historyBrowserSelection);
    EXPECT_EQ(screen.s().selection, before);
}

// Rows mounted while the screen opens: near the first view, 80 points of
// margin, on the target beside the panel when there is one.
TEST(TimelineScreenModelTest, OpeningRowMounting) {
    // The layout is filled in by hand, with just the parts the opening calculation needs, so the
    // expected rectangles can be worked out from the numbers written here and do not depend on the
    // real layout code.
    ArtHistoryTimelineRenderLayout layout;
    layout.bodyContentHeight = 2000;
    layout.artistRows = {{"near", 0, 0, 40, 20, 0}, {"deep", 30, 1180, 40, 1200, 0}};
    // Just the artist "deep" has an anchor. The connection case therefore has to find its position
    // through its year in the projection and the scale, and the artist "gone" finds nothing and
    // falls back to the opening year.
    layout.scrollAnchors = {{ArtHistoryTimelineScrollTarget::artist("deep"), 3000, 2900}};
    const ArtHistoryTimelineScale scale{{1750, 1950}, 6};
    // The connection "c" of 1828 lies at 6 × 78 + 32 = 500.
    ArtHistoryTimelineFilter europe;
    europe.regions = {ArtHistoryTimelineRegion::europe};
    layout.projection = std::make_shared<const ArtHistoryTimelineProjection>(
        ArtHistoryTimeline(YearRange{1750, 1950}, {fixtures::profile("near"), fixtures::profile("deep")}, {},
                           {fixtures::connection("c", 1828, {"near", "deep"})}),
        europe, std::unordered_map<std::string, YearRange>{{"near", {1790, 1840}}, {"deep", {1800, 1860}}},
        std::unordered_map<std::string, std::int64_t>{});
    layout.scale = scale;
    using TimelineRowMounting::openingViewport;
    using Rect = TimelineRowMounting::Rect;
    struct Case {
        const char* name;
        std::optional<ArtHistoryTimelineScrollTarget> target;
        // All in points: occlusion is the part of the view covered by the side panel, contentWidth
        // the width of the whole document, and width and height the size of the view itself.
        double occlusion, contentWidth, width, height;
        Rect expected;
    };
    // The left edge is the target's centre less half of the uncovered width, kept inside the
    // document. Beside a panel of 352 that is 3000 − 224 = 2776; in a document 3200 wide the last
    // possible edge is 3200 − 800 = 2400, so that value wins. The top of 1000 is the row's centre
    // at 1200 less half the height of 400. A missing target uses the plain opening year, 776 − 400
    // = 376, with the panel's width left out of the sum.
    const Case cases[] = {
        // 1874 at 776, half of 800 before it.
        {"the opening year", std::nullopt, 0, 5000, 800, 400, {376, 0, 800, 400}},
        {"a narrow document sits at the leading edge", std::nullopt, 0, 700, 800, 400, {0, 0, 800, 400}},
        // centre = min(3000, 2900 − 32 + (1200 − 352) / 2) = 3000; x = 3000 − (800 − 352) / 2.
        {"an artist beside the panel, row revealed",
         ArtHistoryTimelineScrollTarget::artist("deep"),
         352,
         5000,
         800,
         400,
         {2776, 1000, 800, 400}},
        {"the end of the document holds",
         ArtHistoryTimelineScrollTarget::artist("deep"),
         352,
         3200,
         800,
         400,
         {2400, 1000, 800, 400}},
        {"a connection keeps the top",
         ArtHistoryTimelineScrollTarget::connection("c"),
         0,
         5000,
         800,
         400,
         {100, 0, 800, 400}},
        {"a target the layout lacks opens on the year",
         ArtHistoryTimelineScrollTarget::artist("gone"),
         352,
         5000,
         800,
         400,
         {376, 0, 800, 400}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(openingViewport(layout, scale, 1, c.target, c.occlusion, 1200, c.contentWidth, c.width, c.height),
                  c.expected)
            << c.name;

    // The view covers 376 to 1176 across and 0 to 400 down. With the margin of 80 a row counts
    // from 296 to 1256 and from −80 to 480.
    const Rect opening{376, 0, 800, 400};
    struct Row {
        double startX, width, centerY;
        bool mounted;
    };
    // The rows come in pairs on either side of a limit. A start of 1255 is inside 1256 and 1257 is
    // not; an end of 100 + 197 = 297 is inside 296 and 295 is not. Vertically a cell reaches 20
    // above and below its centre, so a centre at 499 has its top at 479, within 480, while a
    // centre at 501 misses it by one.
    const Row rows[] = {
        {1000, 50, 100, true},                                        // inside
        {1176 + 79, 40, 100, true},                                   // starts 79 after the trailing edge
        {1176 + 81, 40, 100, false},                                  // 81 after
        {100, 197, 100, true},                                        // ends 79 before the leading edge
        {100, 195, 100, false},                                       // 81 before
        {500, 40, 400 + 20 + 79, true},                               // its cell's top 79 below
        {500, 40, 400 + 20 + 81, false}, {500, 40, -20 - 81, false},  // its cell's bottom 81 above
    };
    for (const Row& row : rows)
        EXPECT_EQ(TimelineRowMounting::isMounted(row.startX, row.width, row.centerY, opening), row.mounted)
            << row.startX << " " << row.width << " " << row.centerY;
}

// The panel's contents: hero heights, what the hero opens (identifiers,
// resolved later), artworks the catalog does not show, and only secure
// source addresses.
TEST(TimelineScreenModelTest, DetailContents) {
    Screen screen;
    auto artwork = [](const std::string& id, const std::string& artist, std::int64_t w, std::int64_t h) {
        Artwork a;
        a.id = id;
        a.artistId = artist;
        a.imageWidth = w;
        a.imageHeight = h;
        return a;
    };
    Artist monet;
    monet.id = "monet";
    monet.name = "Claude Monet";
    monet.nationality = "French";
    // w1 is the event's artwork; the connection's featured artwork is not in the catalog (hidden or gone).
    const auto catalog = ArtworkCatalog::make({artwork("w1", "monet", 3000, 2000)}, {monet}, {});
    // Captures the screen by reference, so each call builds the contents from the state at that
    // moment. The models returned are separate values, and an earlier one can still be checked
    // after the selection has moved on. The last argument answers yes for monet alone and stands
    // behind the graph row expected below.
    auto make = [&] {
        return TimelineDetailModel::make({screen.s(), screen.world.timeline, ArtHistoryTimelineEditorial::tables(),
                                          *catalog, AppLanguage::english,
                                          [](const std::string& id) { return id == "monet"; }});
    };
    screen.model.selectEvent("e-monet-sunrise");
    TimelineDetailModel event = make();
    EXPECT_EQ(event.caption, TimelineDetailModel::Caption::event);
    // The picture of 3000 by 2000 is fitted to a width of 336, so its height is 336 × 2000 / 3000
    // = 224.
    EXPECT_EQ(event.heroHeight, 224);
    EXPECT_EQ(event.heroOpen, (TimelineArtworkAction{"w1", "monet"}));
    EXPECT_EQ(event.artistName, "Claude Monet");
    EXPECT_FALSE(event.sourceURL);  // the fixture's events cite nothing

    screen.model.selectConnection("k-monet-renoir");
    TimelineDetailModel connection = make();
    EXPECT_FALSE(connection.heroArtwork);
    EXPECT_EQ(connection.heroHeight, 52);
    EXPECT_FALSE(connection.heroOpen);
    EXPECT_EQ(connection.sourceURL, "https://example.org/k-monet-renoir");
    // Stops the test before the second participant is read, since indexing a shorter vector would
    // be undefined.
    ASSERT_EQ(connection.participants.size(), 2u);
    EXPECT_EQ(connection.participants[1].name, "renoir");  // not in the catalog: the id

    screen.model.selectArtist("monet", ArtHistoryTimelineSelectionOrigin::canvasRow);
    TimelineDetailModel artist = make();
    // The number comes from the catalog, which holds w1 and nothing else, and not from the 40 that
    // the fixture's counts give monet for the projection.
    EXPECT_EQ(artist.artworkCount, 1);
    EXPECT_TRUE(artist.showsGraphRow);
    EXPECT_FALSE(artist.heroOpen);  // a portrait alone never opens
    // No portrait: the artist's face picture (a work of theirs) fills the hero.
    ASSERT_TRUE(artist.heroArtwork);
    EXPECT_EQ(artist.heroArtwork->id, "w1");
    EXPECT_EQ(artist.heroHeight, 224);

    // An event without a picture of its own keeps its placeholder: another
    // work of its artist is not its picture.
    screen.model.selectEvent("e-monet-giverny");
    TimelineDetailModel bare = make();
    EXPECT_FALSE(bare.heroArtwork);
    EXPECT_EQ(bare.heroHeight, 52);
    EXPECT_EQ(bare.placeholder, TimelineDetailModel::Placeholder::movementAccent);
    // These two use the model built for the artist earlier, not the one for the event just
    // selected. Its key moments are monet's three events, and its connections are the ones with
    // renoir and with degas and manet.
    EXPECT_EQ(artist.keyMoments.size(), 3u);
    EXPECT_EQ(artist.connections.size(), 2u);

    // The height is 336 × h / w with an upper limit of 288. For 2000 by 3000 the sum gives 504, so
    // the limit applies; 3360 by 1000 gives 100 and shows that a low picture is not raised. A
    // width of 0 cannot be divided by and takes the limit as well.
    for (const auto& [w, h, height] : {std::tuple{3000, 2000, 224.0}, std::tuple{2000, 3000, 288.0},
                                       std::tuple{0, 500, 288.0}, std::tuple{3360, 1000, 100.0}})
        EXPECT_EQ(TimelineDetailModel::heroHeightFor(artwork("x", "m", w, h)), height) << w << "x" << h;
}

TEST(TimelineScreenModelTest, OnlySecureSourcesAreLinked) {
    Screen screen;
    // Built once just to obtain complete connections from the fixture; their addresses are then
    // changed on copies, and a second timeline is made from those.
    ArtHistoryTimeline timeline(
        YearRange{1800, 1900}, {fixtures::profile("a"), fixtures::profile("b")}, {},
        {fixtures::connection("secure", 1850, {"a", "b"}), fixtures::connection("plain", 1851, {"a", "b"}),
         fixtures::connection("script", 1852, {"a", "b"})});
    // Replace the addresses the builder gave.
    std::vector<ArtHistoryConnection> connections;
    for (const auto& c : timeline.connections()) connections.push_back(*c);
    // The indices rely on connections() returning the entries in the order of their years, which
    // is also the order they were given in: 1850 is "secure", 1851 "plain" and 1852 "script". The
    // first keeps its https address from the fixture.
    connections[1].sourceURL = Url::parse("http://example.org/plain");
    connections[2].sourceURL = Url::parse("javascript:alert(1)");
    ArtHistoryTimeline linked(YearRange{1800, 1900}, {fixtures::profile("a"), fixtures::profile("b")}, {}, connections);
    const auto catalog = ArtworkCatalog::empty();
    for (const auto& [id, linkedURL] :
         {std::pair<std::string, bool>{"secure", true}, {"plain", false}, {"script", false}}) {
        // The state is put together by hand, without a screen model, with just the projection and
        // the selected connection set. The result then depends on the address of that connection
        // and not on filters or earlier selections.
        TimelineScreenState state;
        state.projection = std::make_shared<const ArtHistoryTimelineProjection>(
            linked, ArtHistoryTimelineFilter{}, std::unordered_map<std::string, YearRange>{},
            std::unordered_map<std::string, std::int64_t>{});
        state.selection = ArtHistoryTimelineSelection::connection(id);
        const TimelineDetailModel model = TimelineDetailModel::make(
            {state, linked, ArtHistoryTimelineEditorial::tables(), *catalog, AppLanguage::english, {}});
        // Checks whether there is a link at all: the https address stays, while the http and the
        // javascript address leave the optional empty, so the panel gets nothing to open for them.
        EXPECT_EQ(model.sourceURL.has_value(), linkedURL) << id;
    }
}

}  // namespace
}  // namespace ovra
