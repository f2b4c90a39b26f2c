// The main window comes back where it was, as large as it was and maximised
// if it was: after being closed, and in the next run (a fresh preferences
// database over the same file).

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

#include "composition/MainWindowFrame.hpp"
#include "services/preferences/PreferencesDatabase.hpp"

namespace ovra {
namespace {

TEST(MainWindowFrame, TextRoundTripsAndBadTextReadsAsAbsent) {
    EXPECT_EQ(MainWindowFrame::decode(MainWindowFrame::encode(QRect(-20, 35, 1100, 700))), QRect(-20, 35, 1100, 700));
    for (const char* bad :
         {"", "1 2 3", "1 2 3 4 5", "1 2 0 4", "1 2 3 -4", "a b c d", "1 2 3 4x", "1 2 3 99999999999"})
        EXPECT_FALSE(MainWindowFrame::decode(bad).has_value()) << bad;
}

TEST(MainWindowFrame, AFrameOffEveryScreenIsBroughtBackOnTheNearestOne) {
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QSize minimum(900, 620);
    struct Case {
        const char* name;
        QRect stored;
        QRect expected;
    };
    const Case cases[] = {
        {"on screen", QRect(100, 80, 1100, 700), QRect(100, 80, 1100, 700)},
        {"bottom off screen", QRect(100, 700, 1100, 700), QRect(100, 380, 1100, 700)},
        {"left of everything", QRect(-5000, 10, 1000, 700), QRect(0, 10, 1000, 700)},
        {"mostly on the second", QRect(2000, 100, 1000, 800), QRect(2000, 100, 1000, 800)},
        {"larger than its screen", QRect(1900, -50, 3000, 2000), QRect(1920, 0, 1280, 1024)},
        {"smaller than allowed", QRect(10, 10, 200, 100), QRect(10, 10, 900, 620)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindowFrame::placedOnScreen(c.stored, screens, minimum), c.expected) << c.name;
    EXPECT_EQ(MainWindowFrame::placedOnScreen(QRect(5, 5, 10, 10), {}, minimum), QRect(5, 5, 10, 10));
}

TEST(MainWindowFrame, TheFirstFrameFitsTheScreenAndSitsInItsMiddle) {
    const QSize preferred(1100, 700), minimum(900, 620);
    struct Case {
        const char* name;
        QRect screen;
        QRect expected;
    };
    const Case cases[] = {
        {"room to spare", QRect(0, 0, 1920, 1080), QRect(410, 190, 1100, 700)},
        {"narrow screen", QRect(0, 0, 1024, 700), QRect(0, 0, 1024, 700)},
        {"panel on top", QRect(0, 32, 1024, 668), QRect(0, 32, 1024, 668)},
        {"smaller than allowed", QRect(0, 0, 800, 600), QRect(0, 0, 900, 620)},
        {"second screen", QRect(1920, 0, 1280, 1024), QRect(2010, 162, 1100, 700)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindowFrame::firstFrame(preferred, c.screen, minimum), c.expected) << c.name;
}

TEST(MainWindowFrame, AClosedWindowsFrameComesBackInTheNextWindowAndTheNextRun) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame(screen.left() + 40, screen.top() + 30, 700, 500);
    {
        auto database = std::make_shared<PreferencesDatabase>(path);
        auto window = std::make_unique<QWidget>();
        window->setMinimumSize(400, 300);
        EXPECT_FALSE(MainWindowFrame::restore(*window, *database)) << "nothing stored yet";
        MainWindowFrame::rememberOnClose(*window, *database);
        window->setGeometry(frame);
        window->show();
        window->close();

        auto again = std::make_unique<QWidget>();
        ASSERT_TRUE(MainWindowFrame::restore(*again, *database));
        EXPECT_EQ(again->geometry(), frame);
        EXPECT_FALSE(again->isMaximized());

        // Maximised: the normal frame and the state are kept.
        MainWindowFrame::write(*database, {frame, true});
        ASSERT_TRUE(database->flush());
    }
    PreferencesDatabase nextRun(path);
    QWidget window;
    ASSERT_TRUE(MainWindowFrame::restore(window, nextRun));
    EXPECT_EQ(window.geometry(), frame);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

}  // namespace
}  // namespace ovra
