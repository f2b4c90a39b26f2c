/*
 * Pins down the numeric rules behind image loading: which size bucket a requested width falls
 * into, how many bytes each kind of rendition may keep in the cache, how important a cached image
 * is, and how load priorities are ordered. Bucket widths and indexes are checked together because
 * the index goes into the cache key. Importance is worked out from such a key plus a context that
 * answers questions about the artwork, here backed by plain sets.
 */
#include <gtest/gtest.h>

#include <set>

#include "images/CachePolicy.hpp"
#include "images/ImageLoadPriority.hpp"
#include "images/ImageSizeBucket.hpp"

namespace ovra {
namespace {

using Target = std::optional<std::int64_t>;

// Previews take the nearest bucket and wallpapers the smallest one that covers the target. A
// preview tie goes to the smaller width: 1120 lies halfway between 960 and 1280 and gives 960,
// while 1121 gives 1280. For wallpapers 2560 fits exactly, but 2561 moves up to 3456. Targets
// beyond the ladder stop at its first or last width.
TEST(ImageSizeBucket, WidthsAndIndexes) {
    const struct {
        ImageVariant variant;
        // The two extreme values guard the distance calculation: subtracting INT64_MIN from a
        // bucket width would overflow a signed integer, which is undefined behaviour.
        Target target;
        std::int64_t width;
        // Position in the variant's own ladder, so the same width can have different indexes: 1920
        // is 2 for a preview but 0 for a wallpaper. Thumbnails and originals have the single
        // bucket 0, whatever the target.
        std::int64_t index;
    } cases[] = {
        {ImageVariant::preview, std::nullopt, 1280, 1},
        {ImageVariant::preview, 1120, 960, 0},
        {ImageVariant::preview, 1121, 1280, 1},
        {ImageVariant::preview, 1600, 1280, 1},
        {ImageVariant::preview, 2880, 1920, 2},
        {ImageVariant::preview, 0, 960, 0},
        {ImageVariant::preview, -50, 960, 0},
        {ImageVariant::preview, 10000, 3840, 3},
        {ImageVariant::preview, INT64_MIN, 960, 0},
        {ImageVariant::preview, INT64_MAX, 3840, 3},
        {ImageVariant::wallpaper, std::nullopt, 2560, 1},
        {ImageVariant::wallpaper, 2560, 2560, 1},
        {ImageVariant::wallpaper, 2561, 3456, 2},
        {ImageVariant::wallpaper, 3024, 3456, 2},
        {ImageVariant::wallpaper, 8000, 7680, 5},
        {ImageVariant::wallpaper, 0, 1920, 0},
        {ImageVariant::wallpaper, -1, 1920, 0},
        {ImageVariant::wallpaper, 5000, 5120, 4},
        {ImageVariant::thumbnail, std::nullopt, 500, 0},
        {ImageVariant::thumbnail, 4000, 500, 0},
        {ImageVariant::original, std::nullopt, 500, 0},
        {ImageVariant::original, 9000, 500, 0},
    };
    for (const auto& c : cases) {
        // The -999 shows a missing target in the failure message; no case uses it as a real
        // target.
        SCOPED_TRACE(::testing::Message() << rawValue(c.variant) << " " << (c.target ? *c.target : -999));
        EXPECT_EQ(ImageSizeBucket::width(c.variant, c.target), c.width);
        EXPECT_EQ(ImageSizeBucket::index(c.variant, c.target), c.index);
    }
    // With no buckets to choose from, both helpers hand the target back unchanged.
    EXPECT_EQ(ImageSizeBucket::nearest(77, {}), 77);
    EXPECT_EQ(ImageSizeBucket::covering(77, {}), 77);
}

// Answers the policy's questions from three independent sets, so a test can put an id in exactly
// the role it wants to check.
struct SetContext final : CacheContext {
    std::set<std::string> current, next, liked;
    bool isCurrentWallpaper(const std::string& id) const override { return current.contains(id); }
    bool isNextRotationCandidate(const std::string& id) const override { return next.contains(id); }
    bool isLiked(const std::string& id) const override { return liked.contains(id); }
};

TEST(ImageCachePolicy, BudgetsAndImportance) {
    // The budgets are given in the order thumbnail, preview, wallpaper, historical context.
    // Originals have no field of their own and always report zero bytes. The whole map is
    // compared, so an added or renamed rendition also fails.
    const CachePolicy policy{200'000'000, 300'000'000, 500'000'000, 100'000'000};
    EXPECT_EQ(policy.maxBytesByRenditionName(), (std::map<std::string, std::int64_t>{
                                                    {"thumbnail", 200'000'000},
                                                    {"preview", 300'000'000},
                                                    {"wallpaper", 500'000'000},
                                                    {"original", 0},
                                                    {"historical-context", 100'000'000},
                                                }));
    EXPECT_EQ(policy.maxBytes(ImageVariant::original), 0);

    SetContext context;
    context.current = {"current"};
    context.next = {"next"};
    context.liked = {"liked"};
    // Being current, next or liked protects an artwork in each variant tried, even a thumbnail
    // that would otherwise be disposable. Without such a role the variant decides: previews are
    // recent, thumbnails and wallpapers disposable.
    const struct {
        const char* id;
        ImageVariant variant;
        CacheImportance importance;
    } cases[] = {
        {"liked", ImageVariant::thumbnail, CacheImportance::protected_},
        {"current", ImageVariant::wallpaper, CacheImportance::protected_},
        {"next", ImageVariant::original, CacheImportance::protected_},
        {"plain", ImageVariant::preview, CacheImportance::recent},
        {"plain", ImageVariant::thumbnail, CacheImportance::disposable},
        {"plain", ImageVariant::wallpaper, CacheImportance::disposable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " " << rawValue(c.variant));
        // Two different buckets show that the size does not affect importance.
        for (const std::int64_t bucket : {0, 3}) {
            EXPECT_EQ(CachePolicy::importance(ImageCacheKey{c.id, c.variant, bucket}, context), c.importance);
        }
    }
    // A number outside the known levels gives no value instead of being forced into the enum.
    EXPECT_FALSE(cacheImportance(3).has_value());
    EXPECT_EQ(cacheImportance(1), CacheImportance::recent);
}

// A larger number means more urgent. The chain is strict, so no two levels may share a number, and
// the pinned ends keep the three middle levels between 40 and 100.
TEST(ImageLoadPriority, OrderedByNumber) {
    EXPECT_LT(ImageLoadPriority::nextRotationWallpaper, ImageLoadPriority::nearViewportThumbnail);
    EXPECT_LT(ImageLoadPriority::nearViewportThumbnail, ImageLoadPriority::visibleThumbnail);
    EXPECT_LT(ImageLoadPriority::visibleThumbnail, ImageLoadPriority::detailPreview);
    EXPECT_LT(ImageLoadPriority::detailPreview, ImageLoadPriority::currentWallpaper);
    EXPECT_EQ(ImageLoadPriority::currentWallpaper.rawValue, 100);
    EXPECT_EQ(ImageLoadPriority::nextRotationWallpaper.rawValue, 40);
}

}  // namespace
}  // namespace ovra
