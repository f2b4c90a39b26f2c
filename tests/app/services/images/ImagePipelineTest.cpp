/*
 * Checks how image requests are built, and loads images through ImagePipeline from a local HTTP
 * server with scripted answers. The request tests start no load: they compare keys, addresses and
 * persistence. The loading tests script an answer for a path, wait on the returned future, then
 * look at the memory cache, the disk cache and the server's request count to tell where the image
 * came from. The fixture shares its two caches with the pipeline, so a test can fill or inspect
 * them directly. The last test builds its own pipeline with small caps and lets the server send
 * bodies without end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <limits>
#include <optional>
#include <set>

#include <QFile>
#include <QTemporaryDir>

#include "FaultHttpServer.hpp"
#include "fastimagepipeline/RemoteDiskImageCache.hpp"
#include "fastimagepipeline/RemoteImagePipelineError.hpp"
#include "images/ArtworkImageURLs.hpp"
#include "images/OvraCDNImageURLs.hpp"
#include "services/images/ImagePipeline.hpp"
#include "support/LoopbackRenditionResolver.hpp"

namespace fs = std::filesystem;

namespace ovra {
namespace {

using testsupport::FaultHttpServer;
using testsupport::FaultResponse;
using testsupport::jpegBytes;
using testsupport::LoopbackRenditionResolver;

// Both addresses are derived from the id, so artworks with different ids never share one. A width
// of 0 stands for an unknown size in the wallpaper test.
Artwork artwork(std::string id, std::int64_t width = 3000, std::int64_t height = 2000) {
    Artwork a;
    a.id = std::move(id);
    a.imageURL = *Url::parse("https://commons.wikimedia.org/wiki/Special:FilePath/" + a.id + ".jpg");
    a.thumbnailURL = *Url::parse("https://commons.wikimedia.org/wiki/Special:FilePath/" + a.id + ".jpg?width=500");
    a.imageWidth = width;
    a.imageHeight = height;
    return a;
}

class ImagePipelineTest : public testing::Test {
protected:
    // The default member initializers have run before this body, so server, memory, disk and root
    // are ready to be handed over.
    ImagePipelineTest() {
        ImagePipeline::Components components;
        components.session = ImagePipeline::makeDefaultSession();
        components.memoryCache = memory;
        components.diskCache = disk;
        components.limiter = std::make_shared<RemotePriorityTaskLimiter>(12);
        components.urlResolver = std::make_shared<LoopbackRenditionResolver>(server);
        // The callback reads root through this, so the pipeline must not outlive the fixture. It
        // joins root and the file name without looking whether the file exists; a source without a
        // bundled name gives nullopt.
        components.bundledFile = [this](const HistoricalSourceImage& source) -> std::optional<fs::path> {
            if (!source.bundledFileName) return std::nullopt;
            return root / *source.bundledFileName;
        };
        components.maxConcurrentDecodes = 2;
        pipeline = std::make_unique<ImagePipeline>(std::move(components));
    }

    // The order of these members matters: root is read from directory and disk is built from root.
    // Destruction runs backwards, so the pipeline goes first, while the caches, the server and the
    // folder it uses are still there.
    QTemporaryDir directory;
    fs::path root = fs::path(directory.path().toStdString());
    FaultHttpServer server;
    std::shared_ptr<RemoteMemoryImageCache> memory = std::make_shared<RemoteMemoryImageCache>(150'000'000);
    std::shared_ptr<RemoteDiskImageCache> disk = std::make_shared<RemoteDiskImageCache>(root / "ImageCache");
    std::unique_ptr<ImagePipeline> pipeline;
};

TEST(ImagePipelineRequests, TablePerVariant) {
    // Neither a session nor bundledFile is set, as this test only builds requests and downloads
    // nothing.
    ImagePipeline::Components components;
    components.memoryCache = std::make_shared<RemoteMemoryImageCache>(1000);
    QTemporaryDir directory;
    components.diskCache = std::make_shared<RemoteDiskImageCache>(directory.path().toStdString());
    components.limiter = std::make_shared<RemotePriorityTaskLimiter>(12);
    components.urlResolver = std::make_shared<OvraCDNImageURLs>(true, "cdn.example");
    components.fallbackResolver = std::make_shared<ArtworkImageURLs>();
    ImagePipeline pipeline(std::move(components));
    const Artwork a = artwork("starry-night");

    // Without a target width the bucket is 0; 1600 falls in bucket 1, and 1920 and 3024 share
    // bucket 2. The thumbnail is the one variant whose stored copy is limited in width, to 500,
    // and the original is the one that is neither stored nor given a fallback.
    const struct {
        ImageVariant variant;
        std::optional<std::int64_t> target;
        std::int64_t bucket;
        RemoteImagePersistence persistence;
        std::optional<std::int64_t> persistedMax;
        bool fallback;
    } cases[] = {
        {ImageVariant::thumbnail, std::nullopt, 0, RemoteImagePersistence::deferred, 500, true},
        {ImageVariant::preview, 1600, 1, RemoteImagePersistence::required, std::nullopt, true},
        {ImageVariant::preview, 1920, 2, RemoteImagePersistence::required, std::nullopt, true},
        {ImageVariant::wallpaper, 3024, 2, RemoteImagePersistence::required, std::nullopt, true},
        {ImageVariant::original, std::nullopt, 0, RemoteImagePersistence::none, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.variant)));
        const RemoteImageRequest r = pipeline.request(a, c.variant, c.target);
        EXPECT_EQ(r.key.itemID, "starry-night");
        EXPECT_EQ(r.key.rendition.rawValue, rawValue(c.variant));
        EXPECT_EQ(r.key.sizeBucket, c.bucket);
        EXPECT_EQ(r.persistence, c.persistence);
        EXPECT_EQ(r.persistedMaxPixelWidth, c.persistedMax);
        EXPECT_EQ(r.targetPixelWidth, c.target);
        EXPECT_EQ(r.fallbackURL.has_value(), c.fallback);
        EXPECT_FALSE(r.localFileURL);
        // For the original no host is pinned down; the table checks its key, its persistence and
        // its missing fallback.
        if (c.variant != ImageVariant::original) {
            EXPECT_EQ(r.url.host(), "cdn.example");
        }
    }
}

// A historical image is asked at its own address, unless the pipeline is
// given another place to ask (the development image host).
TEST(ImagePipelineRequests, HistoricalImageAddress) {
    HistoricalSourceImage source;
    source.id = "amman-printing-shop-1568";
    source.imageURL = *Url::parse("https://upload.wikimedia.org/wikipedia/commons/f/f8/Printer_in_1568-ce.png");
    // Each call builds a pipeline and a folder of its own and drops both on return. The request is
    // returned by value, so it can be read afterwards.
    const auto requestOf = [&](std::function<Url(const HistoricalSourceImage&, int)> historicalURL) {
        ImagePipeline::Components components;
        components.memoryCache = std::make_shared<RemoteMemoryImageCache>(1000);
        QTemporaryDir directory;
        components.diskCache = std::make_shared<RemoteDiskImageCache>(directory.path().toStdString());
        components.limiter = std::make_shared<RemotePriorityTaskLimiter>(12);
        components.urlResolver = std::make_shared<OvraCDNImageURLs>(true, "cdn.example");
        components.historicalURL = std::move(historicalURL);
        return ImagePipeline(std::move(components)).historicalRequest(source, 1280);
    };
    // An empty function means no other place to ask, so the image's own address is used as it
    // stands.
    EXPECT_EQ(requestOf({}).url.toString().toStdString(), source.imageURL.text());
    const RemoteImageRequest local = requestOf([](const HistoricalSourceImage& image, int width) {
        return *Url::parse("http://127.0.0.1:8765/historical/" + image.id + "/" + std::to_string(width));
    });
    EXPECT_EQ(local.url.toString().toStdString(), "http://127.0.0.1:8765/historical/amman-printing-shop-1568/1280");
    EXPECT_FALSE(local.fallbackURL);
    // The key is made of the id and the width, not of the address: it does not show that this
    // image was asked from another host.
    EXPECT_EQ(local.key.stringValue(), "historical-source-amman-printing-shop-1568#historical-context#1280");
}

TEST(ImagePipelineRequests, UserAgentAndWallpaperWidth) {
    EXPECT_EQ(ImagePipeline::userAgent(""), "Ovra/dev (https://ovra.app; https://ovra.app/support)");
    EXPECT_EQ(ImagePipeline::userAgent("1.2"), "Ovra/1.2 (https://ovra.app; https://ovra.app/support)");

    const Artwork wide = artwork("wide", 2000, 1000);
    // The picture is twice as wide as high, so filling a height of 1964 takes 1964 × 2 = 3928
    // pixels of width, more than the screen's 3024. The larger of the two is the target. With an
    // unknown picture width, as on the next line, the screen width alone counts.
    EXPECT_EQ(ImagePipeline::wallpaperTargetPixelWidth(wide, QSizeF(3024, 1964)), 3928);
    EXPECT_EQ(ImagePipeline::wallpaperTargetPixelWidth(artwork("unknown", 0, 1000), QSizeF(3024, 1964)), 3024);
    // Sizes that are no screen count as 1920 × 1200.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::int64_t fallback = ImagePipeline::wallpaperTargetPixelWidth(wide, QSizeF(1920, 1200));
    for (const QSizeF size :
         {QSizeF(nan, 1200), QSizeF(1920, inf), QSizeF(-5, 1200), QSizeF(0, 0), QSizeF(1e300, 1e300)}) {
        EXPECT_EQ(ImagePipeline::wallpaperTargetPixelWidth(wide, size), fallback);
    }
}

TEST_F(ImagePipelineTest, PreviewBucketsPeeksAndTheUserAgent) {
    server.script("/a/preview", {FaultResponse::ok(jpegBytes(64, 48))});
    const Artwork a = artwork("a");
    // result() blocks until the future is finished, so the peeks below run after the image has
    // entered the memory cache.
    const CachedImage shown = pipeline->preview(a, ImageLoadPriority::detailPreview, 1600, {}).result();
    ASSERT_TRUE(shown.fileURL);
    // The image was loaded for 1600 and is found for 1280, as both widths fall in bucket 1. Equal
    // cache keys show that it is the same image data and not a second decode.
    EXPECT_EQ(pipeline->peekMemoryCachedPreview("a", 1280)->cacheKey(), shown.image.cacheKey());
    EXPECT_EQ(pipeline->peekMemoryCachedImage("a", "preview", 1)->cacheKey(), shown.image.cacheKey());
    // A width of 1920 belongs to bucket 2, so the smaller image already in memory must not answer
    // for it.
    EXPECT_FALSE(pipeline->peekMemoryCachedPreview("a", 1920));
    EXPECT_FALSE(pipeline->peekMemoryCachedThumbnail("a"));
    EXPECT_EQ(server.lastHeader("/a/preview", "User-Agent"), "Ovra/dev (https://ovra.app; https://ovra.app/support)");
}

TEST_F(ImagePipelineTest, ReleasingTheMemoryCacheKeepsImagesOnDisk) {
    server.script("/a/preview", {FaultResponse::ok(jpegBytes(64, 48))});
    const Artwork a = artwork("a");
    const CachedImage first = pipeline->preview(a, ImageLoadPriority::detailPreview, 1600, {}).result();
    // Makes sure the image was in memory first; without this the empty peek after the release
    // would prove nothing.
    ASSERT_TRUE(pipeline->peekMemoryCachedPreview("a", 1280));
    pipeline->releaseMemoryCache();
    EXPECT_EQ(memory->count(), 0u);
    EXPECT_FALSE(pipeline->peekMemoryCachedPreview("a", 1280));
    // Asked again, it comes from the disk cache, not the network.
    const CachedImage again = pipeline->preview(a, ImageLoadPriority::detailPreview, 1600, {}).result();
    // Sizes are compared and not cache keys, because an image read again from disk is decoded into
    // new data.
    EXPECT_EQ(again.image.size(), first.image.size());
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(ImagePipelineTest, WallpaperFilesAndCacheOnlyAnswers) {
    server.script("/a/wallpaper", {FaultResponse::ok(jpegBytes(300, 200))});
    const Artwork a = artwork("a", 300, 200);
    const QSizeF screen(3024, 1964);
    // Before any download the cache-only question gives an empty answer, and the request count of
    // 0 shows that it did not start a load on the side.
    EXPECT_FALSE(pipeline->cachedWallpaperIfAvailable(a, screen).result());
    EXPECT_EQ(server.requests(), 0);

    const WallpaperReadyFile ready =
        pipeline->wallpaperReady(a, ImageLoadPriority::currentWallpaper, screen, {}).result();
    EXPECT_EQ(ready.artworkId, "a");
    EXPECT_TRUE(fs::exists(ready.fileURL));
    // The size is that of the picture in the file, 300 × 200, and not the width asked for the 3024
    // × 1964 screen.
    EXPECT_EQ(ready.pixelSize, QSizeF(300, 200));
    const auto cached = pipeline->cachedWallpaperIfAvailable(a, screen).result();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->fileURL, ready.fileURL);
    EXPECT_EQ(cached->pixelSize, QSizeF(300, 200));
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(ImagePipelineTest, HistoricalImagesFromTheirResourceCopy) {
    const QByteArray bytes = jpegBytes(2400, 1600);
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the pipeline opens it.
    std::ofstream(root / "plate.jpg", std::ios::binary).write(bytes.constData(), bytes.size());
    HistoricalSourceImage source;
    source.id = "plate";
    // The address leads to the test server, so a download in place of the bundled file would show
    // in the request count below.
    source.imageURL = *Url::parse(server.url("/plate.jpg").toString().toStdString());
    source.bundledFileName = "plate.jpg";
    // The file is 2400 pixels wide, so both 1280 and 2000 are reductions and can be met exactly.
    // Each width has its own key, which makes two entries in memory from one file.
    EXPECT_EQ(pipeline->image(source, 1280, ImageLoadPriority::visibleThumbnail, {}).result().width(), 1280);
    EXPECT_EQ(pipeline->image(source, 2000, ImageLoadPriority::visibleThumbnail, {}).result().width(), 2000);
    EXPECT_EQ(memory->count(), 2u);
    EXPECT_EQ(server.requests(), 0);
    EXPECT_EQ(pipeline->historicalRequest(source, 1280).key.stringValue(),
              "historical-source-plate#historical-context#1280");
}

TEST_F(ImagePipelineTest, MaintenanceKeepsOnlyProtectedArtworksUnderZeroBudgets) {
    // Two artworks with three renditions each, and one historical image below, make seven entries
    // for maintenance to choose from.
    for (const std::string id : {"liked", "other"}) {
        for (const std::string rendition : {"thumbnail", "preview", "wallpaper"}) {
            disk->store("bytes", RemoteImageCacheKey{id, RemoteImageRendition{rendition}, 0}, false);
        }
    }
    disk->store("bytes", RemoteImageCacheKey{"historical-source-x", RemoteImageRendition{"historical-context"}, 640},
                false);
    // With every budget at zero, nothing may stay for lack of pressure: what remains is there
    // because it is protected.
    const CachePolicy zero{0, 0, 0, 0};
    CacheContextSnapshot empty;
    CacheContextSnapshot liking;
    liking.likedArtworkIds = {"liked"};
    // Maintenance returns a future, so the entries may be read only after it has finished.
    pipeline->performMaintenance(zero, liking, {}).waitForFinished();
    std::set<std::string> kept;
    for (const auto& [text, entry] : disk->entries()) kept.insert(text);
    EXPECT_EQ(kept, (std::set<std::string>{"liked#thumbnail#0", "liked#preview#0", "liked#wallpaper#0"}));
    // The same budgets without a liked artwork now remove the three entries that were kept, so it
    // was the context that held them.
    pipeline->performMaintenance(zero, empty, {}).waitForFinished();
    EXPECT_TRUE(disk->entries().empty());
}

// Resident memory of this process now and at its peak since the last reset
// (bytes; the peak is the current value where the kernel cannot reset it).
std::int64_t residentBytes(const char* field) {
    // The field is given with its colon, as in "VmRSS:". For a line "VmRSS: 2048 kB" the prefix is
    // cut off, the first word 2048 is read and multiplied by 1024, giving 2097152 bytes. A file
    // that cannot be opened or a field that is not found gives 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

bool resetPeakResident() {
    // Writing 5 to clear_refs sets the peak, VmHWM, back to the present resident size. On false
    // the caller must not use VmHWM, which would still hold an older peak.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// A server that answers with a chunked body that never ends: the download
// is cut off where the bytes arrive, once past the per-image cap, and fails
// with its error; memory stays within the caps; nothing enters the cache.
TEST(ImagePipelineEndlessBodies, EveryKindOfDownloadIsCutOffAtItsCapAndFails) {
    QTemporaryDir directory;
    const fs::path root = fs::path(directory.path().toStdString());
    FaultHttpServer server;
    auto memory = std::make_shared<RemoteMemoryImageCache>(150'000'000);
    auto disk = std::make_shared<RemoteDiskImageCache>(root / "ImageCache");
    ImagePipeline::Components components;
    components.session = ImagePipeline::makeDefaultSession();
    components.session.maxBodyBytes = 24LL * 1024 * 1024;
    components.session.maxBytesInFlight = 48LL * 1024 * 1024;
    components.memoryCache = memory;
    components.diskCache = disk;
    components.limiter = std::make_shared<RemotePriorityTaskLimiter>(12);
    components.urlResolver = std::make_shared<LoopbackRenditionResolver>(server);
    // With no bundled copy the historical image has to go to the network like the other kinds.
    components.bundledFile = [](const HistoricalSourceImage&) -> std::optional<fs::path> { return std::nullopt; };
    components.maxConcurrentDecodes = 2;
    // Retries follow at once.
    components.pause = [](std::chrono::milliseconds, std::function<void()> fire) { fire(); };
    // Computed before components is moved into the pipeline on the next line. The sum is 24 + 48 =
    // 72 MiB.
    const std::int64_t caps = components.session.maxBodyBytes + components.session.maxBytesInFlight;
    auto pipeline = std::make_unique<ImagePipeline>(std::move(components));

    // One image that loads, so the cache holds something to stay consistent with.
    server.script("/kept/thumbnail", {FaultResponse::ok(jpegBytes(64, 48))});
    ASSERT_EQ(pipeline->thumbnail(artwork("kept"), ImageLoadPriority::visibleThumbnail, {}, {}).result().image.width(),
              64);

    struct Case {
        const char* kind;
        QString path;
        std::function<void()> load;
    };
    HistoricalSourceImage historical;
    historical.id = "plate";
    historical.imageURL = *Url::parse(server.url("/plate.jpg").toString().toStdString());
    const Case cases[] = {
        {"artwork thumbnail", "/a/thumbnail",
         [&] { pipeline->thumbnail(artwork("a"), ImageLoadPriority::visibleThumbnail, {}, {}).result(); }},
        {"artwork preview", "/a/preview",
         [&] { pipeline->preview(artwork("a"), ImageLoadPriority::detailPreview, 1600, {}).result(); }},
        {"historical image", "/plate.jpg",
         [&] { pipeline->image(historical, 1280, ImageLoadPriority::visibleThumbnail, {}).result(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Scripted just before the load, so each kind meets the endless body on its own path.
        server.script(c.path, {FaultResponse::endless()});
        // Measured per kind: what a download holds comes back when it ends
        // (a sanitizer keeps freed blocks for a while, so the figure is not
        // carried from one kind to the next).
        const bool peakResets = resetPeakResident();
        const std::int64_t before = residentBytes("VmRSS:");
        // The server's counter runs on over all kinds, so only the difference belongs to this one.
        const std::int64_t sentBefore = server.endlessBytesSent();
        std::optional<RemoteImagePipelineError::Kind> failure;
        // result() throws the load's error again in this thread. If nothing is thrown, failure
        // stays empty and the comparison below fails; an exception of another type ends the test.
        try {
            c.load();
        } catch (const RemoteImagePipelineError& error) {
            failure = error.kind();
        }
        EXPECT_EQ(failure, RemoteImagePipelineError::Kind::invalidImageData) << "fails as an image too large";
        // Retries may add requests, so the count is a lower bound. It must not be 0, since the
        // limit on the bytes sent is multiplied by it.
        ASSERT_GE(server.requests(c.path), 1);
        // Each request read at most the cap and what the buffers on the way
        // hold before the connection was dropped.
        const std::int64_t sent = server.endlessBytesSent() - sentBefore;
        // Each request is allowed the 24 MiB cap and 16 MiB for buffers: 40 MiB for one request,
        // 80 MiB for two.
        EXPECT_LT(sent, server.requests(c.path) * (24LL + 16) * 1024 * 1024);
        // The server may notice the closed connection later than the load fails here, so this
        // waits and does not look just once.
        EXPECT_TRUE(FaultHttpServer::waitUntil([&] { return server.clientAborts() >= server.requests(c.path); }))
            << "the connection is closed";
        const std::int64_t peak = peakResets ? residentBytes("VmHWM:") : residentBytes("VmRSS:");
        // The growth allowed is the 72 MiB of caps and 64 MiB of margin, 136 MiB in all; a body
        // collected without limit would pass it.
        EXPECT_LT(peak - before, caps + 64LL * 1024 * 1024);
    }

    // The cache index holds the image that loaded and nothing of the failed ones.
    pipeline->shutdown();
    pipeline.reset();
    std::set<std::string> kept;
    for (const auto& [text, entry] : RemoteDiskImageCache(root / "ImageCache").entries()) {
        kept.insert(text);
        EXPECT_TRUE(fs::exists(root / "ImageCache" / entry.relativePath)) << text;
    }
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept.begin()->starts_with("kept#"));
    // Counts the image files themselves, because a leftover without an index entry would not show
    // in the loop above. Other files in the folder, with another extension, are passed over.
    std::size_t files = 0;
    for (const auto& file : fs::directory_iterator(root / "ImageCache"))
        if (file.path().extension() == ".img") ++files;
    EXPECT_EQ(files, 1u) << "no partial file left behind";
}

}  // namespace
}  // namespace ovra
