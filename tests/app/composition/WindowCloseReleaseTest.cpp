// Closing the main window gives back every listed cache; a window opened
// afterwards works and fills them again.
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>

#include "composition/IdleMemoryRelease.hpp"
#include "composition/MainWindowBinding.hpp"
#include "mainwindow/MainWindow.hpp"
#include "support/AppStateFakes.hpp"
#include "support/CacheMeter.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

// What the window fills over the fake world: the icons it draws, the
// timeline's laid-out texts, the graph's tiles and its name and region
// pictures.
bool windowCachesFilled() {
    for (const MemoryCache cache : {MemoryCache::icons, MemoryCache::timelineTexts, MemoryCache::graphTiles,
                                    MemoryCache::graphNamePictures, MemoryCache::graphRegionTitles}) {
        if (CacheMeter::bytes(cache) == 0) return false;
    }
    return true;
}

// Shows the window and visits the gallery, the timeline and the graph.
void use(MainWindow& window) {
    window.resize(1100, 760);
    window.show();
    for (const MainWindowTab tab : {MainWindowTab::timeline, MainWindowTab::graph, MainWindowTab::gallery}) {
        window.navigator().setSelectedTab(tab);
        fixtures::waitFor([] { return false; }, 300);
    }
}

TEST(WindowCloseRelease, ClosingTheWindowEmptiesEveryCacheAndAWindowOpenedAgainFillsThem) {
    fakes::World world;
    auto state = world.makeState();
    MainWindowBinding binding(*state, nullptr);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first window" : "window opened again");
        QPointer<MainWindow> window = binding.createWindow();
        window->setAttribute(Qt::WA_DeleteOnClose);
        use(*window);
        ASSERT_TRUE(fixtures::waitFor(windowCachesFilled, 20000));
        EXPECT_TRUE(window->isVisible());

        // As the composition does: once the window is gone, the release.
        window->close();
        ASSERT_TRUE(fixtures::waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        }));
        releaseWindowCaches(*state);
        for (const CacheBudget& budget : cacheBudgets) {
            EXPECT_EQ(CacheMeter::bytes(budget.cache), 0) << budget.name;
        }
    }
}

}  // namespace
}  // namespace ovra
