#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "composition/IdleMemoryRelease.hpp"

namespace ovra {
namespace {

// Records the actions and holds the delayed call until the test runs it.
struct Recorder {
    std::vector<std::string> log;
    std::vector<std::chrono::milliseconds> delays;
    std::function<void()> pending;
    int cancelled = 0;

    IdleMemoryRelease make() {
        IdleMemoryRelease::Actions actions;
        actions.releaseCaches = [this] { log.push_back("caches"); };
        actions.trimHeap = [this] { log.push_back("trim"); };
        actions.releaseCatalogData = [this] { log.push_back("releaseCatalogData"); };
        actions.restoreCatalogData = [this] { log.push_back("restoreCatalogData"); };
        return IdleMemoryRelease(std::move(actions),
                                 [this](std::chrono::milliseconds delay, std::function<void()> action) {
                                     delays.push_back(delay);
                                     pending = std::move(action);
                                     return std::function<void()>([this] {
                                         ++cancelled;
                                         pending = nullptr;
                                     });
                                 });
    }
    void runPending() { std::exchange(pending, nullptr)(); }
    long count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
};

TEST(IdleMemoryRelease, ClosingReleasesCachesAtOnceAndTheIndexesAfterTheQuietSpell) {
    Recorder r;
    IdleMemoryRelease release = r.make();
    release.windowClosed();
    EXPECT_EQ(r.log, (std::vector<std::string>{"caches", "trim"}));
    ASSERT_TRUE(r.pending);
    EXPECT_EQ(r.delays, std::vector{IdleMemoryRelease::quietSpell});
    r.runPending();
    // The free pages go back after the indexes are gone.
    EXPECT_EQ(r.log, (std::vector<std::string>{"caches", "trim", "releaseCatalogData", "trim"}));
    release.windowOpened();  // nothing left to cancel, the indexes to build again
    EXPECT_EQ(r.cancelled, 0);
    EXPECT_EQ(r.log.back(), "restoreCatalogData");
    // Built once: opening it again asks nothing more.
    release.windowOpened();
    EXPECT_EQ(r.count("restoreCatalogData"), 1);
}

TEST(IdleMemoryRelease, OpeningTheWindowWithinTheQuietSpellKeepsTheIndexes) {
    Recorder r;
    {
        IdleMemoryRelease release = r.make();
        release.windowOpened();  // the first window: the indexes were never let go
        EXPECT_TRUE(r.log.empty());
        release.windowClosed();
        release.windowOpened();
        EXPECT_EQ(r.cancelled, 1);
        EXPECT_FALSE(r.pending);
        // Closed twice in a row: one quiet spell, counted from the last close.
        release.windowClosed();
        release.windowClosed();
        EXPECT_EQ(r.cancelled, 2);
        EXPECT_EQ(r.delays.size(), 3u);
    }
    EXPECT_EQ(r.cancelled, 3);  // going away cancels it too
    EXPECT_EQ(r.count("releaseCatalogData"), 0);
    EXPECT_EQ(r.count("restoreCatalogData"), 0);
}

}  // namespace
}  // namespace ovra
