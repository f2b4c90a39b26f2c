#include <gtest/gtest.h>

#include "fastimagepipeline/RemoteImageCacheImportance.hpp"
#include "fastimagepipeline/RemoteImageCacheKey.hpp"
#include "fastimagepipeline/RemoteImageCachePolicy.hpp"
#include "fastimagepipeline/RemoteImagePriority.hpp"
#include "fastimagepipeline/RemoteImageRequest.hpp"

namespace ovra {
namespace {

TEST(RemoteImageCacheKey, TextFormAndParsing) {
    EXPECT_EQ((RemoteImageCacheKey{"a17", RemoteImageRendition{"preview"}, 2}).stringValue(), "a17#preview#2");
    EXPECT_EQ((RemoteImageCacheKey{"a", RemoteImageRendition{"b"}, -1}).stringValue(), "a#b#-1");

    const struct {
        const char* text;
        const char* item;
        const char* rendition;
        std::int64_t bucket;
        const char* canonical;
    } parsed[] = {
        {"a#b#c#3", "a#b", "c", 3, "a#b#c#3"},
        {"#thumbnail#0", "", "thumbnail", 0, "#thumbnail#0"},
        {"a##0", "a", "", 0, "a##0"},
        {"##0", "", "", 0, "##0"},
        {"a#b#-1", "a", "b", -1, "a#b#-1"},
        {"a#b#+7", "a", "b", 7, "a#b#7"},
        {"a#b#007", "a", "b", 7, "a#b#7"},
        {"a#b#9223372036854775807", "a", "b", INT64_MAX, "a#b#9223372036854775807"},
        {"a#b#-9223372036854775808", "a", "b", INT64_MIN, "a#b#-9223372036854775808"},
    };
    for (const auto& c : parsed) {
        SCOPED_TRACE(c.text);
        const auto key = RemoteImageCacheKey::fromStringValue(c.text);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(*key, (RemoteImageCacheKey{c.item, RemoteImageRendition{c.rendition}, c.bucket}));
        EXPECT_EQ(key->stringValue(), c.canonical);
    }

    const char* rejected[] = {"",
                              "a",
                              "a#b",
                              "a#b#",
                              "a#b#x",
                              "a#b#1.5",
                              "a#b# 1",
                              "a#b#1 ",
                              "a#b#+",
                              "a#b#-",
                              "a#b#+-1",
                              "a#b#0x10",
                              "#",
                              "a#b#99999999999999999999",
                              "a#b#9223372036854775808",
                              "a#b#-9223372036854775809",
                              "a#b#１"};
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(RemoteImageCacheKey::fromStringValue(text).has_value());
    }
}

TEST(RemoteImageCacheKey, RenditionWithHashParsesToAnotherKey) {
    const RemoteImageCacheKey key{"i", RemoteImageRendition{"x#y"}, 0};
    EXPECT_EQ(key.stringValue(), "i#x#y#0");
    const auto parsed = RemoteImageCacheKey::fromStringValue(key.stringValue());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, (RemoteImageCacheKey{"i#x", RemoteImageRendition{"y"}, 0}));
    EXPECT_NE(*parsed, key);
    EXPECT_NE(std::hash<RemoteImageCacheKey>{}(*parsed), std::hash<RemoteImageCacheKey>{}(key));
}

TEST(RemoteImageCacheKey, ImportancePolicyAndPriority) {
    for (std::int64_t raw : {-1, 3, 100}) EXPECT_FALSE(remoteImageCacheImportance(raw).has_value());
    EXPECT_EQ(remoteImageCacheImportance(2), RemoteImageCacheImportance::protected_);
    EXPECT_EQ(remoteImageCacheImportance(0), RemoteImageCacheImportance::disposable);

    const RemoteImageCachePolicy empty({}, 42);
    EXPECT_EQ(empty.maxBytes(RemoteImageRendition{"anything"}), 42);
    const RemoteImageCachePolicy policy({{RemoteImageRendition{"thumbnail"}, 7}}, 0);
    EXPECT_EQ(policy.maxBytes(RemoteImageRendition{"thumbnail"}), 7);
    EXPECT_EQ(policy.maxBytes(RemoteImageRendition{"preview"}), 0);

    EXPECT_LT(RemoteImagePriority{-1}, RemoteImagePriority{0});
    EXPECT_LT(RemoteImagePriority{60}, RemoteImagePriority{80});

    const RemoteImageRequest request("a", RemoteImageRendition{"preview"}, 2, QUrl("https://x.example/a"), std::nullopt,
                                     std::nullopt, 1280, std::nullopt, RemoteImagePersistence::deferred);
    EXPECT_EQ(request.key.stringValue(), "a#preview#2");
}

}  // namespace
}  // namespace ovra
