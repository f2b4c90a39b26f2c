#include <algorithm>
#include <fstream>
#include <sstream>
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

    IdleMemoryRelease make()
    {
        IdleMemoryRelease::Actions actions;
        actions.releaseCaches = [this] { log.push_back("caches"); };
        actions.trimHeap = [this] { log.push_back("trim"); };
        actions.pageOutUnusedFilePages = [this] { log.push_back("pageOut"); };
        return IdleMemoryRelease(std::move(actions), [this](std::chrono::milliseconds delay, std::function<void()> action) {
            delays.push_back(delay);
            pending = std::move(action);
            return std::function<void()>([this] {
                ++cancelled;
                pending = nullptr;
            });
        });
    }
    void runPending() { std::exchange(pending, nullptr)(); }
};

TEST(IdleMemoryRelease, ClosingReleasesAtOnceAndPagesOutAfterTheQuietSpell)
{
    Recorder r;
    IdleMemoryRelease release = r.make();
    release.windowClosed();
    EXPECT_EQ(r.log, (std::vector<std::string>{"caches", "trim"}));
    ASSERT_TRUE(r.pending);
    EXPECT_EQ(r.delays, std::vector{IdleMemoryRelease::quietSpell});
    r.runPending();
    EXPECT_EQ(r.log, (std::vector<std::string>{"caches", "trim", "trim", "pageOut"}));
    release.windowOpened();  // nothing left to cancel
    EXPECT_EQ(r.cancelled, 0);
}

TEST(IdleMemoryRelease, OpeningTheWindowAgainCancelsThePageOut)
{
    Recorder r;
    {
        IdleMemoryRelease release = r.make();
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
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "pageOut"), 0);
}

TEST(ProcessMemory, OnlyReadOnlyFileMappingsAreChosen)
{
    const std::string maps =
        "55d0c0000000-55d0c0100000 r--p 00000000 08:01 1234                       /usr/bin/ovra\n"
        "55d0c0100000-55d0c0200000 r-xp 00100000 08:01 1234                       /usr/bin/ovra\n"
        "55d0c0200000-55d0c0210000 rw-p 00200000 08:01 1234                       /usr/bin/ovra\n"
        "55d0c1000000-55d0c2000000 rw-p 00000000 00:00 0                          [heap]\n"
        "7f0000000000-7f0000001000 r--p 00000000 00:00 0 \n"
        "7f0000001000-7f0000002000 r--s 00000000 08:01 99                         /var/cache/fontconfig/a b-le64.cache-8\n"
        "7f0000002000-7f0000003000 rw-s 00000000 00:05 7                          /memfd:xorg (deleted)\n"
        "7f0000003000-7f0000004000 ---p 00000000 08:01 5                          /usr/lib/libx.so\n"
        "7ffc00000000-7ffc00002000 r-xp 00000000 00:00 0                          [vdso]\n"
        "zzzz-7f0000005000 r--p 00000000 08:01 5                                  /usr/lib/liby.so\n"
        "7f0000006000-7f0000005000 r--p 00000000 08:01 5                          /usr/lib/liby.so\n"
        "7f0000007000-7f0000008000 r--p 00000000 08:01 5";
    using R = ProcessMemory::Range;
    EXPECT_EQ(ProcessMemory::readOnlyFileMappings(maps),
              (std::vector<R>{{0x55d0c0000000, 0x55d0c0100000},
                              {0x55d0c0100000, 0x55d0c0200000},
                              {0x7f0000001000, 0x7f0000002000}}));
    EXPECT_TRUE(ProcessMemory::readOnlyFileMappings("").empty());
}

TEST(ProcessMemory, PagingOutThisProcessLosesNothing)
{
    std::ifstream file("/proc/self/maps");
    std::stringstream text;
    text << file.rdbuf();
    const auto before = ProcessMemory::readOnlyFileMappings(text.str());
    ASSERT_FALSE(before.empty());  // at least this program's own code
    ProcessMemory::pageOutReadOnlyFileMappings();
    ProcessMemory::trimHeap();
    // Code and read-only data come back as they are used.
    std::ifstream again("/proc/self/maps");
    std::stringstream after;
    after << again.rdbuf();
    EXPECT_EQ(ProcessMemory::readOnlyFileMappings(after.str()).size(), before.size());
}

}  // namespace
}  // namespace ovra
