/*
 * Checks which dated files are given up when a folder is trimmed to a fixed number, and how such a
 * folder is listed. The first tests build listings in memory with dates counted back from one
 * fixed instant, so they depend on neither clock nor disk. The folder tests write real entries
 * with set modification times, read them back as a listing and hand it to the same retention
 * calls, which ties the two halves together.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "wallpaper/FileRetention.hpp"

namespace ovra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Whole seconds, so a date written to disk can be compared exactly when read back, even where the
// file system keeps no fractions.
const Instant base = Instant(std::chrono::seconds(1'750'000'000));

// Dates step back one minute per index and stay older than base, so pictures(10) runs from old-0
// at one minute before base to old-9 at ten.
std::vector<DatedFile> pictures(int count, const char* prefix = "/applied/old-") {
    std::vector<DatedFile> files;
    for (int i = 0; i < count; ++i) {
        // old-0 is the newest.
        files.push_back({fs::path(prefix + std::to_string(i) + ".jpg"), base - std::chrono::minutes(i + 1)});
    }
    return files;
}

std::vector<std::string> names(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(p.filename().string());
    return out;
}

TEST(FileRetentionRemove, KeepsTheCurrentFileAndTheNewestSeven) {
    const DatedFile current{"/applied/current.jpg", base};
    struct Case {
        const char* name;
        std::vector<DatedFile> files;
        fs::path current;
        long long retaining;
        std::vector<std::string> removed;
    };
    // Puts the current file in the middle (index 5 of ten), so a result that relied on its being
    // first or last in the listing would fail.
    auto withCurrent = [&](std::vector<DatedFile> files) {
        files.insert(files.begin() + static_cast<long>(files.size() / 2), current);
        return files;
    };
    // The count excludes the current file: with ten older ones and 7 to retain, old-0 to old-6
    // stay and three go. The dotted paths must be recognised as the current file. If they were
    // not, it would take one of the seven places as the newest entry, and old-6 would go along
    // with old-7.
    const std::vector<Case> cases = {
        {"ten older plus the current",
         withCurrent(pictures(10)),
         current.url,
         7,
         {"old-7.jpg", "old-8.jpg", "old-9.jpg"}},
        {"six older plus the current", withCurrent(pictures(6)), current.url, 7, {}},
        {"current not listed", pictures(9), current.url, 7, {"old-7.jpg", "old-8.jpg"}},
        {"current written with a dot component", withCurrent(pictures(8)), "/applied/./current.jpg", 7, {"old-7.jpg"}},
        {"current written with a parent component",
         withCurrent(pictures(8)),
         "/applied/x/../current.jpg",
         7,
         {"old-7.jpg"}},
        {"negative count keeps none", withCurrent(pictures(2)), current.url, -3, {"old-0.jpg", "old-1.jpg"}},
        {"empty listing", {}, current.url, 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names(FileRetention::filesToRemove(c.files, c.current, c.retaining)), c.removed);
    }
}

TEST(FileRetentionRemove, CurrentFileNeverCountsWhateverItsDate) {
    // The current file carries the earliest possible date, so sorting by date alone would put it
    // last and remove it. Nine others with 7 retained must still lose just old-7 and old-8.
    auto files = pictures(9);
    files.push_back({"/applied/current.jpg", Instant::min()});
    EXPECT_EQ(names(FileRetention::filesToRemove(files, "/applied/current.jpg", 7)),
              (std::vector<std::string>{"old-7.jpg", "old-8.jpg"}));
}

TEST(FileRetentionRemove, EqualDatesByPathAndUndatedOldest) {
    std::vector<DatedFile> files = {
        {"/applied/undated.jpg", DatedFile::distantPast()},
        {"/applied/b.jpg", base},
        {"/applied/a.jpg", base},
        {"/applied/c.jpg", base},
    };
    // Newest first: a, b, c (equal dates by path), then the undated one.
    EXPECT_EQ(names(FileRetention::filesToRemove(files, "/applied/none.jpg", 1)),
              (std::vector<std::string>{"b.jpg", "c.jpg", "undated.jpg"}));
    // Three places cover a, b and c, so the undated file is the first to go.
    EXPECT_EQ(names(FileRetention::filesToRemove(files, "/applied/none.jpg", 3)),
              (std::vector<std::string>{"undated.jpg"}));
    EXPECT_EQ(FileRetention::newest(files), fs::path("/applied/a.jpg"));
    EXPECT_EQ(FileRetention::newest({}), std::nullopt);
    EXPECT_EQ(FileRetention::newest({{"/applied/undated.jpg", DatedFile::distantPast()}, {"/applied/z.jpg", base}}),
              fs::path("/applied/z.jpg"));
}

class FileRetentionFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the folder after the running test keeps the tests apart, and removing it first
        // clears what an aborted run left behind.
        folder = fs::path(::testing::TempDir()) /
                 ("ovra-retention-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, Instant modified) {
        const auto path = folder / name;
        // The temporary stream is closed at the end of this statement. The date has to be set
        // after that, since a later flush would replace it with the present time.
        std::ofstream(path) << name;
        fs::last_write_time(path, std::chrono::file_clock::from_sys(modified));
        return path;
    }

    fs::path folder;
};

TEST_F(FileRetentionFolder, ListsVisibleEntriesWithTheirDates) {
    const auto older = write("wallpaper-1.jpg", base - 1h);
    const auto newer = write("wallpaper-2.jpg", base);
    write(".hidden.jpg", base + 1h);
    fs::create_directory(folder / "nested");
    fs::last_write_time(folder / "nested", std::chrono::file_clock::from_sys(base - 2h));

    const auto listed = DatedFile::contents(folder);
    ASSERT_TRUE(listed);
    std::vector<std::string> seen;
    for (const auto& file : *listed) {
        seen.push_back(file.url.filename().string());
        if (file.url == older) {
            EXPECT_EQ(file.modificationDate, base - 1h);
        }
        if (file.url == newer) {
            EXPECT_EQ(file.modificationDate, base);
        }
    }
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"nested", "wallpaper-1.jpg", "wallpaper-2.jpg"}));
    EXPECT_EQ(FileRetention::newest(*listed), newer);
    // The hidden file, though newest, is never offered for deletion; folders take part.
    EXPECT_EQ(names(FileRetention::filesToRemove(*listed, newer, 0)),
              (std::vector<std::string>{"wallpaper-1.jpg", "nested"}));
}

TEST_F(FileRetentionFolder, MissingFolderGivesNoListing) {
    // A folder that can't be listed gives nullopt, which callers can tell from the empty list.
    EXPECT_EQ(DatedFile::contents(folder / "absent"), std::nullopt);
}

}  // namespace
}  // namespace ovra
