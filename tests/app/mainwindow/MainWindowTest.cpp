// The main window on the offscreen platform: names, tab stack, commands,
// overlays, the Escape order, sheets and popovers, accessibility.
#include "mainwindow/MainWindow.hpp"

#include <QAccessible>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <vector>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/WaitFor.hpp"

#include "mainwindow/ActionRegistry.hpp"
#include "mainwindow/CommandLauncherWidget.hpp"
#include "mainwindow/FakeMainWindowEnvironment.hpp"
#include "mainwindow/HeaderBar.hpp"
#include "mainwindow/OverlayLayer.hpp"
#include "ui/TabScreen.hpp"
#include "ui/Accessibility.hpp"
#include "ui/EmptyStateView.hpp"
#include "ui/HoverButton.hpp"
#include "ui/KeyRouter.hpp"
#include "ui/NoticeLineView.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/SheetHeader.hpp"
#include "ui/SheetHost.hpp"
#include "ui/StatusBannerView.hpp"

namespace ovra {
namespace {

using fixtures::FakeMainWindowEnvironment;

// Gives each test a shown window over an environment that records what it is asked. The
// environment is declared first and outlives the window, which holds a pointer to it. The QPointer
// becomes null when a test closes the window itself, and TearDown() then deletes null, which does
// nothing.
struct MainWindowFixture : ::testing::Test {
    FakeMainWindowEnvironment env;
    QPointer<MainWindow> window;

    void SetUp() override {
        // Made with new because the window deletes itself when it is closed; a window on the stack
        // would be destroyed twice.
        window = new MainWindow(fixtures::dependencies(env));
        window->show();
        window->activateWindow();
        // Focus and geometry mean little before the window is exposed. A failure here makes
        // GoogleTest skip the test body, so the tests need not check the window again.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override { delete window.data(); }

    template <class T = QWidget>
    T* find(const char* name) const {
        // Searches at any depth by object name and by type, hidden widgets included. The result is
        // also null when the name exists but the widget is not a T.
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // The same QAction that the menus hold. Triggering it does nothing while it is disabled, as
    // with a click on a greyed menu item.
    QAction* action(CommandId id) const { return window->actions().action(id); }
    // Sends the key to where the keyboard focus is, as a real key press would go, and to the
    // window when nothing has the focus.
    void escape() {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.data();
        QTest::keyClick(target, Qt::Key_Escape);
    }
};

TEST_F(MainWindowFixture, StartsOnTheGalleryWithOnlyItsScreenAndTheWindowsNames) {
    EXPECT_EQ(window->objectName(), "gallery");
    EXPECT_EQ(window->windowTitle(), "Ovra");
    EXPECT_EQ(window->minimumSize(), QSize(900, 620));
    for (const char* name : {"mainwindow.header", "mainwindow.tabbar", "mainwindow.tabbar.gallery",
                             "mainwindow.tabbar.artHistory", "mainwindow.tabbar.likes", "mainwindow.appearance",
                             "mainwindow.settings", "mainwindow.tabs", "tab.gallery"}) {
        EXPECT_NE(find(name), nullptr) << name;
    }
    // Just the gallery's screen exists at the start; the other tabs are built when they are first
    // needed.
    EXPECT_EQ(window->tabStack()->creationCount(), 1);
    EXPECT_EQ(find<TabBarWidget>("mainwindow.tabbar")->size(), QSize(294, 34));
    // An item is 28 high in a bar of 34, which leaves 6 for the space above and below it together.
    EXPECT_EQ(find("mainwindow.tabbar.gallery")->size(), QSize(96, 28));
    EXPECT_GE(find("mainwindow.accessory")->width(), 82);
    EXPECT_GE(find("mainwindow.accessory")->height(), 36);
}

TEST_F(MainWindowFixture, TabCommandsSwitchAndMountLazily) {
    action(CommandId::tabArtHistory)->trigger();
    EXPECT_EQ(window->navigator().selectedTab(), MainWindowTab::timeline);
    action(CommandId::tabSaved)->trigger();
    // Gallery, timeline and likes make three; the graph was not visited and has not been built.
    EXPECT_EQ(window->tabStack()->creationCount(), 3);
    EXPECT_TRUE(find("tab.likes")->isVisible());
    EXPECT_FALSE(find("tab.gallery")->isVisible());
    // A tab that is left keeps its screen, which is why it can still be found here. Being
    // disabled, it cannot take the focus or clicks while another tab is shown.
    EXPECT_FALSE(find("tab.timeline")->isEnabled());
    EXPECT_TRUE(window->tabStack()->screen(MainWindowTab::gallery)->shortcutsSuspended());
    EXPECT_FALSE(window->tabStack()->screen(MainWindowTab::likes)->shortcutsSuspended());
    QTest::mouseClick(find("mainwindow.tabbar.gallery"), Qt::LeftButton);
    EXPECT_EQ(window->navigator().selectedTab(), MainWindowTab::gallery);
    // The spy starts after the click that selected the gallery, so the one signal it counts
    // belongs to the click on a tab that was already selected.
    QSignalSpy resets(window.data(), &MainWindow::galleryResetRequestChanged);
    QTest::mouseClick(find("mainwindow.tabbar.gallery"), Qt::LeftButton);
    EXPECT_EQ(resets.count(), 1);
}

TEST_F(MainWindowFixture, TabBarReportsTheSelectedItemAndTheHelpOnlyOnASelectedGallery) {
    auto* gallery = find<HoverButton>("mainwindow.tabbar.gallery");
    auto* saved = find<HoverButton>("mainwindow.tabbar.likes");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(gallery)->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(saved)->state().selected);
    EXPECT_EQ(gallery->accessibleDescription(), "Click again to clear the search and filters and start over");
    action(CommandId::tabSaved)->trigger();
    // Selection has to move in the accessible state as well as on screen, and the help text must
    // go with it: "click again" would be wrong on a tab that is not selected.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(gallery)->state().selected);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(saved)->state().selected);
    EXPECT_EQ(gallery->accessibleDescription(), "");
    window->setLanguage(AppLanguage::japanese);
    // The tab and the menu item word the same command differently, so both are checked after the
    // switch.
    EXPECT_EQ(saved->text(), "保存");
    EXPECT_EQ(action(CommandId::tabSaved)->text(), "保存した作品");
    // The gallery was not selected when the language changed, so its help text is made afresh here
    // and must come in the new language.
    action(CommandId::tabGallery)->trigger();
    EXPECT_EQ(gallery->accessibleDescription(), "もう一度クリックすると、検索と絞り込みを解除して最初に戻ります");
}

TEST_F(MainWindowFixture, CoveredTabLeavesTheAccessibilityTreeButStaysActive) {
    QWidget* gallery = find("tab.gallery");
    // A control of the tab's own (the fixture's tabs are bare).
    (new QLabel(QStringLiteral("content"), gallery))->show();
    // The interface is fetched once and asked again after each toggle, so the child count has to
    // follow the launcher live.
    QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(gallery);
    EXPECT_GT(tab->childCount(), 0);
    action(CommandId::toggleLauncher)->trigger();
    EXPECT_EQ(tab->childCount(), 0);
    // Active and suspended are two separate states. The launcher covers the tab without leaving
    // it, so the tab stays active while its shortcuts are off.
    EXPECT_TRUE(window->tabStack()->screen(MainWindowTab::gallery)->isActive());
    EXPECT_TRUE(window->tabStack()->screen(MainWindowTab::gallery)->shortcutsSuspended());
    action(CommandId::toggleLauncher)->trigger();
    EXPECT_GT(tab->childCount(), 0);
}

TEST_F(MainWindowFixture, LauncherTogglesRetitlesItsMenuItemAndClosesOnTheScrim) {
    EXPECT_EQ(action(CommandId::toggleLauncher)->text(), "Open Command Launcher…");
    action(CommandId::toggleLauncher)->trigger();
    ASSERT_NE(window->launcher(), nullptr);
    EXPECT_EQ(action(CommandId::toggleLauncher)->text(), "Close Command Launcher");
    // The focus has to be waited for, because the panel is shown only after its opening
    // transition.
    EXPECT_TRUE(fixtures::waitFor([&] { return window->launcher()->searchField()->hasFocus(); }));
    // The current tab and appearance rows carry the check mark.
    const auto visible = window->launcher()->visibleCommands();
    // Ten rows with nothing typed and no wallpaper panel offered; a command added to or taken from
    // these rows changes the number.
    EXPECT_EQ(visible.size(), 10u);
    // A point close to the overlay's corner, away from the panel, so the click lands on the scrim.
    QTest::mouseClick(window->overlay(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window->launcher(), nullptr);
    EXPECT_FALSE(window->navigator().isCommandLauncherPresented());
}

TEST_F(MainWindowFixture, LauncherTransitionsAnimateACaptureAndThenShowThePanel) {
    // Goes through opening and closing twice, first with full motion and then with reduced motion.
    for (bool reduce : {false, true}) {
        env.reduce = reduce;
        window->navigator().presentCommandLauncher();
        ASSERT_NE(window->launcher(), nullptr);
        EXPECT_TRUE(window->overlay()->isAnimating()) << reduce;  // reduced motion still fades
        // The launcher exists from the moment it is presented but stays hidden while the overlay
        // animates its capture, so existing and being visible are checked apart.
        EXPECT_FALSE(window->launcher()->isVisible());
        EXPECT_TRUE(fixtures::waitFor([&] { return !window->overlay()->isAnimating(); }));
        EXPECT_TRUE(window->launcher()->isVisible());
        EXPECT_TRUE(fixtures::waitFor([&] { return window->launcher()->searchField()->hasFocus(); }));
        window->navigator().dismissCommandLauncher();
        // The launcher is gone at once, while the overlay is still fading out. The next round
        // therefore waits for the overlay and not for the launcher.
        EXPECT_EQ(window->launcher(), nullptr);
        EXPECT_TRUE(window->overlay()->isAnimating());
        EXPECT_TRUE(fixtures::waitFor([&] { return !window->overlay()->isVisible(); }));
    }
}

TEST_F(MainWindowFixture, LauncherRunsTheHighlightedCommandWithReturn) {
    action(CommandId::toggleLauncher)->trigger();
    QLineEdit* search = window->launcher()->searchField();
    // Typing is enough to highlight the matching command; no arrow key is needed before Return.
    QTest::keyClicks(search, "saved");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(window->navigator().selectedTab(), MainWindowTab::likes);
    EXPECT_EQ(window->launcher(), nullptr);
    action(CommandId::toggleLauncher)->trigger();
    QTest::keyClicks(window->launcher()->searchField(), "dark");
    // Qt reports the keypad's Enter as a key of its own, apart from Return, and both have to run
    // the command.
    QTest::keyClick(window->launcher()->searchField(), Qt::Key_Enter);
    ASSERT_EQ(env.appearanceUpdates.size(), 1u);
    EXPECT_EQ(env.appearanceUpdates[0], AppearancePreference::dark);
}

TEST_F(MainWindowFixture, EscapeFollowsTheRoutersOrder) {
    std::vector<std::string> closed;
    // The environment says that a detail is open, and the callback records when the window asks to
    // close it.
    env.detail = true;
    env.onDismissDetail = [&] { closed.push_back("detail"); };
    int tabControl = 0;
    // Returning true claims the key. This rank comes last, so its counter has to stay at zero
    // while anything else is left to close.
    window->keyRouter()->addEscapeHandler(EscapeRank::tabControl, window, [&] {
        ++tabControl;
        return true;
    });
    auto* popoverContent = new QLabel(QStringLiteral("popover"));
    window->popovers()->open(popoverContent, window->header()->settingsButton(), [&] { closed.push_back("popover"); });
    auto* sheet = new QWidget();
    sheet->resize(300, 200);
    // Escape only calls this callback, which has to dismiss the sheet itself; otherwise the sheet
    // would stay and take the next Escape too.
    window->sheets()->present(sheet, [&, sheet] {
        closed.push_back("sheet");
        window->sheets()->dismiss(sheet);
    });
    // Presented through the navigator because the menu command does nothing while a sheet is open.
    window->navigator().presentCommandLauncher();
    ASSERT_TRUE(window->navigator().isCommandLauncherPresented());

    // The first Escape closes the launcher alone. The next three take the sheet, the popover and
    // the detail, one each, and the fifth reaches the tab's own handler.
    escape();
    EXPECT_FALSE(window->navigator().isCommandLauncherPresented());
    EXPECT_TRUE(closed.empty());
    escape();
    escape();
    escape();
    EXPECT_EQ(closed, (std::vector<std::string>{"sheet", "popover", "detail"}));
    EXPECT_EQ(tabControl, 0);
    escape();
    EXPECT_EQ(tabControl, 1);
}

TEST_F(MainWindowFixture, SheetBackdropRules) {
    int dismissals = 0;
    auto* sheet = new QWidget();
    sheet->setMinimumSize(300, 200);
    // The callback counts and does not dismiss, so the sheet is still there after the backdrop
    // click and can serve as the lower one further down.
    window->sheets()->present(sheet, [&] { ++dismissals; });
    SheetHost* host = window->sheets();
    EXPECT_FALSE(window->header()->tabBar()->isEnabled());
    // Inside the sheet: nothing. On the header strip: ignored.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(window->header(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(dismissals, 0);
    // A point close to the host's corner, outside the sheet, so this click is one on the backdrop.
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(dismissals, 1);

    // A sheet over a sheet: outside both does nothing, inside the lower one closes the top.
    int topDismissals = 0;
    auto* top = new QWidget();
    top->setMinimumSize(100, 60);
    host->present(top, [&] { ++topDismissals; });
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(topDismissals, 0);
    EXPECT_EQ(dismissals, 1);
    // The smaller sheet on top should leave this corner of the lower one free, and the ASSERT
    // makes sure of it. geometry() is in the parent's coordinates, so sending the point to the
    // host relies on the sheets being its direct children.
    const QPoint insideLower = sheet->geometry().topLeft() + QPoint(4, 4);
    ASSERT_FALSE(top->geometry().contains(insideLower));
    QTest::mouseClick(host, Qt::LeftButton, {}, insideLower);
    EXPECT_EQ(topDismissals, 1);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(MainWindowFixture, EscapeInASheetWithAHeaderPressesItsCloseButton) {
    int closes = 0;
    auto* sheet = new QWidget();
    sheet->setMinimumSize(300, 120);
    auto* header = new SheetHeader(
        QStringLiteral("Connections"), QStringLiteral("Close"), QStringLiteral("artwork.related.close"),
        [&] { ++closes; }, sheet);
    header->setGeometry(0, 0, 300, 52);
    // The sheet gets no callback of its own, so the one close counted below can come only from the
    // header's button.
    window->sheets()->present(sheet, {});
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("artwork.related.close")), nullptr);
    escape();
    EXPECT_EQ(closes, 1);
}

TEST_F(MainWindowFixture, MenuCommandsDoNothingWhileASheetIsOpen) {
    window->sheets()->present(new QWidget(), {});
    // Whether the command is disabled or ignored is left open; the test looks at the result, which
    // is that the tab and the launcher stay as they were.
    action(CommandId::tabSaved)->trigger();
    action(CommandId::toggleLauncher)->trigger();
    EXPECT_EQ(window->navigator().selectedTab(), MainWindowTab::gallery);
    EXPECT_FALSE(window->navigator().isCommandLauncherPresented());
}

TEST_F(MainWindowFixture, PopoverOutsideClickClosesAndPassesOnExceptOnItsAnchor) {
    auto* anchor = new QPushButton(QStringLiteral("anchor"), window->tabStack()->screen(MainWindowTab::gallery));
    auto* other = new QPushButton(QStringLiteral("other"), window->tabStack()->screen(MainWindowTab::gallery));
    anchor->setGeometry(20, 20, 80, 30);
    other->setGeometry(300, 300, 80, 30);
    anchor->show();
    other->show();
    int anchorClicks = 0, otherClicks = 0, closes = 0;
    QObject::connect(anchor, &QPushButton::clicked, [&] { ++anchorClicks; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
    window->popovers()->open(new QLabel(QStringLiteral("one")), anchor, [&] { ++closes; });
    QTest::mouseClick(other, Qt::LeftButton);
    // The spare count shows that the popover reported its closing once, and the next line that the
    // same click still reached the button under it.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(otherClicks, 1);
    // Two at once are allowed; a click on the anchor only closes.
    window->popovers()->open(new QLabel(QStringLiteral("one")), anchor, [&] { ++closes; });
    window->popovers()->open(new QLabel(QStringLiteral("two")), other, [&] { ++closes; });
    EXPECT_EQ(window->popovers()->count(), 2);
    // A button reports a click on release after a press, so the anchor must not get the pair. An
    // opener that did would open again the popover this click has just closed.
    QTest::mousePress(anchor, Qt::LeftButton);
    QTest::mouseRelease(anchor, Qt::LeftButton);
    // Both popovers go with one click, though the button clicked is the anchor of just the first.
    EXPECT_EQ(window->popovers()->count(), 0);
    EXPECT_EQ(anchorClicks, 0);
}

TEST_F(MainWindowFixture, CloseLookHidesTheHeaderControlsAndDisablesTabItems) {
    window->navigator().setMonocularPresented(true);
    EXPECT_FALSE(window->header()->tabBar()->isVisible());
    EXPECT_FALSE(window->header()->accessory()->isVisible());
    EXPECT_FALSE(action(CommandId::tabGallery)->isEnabled());
    // The close look is not switched off by hand here: the end of the detail has to end it too, or
    // the header would stay without its controls.
    window->detailPresentationChanged(false);
    EXPECT_TRUE(window->header()->tabBar()->isVisible());
    EXPECT_TRUE(action(CommandId::tabSaved)->isEnabled());
}

TEST_F(MainWindowFixture, CatalogReplacementRebuildsScreensAndKeepsNavigation) {
    action(CommandId::tabSaved)->trigger();
    // A QPointer, because the replacement may delete the old screen. It is null then, while a raw
    // pointer could by chance hold the same address as the new screen.
    QPointer<TabScreen> before = window->tabStack()->screen(MainWindowTab::likes);
    window->navigator().setGalleryQuery("monet");
    window->catalogReplaced();
    TabScreen* after = window->tabStack()->screen(MainWindowTab::likes);
    EXPECT_NE(after, before.data());
    EXPECT_EQ(window->navigator().selectedTab(), MainWindowTab::likes);
    // The query is held by the navigator and not by the screens, so it outlives them.
    EXPECT_EQ(window->navigator().galleryQuery(), "monet");
    // The gallery is not the selected tab here, yet its screen has to be there again as well.
    EXPECT_NE(window->tabStack()->screen(MainWindowTab::gallery), nullptr);
}

TEST_F(MainWindowFixture, AppearanceMenuSitsBelowTheButtonWithTheCurrentChoiceChecked) {
    env.appearance = AppearancePreference::dark;
    // Changing the environment's value tells the window nothing; this call makes it read the value
    // again.
    window->appearanceChanged();
    EXPECT_EQ(window->header()->appearanceButton()->symbol(), "moon");
    window->openAppearanceMenu();
    auto* menu = window->findChild<QMenu*>(QStringLiteral("mainwindow.appearance.menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(fixtures::waitFor([&] { return menu->isVisible(); }));
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "System");
    EXPECT_EQ(actions[2]->text(), "Dark");
    EXPECT_TRUE(actions[2]->isChecked());
    EXPECT_FALSE(actions[0]->isChecked());
    HoverButton* button = window->header()->appearanceButton();
    // The menu's top edge belongs 4 below the button's lower edge. Just the vertical position is
    // compared.
    const QPoint expected = button->mapToGlobal(QPoint(0, button->height() + 4));
    EXPECT_EQ(menu->pos().y(), expected.y());
    actions[1]->trigger();
    EXPECT_EQ(env.appearanceUpdates.back(), AppearancePreference::light);
    // Triggering an action from code does not close its menu as a click would, so the menu is
    // closed by hand.
    menu->close();
}

TEST_F(MainWindowFixture, BannerShowsACatalogFailureAndOpacityIsClamped) {
    window->setStatusMessages(std::nullopt,
                              QStringLiteral("Couldn’t load the artwork catalog. Please reinstall Ovra."));
    EXPECT_TRUE(window->banner()->isVisible());
    EXPECT_EQ(window->banner()->content()->kind, StatusBannerContent::Kind::error);
    // The first argument is a confirmation and the second an error. A confirmation alone does not
    // bring up this banner.
    window->setStatusMessages(QStringLiteral("Set"), std::nullopt);
    EXPECT_FALSE(window->banner()->isVisible());
    window->setWindowOpacityPreference(0.3);
    // 0.3 is raised to the lowest value, 0.5. Qt keeps the opacity in 255 steps, so 0.5 comes back
    // about 0.002 off, which is within the one step allowed.
    EXPECT_NEAR(window->windowOpacity(), 0.5, 1.0 / 255);
    window->setWindowOpacityPreference(0.75);
    // 0.75 is in range and passes unchanged, apart from the rounding: 191/255 is about 0.7490,
    // just within the tolerance of 0.001.
    EXPECT_NEAR(window->windowOpacity(), 0.75, 1e-3);
}

TEST(MainWindowStart, TheAppearanceButtonShowsTheStoredChoiceFromTheStart) {
    for (const auto& [stored, symbol] :
         {std::pair{AppearancePreference::dark, "moon"}, std::pair{AppearancePreference::light, "sun.max"},
          std::pair{AppearancePreference::system, "circle.lefthalf.filled"}}) {
        // Each choice gets an environment and a window of its own, and appearanceChanged() is not
        // called: the constructor alone has to set the right symbol.
        FakeMainWindowEnvironment env;
        env.appearance = stored;
        MainWindow window(fixtures::dependencies(env));
        EXPECT_EQ(window.header()->appearanceButton()->symbol(), symbol);
    }
}

TEST_F(MainWindowFixture, AnErrorShowsInOnePlaceAndCanBePutAway) {
    const QString error = QStringLiteral("Couldn’t reach the server. Check your connection and try again.");
    window->setStatusMessages(std::nullopt, error);
    ASSERT_TRUE(window->banner()->isVisible());
    // The detail shows it on its own line meanwhile; the window's banner
    // comes back when the detail goes (unless the error went with it).
    window->detailPresentationChanged(true);
    EXPECT_FALSE(window->banner()->isVisible());
    window->detailPresentationChanged(false);
    EXPECT_TRUE(window->banner()->isVisible());

    QSignalSpy dismissed(window->banner(), &StatusBannerView::dismissed);
    // The pointer is used again after the banner's content has changed, so the button has to be
    // hidden then and not destroyed.
    HoverButton* close = window->banner()->dismissButton();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    EXPECT_EQ(close->objectName(), "status.banner.dismiss");
    EXPECT_EQ(close->accessibleName(), "Dismiss");
    close->click();
    EXPECT_EQ(dismissed.count(), 1);
    // A confirmation needs no close button.
    window->setStatusMessages(QStringLiteral("Set"), std::nullopt);
    EXPECT_FALSE(close->isVisible());

    // Offline: one quiet line under the header, gone when the network is back.
    window->setOfflineNotice(QStringLiteral("Ovra is offline."));
    EXPECT_TRUE(window->offlineNotice()->isVisible());
    EXPECT_EQ(window->offlineNotice()->objectName(), "mainwindow.offlineNotice");
    // An empty string stands for no notice and hides the line.
    window->setOfflineNotice(QString());
    EXPECT_FALSE(window->offlineNotice()->isVisible());

    QSignalSpy switched(window.data(), &MainWindow::tabSwitched);
    window->navigator().setSelectedTab(MainWindowTab::likes);
    // One change of tab gives one signal, also when the change comes from the navigator and not
    // from a click.
    EXPECT_EQ(switched.count(), 1);
}

TEST_F(MainWindowFixture, ScreenProfileIsWrittenOnlyWhenItChanges) {
    // Showing the window measured its screen already.
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect frame = screen->geometry();
    // Worked out here from the primary screen's size and pixel ratio, to compare with what the
    // window measured when it was shown.
    const auto expected = ScreenProfile::fromPoints(frame.width(), frame.height(), screen->devicePixelRatio());
    EXPECT_EQ(window->navigator().screenProfile(), *expected);
    // The spy starts after that first measurement. The source set next gives the same screen, so
    // measuring again finds the same profile and must not signal.
    QSignalSpy spy(window.data(), &MainWindow::screenProfileChanged);
    window->setScreenSource([screen] { return screen; });
    window->measureScreen();
    EXPECT_EQ(spy.count(), 0);
    // With no screen to measure, the last known profile stays in place.
    window->setScreenSource([] { return nullptr; });
    EXPECT_EQ(window->navigator().screenProfile(), *expected);
}

// A screen built ahead of its first visit stays out of sight and out of
// reach until its tab is chosen, and is the screen that tab then shows.
TEST_F(MainWindowFixture, APreparedScreenRestsHiddenUntilItsTabIsChosen) {
    window->tabStack()->prepare(MainWindowTab::timeline);
    TabScreen* prepared = window->tabStack()->screen(MainWindowTab::timeline);
    ASSERT_NE(prepared, nullptr);
    // The gallery from the start and the prepared timeline make two.
    EXPECT_EQ(window->tabStack()->creationCount(), 2);
    EXPECT_FALSE(prepared->isVisible());
    // Being hidden is not enough: the screen also has to be disabled, inactive, without shortcuts
    // and out of the accessibility tree, as each of these is a state of its own.
    EXPECT_FALSE(prepared->isEnabled());
    EXPECT_FALSE(prepared->isActive());
    EXPECT_TRUE(prepared->shortcutsSuspended());
    EXPECT_TRUE(AccessibilityHidden::isHidden(prepared));
    EXPECT_EQ(window->navigator().selectedTab(), MainWindowTab::gallery);
    EXPECT_TRUE(find("tab.gallery")->isVisible());

    window->tabStack()->prepare(MainWindowTab::timeline);  // once only
    EXPECT_EQ(window->tabStack()->creationCount(), 2);

    action(CommandId::tabArtHistory)->trigger();
    // The tab takes up the very screen that was prepared, so the pointer is the same and the count
    // stays at two; building a second one would waste the preparation.
    EXPECT_EQ(window->tabStack()->screen(MainWindowTab::timeline), prepared);
    EXPECT_EQ(window->tabStack()->creationCount(), 2);
    EXPECT_TRUE(prepared->isVisible());
    EXPECT_TRUE(prepared->isEnabled());
    EXPECT_TRUE(prepared->isActive());
    EXPECT_FALSE(AccessibilityHidden::isHidden(prepared));
}

TEST_F(MainWindowFixture, NoShortcutIsAmbiguous) {
    int ambiguous = 0;
    for (QAction* a : window->findChildren<QAction*>()) {
        QObject::connect(a, &QAction::triggered, [] {});
        for (QAction* b : window->findChildren<QAction*>()) {
            // Actions without a shortcut are skipped, or they would all clash with each other. A
            // real clash is counted twice, once from either side, which does not matter when zero
            // is expected.
            if (a != b && !a->shortcut().isEmpty() && a->shortcut() == b->shortcut()) ++ambiguous;
        }
    }
    EXPECT_EQ(ambiguous, 0);
}

}  // namespace
}  // namespace ovra

namespace ovra {
namespace {

// The menus and the launcher list the registry's commands, in its order, and
// a command reaches the same place whichever list ran it.
TEST_F(MainWindowFixture, MenusAndLauncherListTheRegistrysCommands) {
    // Separators are actions of the menu too but have no command behind them, so they are left out
    // before the lists are compared.
    const auto menuActions = [this](const char* name) {
        std::vector<QAction*> out;
        for (QAction* a : find<QMenu>(name)->actions()) {
            if (!a->isSeparator()) out.push_back(a);
        }
        return out;
    };
    // Gives the actions in the order of the registry's placements. The lists are compared by
    // pointer, so a menu has to hold the registered action itself and not another one with the
    // same text.
    const auto registered = [this](CommandPlace place) {
        std::vector<QAction*> out;
        for (const CommandPlacement& entry : CommandRegistry::placements(place)) out.push_back(action(entry.id));
        return out;
    };
    EXPECT_EQ(menuActions("menu.app"), registered(CommandPlace::appMenu));
    EXPECT_EQ(menuActions("menu.edit"), registered(CommandPlace::editMenu));
    EXPECT_EQ(menuActions("menu.view"), registered(CommandPlace::viewMenu));
    EXPECT_EQ(action(CommandId::quit)->text(), "Quit Ovra");
    EXPECT_EQ(action(CommandId::quit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    // Offered before the launcher opens, so that the loop below can ask for every command placed
    // there.
    window->setWallpaperPanelOffered(true);
    action(CommandId::toggleLauncher)->trigger();
    ASSERT_NE(window->launcher(), nullptr);
    for (const CommandPlacement& entry : CommandRegistry::placements(CommandPlace::launcher)) {
        EXPECT_NE(window->launcher()->row(entry.id), nullptr) << rawValue(entry.id);
    }
    // Runs the command as coming from the launcher, so besides switching the tab it has to close
    // the launcher.
    window->perform(CommandId::tabSaved, MainWindow::CommandOrigin::launcher);
    EXPECT_EQ(window->navigator().selectedTab(), MainWindowTab::likes);
    EXPECT_EQ(window->launcher(), nullptr);
    action(CommandId::tabGallery)->trigger();
    EXPECT_EQ(window->navigator().selectedTab(), MainWindowTab::gallery);

    // Sent as a key and not triggered on the action, so that the shortcut itself is tested. The
    // environment just counts the request, and the test process goes on.
    QTest::keyClick(window.data(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(env.quitRequests, 1);
}

// About in the application menu asks for the About window, after Settings.
TEST_F(MainWindowFixture, TheApplicationMenusAboutItemAsksForTheAboutWindow) {
    std::vector<QAction*> items;
    for (QAction* a : find<QMenu>("menu.app")->actions()) {
        if (!a->isSeparator()) items.push_back(a);
    }
    const auto settings = std::find(items.begin(), items.end(), action(CommandId::openSettings));
    ASSERT_NE(settings, items.end());
    // Rules out that Settings is the last item before the item after it is read.
    ASSERT_NE(settings + 1, items.end());
    EXPECT_EQ(*(settings + 1), action(CommandId::showAbout));
    EXPECT_EQ(action(CommandId::showAbout)->text(), "About Ovra");
    window->setLanguage(AppLanguage::japanese);
    EXPECT_EQ(action(CommandId::showAbout)->text(), QStringLiteral("Ovraについて"));
    action(CommandId::showAbout)->trigger();
    EXPECT_EQ(env.aboutOpened, 1);
    // Shows that the request went to the About window and not to its neighbour in the menu.
    EXPECT_EQ(env.settingsOpened, 0);
}

// Ctrl+W closes the window the way its close button does: the window takes
// one close event and goes (it deletes itself on close); Ovra is not asked to
// quit. The launcher's row does the same.
TEST_F(MainWindowFixture, CtrlWClosesTheWindowAsItsCloseButtonDoesAndOvraKeepsRunning) {
    for (const bool fromLauncher : {false, true}) {
        SCOPED_TRACE(fromLauncher ? "launcher" : "Ctrl+W");
        // The first round uses the window from SetUp() and ends with it deleted, so the second
        // round has to build its own.
        if (!window) {
            window = new MainWindow(fixtures::dependencies(env));
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        int closeEvents = 0;
        // Counts close events and returns false, so that the event still reaches the window and
        // closes it.
        struct CloseCounter : QObject {
            int* count;
            explicit CloseCounter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Close) ++*count;
                return false;
            }
        } counter(&closeEvents);
        window->installEventFilter(&counter);
        if (fromLauncher) {
            action(CommandId::toggleLauncher)->trigger();
            ASSERT_NE(window->launcher(), nullptr);
            ASSERT_NE(window->launcher()->row(CommandId::closeWindow), nullptr);
            // The row is looked up first and the command then run with the launcher as its origin,
            // which has to end in the same single close event as the key.
            window->perform(CommandId::closeWindow, MainWindow::CommandOrigin::launcher);
        } else {
            QTest::keyClick(window.data(), Qt::Key_W, Qt::ControlModifier);
        }
        EXPECT_EQ(closeEvents, 1);
        // Closing hides the window at once but deletes it later, so it is still there at this
        // point and the filter can be taken off.
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->isVisible());
        window->removeEventFilter(&counter);
        // Deferred deletion normally waits for the event loop, so it is carried out here by hand;
        // without this the window would still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "the window goes as when its close button is pressed";
        EXPECT_EQ(env.quitRequests, 0);
    }
}

// F11 takes the whole screen and gives it back; the menu item says which it
// will do.
TEST_F(MainWindowFixture, F11TogglesFullScreenAndBack) {
    // The action is fetched once and its text read after each toggle, so the same menu item has to
    // be retitled and not replaced.
    QAction* fullScreen = action(CommandId::toggleFullScreen);
    EXPECT_EQ(fullScreen->shortcut(), QKeySequence(Qt::Key_F11));
    ASSERT_FALSE(window->isFullScreen());
    EXPECT_EQ(fullScreen->text(), "Enter Full Screen");
    // Sent as a key each time, so the shortcut has to work in full screen as well as out of it.
    QTest::keyClick(window.data(), Qt::Key_F11);
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_EQ(fullScreen->text(), "Exit Full Screen");
    QTest::keyClick(window.data(), Qt::Key_F11);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(fullScreen->text(), "Enter Full Screen");

    // A maximised window comes back maximised; the launcher's row toggles too.
    window->showMaximized();
    action(CommandId::toggleLauncher)->trigger();
    ASSERT_NE(window->launcher()->row(CommandId::toggleFullScreen), nullptr);
    window->perform(CommandId::toggleFullScreen, MainWindow::CommandOrigin::launcher);
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_EQ(window->launcher(), nullptr);
    QTest::keyClick(window.data(), Qt::Key_F11);
    EXPECT_FALSE(window->isFullScreen());
    // Going back to a normal window would also end full screen, so the maximised state is checked
    // for itself.
    EXPECT_TRUE(window->isMaximized());
}

}  // namespace
}  // namespace ovra
