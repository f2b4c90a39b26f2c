#include <QAction>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "composition/MainWindowBinding.hpp"
#include "mainwindow/ActionRegistry.hpp"
#include "mainwindow/HeaderBar.hpp"
#include "mainwindow/MainWindow.hpp"
#include "menubar/MenuBarContentView.hpp"
#include "menubar/MenuBarPanel.hpp"
#include "support/AppStateFakes.hpp"
#include "ui/HoverButton.hpp"
#include "ui/WaitFor.hpp"

using namespace ovra;

TEST(WallpaperPanelFromWindow, WithoutATrayTheWindowOpensTheSamePanel) {
    fakes::World world;
    auto state = world.makeState();
    MenuBarPanel panel(*state);
    MainWindowBinding binding(*state, nullptr);
    int opened = 0;
    binding.setWallpaperPanel([] { return true; },
                              [&](QWidget* anchor) {
                                  ++opened;
                                  panel.openBelow(anchor);
                              });
    std::unique_ptr<MainWindow> window(binding.createWindow());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    HoverButton* button = window->header()->wallpaperPanelButton();
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Show Wallpaper Panel"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(ovra::fixtures::waitFor([&] { return panel.isVisible(); }));
    EXPECT_TRUE(panel.content()->shownArtwork().has_value());
    panel.close();

    // The View menu and the launcher carry the same command.
    QAction* command = window->actions().action(CommandId::showWallpaperPanel);
    EXPECT_TRUE(command->isVisible());
    command->trigger();
    EXPECT_EQ(opened, 2);
    window->perform(CommandId::showWallpaperPanel, MainWindow::CommandOrigin::launcher);
    EXPECT_EQ(opened, 3);
    panel.close();

    // With a tray, none of the three exists.
    binding.setWallpaperPanel([] { return false; }, [&](QWidget*) { ++opened; });
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(command->isVisible());
    EXPECT_FALSE(window->isWallpaperPanelOffered());
}
