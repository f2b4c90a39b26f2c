// The About window: what it names, in both languages, and how it closes.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "composition/MainWindowBinding.hpp"
#include "mainwindow/ActionRegistry.hpp"
#include "mainwindow/MainWindow.hpp"
#include "settings/AboutWindow.hpp"
#include "settings/SettingsFixtures.hpp"
#include "ui/WaitFor.hpp"

using namespace ovra;
using ovra::fixtures::SettingsWorld;

namespace {

// Hidden windows are top-level widgets too, so an About window that was closed but not destroyed
// still counts. The tests for a single window depend on this.
std::vector<AboutWindow*> aboutWindows() {
    std::vector<AboutWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* about = qobject_cast<AboutWindow*>(w)) out.push_back(about);
    }
    return out;
}

// A missing label yields a text such as "<missing about.data>", so the failed expectation names it
// and no null pointer is followed.
QString labelText(QWidget& root, const char* name) {
    auto* label = root.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

}  // namespace

TEST(AboutWindow, NamesTheVersionLicenceDataSourcesAndLibrariesInTheLanguage) {
    SettingsWorld w;
    AppState& state = w.make();
    // Set explicitly, so the English texts below don't hang on the default preference.
    state.preferenceOptions().languagePreference.set(LanguagePreference::english);
    AboutWindow about(state.shownLanguage());
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Ovra"));
    // The version macros must expand to string literals, as they are joined with their neighbours
    // at compile time.
    EXPECT_EQ(labelText(about, "about.version"),
              QStringLiteral("Version " OVRA_APPLICATION_VERSION " (" OVRA_BUILD_NUMBER ")"));
    EXPECT_TRUE(labelText(about, "about.licence").contains(QStringLiteral("MIT")));
    const QString data = labelText(about, "about.data");
    for (const char* source : {"Wikimedia Commons", "Natural Earth", "OpenStreetMap", "ODbL", "public domain"})
        EXPECT_TRUE(data.contains(QLatin1String(source))) << source;
    const QString libraries = labelText(about, "about.libraries");
    for (const char* library : {"Qt: LGPL-3.0", "ICU: Unicode License", "simdjson: Apache-2.0", "nlohmann-json: MIT",
                                "libjpeg-turbo:", "libavif: BSD-2-Clause"})
        EXPECT_TRUE(libraries.contains(QLatin1String(library))) << library;

    // The window stays open during the switch: its title, labels and button have to change in
    // place.
    state.preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Ovraについて"));
    EXPECT_TRUE(labelText(about, "about.version").startsWith(QStringLiteral("バージョン ")));
    EXPECT_TRUE(labelText(about, "about.data").contains(QStringLiteral("ウィキメディア・コモンズ")));
    EXPECT_EQ(about.findChild<QPushButton*>(QStringLiteral("about.close"))->text(), QStringLiteral("閉じる"));
}

TEST(AboutWindow, EscapeCtrlWAndCloseEachCloseIt) {
    SettingsWorld w;
    AppState& state = w.make();
    AboutWindow about(state.shownLanguage());
    // Each entry closes the same window, which lives on the stack, so closing may only hide it and
    // it must be able to show again.
    const auto closers = std::vector<std::function<void()>>{
        [&] { QTest::keyClick(&about, Qt::Key_Escape); },
        [&] { QTest::keyClick(&about, Qt::Key_W, Qt::ControlModifier); },
        [&] { about.findChild<QPushButton*>(QStringLiteral("about.close"))->click(); },
    };
    // The index in a failure message tells the way that failed: 0 is Escape, 1 is Ctrl+W, 2 is the
    // button.
    for (std::size_t i = 0; i < closers.size(); ++i) {
        about.show();
        ASSERT_TRUE(about.isVisible());
        closers[i]();
        EXPECT_FALSE(about.isVisible()) << i;
    }
}

// The main window's About command opens the one About window: asked again it
// raises that window rather than making another, and after closing it comes
// back. It follows the language.
TEST(AboutWindow, TheWindowsAboutCommandOpensOneWindowAndRaisesIt) {
    SettingsWorld w;
    AppState& state = w.make();
    state.preferenceOptions().languagePreference.set(LanguagePreference::english);
    // The counts below take in the whole application, so a window left over from elsewhere would
    // spoil them.
    ASSERT_TRUE(aboutWindows().empty());
    {
        // The inner scope ends the binding before the test does, so that the last check can see
        // its About window gone. The main window, declared later, goes first.
        MainWindowBinding binding(state, nullptr);
        std::unique_ptr<MainWindow> window(binding.createWindow());
        // The unique_ptr owns the window; deleting itself on close would free it twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        QAction* command = window->actions().action(CommandId::showAbout);
        command->trigger();
        ASSERT_EQ(aboutWindows().size(), 1u);
        AboutWindow* about = aboutWindows().front();
        EXPECT_EQ(about, binding.aboutWindow());
        EXPECT_TRUE(about->isVisible());
        EXPECT_EQ(about->windowTitle(), QStringLiteral("About Ovra"));
        // Over the main window rather than in a corner of the screen (the
        // offscreen platform may shift a frame by a pixel or two).
        EXPECT_LE((about->frameGeometry().center() - window->frameGeometry().center()).manhattanLength(), 8);
        // Activation arrives through the event loop, so it is waited for rather than read at once.
        EXPECT_TRUE(ovra::fixtures::waitFor([&] { return QApplication::activeWindow() == about; }));

        // Behind the main window, asked again: the same window comes forward.
        window->activateWindow();
        // Without the main window in front first, the check after the second trigger would pass
        // even if nothing was raised.
        ASSERT_TRUE(ovra::fixtures::waitFor([&] { return QApplication::activeWindow() == window.get(); }));
        command->trigger();
        // Comparing the whole list checks two things at once: there is still one window, and it is
        // the same object.
        EXPECT_EQ(aboutWindows(), std::vector<AboutWindow*>{about});
        EXPECT_TRUE(ovra::fixtures::waitFor([&] { return QApplication::activeWindow() == about; }));

        // Closed, then asked again.
        QTest::keyClick(about, Qt::Key_Escape);
        // Closing hides the window but keeps the object, which is why `about` may still be used
        // here and below.
        EXPECT_FALSE(about->isVisible());
        // This time the command goes through `perform` instead of the action, and must reach the
        // same window.
        window->perform(CommandId::showAbout, MainWindow::CommandOrigin::menuOrShortcut);
        EXPECT_EQ(aboutWindows(), std::vector<AboutWindow*>{about});
        EXPECT_TRUE(about->isVisible());

        // No event loop runs between the change and the checks, so the window title and the
        // command's text must both follow within the call.
        state.preferenceOptions().languagePreference.set(LanguagePreference::japanese);
        EXPECT_EQ(about->windowTitle(), QStringLiteral("Ovraについて"));
        EXPECT_EQ(command->text(), QStringLiteral("Ovraについて"));
    }
    // It goes with the binding.
    EXPECT_TRUE(aboutWindows().empty());
}
