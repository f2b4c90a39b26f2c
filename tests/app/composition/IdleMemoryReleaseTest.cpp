#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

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
        actions.releaseFilePages = [this] { log.push_back("filePages"); };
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
    // The free pages go back after the indexes are gone, then the file pages.
    EXPECT_EQ(r.log, (std::vector<std::string>{"caches", "trim", "releaseCatalogData", "trim", "filePages"}));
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

// Resident kilobytes of the mapping that starts at `start`, from the
// kernel's own account.
long residentKilobytes(const void* start) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long from = 0, to = 0;
        // A mapping's first line ("from-to perms ..."); its fields follow.
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2) {
            inside = from == reinterpret_cast<unsigned long>(start);
            continue;
        }
        long kilobytes = 0;
        if (inside && std::sscanf(line.c_str(), "Rss: %ld kB", &kilobytes) == 1) return kilobytes;
    }
    return -1;
}

// The file pages given back are the read-only ones: a read-only file
// mapping leaves memory and reads the same afterwards; a private mapping the
// process wrote to keeps what it wrote.
TEST(ProcessMemory, FilePagesGoBackAndReadTheSameWhileWrittenPagesStay) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = (dir.path() + QStringLiteral("/pages")).toStdString();
    constexpr std::size_t size = 4 << 20;
    {
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7));
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto* readOnly = static_cast<const unsigned char*>(::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0));
    auto* written = static_cast<unsigned char*>(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0));
    ::close(fd);
    ASSERT_NE(readOnly, MAP_FAILED);
    ASSERT_NE(written, MAP_FAILED);
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; i += 4096) sum += readOnly[i];
    for (std::size_t i = 0; i < size; i += 4096) written[i] = 0xA5;
    ASSERT_GE(residentKilobytes(readOnly), 4000);

    ProcessMemory::releaseFilePages();

    // Kernels older than 5.4 refuse the advice and keep the pages.
    if (::madvise(const_cast<unsigned char*>(readOnly), 4096, MADV_PAGEOUT) == 0)
        EXPECT_LT(residentKilobytes(readOnly), 1000);
    for (std::size_t i = 0; i < size; i += 4096) {
        ASSERT_EQ(readOnly[i], static_cast<unsigned char>(i * 7)) << i;
        ASSERT_EQ(written[i], 0xA5) << i;
    }
    unsigned again = 0;
    for (std::size_t i = 0; i < size; i += 4096) again += readOnly[i];
    EXPECT_EQ(again, sum);
    ::munmap(const_cast<unsigned char*>(readOnly), size);
    ::munmap(written, size);
}

}  // namespace
}  // namespace ovra
