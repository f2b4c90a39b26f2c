// Closing the main window gives back every listed cache; a window opened
// afterwards works and fills them again.
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "composition/IdleMemoryRelease.hpp"
#include "composition/MainWindowBinding.hpp"
#include "mainwindow/MainWindow.hpp"
#include "support/AppStateFakes.hpp"
#include "support/CacheMeter.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

// What each tab fills over the fake world, as it is shown: the timeline's
// laid-out texts, the graph's tiles and its name and region pictures, and
// the icons every tab draws.
bool filled(std::initializer_list<MemoryCache> caches) {
    for (const MemoryCache cache : caches) {
        if (CacheMeter::bytes(cache) == 0) return false;
    }
    return true;
}

// Shows the window and visits the timeline, the graph and the gallery, each
// until it has drawn what it caches (a busy machine lays the graph out
// later than an idle one).
void use(MainWindow& window) {
    window.resize(1100, 760);
    window.show();
    window.navigator().setSelectedTab(MainWindowTab::timeline);
    EXPECT_TRUE(fixtures::waitFor([] { return filled({MemoryCache::icons, MemoryCache::timelineTexts}); }, 20000));
    window.navigator().setSelectedTab(MainWindowTab::graph);
    EXPECT_TRUE(fixtures::waitFor(
        [] {
            return filled({MemoryCache::graphTiles, MemoryCache::graphNamePictures, MemoryCache::graphRegionTitles});
        },
        20000));
    window.navigator().setSelectedTab(MainWindowTab::gallery);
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
        if (::testing::Test::HasFailure()) return;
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
