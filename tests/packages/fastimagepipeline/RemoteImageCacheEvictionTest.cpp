/*
 * Checks which cache keys are removed when entries exceed a byte budget. A table of cases builds
 * entries that share one rendition, asks for the keys to remove and compares their item names with
 * a list whose order counts. The expected lists follow one ranking: protected entries stay and use
 * up budget first, then come recent ones, then disposable ones, newer before older within a group.
 */
#include <gtest/gtest.h>

#include "fastimagepipeline/RemoteImageCacheEviction.hpp"

namespace ovra {
namespace {

using Importance = RemoteImageCacheImportance;

RemoteImageCacheEvictionEntry entry(std::string item, std::int64_t size, double time, Importance importance) {
    // The rendition and the last key field are fixed, so the item name alone separates two keys.
    // The tie case, where "b" outranks "a" at equal times, rests on this.
    return {RemoteImageCacheKey{std::move(item), RemoteImageRendition{"preview"}, 0}, size, time, importance};
}

std::vector<std::string> items(const std::vector<RemoteImageCacheKey>& keys) {
    std::vector<std::string> out;
    for (const auto& key : keys) out.push_back(key.itemID);
    return out;
}

TEST(RemoteImageCacheEviction, ChoosesKeysToRemove) {
    // In the first case P and A take 70 bytes and B would bring 120, so removal starts there and
    // includes C, although 80 would fit. The budget of -5 acts as zero: empty1 stays, full does
    // not fit, and empty2 goes with it.
    const struct {
        const char* name;
        std::vector<RemoteImageCacheEvictionEntry> entries;
        std::int64_t budget;
        std::vector<std::string> removed;
    } cases[] = {
        {"a candidate that does not fit removes every later one, even a smaller one",
         {entry("P", 30, 0, Importance::protected_), entry("A", 40, 20, Importance::recent),
          entry("B", 50, 10, Importance::recent), entry("C", 10, 30, Importance::disposable)},
         100,
         {"B", "C"}},
        {"protected bytes over the budget remove every other entry",
         {entry("P1", 60, 0, Importance::protected_), entry("A", 1, 5, Importance::disposable),
          entry("P2", 50, 0, Importance::protected_), entry("B", 0, 6, Importance::recent)},
         100,
         {"B", "A"}},
        {"recent entries before disposable ones, newest first",
         {entry("old-disposable", 10, 1, Importance::disposable),
          entry("new-disposable", 10, 9, Importance::disposable), entry("old-recent", 10, 2, Importance::recent),
          entry("new-recent", 10, 8, Importance::recent)},
         25,
         {"new-disposable", "old-disposable"}},
        {"equal times: the greater key text stays first",
         {entry("a", 10, 5, Importance::disposable), entry("b", 10, 5, Importance::disposable)},
         10,
         {"a"}},
        {"zero budget keeps leading empty candidates only",
         {entry("empty1", 0, 9, Importance::recent), entry("full", 1, 8, Importance::recent),
          entry("empty2", 0, 7, Importance::recent)},
         -5,
         {"full", "empty2"}},
        {"negative sizes count as zero",
         {entry("neg", -100, 9, Importance::recent), entry("pos", 10, 8, Importance::recent)},
         10,
         {}},
        {"everything fits", {entry("a", 10, 1, Importance::recent)}, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = c.entries;
        EXPECT_EQ(items(RemoteImageCacheEviction::keysToRemove(c.entries, c.budget)), c.removed);
        EXPECT_EQ(before.size(), c.entries.size());
    }
}

}  // namespace
}  // namespace ovra
