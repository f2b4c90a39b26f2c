// The main window on a small real screen (Xvfb at 1024×700, its own ctest
// entry): on a first start and with a stored frame larger than the screen,
// the whole window lies inside the screen's available area, header buttons
// and filter pills included. Elsewhere it skips.

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "composition/MainWindowBinding.hpp"
#include "composition/MainWindowFrame.hpp"
#include "mainwindow/MainWindow.hpp"
#include "services/preferences/PreferencesDatabase.hpp"
#include "support/AppStateFakes.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

TEST(X11SmallScreen, TheWindowLiesInsideTheScreenFirstAndFromAnOversizedStoredFrame) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.width() > 1100) GTEST_SKIP() << "needs a screen narrower than the window's default width";

    fakes::World world;
    auto state = world.makeState();
    MainWindowBinding binding(*state, nullptr);
    QTemporaryDir folder;
    auto database = std::make_shared<PreferencesDatabase>(folder.filePath(QStringLiteral("preferences.json")));
    struct Case {
        const char* name;
        std::optional<QRect> stored;
    };
    const Case cases[] = {{"first start", std::nullopt}, {"oversized stored frame", QRect(-300, -200, 3000, 2000)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) MainWindowFrame::write(*database, {*c.stored, false});
        std::unique_ptr<MainWindow> window(binding.createWindow());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // As the application does.
        if (!MainWindowFrame::restore(*window, *database)) MainWindowFrame::placeFirst(*window);
        MainWindowFrame::keepFrameOnScreen(*window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << "frame " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        // Every header button and filter pill is inside the window.
        for (const char* name : {"mainwindow.tabbar.gallery", "mainwindow.tabbar.artHistory", "mainwindow.tabbar.likes",
                                 "mainwindow.appearance", "mainwindow.settings", "gallery.pill.movement",
                                 "gallery.pill.artist", "gallery.pill.fits", "gallery.pill.guide"}) {
            auto* control = window->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_TRUE(control) << name;
            ASSERT_TRUE(control->isVisible()) << name;
            const QRect inWindow(control->mapTo(window.get(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(window->rect().contains(inWindow)) << name;
        }
        window->close();
    }
}

}  // namespace
}  // namespace ovra
