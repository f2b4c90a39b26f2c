// The main window under a real X server (Xvfb) with real keystrokes from
// xdotool: tab shortcuts, the launcher's Ctrl+K over a focused text field,
// zoom keys and the Escape order. Runs only on the xcb platform (scripts/test
// starts it under xvfb-run); elsewhere the tests skip. With
// OVRA_SCREENSHOT_DIR set, one test also writes screenshots there.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include "ui/WaitFor.hpp"

#include "mainwindow/CommandLauncherWidget.hpp"
#include "mainwindow/FakeMainWindowEnvironment.hpp"
#include "mainwindow/HeaderBar.hpp"
#include "mainwindow/OverlayLayer.hpp"
#include "ui/TabScreen.hpp"
#include "ui/ZoomShortcuts.hpp"
#include "ui/EmptyStateView.hpp"
#include "ui/HoverButton.hpp"
#include "ui/KeyRouter.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"
#include "support/XdoTool.hpp"

namespace ovra {
namespace {

using fixtures::FakeMainWindowEnvironment;

// A gallery stand-in: a search field over the empty state, with zoom keys.
class SearchTab : public TabScreen {
public:
    // The field is added to the layout but never given focus here, which the first test relies on:
    // it expects the window to come up with the field unfocused.
    explicit SearchTab(QWidget* parent) : TabScreen(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 16, 24, 0);
        field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("gallery-search-field"));
        field->setPlaceholderText(QStringLiteral("Search"));
        column->addWidget(field);
        column->addWidget(new EmptyStateView(QStringLiteral("Gallery"), QStringLiteral("photo.on.rectangle.angled"),
                                             QStringLiteral("Artworks appear here."), this),
                          1);
        // Directions are only recorded, in arrival order, so a test can check both how many zoom
        // keys got through and their sequence.
        zoom = new ZoomShortcuts(this, [this](ZoomShortcutDirection d) { zooms.push_back(d); });
    }
    // Passes the suspension on to the zoom keys. If this were dropped, a Ctrl+minus typed under
    // the launcher would add a fourth entry to zooms and the zoom test's last check would fail.
    void shortcutsSuspendedChanged(bool suspended) override { zoom->setSuspended(suspended); }

    QLineEdit* field = nullptr;
    ZoomShortcuts* zoom = nullptr;
    std::vector<ZoomShortcutDirection> zooms;
};

// Reads the platform plugin's name, so the application object has to exist first; calling it from
// SetUp meets that.
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

using fixtures::xdotool;

// Builds a fresh window around a fake environment for each test. The environment is a member and
// the window is deleted in TearDown, so the environment outlives the window, which tests rely on
// when they change env after construction.
struct X11Window : ::testing::Test {
    FakeMainWindowEnvironment env;
    // A QPointer turns null if the window is destroyed during a test, so the delete in TearDown
    // can't run twice on the same object.
    QPointer<MainWindow> window;
    // Filled in by the tab factory below and created with the parent the factory receives. Test
    // bodies use it without a null check, so the factory must have run for the gallery by the end
    // of SetUp.
    SearchTab* gallery = nullptr;

    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, but TearDown still runs, with window
        // null.
        if (!onX11()) GTEST_SKIP() << "needs the xcb platform (run under xvfb-run)";
        env.reduce = true;
        auto deps = fixtures::dependencies(env);
        // The return type is spelled out because the two returns, nullptr and a SearchTab pointer,
        // would otherwise deduce different types.
        deps.tabFactory = [this](MainWindowTab tab, QWidget* parent) -> TabScreen* {
            if (tab != MainWindowTab::gallery) return nullptr;
            gallery = new SearchTab(parent);
            return gallery;
        };
        window = new MainWindow(deps);
        window->show();
        // The order matters: X refuses input focus to a window that isn't viewable yet, so the
        // window must be exposed before xdotool focuses it. xdotool then types into whichever
        // window holds the focus, so the keys would miss this one without that step.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(xdotool({"windowfocus", QString::number(window->winId())}));
        EXPECT_TRUE(fixtures::waitFor([&] { return window->isActiveWindow(); }));
    }
    // Deleting null is harmless, which covers the skipped case.
    void TearDown() override { delete window.data(); }

    // Space-separated key names, typed in order.
    void keys(const QString& keys) {
        // "m o n e t Home" becomes six key arguments of one xdotool run, while "ctrl+2" stays one
        // chord. The assertion returns from this helper only, so the calling test goes on after a
        // failure. Success means the keys were sent, not that the window has handled them, which
        // is why callers follow up with waitFor.
        ASSERT_TRUE(xdotool(QStringList{"key", "--clearmodifiers"} + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)));
    }
};

TEST_F(X11Window, NoControlStartsWithFocusAndCtrlDigitsSwitchTabs) {
    EXPECT_FALSE(gallery->field->hasFocus());
    keys("ctrl+2");
    EXPECT_TRUE(fixtures::waitFor([&] { return window->navigator().selectedTab() == MainWindowTab::timeline; }));
    keys("ctrl+3");
    EXPECT_TRUE(fixtures::waitFor([&] { return window->navigator().selectedTab() == MainWindowTab::likes; }));
    // Gallery is the starting tab, so Ctrl+1 is tried last, when it has to make a real change from
    // likes.
    keys("ctrl+1");
    EXPECT_TRUE(fixtures::waitFor([&] { return window->navigator().selectedTab() == MainWindowTab::gallery; }));
}

TEST_F(X11Window, CtrlKTogglesTheLauncherOverAFocusedFieldAndLeavesItsText) {
    gallery->field->setFocus();
    EXPECT_TRUE(fixtures::waitFor([&] { return gallery->field->hasFocus(); }));
    // Home and two Rights leave the cursor between "mo" and "net". QLineEdit has its own Ctrl+K,
    // which deletes to the end of the line, so if the field got the shortcut the text would shrink
    // to "mo". With the cursor left at the end, that mistake would go unnoticed.
    keys("m o n e t Home Right Right");
    EXPECT_TRUE(fixtures::waitFor([&] { return gallery->field->text() == QStringLiteral("monet"); }));
    EXPECT_TRUE(fixtures::waitFor([&] { return gallery->field->cursorPosition() == 2; }));
    keys("ctrl+k");
    EXPECT_TRUE(fixtures::waitFor([&] { return window->navigator().isCommandLauncherPresented(); }));
    // The launcher pointer is tested first because it may still be null while the wait polls.
    EXPECT_TRUE(fixtures::waitFor([&] { return window->launcher() && window->launcher()->searchField()->hasFocus(); }));
    EXPECT_EQ(gallery->field->text(), QStringLiteral("monet"));
    // Typing goes to the launcher; Ctrl+K from its own field closes it.
    keys("s a v");
    EXPECT_TRUE(fixtures::waitFor([&] { return window->launcher()->searchField()->text() == QStringLiteral("sav"); }));
    keys("ctrl+k");
    EXPECT_TRUE(fixtures::waitFor([&] { return !window->navigator().isCommandLauncherPresented(); }));
    // Checked again after closing: neither the typed "sav" nor the second Ctrl+K may have reached
    // the field underneath.
    EXPECT_EQ(gallery->field->text(), QStringLiteral("monet"));
    EXPECT_EQ(window->navigator().selectedTab(), MainWindowTab::gallery);
}

TEST_F(X11Window, LauncherRunsACommandFromTheKeyboard) {
    keys("ctrl+k");
    EXPECT_TRUE(fixtures::waitFor([&] { return window->launcher() && window->launcher()->searchField()->hasFocus(); }));
    keys("Up");  // wraps from the first entry to the last
    // Waiting here fixes the starting row for the count that follows. It also shows that this
    // window's list ends with closeWindow, so the wallpaper panel entry, which would come last,
    // isn't offered.
    EXPECT_TRUE(fixtures::waitFor([&] { return window->launcher()->selectedCommand() == CommandId::closeWindow; }));
    // The first Down wraps from the last row to Gallery and three more reach Saved, whose command
    // selects the likes tab.
    keys("Down Down Down Down Return");  // Gallery, Timeline, Graph, Saved
    EXPECT_TRUE(fixtures::waitFor([&] { return window->navigator().selectedTab() == MainWindowTab::likes; }));
    // There is no wait here, so the launcher must already be closed by the time the tab change can
    // be seen.
    EXPECT_FALSE(window->navigator().isCommandLauncherPresented());
}

TEST_F(X11Window, ZoomKeysReachTheShownScreenOnly) {
    keys("ctrl+minus");
    keys("ctrl+equal");
    // On a US layout Shift+equal types a plus, so both ways of pressing the key have to zoom in.
    keys("ctrl+shift+equal");
    EXPECT_TRUE(fixtures::waitFor([&] { return gallery->zooms.size() == size_t(3); }));
    EXPECT_EQ(gallery->zooms[0], ZoomShortcutDirection::zoomOut);
    EXPECT_EQ(gallery->zooms[1], ZoomShortcutDirection::zoomIn);
    EXPECT_EQ(gallery->zooms[2], ZoomShortcutDirection::zoomIn);
    // Covered by the launcher: suspended.
    keys("ctrl+k");
    EXPECT_TRUE(fixtures::waitFor([&] { return window->navigator().isCommandLauncherPresented(); }));
    // An ignored key leaves nothing to wait for. Escape is sent after it and its effect awaited;
    // as keys arrive in order, the Ctrl+minus has been dealt with by the time the size is checked.
    keys("ctrl+minus");
    keys("Escape");
    EXPECT_TRUE(fixtures::waitFor([&] { return !window->navigator().isCommandLauncherPresented(); }));
    EXPECT_EQ(gallery->zooms.size(), 3u);
}

// Four layers are stacked and each Escape may remove just one, so every press is awaited before
// the next. The launcher adds nothing to order; the other three add their names as they are
// reached.
TEST_F(X11Window, EscapeClosesLauncherThenPopoverThenDetailThenReachesTheSearchField) {
    std::vector<std::string> order;
    env.detail = true;
    env.onDismissDetail = [&] { order.push_back("detail"); };
    window->keyRouter()->addEscapeHandler(EscapeRank::tabControl, gallery, [&] {
        order.push_back("search");
        return true;
    });
    window->popovers()->open(new QLabel(QStringLiteral("Highlight")), window->header()->settingsButton(),
                             [&] { order.push_back("popover"); });
    // Opened last, over the popover that is already up. The empty order after the first Escape
    // shows that neither opening nor closing the launcher closed the popover.
    keys("ctrl+k");
    EXPECT_TRUE(fixtures::waitFor([&] { return window->navigator().isCommandLauncherPresented(); }));
    keys("Escape");
    EXPECT_TRUE(fixtures::waitFor([&] { return !window->navigator().isCommandLauncherPresented(); }));
    EXPECT_TRUE(order.empty());
    keys("Escape");
    EXPECT_TRUE(fixtures::waitFor([&] { return order.size() == size_t(1); }));
    keys("Escape");
    EXPECT_TRUE(fixtures::waitFor([&] { return order.size() == size_t(2); }));
    keys("Escape");
    EXPECT_TRUE(fixtures::waitFor([&] { return order.size() == size_t(3); }));
    EXPECT_EQ(order, (std::vector<std::string>{"popover", "detail", "search"}));
}

TEST_F(X11Window, ScreenProfileIsTheWindowsScreen) {
    QScreen* screen = window->windowHandle()->screen();
    ASSERT_NE(screen, nullptr);
    const QRect frame = screen->geometry();
    const auto expected = ScreenProfile::fromPoints(frame.width(), frame.height(), screen->devicePixelRatio());
    // The profile is optional, so it is asserted before being dereferenced.
    ASSERT_TRUE(expected);
    EXPECT_EQ(window->navigator().screenProfile(), *expected);
    // Under QT_SCREEN_SCALE_FACTORS=2 the 1280 × 800 Xvfb screen is 640 × 400 points at scale 2.
    if (qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS") == QLatin1String("2")) {
        EXPECT_EQ(screen->devicePixelRatio(), 2);
        // 640 points times a ratio of 2 gives 1280 pixels; the aspect ratio is 640 / 400 = 1.6,
        // which scaling leaves unchanged.
        EXPECT_EQ(expected->pixelWidth, 1280);
        EXPECT_DOUBLE_EQ(expected->aspectRatio, 1.6);
    }
}

// Writes the screenshots the closing note describes; only with OVRA_SCREENSHOT_DIR.
TEST_F(X11Window, Screenshots) {
    const QString dir = qEnvironmentVariable("OVRA_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "set OVRA_SCREENSHOT_DIR to write screenshots";
    QDir().mkpath(dir);
    // The grab below starts at the screen's origin, so the window has to sit there to be in the
    // picture.
    window->move(0, 0);
    window->resize(1100, 700);
    const auto shoot = [&](const QString& name) {
        // Pending events are handled first, then a short wait gives the painted result time to
        // reach the X server before the grab.
        QApplication::processEvents();
        QTest::qWait(50);
        QScreen* screen = QGuiApplication::primaryScreen();
        // Window id 0 grabs the screen itself, so the appearance menu, a separate popup window, is
        // captured too. The height of 720 takes in 20 rows below the 700-high window.
        screen->grabWindow(0, 0, 0, 1100, 720).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    struct Look {
        const char* name;
        AppLanguage language;
        AppearancePreference appearance;
    };
    // Four looks with five shots each give 20 files, named like en-light-gallery.png.
    for (const Look& look : {Look{"en-light", AppLanguage::english, AppearancePreference::light},
                             Look{"en-dark", AppLanguage::english, AppearancePreference::dark},
                             Look{"ja-light", AppLanguage::japanese, AppearancePreference::light},
                             Look{"ja-dark", AppLanguage::japanese, AppearancePreference::dark}}) {
        // The value is changed before the window is notified, so the new appearance is in place
        // when it reacts.
        env.appearance = look.appearance;
        window->appearanceChanged();
        window->setLanguage(look.language);
        // The previous pass ended on the art history tab, so each pass has to return to the
        // gallery first.
        window->navigator().selectFromMenu(MainWindowTabBarItem::gallery);
        shoot(QStringLiteral("%1-gallery").arg(look.name));
        window->navigator().presentCommandLauncher();
        EXPECT_TRUE(fixtures::waitFor([&] { return window->launcher() && window->launcher()->isVisible(); }));
        shoot(QStringLiteral("%1-launcher").arg(look.name));
        window->navigator().dismissCommandLauncher();
        // Waits for the overlay to be hidden, not just dismissed, or it could still show in the
        // menu picture.
        EXPECT_TRUE(fixtures::waitFor([&] { return !window->overlay()->isVisible(); }));
        window->openAppearanceMenu();
        auto* menu = window->findChild<QMenu*>(QStringLiteral("mainwindow.appearance.menu"));
        EXPECT_TRUE(fixtures::waitFor([&] { return menu && menu->isVisible(); }));
        shoot(QStringLiteral("%1-appearance-menu").arg(look.name));
        menu->close();
        window->navigator().selectFromMenu(MainWindowTabBarItem::artHistory);
        window->setStatusMessages(std::nullopt,
                                  look.language == AppLanguage::japanese
                                      ? QStringLiteral("作品カタログを読み込めませんでした。")
                                      : QStringLiteral("Couldn’t load the artwork catalog. Please reinstall Ovra."));
        shoot(QStringLiteral("%1-timeline-banner").arg(look.name));
        // Clears the banner so it doesn't appear in the close-look shot or in the next pass.
        window->setStatusMessages(std::nullopt, std::nullopt);
        window->navigator().setMonocularPresented(true);
        shoot(QStringLiteral("%1-close-look").arg(look.name));
        window->navigator().setMonocularPresented(false);
    }
    env.appearance = AppearancePreference::light;
    window->appearanceChanged();
}

}  // namespace
}  // namespace ovra
