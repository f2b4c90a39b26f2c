/*
 * Checks that the main window can open the wallpaper panel by itself, and that a screen reader can
 * reach the open panel's controls. The first test gives the binding two callbacks, one saying
 * whether the panel is offered and one opening it, then sends the header button, the menu action
 * and the launcher through the opener into one counter. The second opens the panel directly and
 * walks Qt's accessibility tree in English and in Japanese.
 */
#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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
    // The opener runs on later commands and refers to opened and panel, so both are declared
    // before the binding and outlive it.
    binding.setWallpaperPanel([] { return true; },
                              [&](QWidget* anchor) {
                                  ++opened;
                                  panel.openBelow(anchor);
                              });
    std::unique_ptr<MainWindow> window(binding.createWindow());
    // The unique_ptr owns the window, so a close must not delete it as well.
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
    // Replacing the callbacks must reach the window that is already open, with no events processed
    // in between.
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(command->isVisible());
    EXPECT_FALSE(window->isWallpaperPanelOffered());
}

// Assistive technologies walk the application's windows: the open panel is
// one of them (a popup would be left out), and each of its controls has a name.
TEST(WallpaperPanelFromWindow, TheOpenPanelIsInTheAccessibilityTreeWithItsButtonsNamed) {
    fakes::World world;
    auto state = world.makeState();
    for (const LanguagePreference language : {LanguagePreference::english, LanguagePreference::japanese}) {
        SCOPED_TRACE(language == LanguagePreference::english ? "English" : "Japanese");
        // Set before the panel is built, so each pass names its controls in the language under
        // test.
        state->preferenceOptions().languagePreference.set(language);
        MenuBarPanel panel(*state);
        panel.openAt(QPoint(400, 300));
        ASSERT_TRUE(ovra::fixtures::waitFor([&] { return panel.isVisible(); }));

        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        ASSERT_NE(application, nullptr);
        QAccessibleInterface* window = nullptr;
        // The application's children are its top-level windows; comparing the object pointer finds
        // this very panel, whatever its title.
        for (int i = 0; i < application->childCount(); ++i) {
            if (QAccessibleInterface* child = application->child(i); child && child->object() == &panel) window = child;
        }
        ASSERT_NE(window, nullptr) << "the panel is a window of the application";
        EXPECT_FALSE(window->text(QAccessible::Name).isEmpty());

        int buttons = 0;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                // Skipping an invisible node also skips everything below it, because the recursive
                // call comes later.
                if (!child || child->state().invisible) continue;
                const QAccessible::Role role = child->role();
                if (role == QAccessible::Button || role == QAccessible::CheckBox || role == QAccessible::Link) {
                    ++buttons;
                    // Trimmed, so a name made only of spaces fails too.
                    EXPECT_FALSE(child->text(QAccessible::Name).trimmed().isEmpty())
                        << (child->object() ? child->object()->objectName().toStdString() : std::string("?"));
                }
                walk(child);
            }
        };
        walk(window);
        // Without this count, a walk that met no controls would pass, as no name would have been
        // checked.
        EXPECT_GE(buttons, 3) << "the panel's actions are reached";
        panel.close();
    }
}
