#include <gtest/gtest.h>

#include <limits>

#include "fastimagepipeline/RemoteMemoryImageCache.hpp"

#include "CacheKeys.hpp"

namespace ovra {
namespace {

RemoteCachedImage imageOfSize(double width, double height, QColor color = Qt::red) {
    QImage pixels(1, 1, QImage::Format_ARGB32);
    pixels.fill(color);
    return RemoteCachedImage(pixels, QSizeF(width, height), std::nullopt);
}

using fixtures::key;

TEST(RemoteMemoryImageCache, CostIsFourBytesPerPixelAndAtLeastOne) {
    const struct {
        double width, height;
        std::int64_t cost;
    } cases[] = {{1000, 500, 2'000'000}, {0, 0, 1}, {0.5, 1, 2}, {0.1, 0.1, 1}, {3.3, 1, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(RemoteMemoryImageCache::cost(imageOfSize(c.width, c.height)), c.cost);
    }
}

TEST(RemoteMemoryImageCache, StoreReplacesLookupAndRemoveAll) {
    RemoteMemoryImageCache cache(1'000'000);
    EXPECT_FALSE(cache.image(key("a")).has_value());
    cache.store(imageOfSize(10, 10, Qt::red), key("a"));
    cache.store(imageOfSize(20, 10, Qt::blue), key("a"));
    const auto found = cache.image(key("a"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->pixelSize, QSizeF(20, 10));
    EXPECT_EQ(found->image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(cache.totalCost(), 800);

    cache.store(imageOfSize(1, 1), key("b"));
    cache.removeAll();
    EXPECT_FALSE(cache.image(key("a")).has_value());
    EXPECT_FALSE(cache.image(key("b")).has_value());
    EXPECT_EQ(cache.totalCost(), 0);
}

TEST(RemoteMemoryImageCache, StoreFromACancelledCallerKeepsTheEarlierImage) {
    RemoteMemoryImageCache cache(1'000'000);
    cache.store(imageOfSize(10, 10, Qt::red), key("a"));
    std::stop_source stop;
    stop.request_stop();
    cache.store(imageOfSize(20, 20, Qt::blue), key("a"), stop.get_token());
    cache.store(imageOfSize(20, 20, Qt::blue), key("b"), stop.get_token());
    EXPECT_EQ(cache.image(key("a"))->pixelSize, QSizeF(10, 10));
    EXPECT_FALSE(cache.image(key("b")).has_value());
}

// Entries are told apart by the key's fields, not by its text form: two keys
// whose texts read the same are two pictures, each found under its own key.
TEST(RemoteMemoryImageCache, KeysWithTheSameTextAreTwoEntries) {
    RemoteMemoryImageCache cache(1'000'000);
    cache.store(imageOfSize(1, 1), key("a#b", "c", 1));
    cache.store(imageOfSize(2, 2), key("a", "b#c", 1));
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.image(key("a#b", "c", 1))->pixelSize, QSizeF(1, 1));
    EXPECT_EQ(cache.image(key("a", "b#c", 1))->pixelSize, QSizeF(2, 2));
}

TEST(RemoteMemoryImageCache, LeastRecentlyUsedGoFirstOnceOverTheLimit) {
    RemoteMemoryImageCache cache(400);
    cache.store(imageOfSize(5, 5), key("a"));        // 100
    cache.store(imageOfSize(5, 5), key("b"));        // 100
    cache.store(imageOfSize(5, 5), key("c"));        // 100
    EXPECT_TRUE(cache.image(key("a")).has_value());  // a becomes the most recent
    cache.store(imageOfSize(10, 5), key("d"));       // 200: total 500, b must go
    EXPECT_FALSE(cache.image(key("b")).has_value());
    EXPECT_TRUE(cache.image(key("a")).has_value());
    EXPECT_TRUE(cache.image(key("c")).has_value());
    EXPECT_TRUE(cache.image(key("d")).has_value());
    EXPECT_EQ(cache.totalCost(), 400);
}

TEST(RemoteMemoryImageCache, TotalStaysExactAfterASaturatedCost) {
    const RemoteCachedImage huge = imageOfSize(1e10, 1e10);
    ASSERT_EQ(RemoteMemoryImageCache::cost(huge), std::numeric_limits<std::int64_t>::max());

    RemoteMemoryImageCache bounded(400);
    bounded.store(imageOfSize(5, 5), key("a"));  // 100
    bounded.store(huge, key("huge"));            // over the limit on its own: everything goes
    EXPECT_EQ(bounded.count(), 0u);
    EXPECT_EQ(bounded.totalCost(), 0);
    for (const char* name : {"b", "c", "d", "e", "f"}) bounded.store(imageOfSize(5, 5), key(name));
    EXPECT_EQ(bounded.count(), 4u);
    EXPECT_EQ(bounded.totalCost(), 400);
    EXPECT_FALSE(bounded.image(key("b")).has_value());

    RemoteMemoryImageCache unbounded(0);
    unbounded.store(huge, key("x"));
    unbounded.store(huge, key("y"));
    EXPECT_EQ(unbounded.totalCost(), std::numeric_limits<std::int64_t>::max());
    unbounded.store(imageOfSize(5, 5), key("x"));
    EXPECT_EQ(unbounded.totalCost(), std::numeric_limits<std::int64_t>::max());
    unbounded.store(imageOfSize(5, 5), key("y"));
    EXPECT_EQ(unbounded.count(), 2u);
    EXPECT_EQ(unbounded.totalCost(), 200);
}

}  // namespace
}  // namespace ovra
