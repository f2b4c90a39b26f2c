// The main window's navigation rules, without a window.
#include "mainwindow/model/MainWindowNavigator.hpp"

#include "mainwindow/model/FakeNavigatorEnvironment.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ovra {
namespace {

// Runs a command as the window's launcher does: the launcher closes, then
// the command runs as the navigator registered it.
void launch(MainWindowNavigator& n, CommandId id) {
    // A new table for each launch, so the command that runs was registered by this navigator just
    // now and not left over from an earlier call.
    CommandHandlers handlers;
    n.registerCommands(handlers);
    n.dismissCommandLauncher();
    handlers.run(id);
}

using FakeEnvironment = fixtures::FakeMainWindowEnvironment;

// Keeps the motion of each notice in the order of arrival, so a test can check how a change was
// animated and, by the size of the vector, how many changes were announced.
struct Recorder : MainWindowNavigatorListener {
    std::vector<MotionSpec> tabAnimations;
    std::vector<std::pair<bool, MotionSpec>> launcher;
    int resets = 0;
    void selectedTabChanged(MainWindowTab, MainWindowTab, MotionSpec a) override { tabAnimations.push_back(a); }
    void launcherPresentedChanged(bool p, MotionSpec a) override { launcher.emplace_back(p, a); }
    void galleryResetRequested(int) override { ++resets; }
};

// The navigator is built on env and reports to recorder, so both are declared before it: members
// are destroyed in reverse order, and the navigator goes first.
struct Navigator : ::testing::Test {
    FakeEnvironment env;
    Recorder recorder;
    MainWindowNavigator nav{env};
    void SetUp() override {
        // The fake starts with reduced motion, which would make the motions immediate and hide the
        // durations that the tests compare.
        env.reduce = false;
        nav.setListener(&recorder);
    }
};

// The gallery is mounted because it is selected, although no tab is resident yet: residency begins
// with the first change of tab.
TEST_F(Navigator, StartsOnTheGalleryWithOnlyTheGalleryMounted) {
    EXPECT_EQ(nav.selectedTab(), MainWindowTab::gallery);
    EXPECT_TRUE(nav.residentTabs().empty());
    EXPECT_EQ(nav.mountedTabs(), std::vector<MainWindowTab>{MainWindowTab::gallery});
    EXPECT_EQ(nav.lastArtHistoryView(), ArtHistoryViewKind::timeline);
    EXPECT_EQ(nav.galleryResetRequest(), 0);
    EXPECT_EQ(nav.screenProfile(), ScreenProfile::defaultProfile());
}

// Going to Saved makes gallery and likes resident, and the art history item then adds timeline.
// The mounted list follows the stacking order and not the order of visits, which would be gallery,
// likes, timeline. The graph is missing from it because nothing opened it.
TEST_F(Navigator, FirstTabChangeMakesOldAndNewResidentAndTabsStayMountedInStackOrder) {
    nav.selectFromTabBar(MainWindowTabBarItem::likes);
    EXPECT_EQ(nav.residentTabs(), (EnumSet<MainWindowTab>{MainWindowTab::gallery, MainWindowTab::likes}));
    nav.selectFromMenu(MainWindowTabBarItem::artHistory);
    nav.selectFromMenu(MainWindowTabBarItem::gallery);
    // Back to front: gallery, timeline, graph, likes.
    EXPECT_EQ(nav.mountedTabs(),
              (std::vector<MainWindowTab>{MainWindowTab::gallery, MainWindowTab::timeline, MainWindowTab::likes}));
}

// A reset is counted when the tab bar item that is clicked is the one already shown. A new
// navigator starts on the gallery, so three clicks give 3, while a click that comes from Saved
// just switches and gives 0. The other ways to the gallery leave the count alone even when it is
// already shown.
TEST_F(Navigator, GalleryResetOnlyOnASecondTabBarClick) {
    struct Case {
        const char* name;
        std::function<void(MainWindowNavigator&)> run;
        int expectedResets;
    };
    const std::vector<Case> cases = {
        {"tab bar Gallery while shown, three times",
         [](auto& n) {
             for (int i = 0; i < 3; ++i) n.selectFromTabBar(MainWindowTabBarItem::gallery);
         },
         3},
        {"tab bar Gallery from Saved",
         [](auto& n) {
             n.selectFromMenu(MainWindowTabBarItem::likes);
             n.selectFromTabBar(MainWindowTabBarItem::gallery);
         },
         0},
        {"menu Gallery while shown", [](auto& n) { n.selectFromMenu(MainWindowTabBarItem::gallery); }, 0},
        {"launcher Show Gallery while shown", [](auto& n) { launch(n, CommandId::tabGallery); }, 0},
        {"routed browse request", [](auto& n) { n.pendingBrowseRequestChanged(true); }, 0},
        {"focus search", [](auto& n) { n.focusGallerySearch(); }, 0},
    };
    for (const auto& c : cases) {
        // A new environment and navigator for each case, so the count starts at 0 and the gallery
        // is the selected tab. The environment comes first because the navigator is built on it.
        FakeEnvironment e;
        MainWindowNavigator n{e};
        c.run(n);
        EXPECT_EQ(n.galleryResetRequest(), c.expectedResets) << c.name;
    }
}

// One tab bar item stands for two tabs, and resolve gives the one shown last, the timeline to
// begin with. Opening the graph by its command moves that memory, and a visit to Saved in between
// doesn't disturb it.
TEST_F(Navigator, ArtHistoryOpensTheLastArtHistoryScreen) {
    EXPECT_EQ(nav.resolve(MainWindowTabBarItem::artHistory), MainWindowTab::timeline);
    nav.selectFromTabBar(MainWindowTabBarItem::artHistory);
    EXPECT_EQ(nav.selectedTab(), MainWindowTab::timeline);
    launch(nav, CommandId::showGraph);
    nav.selectFromMenu(MainWindowTabBarItem::likes);
    EXPECT_EQ(nav.resolve(MainWindowTabBarItem::artHistory), MainWindowTab::graph);
    nav.selectFromTabBar(MainWindowTabBarItem::artHistory);
    EXPECT_EQ(nav.selectedTab(), MainWindowTab::graph);
    EXPECT_EQ(nav.selectedItem(), MainWindowTabBarItem::artHistory);
}

TEST_F(Navigator, TabBarAnimatesWithEaseOutMenuAndLauncherDoNot) {
    nav.selectFromTabBar(MainWindowTabBarItem::likes);
    nav.selectFromMenu(MainWindowTabBarItem::gallery);
    launch(nav, CommandId::showTimeline);
    // Has to hold before the vector is indexed, and shows that three switches gave one notice
    // each.
    ASSERT_EQ(recorder.tabAnimations.size(), 3u);
    EXPECT_EQ(recorder.tabAnimations[0], MotionSpec::easeOut(0.14));
    EXPECT_TRUE(recorder.tabAnimations[1].isImmediate());
    EXPECT_TRUE(recorder.tabAnimations[2].isImmediate());

    // The preference is asked for at the time of the switch, so changing it on a living navigator
    // takes effect with the next click.
    env.reduce = true;
    nav.selectFromTabBar(MainWindowTabBarItem::likes);
    EXPECT_TRUE(recorder.tabAnimations.back().isImmediate());
}

TEST_F(Navigator, EverySwitchClosesTheDetailOpeningTheLauncherDoesNot) {
    env.detail = true;
    nav.presentCommandLauncher();
    // The launcher lies over an open detail and leaves it open; closing the detail is left to the
    // routes below.
    EXPECT_TRUE(env.detail);
    EXPECT_TRUE(nav.isTabContentCovered());
    nav.dismissCommandLauncher();

    using Route = std::function<void(MainWindowNavigator&)>;
    // All routes run on the same navigator, each starting from the tab the one before left. The
    // first keeps the tab as it is, because a click on the tab already shown must close the detail
    // too.
    const std::vector<std::pair<const char*, Route>> routes = {
        {"tab bar same tab", [](auto& n) { n.selectFromTabBar(MainWindowTabBarItem::gallery); }},
        {"menu", [](auto& n) { n.selectFromMenu(MainWindowTabBarItem::likes); }},
        {"launcher", [](auto& n) { launch(n, CommandId::showGraph); }},
        {"browse request", [](auto& n) { n.pendingBrowseRequestChanged(true); }},
        {"timeline artist", [](auto& n) { n.pendingTimelineArtistChanged(true); }},
        {"graph artist", [](auto& n) { n.pendingGraphArtistChanged(true); }},
        {"art-history request", [](auto& n) { n.pendingArtHistoryViewRequestChanged(ArtHistoryViewKind::graph); }},
        {"focus search", [](auto& n) { n.focusGallerySearch(); }},
    };
    for (const auto& [name, route] : routes) {
        // Set anew before each route, so the count after it has to be exactly 1: neither skipped
        // nor asked for twice.
        env.detail = true;
        env.dismissCount = 0;
        route(nav);
        EXPECT_EQ(env.dismissCount, 1) << name;
    }
}

// The cases start on Saved, where none of the routes leads. Still being there afterwards therefore
// means that the notice was ignored, which is what a cleared request (false or nullopt) must do.
TEST_F(Navigator, RoutingTable) {
    struct Case {
        const char* name;
        std::function<void(MainWindowNavigator&)> route;
        MainWindowTab expected;
    };
    const std::vector<Case> cases = {
        {"browse request set", [](auto& n) { n.pendingBrowseRequestChanged(true); }, MainWindowTab::gallery},
        {"browse request cleared", [](auto& n) { n.pendingBrowseRequestChanged(false); }, MainWindowTab::likes},
        {"timeline artist", [](auto& n) { n.pendingTimelineArtistChanged(true); }, MainWindowTab::timeline},
        {"timeline artist cleared", [](auto& n) { n.pendingTimelineArtistChanged(false); }, MainWindowTab::likes},
        {"graph artist", [](auto& n) { n.pendingGraphArtistChanged(true); }, MainWindowTab::graph},
        {"art-history graph", [](auto& n) { n.pendingArtHistoryViewRequestChanged(ArtHistoryViewKind::graph); },
         MainWindowTab::graph},
        {"art-history timeline", [](auto& n) { n.pendingArtHistoryViewRequestChanged(ArtHistoryViewKind::timeline); },
         MainWindowTab::timeline},
        {"art-history cleared", [](auto& n) { n.pendingArtHistoryViewRequestChanged(std::nullopt); },
         MainWindowTab::likes},
    };
    for (const auto& c : cases) {
        FakeEnvironment e;
        MainWindowNavigator n{e};
        n.selectFromMenu(MainWindowTabBarItem::likes);
        c.route(n);
        EXPECT_EQ(n.selectedTab(), c.expected) << c.name;
        // Arriving at the gallery by a request keeps its search and filters, so no reset may be
        // counted.
        EXPECT_EQ(n.galleryResetRequest(), 0) << c.name;
    }
}

// A pending request survives a switch just when the new tab is the one it asks for. With the
// timeline requested, moving to Saved drops it; with the graph requested, moving to the graph
// leaves it in place.
TEST_F(Navigator, ArtHistoryRequestIsDroppedWhenMovingElsewhere) {
    env.artHistoryRequest = ArtHistoryViewKind::timeline;
    nav.selectFromMenu(MainWindowTabBarItem::likes);
    EXPECT_FALSE(env.artHistoryRequest.has_value());

    // Kept while moving to the tab it asks for.
    env.artHistoryRequest = ArtHistoryViewKind::graph;
    // The notice alone doesn't fill the fake's field, which is why the test sets both: the
    // navigator takes the target from the argument, and keeps or clears the request through the
    // environment.
    nav.pendingArtHistoryViewRequestChanged(ArtHistoryViewKind::graph);
    EXPECT_EQ(nav.selectedTab(), MainWindowTab::graph);
    EXPECT_EQ(env.artHistoryRequest, ArtHistoryViewKind::graph);
}

TEST_F(Navigator, LauncherTogglesAndAnySwitchClosesIt) {
    nav.toggleCommandLauncher();
    EXPECT_TRUE(nav.isCommandLauncherPresented());
    // The recorded pair holds the new state and its motion, so opening and closing are checked for
    // their different curves and times as well as for the flag.
    EXPECT_EQ(recorder.launcher.back(), std::make_pair(true, MotionSpec::easeOut(0.16)));
    nav.toggleCommandLauncher();
    EXPECT_FALSE(nav.isCommandLauncherPresented());
    EXPECT_EQ(recorder.launcher.back(), std::make_pair(false, MotionSpec::easeIn(0.12)));

    nav.presentCommandLauncher();
    nav.selectFromTabBar(MainWindowTabBarItem::likes);
    EXPECT_FALSE(nav.isCommandLauncherPresented());

    env.reduce = true;
    nav.presentCommandLauncher();
    EXPECT_TRUE(recorder.launcher.back().second.isImmediate());
}

// Three answers that are easy to confuse: a tab stays active as long as it is selected, but while
// something covers it, it is neither accessible nor allowed its shortcuts. A tab that isn't
// selected lacks both even with nothing on top.
TEST_F(Navigator, CoveredTabStaysActiveButLosesAccessibilityAndShortcuts) {
    nav.selectFromMenu(MainWindowTabBarItem::likes);
    EXPECT_TRUE(nav.isAccessible(MainWindowTab::likes));
    EXPECT_FALSE(nav.shortcutsSuspended(MainWindowTab::likes));
    EXPECT_TRUE(nav.shortcutsSuspended(MainWindowTab::gallery));
    EXPECT_FALSE(nav.isAccessible(MainWindowTab::gallery));

    // The first round covers the tab with the launcher and no detail, the second with a detail and
    // no launcher, so either cover has to be enough by itself.
    for (bool launcher : {true, false}) {
        env.detail = !launcher;
        if (launcher) nav.presentCommandLauncher();
        EXPECT_TRUE(nav.isActive(MainWindowTab::likes));
        EXPECT_FALSE(nav.isAccessible(MainWindowTab::likes));
        EXPECT_TRUE(nav.shortcutsSuspended(MainWindowTab::likes));
        // Without this the launcher would still cover the tab in the second round, and the detail
        // would prove nothing.
        nav.dismissCommandLauncher();
    }
}

TEST_F(Navigator, LauncherCommands) {
    // The set joins the command of the selected tab with that of the current appearance. The
    // appearance is read from the environment at the time of the call: below, the fake's field is
    // changed without any notice and the set follows.
    EXPECT_EQ(nav.currentCommands(), (EnumSet<CommandId>{CommandId::tabGallery, CommandId::useSystemAppearance}));
    env.appearance = AppearancePreference::dark;
    nav.selectFromMenu(MainWindowTabBarItem::likes);
    EXPECT_EQ(nav.currentCommands(), (EnumSet<CommandId>{CommandId::tabSaved, CommandId::useDarkAppearance}));

    nav.presentCommandLauncher();
    launch(nav, CommandId::openSettings);
    EXPECT_FALSE(nav.isCommandLauncherPresented());
    EXPECT_EQ(env.settingsOpened, 1);
    // Only the first element spells out its type. The type of the list is deduced from it, and the
    // other braces are converted to it.
    for (auto [action, pref] : {std::pair{CommandId::useSystemAppearance, AppearancePreference::system},
                                {CommandId::useLightAppearance, AppearancePreference::light},
                                {CommandId::useDarkAppearance, AppearancePreference::dark}}) {
        launch(nav, action);
        EXPECT_EQ(env.appearanceUpdates.back(), pref);
    }
    // Settings and appearance commands act on the environment, so the tab chosen before them must
    // still be selected.
    EXPECT_EQ(nav.selectedTab(), MainWindowTab::likes);
    const std::vector<std::pair<CommandId, MainWindowTab>> tabs = {
        {CommandId::tabGallery, MainWindowTab::gallery},
        {CommandId::tabSaved, MainWindowTab::likes},
        {CommandId::showTimeline, MainWindowTab::timeline},
        {CommandId::showGraph, MainWindowTab::graph},
    };
    for (auto [action, tab] : tabs) {
        launch(nav, action);
        EXPECT_EQ(nav.selectedTab(), tab);
    }
}

// The request stays raised until it is cleared by a call of its own, so whoever acts on it must
// also clear it, or the search would seem to be asked for again.
TEST_F(Navigator, FocusSearchSwitchesToGalleryAndRaisesTheOneShotRequest) {
    nav.selectFromMenu(MainWindowTabBarItem::likes);
    nav.presentCommandLauncher();
    nav.focusGallerySearch();
    EXPECT_FALSE(nav.isCommandLauncherPresented());
    EXPECT_EQ(nav.selectedTab(), MainWindowTab::gallery);
    EXPECT_TRUE(nav.isGallerySearchFocusRequested());
    nav.clearGallerySearchFocusRequest();
    EXPECT_FALSE(nav.isGallerySearchFocusRequested());
}

// Tab commands are off while the close look is shown. A detail change that still has a selection
// leaves it open; a change to no selection resets it, which also brings the tab commands back.
TEST_F(Navigator, CloseLookDisablesTabCommandsAndClosingTheDetailResetsIt) {
    nav.setMonocularPresented(true);
    EXPECT_FALSE(nav.isTabCommandAvailable());
    nav.detailSelectionChanged(true);
    EXPECT_TRUE(nav.isMonocularPresented());
    nav.detailSelectionChanged(false);
    EXPECT_FALSE(nav.isMonocularPresented());
    EXPECT_TRUE(nav.isTabCommandAvailable());
}

// Setting the tab directly goes past the tab bar and the menu, yet the follow-up has to be the
// same: the old tab becomes resident, and the pending graph request is dropped because the
// timeline isn't what it asks for.
TEST_F(Navigator, GallerysOwnBindingRunsTheSameReaction) {
    env.artHistoryRequest = ArtHistoryViewKind::graph;
    nav.setSelectedTab(MainWindowTab::timeline);
    EXPECT_EQ(nav.lastArtHistoryView(), ArtHistoryViewKind::timeline);
    EXPECT_FALSE(env.artHistoryRequest.has_value());
    EXPECT_TRUE(nav.residentTabs().contains(MainWindowTab::gallery));
}

TEST(MainWindowTabItems, TitlesShortcutsAndHelp) {
    struct Row {
        MainWindowTabBarItem item;
        // English uses one title in the tab bar and the menu. Japanese needs two columns because
        // Saved is 保存 in the bar and 保存した作品 in the menu.
        const char *en, *ja, *menuJa;
        char digit;
    };
    const Row rows[] = {
        {MainWindowTabBarItem::gallery, "Gallery", "ギャラリー", "ギャラリー", '1'},
        {MainWindowTabBarItem::artHistory, "Art History", "美術史", "美術史", '2'},
        {MainWindowTabBarItem::likes, "Saved", "保存", "保存した作品", '3'},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(tabBarTitle(r.item, AppLanguage::english), r.en);
        EXPECT_EQ(tabBarTitle(r.item, AppLanguage::japanese), r.ja);
        EXPECT_EQ(tabMenuTitle(r.item, AppLanguage::english), r.en);
        EXPECT_EQ(tabMenuTitle(r.item, AppLanguage::japanese), r.menuJa);
        EXPECT_EQ(tabShortcutDigit(r.item), r.digit);
    }
    EXPECT_EQ(tabBarItem(MainWindowTab::graph), MainWindowTabBarItem::artHistory);
    EXPECT_EQ(tabBarItem(MainWindowTab::timeline), MainWindowTabBarItem::artHistory);
    // The second argument is the selected item. Help appears for the gallery while it is shown,
    // where another click does something a user can't guess; the other two pairs give an empty
    // text.
    EXPECT_EQ(tabBarHelp(MainWindowTabBarItem::gallery, MainWindowTabBarItem::gallery, AppLanguage::japanese),
              "もう一度クリックすると、検索と絞り込みを解除して最初に戻ります");
    EXPECT_EQ(tabBarHelp(MainWindowTabBarItem::gallery, MainWindowTabBarItem::likes, AppLanguage::english), "");
    EXPECT_EQ(tabBarHelp(MainWindowTabBarItem::likes, MainWindowTabBarItem::gallery, AppLanguage::english), "");
}

}  // namespace
}  // namespace ovra
