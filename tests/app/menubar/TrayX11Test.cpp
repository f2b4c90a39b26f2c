// Runs under Xvfb on a private session bus (ovraapp_tray_x11) with a fake
// StatusNotifier watcher: the real tray icon registers with it, and the bus
// activates it as a tray host would.
#include <QAction>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include "menubar/MenuBarContentView.hpp"
#include "menubar/MenuBarPanel.hpp"
#include "menubar/TrayController.hpp"
#include "ui/TrayHostProbe.hpp"
#include "support/AppStateFakes.hpp"
#include "support/FakeBusServices.hpp"
#include "ui/WaitFor.hpp"

using namespace ovra;
using namespace ovra::fixtures;

TEST(TrayX11, ActivationOpensThePanelAndTheMenuCarriesTheActions) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X11";
    BusServiceHost<FakeStatusNotifierWatcher> watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                                      QStringLiteral("/StatusNotifierWatcher"));
    ASSERT_TRUE(watcher.isRegistered());
    TrayHostProbe probe(QDBusConnection::sessionBus(), QGuiApplication::platformName());
    ASSERT_TRUE(waitFor([&] { return probe.hasAnswered(); }, 10000));
    ASSERT_TRUE(probe.availableAtStart());

    fakes::World world;
    auto state = world.makeState();
    MenuBarPanel panel(*state);
    int mainWindow = 0, settings = 0, quits = 0;
    TrayController::Actions actions;
    actions.togglePanel = [&](const QPoint& at, PanelToggleOrigin origin) { panel.toggleAt(at, origin); };
    actions.openMainWindow = [&] { ++mainWindow; };
    actions.openSettings = [&] { ++settings; };
    actions.quit = [&] { ++quits; };
    TrayController tray(state->shownLanguage(), state->preferenceOptions(), state->wallpaper(), probe, actions);
    EXPECT_FALSE(tray.icon()) << "no icon before the window has painted";
    tray.allowIcon();
    ASSERT_TRUE(waitFor([&] { return tray.isShown(); }, 10000));
    ASSERT_TRUE(waitFor([&] { return !watcher.object().items().isEmpty(); }, 10000));

    // The host's click arrives as Activate on the item.
    const QString item = watcher.object().items().first();
    QDBusMessage activate =
        QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                       QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
    activate << 640 << 10;
    watcher.connection().asyncCall(activate);
    ASSERT_TRUE(waitFor([&] { return panel.isVisible(); }, 10000));
    EXPECT_TRUE(panel.content()->shownArtwork().has_value());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(panel.geometry())) << panel.geometry().x() << "," << panel.geometry().y();
    panel.close();

    // The menu, for hosts that never send clicks.
    QMenu* menu = tray.icon()->contextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Show Wallpaper Panel", "Next Artwork", "Open Ovra", "Settings…", "Quit Ovra"}));
    menu->findChild<QAction*>(QStringLiteral("tray.settings.open"))->trigger();
    menu->findChild<QAction*>(QStringLiteral("tray.window.open"))->trigger();
    menu->findChild<QAction*>(QStringLiteral("tray.app.quit"))->trigger();
    EXPECT_EQ(std::tuple(mainWindow, settings, quits), std::tuple(1, 1, 1));
    menu->findChild<QAction*>(QStringLiteral("tray.wallpaperPanel.show"))->trigger();
    EXPECT_TRUE(panel.isVisible());
    panel.close();
    menu->findChild<QAction*>(QStringLiteral("tray.wallpaper.next"))->trigger();
    std::size_t sets = 0;
    for (const auto& entry : *world.log) sets += entry.rfind("coordinator.set ", 0) == 0;
    EXPECT_EQ(sets, 1u);

    // Switching the preference off hides the icon.
    state->preferenceOptions().showMenuBarIcon.set(false);
    EXPECT_FALSE(tray.isShown());
}

TEST(TrayX11, WithoutAWatcherThereIsNoTrayAndNoIcon) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X11";
    // The watcher of the test above is gone by now.
    TrayHostProbe probe(QDBusConnection::sessionBus(), QGuiApplication::platformName());
    ASSERT_TRUE(waitFor([&] { return probe.hasAnswered(); }, 10000));
    EXPECT_FALSE(probe.availableAtStart());
    EXPECT_EQ(probe.settingState(), TraySettingState::noTray);
    fakes::World world;
    auto state = world.makeState();
    TrayController tray(state->shownLanguage(), state->preferenceOptions(), state->wallpaper(), probe, {});
    EXPECT_FALSE(tray.isShown());
    // Nor a menu that nothing could show.
    EXPECT_EQ(tray.menu(), nullptr);
}

TEST(TrayX11, ASilentWatcherHoldsUpNothingAndItsLateAnswerStillCounts) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X11";
    BusServiceHost<FakeStatusNotifierWatcher> watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                                      QStringLiteral("/StatusNotifierWatcher"));
    ASSERT_TRUE(watcher.isRegistered());
    watcher.hold();
    fakes::World world;
    auto state = world.makeState();
    // Made while the watcher cannot answer: neither call waits for it.
    TrayHostProbe probe(QDBusConnection::sessionBus(), QGuiApplication::platformName());
    TrayController tray(state->shownLanguage(), state->preferenceOptions(), state->wallpaper(), probe, {});
    tray.allowIcon();
    EXPECT_FALSE(probe.hasAnswered());
    EXPECT_FALSE(tray.isShown());

    watcher.release();
    ASSERT_TRUE(waitFor([&] { return probe.hasAnswered(); }, 10000));
    EXPECT_TRUE(probe.availableAtStart());
    EXPECT_EQ(probe.settingState(), TraySettingState::available);
    EXPECT_TRUE(waitFor([&] { return tray.isShown(); }, 10000)) << "the icon follows the late answer";
}

// Qt's tray icon asks the watcher to describe itself and waits up to 25
// seconds for it on the GUI thread. A watcher that answered the probe and
// then hung would so freeze Ovra: it is asked once more with the short
// time-out first, and without an answer there is no icon this time.
TEST(TrayX11, AWatcherThatAnswersOnceAndThenHangsGetsNoIconAndFreezesNothing) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X11";
    BusServiceHost<FakeStatusNotifierWatcher> watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                                      QStringLiteral("/StatusNotifierWatcher"));
    ASSERT_TRUE(watcher.isRegistered());
    TrayHostProbe probe(QDBusConnection::sessionBus(), QGuiApplication::platformName());
    ASSERT_TRUE(waitFor([&] { return probe.hasAnswered(); }, 10000));
    ASSERT_TRUE(probe.availableAtStart());
    watcher.hold();

    fakes::World world;
    auto state = world.makeState();
    int changes = 0;
    QObject::connect(&probe, &TrayHostProbe::changed, [&] { ++changes; });
    TrayController tray(state->shownLanguage(), state->preferenceOptions(), state->wallpaper(), probe, {});
    tray.allowIcon();
    ASSERT_TRUE(waitFor([&] { return changes > 0; }, 10000));
    EXPECT_FALSE(probe.availableAtStart()) << "the window offers the panel instead";
    EXPECT_EQ(tray.icon(), nullptr);
    EXPECT_TRUE(watcher.object().items().isEmpty());
    watcher.release();
}
