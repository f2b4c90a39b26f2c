#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <atomic>
#include <map>
#include <semaphore>
#include <thread>
#include <set>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "fastimagepipeline/CancellationError.hpp"
#include "fastimagepipeline/RemoteDiskImageCache.hpp"

#include "CacheKeys.hpp"

namespace fs = std::filesystem;

namespace ovra {
namespace {

using fixtures::key;

QByteArray pngOf(QColor color, int width = 40, int height = 30) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::set<std::string> folderNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename().string());
    return names;
}

class RemoteDiskImageCacheTest : public testing::Test {
protected:
    RemoteDiskImageCacheTest() : root(fs::path(directory.path().toStdString()) / "cache") {}

    std::unique_ptr<RemoteDiskImageCache> open() {
        return std::make_unique<RemoteDiskImageCache>(root, [this] { return clock; });
    }

    QTemporaryDir directory;
    fs::path root;
    double clock = 1000.25;
};

class MapContext final : public RemoteImageCacheContext {
public:
    std::map<std::string, RemoteImageCacheImportance> importances;
    mutable std::vector<std::string> asked;
    RemoteImageCacheImportance importance(const RemoteImageCacheKey& key) const override {
        asked.push_back(key.stringValue());
        const auto found = importances.find(key.itemID);
        return found == importances.end() ? RemoteImageCacheImportance::disposable : found->second;
    }
};

TEST_F(RemoteDiskImageCacheTest, StoresFilesAndReloadsTheSameIndex) {
    auto cache = open();
    const QByteArray red = pngOf(Qt::red);
    const fs::path file = cache->store(red, key("a17", "preview", 2), false);
    EXPECT_EQ(file, root / RemoteDiskImageCache::fileName(key("a17", "preview", 2)));
    EXPECT_EQ(file.filename().string().size(), 68u);
    EXPECT_EQ(readFile(file), red.toStdString());
    clock = 1234.567890123;
    cache->store("not an image", key("b", "thumbnail", 0), true);
    // Nothing but finished files and the index lies in the folder.
    EXPECT_EQ(folderNames(root).size(), 3u);

    EXPECT_EQ(cache->fileURL(key("a17", "preview", 2)), file);
    EXPECT_FALSE(cache->fileURL(key("a17", "preview", 1)).has_value());
    const auto expected = cache->entries();
    EXPECT_EQ(expected.at("a17#preview#2").lastAccessed, 1234.567890123);  // marked by the hit

    cache->remove(key("nothing"));  // no entry: nothing saved, nothing thrown
    auto reopened = open();
    // The hit's new time is saved by the next change only.
    EXPECT_EQ(reopened->entries().at("a17#preview#2").lastAccessed, 1000.25);
    EXPECT_EQ(reopened->entries().at("b#thumbnail#0"), expected.at("b#thumbnail#0"));
    EXPECT_EQ(reopened->entries().at("b#thumbnail#0").byteSize, 12);
}

TEST(RemoteDiskImageCacheNames, FileNameIsTheSHA256OfTheKeyText) {
    EXPECT_EQ(RemoteDiskImageCache::fileName(key("a17", "preview", 2)),
              "8c09e32965291611359cb86650d8e8dcbce65b0726c63896976171eeea395d90.img");
}

TEST_F(RemoteDiskImageCacheTest, UnreadableIndexGivesAnEmptyCacheAndLeavesFilesUntilMaintenance) {
    const std::string own = std::string(64, 'a') + ".img";
    const struct {
        const char* name;
        std::optional<std::string> index;
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", ""},
        {"not JSON", "{nope"},
        {"entry without byteSize", R"({"k#r#0":{"relativePath":")" + own + R"(","lastAccessed":1}})"},
        {"byteSize of the wrong type",
         R"({"k#r#0":{"relativePath":")" + own + R"(","byteSize":"1","lastAccessed":1}})"},
        {"not an object", "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        writeText(root / own, "bytes");
        writeText(root / "notes.txt", "keep");
        if (c.index) writeText(root / "index.json", *c.index);

        auto cache = open();
        EXPECT_TRUE(cache->entries().empty());
        EXPECT_FALSE(cache->fileURL(key("k", "r", 0)).has_value());
        EXPECT_TRUE(fs::exists(root / own));
        if (c.index) {
            EXPECT_EQ(readFile(root / "index.json"), *c.index);
        }

        // Maintenance removes strays of the cache's own name form only.
        cache->evictIfNeeded(RemoteImageCachePolicy({}, 1'000'000), MapContext{});
        EXPECT_FALSE(fs::exists(root / own));
        EXPECT_TRUE(fs::exists(root / "notes.txt"));
        EXPECT_EQ(readFile(root / "index.json"), "{}");
    }
}

TEST_F(RemoteDiskImageCacheTest, UnsafeOrNegativeEntriesAreDroppedAtLoad) {
    fs::create_directories(root);
    writeText(root / "index.json", R"({
        "k1#r#0": {"relativePath": "../a.img", "byteSize": 1, "lastAccessed": 1},
        "k2#r#0": {"relativePath": "sub/a.img", "byteSize": 1, "lastAccessed": 1},
        "k3#r#0": {"relativePath": "a.png", "byteSize": 1, "lastAccessed": 1},
        "k4#r#0": {"relativePath": ".img", "byteSize": 1, "lastAccessed": 1, "extra": true},
        "k5#r#0": {"relativePath": "", "byteSize": 1, "lastAccessed": 1},
        "k6#r#0": {"relativePath": "b.img", "byteSize": -1, "lastAccessed": 1},
        "k7#r#0": {"relativePath": "..\\c.img", "byteSize": 1, "lastAccessed": 1},
        "k8#r#0": {"relativePath": "c.img", "byteSize": 0, "lastAccessed": 2.5, "averageColorHex": "#0A0B0C"}
    })");
    auto cache = open();
    std::set<std::string> kept;
    for (const auto& [text, entry] : cache->entries()) kept.insert(text);
    EXPECT_EQ(kept, (std::set<std::string>{"k4#r#0", "k8#r#0"}));
    EXPECT_EQ(cache->averageColorHex("k8", RemoteImageRendition{"r"}), "#0A0B0C");
}

TEST(RemoteDiskImageCachePaths, SafeRelativePaths) {
    const std::pair<std::string, bool> cases[] = {
        {"a.img", true},
        {".img", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../a.img", false},
        {"sub/a.img", false},
        {"a\\b.img", false},
        {"a.png", false},
        {"a.IMG", false},
        {std::string("a\0.img", 6), false},
    };
    for (const auto& [path, safe] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(RemoteDiskImageCache::isSafeRelativePath(path), safe);
    }
}

TEST_F(RemoteDiskImageCacheTest, VanishedFileDropsItsEntryOnceAndSaves) {
    auto cache = open();
    const fs::path file = cache->store("bytes.", key("gone"), false);
    cache->store("bytes.", key("stays"), false);
    fs::remove(file);
    EXPECT_FALSE(cache->fileURL(key("gone")).has_value());
    EXPECT_FALSE(open()->entries().contains("gone#thumbnail#0"));  // saved
    fs::remove(root / "index.json");
    EXPECT_FALSE(cache->fileURL(key("gone")).has_value());
    EXPECT_FALSE(fs::exists(root / "index.json"));  // second miss saves nothing
}

TEST_F(RemoteDiskImageCacheTest, StoresInABurstWriteTheIndexOnceASecondAndNothingIsLost) {
    const auto savedKeys = [&] {
        std::set<std::string> keys;
        for (const auto& [text, entry] : RemoteDiskImageCache(root, [] { return 0.0; }).entries()) keys.insert(text);
        return keys;
    };
    {
        auto cache = open();
        cache->store("1", key("a"), false);  // first store writes at once
        clock += 0.4;
        cache->store("2", key("b"), false);
        clock += 0.5;
        cache->store("3", key("c"), false);
        EXPECT_EQ(savedKeys(), std::set<std::string>{"a#thumbnail#0"});
        clock += 0.1;  // a second after the last write
        cache->store("4", key("d"), false);
        EXPECT_EQ(savedKeys().size(), 4u);

        cache->store("5", key("e"), false);
        EXPECT_EQ(savedKeys().size(), 4u);
        cache->flush();
        EXPECT_EQ(savedKeys().size(), 5u);

        cache->store("6", key("f"), false);
        cache->remove(key("nothing"));  // no change: still pending
        EXPECT_EQ(savedKeys().size(), 5u);
        cache->remove(key("a"));  // any other change writes everything
        EXPECT_EQ(savedKeys(), (std::set<std::string>{"b#thumbnail#0", "c#thumbnail#0", "d#thumbnail#0",
                                                      "e#thumbnail#0", "f#thumbnail#0"}));
        cache->store("7", key("g"), false);
    }
    EXPECT_TRUE(savedKeys().contains("g#thumbnail#0"));  // written when the cache goes
}

TEST_F(RemoteDiskImageCacheTest, StoringAgainReplacesSizeTimeAndColour) {
    auto cache = open();
    const fs::path first = cache->store(pngOf(Qt::red), key("a"), true);
    EXPECT_EQ(cache->averageColorHex("a", RemoteImageRendition{"thumbnail"}), "#FF0000");
    clock = 2000.5;
    const fs::path second = cache->store("xyz", key("a"), false);
    EXPECT_EQ(first, second);
    const auto entry = cache->entries().at("a#thumbnail#0");
    EXPECT_EQ(entry.byteSize, 3);
    EXPECT_EQ(entry.lastAccessed, 2000.5);
    EXPECT_FALSE(entry.averageColorHex.has_value());
    EXPECT_EQ(readFile(second), "xyz");
}

TEST_F(RemoteDiskImageCacheTest, AverageColourOfStoredThumbnails) {
    auto cache = open();
    QImage halves(64, 32, QImage::Format_RGB32);
    halves.fill(Qt::black);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) halves.setPixelColor(x, y, Qt::white);
    QByteArray halvesPNG;
    QBuffer buffer(&halvesPNG);
    buffer.open(QIODevice::WriteOnly);
    halves.save(&buffer, "PNG");

    cache->store(pngOf(Qt::red, 500, 300), key("red", "thumbnail", 0), true);
    cache->store(pngOf(Qt::blue), key("blue", "thumbnail", 3), true);
    cache->store("not an image", key("junk", "thumbnail", 0), true);
    cache->store(halvesPNG, key("grey", "thumbnail", 0), true);
    const RemoteImageRendition thumbnail{"thumbnail"};
    EXPECT_EQ(cache->averageColorHex("red", thumbnail), "#FF0000");
    EXPECT_FALSE(cache->averageColorHex("blue", thumbnail).has_value());  // bucket 3 only
    EXPECT_FALSE(cache->averageColorHex("junk", thumbnail).has_value());
    EXPECT_TRUE(cache->fileURL(key("junk", "thumbnail", 0)).has_value());
    const auto grey = cache->averageColorHex("grey", thumbnail);
    ASSERT_TRUE(grey.has_value());
    EXPECT_TRUE(*grey == "#808080" || *grey == "#7F7F7F") << *grey;
}

TEST_F(RemoteDiskImageCacheTest, RemoveAllLeavesOnlyAnEmptyIndex) {
    auto cache = open();
    cache->store("x", key("a"), false);
    fs::create_directories(root / "sub" / "deeper");
    writeText(root / "other.txt", "x");
    cache->removeAll();
    EXPECT_EQ(folderNames(root), std::set<std::string>{"index.json"});
    EXPECT_EQ(readFile(root / "index.json"), "{}");
    EXPECT_TRUE(cache->entries().empty());
}

TEST_F(RemoteDiskImageCacheTest, CancelledOrFailedStoreChangesNothing) {
    auto cache = open();
    cache->store("first", key("a"), false);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(cache->store("second", key("a"), false, stop.get_token()), CancellationError);
    EXPECT_THROW(cache->store("second", key("b"), false, stop.get_token()), CancellationError);
    const auto before = cache->entries();
    EXPECT_EQ(before.size(), 1u);

    // A folder where the file should go makes the write fail.
    fs::create_directories(root / RemoteDiskImageCache::fileName(key("c")));
    EXPECT_THROW(cache->store("third", key("c"), false), std::system_error);
    EXPECT_EQ(cache->entries(), before);
    EXPECT_EQ(open()->entries(), before);
}

TEST_F(RemoteDiskImageCacheTest, StoreStoppedWhileWaitingForTheLockWritesNothing) {
    // The clock runs under the cache's lock: holding it there keeps the lock
    // taken while a store starts, then the store's stop is requested.
    std::atomic<bool> hold = false;
    std::binary_semaphore held(0);
    std::binary_semaphore release(0);
    RemoteDiskImageCache cache(root, [&] {
        if (hold.exchange(false)) {
            held.release();
            release.acquire();
        }
        return 1000.0;
    });
    cache.store("first", key("held"), false);
    hold = true;
    std::thread holder([&] { cache.fileURL(key("held")); });
    held.acquire();
    std::stop_source stop;
    std::atomic<bool> cancelled = false;
    std::thread writer([&] {
        try {
            cache.store("late", key("late"), false, stop.get_token());
        } catch (const CancellationError&) {
            cancelled = true;
        }
    });
    stop.request_stop();
    release.release();
    holder.join();
    writer.join();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(cache.entries().contains(key("late").stringValue()));
    EXPECT_FALSE(fs::exists(root / RemoteDiskImageCache::fileName(key("late"))));
}

TEST_F(RemoteDiskImageCacheTest, SymbolicLinksNeverLeadOutOfTheRoot) {
    const fs::path outside = fs::path(directory.path().toStdString()) / "outside.img";
    writeText(outside, "precious");
    const fs::path realRoot = fs::path(directory.path().toStdString()) / "real";
    fs::create_directories(realRoot);
    const fs::path linkedRoot = fs::path(directory.path().toStdString()) / "linked";
    fs::create_directory_symlink(realRoot, linkedRoot);

    RemoteDiskImageCache cache(linkedRoot, [] { return 1.0; });
    const fs::path file = cache.store("data", key("a"), false);
    cache.store("data", key("b"), false);
    cache.store("data", key("c"), false);
    EXPECT_EQ(cache.fileURL(key("a")), file);  // a linked root is fine

    // Replace the cache files by links to a file outside the root.
    for (const auto* item : {"a", "b", "c"}) {
        const fs::path path = linkedRoot / RemoteDiskImageCache::fileName(key(item));
        fs::remove(path);
        fs::create_symlink(outside, path);
    }
    EXPECT_FALSE(cache.fileURL(key("a")).has_value());
    cache.remove(key("b"));
    cache.evictIfNeeded(RemoteImageCachePolicy({}, 0), MapContext{});
    cache.removeAll();
    EXPECT_EQ(readFile(outside), "precious");
}

TEST_F(RemoteDiskImageCacheTest, EvictionTrimsRenditionsOverBudget) {
    auto cache = open();
    const auto storeSized = [&](const std::string& item, const std::string& rendition, int size, double time) {
        clock = time;
        cache->store(QByteArray(size, 'x'), key(item, rendition, 0), false);
    };
    // preview: 30 protected + 40 + 50 recent + 10 disposable against 100.
    storeSized("P", "preview", 30, 1);
    storeSized("A", "preview", 40, 5);
    storeSized("B", "preview", 50, 4);
    storeSized("C", "preview", 10, 6);
    // thumbnail: exactly at its budget, left alone and not asked about.
    storeSized("T1", "thumbnail", 20, 1);
    storeSized("T2", "thumbnail", 30, 1);
    // other: not in the map, judged against the default of 15.
    storeSized("O1", "other", 10, 2);
    storeSized("O2", "other", 10, 1);

    MapContext context;
    context.importances = {{"P", RemoteImageCacheImportance::protected_},
                           {"A", RemoteImageCacheImportance::recent},
                           {"B", RemoteImageCacheImportance::recent}};
    const RemoteImageCachePolicy policy(
        {{RemoteImageRendition{"preview"}, 100}, {RemoteImageRendition{"thumbnail"}, 50}}, 15);
    const fs::path fileOfB = *cache->fileURL(key("B", "preview", 0));
    cache->evictIfNeeded(policy, context);

    std::set<std::string> left;
    for (const auto& [text, entry] : cache->entries()) left.insert(text);
    EXPECT_EQ(left,
              (std::set<std::string>{"P#preview#0", "A#preview#0", "T1#thumbnail#0", "T2#thumbnail#0", "O1#other#0"}));
    for (const auto& text : context.asked) EXPECT_EQ(text.find("thumbnail"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(fileOfB));
    EXPECT_EQ(open()->entries().size(), 5u);
}

TEST_F(RemoteDiskImageCacheTest, EvictionIgnoresKeyTextsOutsideTheCanonicalForm) {
    fs::create_directories(root);
    const std::string name1 = std::string(64, '1') + ".img";
    const std::string name2 = std::string(64, '2') + ".img";
    writeText(root / name1, "x");
    writeText(root / name2, "x");
    writeText(root / "index.json", R"({
        "no-hash": {"relativePath": ")" +
                                       name1 + R"(", "byteSize": 500, "lastAccessed": 1},
        "a#b#+7": {"relativePath": ")" +
                                       name2 + R"(", "byteSize": 500, "lastAccessed": 1}
    })");
    auto cache = open();
    fs::remove(root / "index.json");
    MapContext context;
    cache->evictIfNeeded(RemoteImageCachePolicy({}, 0), context);
    EXPECT_TRUE(context.asked.empty());
    EXPECT_EQ(cache->entries().size(), 2u);
    EXPECT_TRUE(fs::exists(root / name1));
    EXPECT_TRUE(fs::exists(root / name2));
    EXPECT_TRUE(fs::exists(root / "index.json"));  // rewritten in every case
}

TEST(RemoteDiskImageCacheRoot, ResolvedRootDirectory) {
    EXPECT_EQ(RemoteDiskImageCache::resolvedRootDirectory(fs::path("/c"), "/t", "ns"), fs::path("/c/ns/ImageCache"));
    EXPECT_EQ(RemoteDiskImageCache::resolvedRootDirectory(std::nullopt, "/t", "ns"), fs::path("/t/ns/ImageCache"));
    EXPECT_EQ(RemoteDiskImageCache::defaultRoot().filename(), "ImageCache");
}

}  // namespace
}  // namespace ovra
