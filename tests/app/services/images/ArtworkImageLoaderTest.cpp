/*
 * Drives an ArtworkImageLoader through its phases with a provider whose futures stay open until
 * the test settles them. A load puts a promise in one of the provider's queues; the test later
 * completes or fails it, runs the event loop, and checks the loader's phase, image and signals.
 * Because the test picks the order of completion, it can let an older request finish last, stop a
 * task midway or destroy the loader during a load. The common rule under test is that only the
 * newest request may change what the loader shows.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>

#include <QCoreApplication>
#include <QPromise>
#include <QSignalSpy>

#include "catalog/Artwork.hpp"
#include "content/HistoricalSourceImage.hpp"
#include "fastimagepipeline/CancellationError.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "services/images/ArtworkImageProviding.hpp"

namespace ovra {
namespace {

using Phase = ArtworkImageLoader::Phase;

// Hands out futures the test settles when it likes.
class FakeProvider final : public ArtworkImageProviding, public HistoricalSourceImageProviding {
public:
    // Holds promises in the order of the requests, with thumbnails, previews and inspection images
    // in one queue, so index 0 is the oldest whatever its kind. Keeping them here matters: a
    // QPromise destroyed unfinished cancels its future.
    std::deque<std::shared_ptr<QPromise<CachedImage>>> pending;
    std::deque<std::shared_ptr<QPromise<QImage>>> historical;

    QFuture<CachedImage> next() {
        auto promise = std::make_shared<QPromise<CachedImage>>();
        // Marks the future as running, so the loader sees work under way until the test finishes
        // it.
        promise->start();
        pending.push_back(promise);
        return promise->future();
    }
    // Priority, callback and stop token are ignored. The provider never reacts to a stop, so
    // whatever happens after one is the loader's own doing.
    QFuture<CachedImage> thumbnail(const Artwork&, ImageLoadPriority, std::function<void()>, std::stop_token) override {
        return next();
    }
    QFuture<CachedImage> preview(const Artwork&, ImageLoadPriority, int, std::stop_token) override { return next(); }
    QFuture<CachedImage> inspectionImage(const Artwork&, ImageLoadPriority, int, std::stop_token) override {
        return next();
    }
    // The peeks always miss, so no image can reach the loader except through a future or adopt().
    std::optional<QImage> peekMemoryCachedPreview(const std::string&, int) override { return std::nullopt; }
    std::optional<QImage> peekMemoryCachedThumbnail(const std::string&) override { return std::nullopt; }
    std::optional<QImage> peekMemoryCachedImage(const std::string&, const std::string&, int) override {
        return std::nullopt;
    }
    QFuture<std::optional<std::string>> averageColorHex(const std::string&) override { return {}; }
    QFuture<QImage> image(const HistoricalSourceImage&, int, ImageLoadPriority, std::stop_token) override {
        auto promise = std::make_shared<QPromise<QImage>>();
        promise->start();
        historical.push_back(promise);
        return promise->future();
    }
};

// Each call makes new pixel data with its own cacheKey, while copies share it. The tests compare
// that key to tell which bitmap arrived, not what it looks like.
QImage bitmap(QColor color) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The result has to be added before finish(), since nothing can be added to a finished promise.
void succeed(QPromise<CachedImage>& promise, const QImage& image) {
    promise.addResult(CachedImage{image, QSizeF(image.size()), std::nullopt});
    promise.finish();
}

template <class T>
void failWith(QPromise<T>& promise, std::exception_ptr error) {
    // Taken as an exception_ptr, the error keeps its type, so the loader can tell a
    // CancellationError from an ordinary failure.
    promise.setException(error);
    promise.finish();
}

// Runs what the settled futures have queued for this thread. It does not wait, which is enough
// because the promises are settled on this same thread.
void settle() { QCoreApplication::processEvents(); }

class ArtworkImageLoaderTest : public testing::Test {
protected:
    // Declared before the loader and so destroyed after it: promises still open at the end are
    // dropped when the loader is already gone.
    FakeProvider provider;
    ArtworkImageLoader loader;
    Artwork first;
    Artwork second;
};

TEST_F(ArtworkImageLoaderTest, TheNewestRequestWins) {
    QSignalSpy changes(&loader, &ArtworkImageLoader::phaseChanged);
    loader.loadThumbnail(first, ImageLoadPriority::visibleThumbnail, {}, provider);
    loader.loadThumbnail(second, ImageLoadPriority::visibleThumbnail, {}, provider);
    EXPECT_EQ(loader.phase(), Phase::loading);
    EXPECT_EQ(changes.count(), 1);  // loading once, not twice
    const QImage secondImage = bitmap(Qt::blue);
    // Settles the second request before the first, so the outdated image arrives last and would
    // replace the right one if arrival order decided.
    succeed(*provider.pending[1], secondImage);
    settle();
    succeed(*provider.pending[0], bitmap(Qt::red));
    settle();
    EXPECT_EQ(loader.phase(), Phase::loaded);
    EXPECT_EQ(loader.image().cacheKey(), secondImage.cacheKey());
    // One change to loading and one to loaded; the late red image adds none.
    EXPECT_EQ(changes.count(), 2);
}

TEST(ArtworkImageLoader, ALoaderGoneBeforeItsWorkEndsIsNeverTold) {
    // The same two outcomes reach a live loader (its phase changes once more);
    // a loader that went away hears of neither.
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "loader gone" : "loader alive");
        FakeProvider provider;
        Artwork artwork;
        // A separate object serves as the connection's context, so the connection ends with the
        // loader and not with the listener.
        QObject listener;
        int told = 0;
        auto loader = std::make_unique<ArtworkImageLoader>();
        QObject::connect(loader.get(), &ArtworkImageLoader::phaseChanged, &listener, [&] { ++told; });
        loader->loadThumbnail(artwork, ImageLoadPriority::visibleThumbnail, {}, provider);
        // Outdates the thumbnail just requested. In the live case the success of request 0 is
        // therefore ignored and the failure of request 1 counts, which takes `told` from 1 to 2.
        loader->loadPreview(artwork, 800, provider);
        EXPECT_EQ(told, 1);  // loading
        // Destroyed with both futures open, so each outcome below arrives with no loader to
        // receive it.
        if (gone) loader.reset();
        succeed(*provider.pending[0], bitmap(Qt::red));
        failWith(*provider.pending[1], std::make_exception_ptr(std::runtime_error("offline")));
        settle();
        EXPECT_EQ(told, gone ? 1 : 2);
    }
}

TEST_F(ArtworkImageLoaderTest, OutcomesOfTheNewestRequest) {
    const struct {
        const char* name;
        // Whether the stop is requested before the error arrives. A plain failure gives failed,
        // but the same kind of error after a stop gives idle, as a cancellation does.
        bool stopFirst;
        std::exception_ptr error;
        Phase expected;
    } cases[] = {
        {"a failure", false, std::make_exception_ptr(std::runtime_error("network")), Phase::failed},
        {"a cancellation", false, std::make_exception_ptr(CancellationError()), Phase::idle},
        {"a failure after the view's task stopped", true, std::make_exception_ptr(std::runtime_error("x")),
         Phase::idle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new loader for each case, while the provider is shared and its queue keeps growing;
        // back() is thus the promise of the current case.
        ArtworkImageLoader fresh;
        std::stop_source stop;
        fresh.loadPreview(first, 1920, provider, stop.get_token());
        if (c.stopFirst) stop.request_stop();
        failWith(*provider.pending.back(), c.error);
        settle();
        EXPECT_EQ(fresh.phase(), c.expected);
    }
    // A result that arrives after the view's task stopped is not shown.
    ArtworkImageLoader stopped;
    std::stop_source stop;
    stopped.loadPreview(first, 1920, provider, stop.get_token());
    stop.request_stop();
    succeed(*provider.pending.back(), bitmap(Qt::red));
    settle();
    EXPECT_EQ(stopped.phase(), Phase::idle);
}

TEST_F(ArtworkImageLoaderTest, AdoptAndResetOutdateLoadsInFlight) {
    loader.loadPreview(first, 1920, provider);
    const QImage peeked = bitmap(Qt::green);
    // Shows a bitmap without a request and must count as newer than the open load, whose red
    // result then changes nothing.
    loader.adopt(peeked);
    succeed(*provider.pending.back(), bitmap(Qt::red));
    settle();
    EXPECT_EQ(loader.image().cacheKey(), peeked.cacheKey());

    QSignalSpy changes(&loader, &ArtworkImageLoader::phaseChanged);
    loader.adopt(peeked);  // the very same bitmap: no change
    EXPECT_EQ(changes.count(), 0);

    loader.loadPreview(second, 1920, provider);
    // Returns to idle at once and outdates the load, so its later success brings back neither an
    // image nor a key.
    loader.reset();
    EXPECT_EQ(loader.phase(), Phase::idle);
    succeed(*provider.pending.back(), bitmap(Qt::red));
    settle();
    EXPECT_EQ(loader.phase(), Phase::idle);
    EXPECT_FALSE(loader.loadedKey());
}

// A historical load is keyed by plate, address and size. The key is recorded with the image, so a
// repeat is skipped only once that image is shown.
TEST_F(ArtworkImageLoaderTest, KeyedLoadsSkipTheImageShown) {
    HistoricalSourceImage plate;
    plate.id = "plate";
    plate.imageURL = *Url::parse("https://example.org/plate.jpg");
    loader.loadHistoricalSourceImage(plate, 1280, ImageLoadPriority::visibleThumbnail, provider);
    // While it loads, the same key starts a new load (nothing is shown yet).
    loader.loadHistoricalSourceImage(plate, 1280, ImageLoadPriority::visibleThumbnail, provider);
    ASSERT_EQ(provider.historical.size(), 2u);
    // Completes the newer of the two requests; the older one stays open until the end of the test.
    provider.historical[1]->addResult(bitmap(Qt::red));
    provider.historical[1]->finish();
    settle();
    // The key joins id, address and pixel size with bars.
    EXPECT_EQ(loader.loadedKey(), "plate|https://example.org/plate.jpg|1280");
    // The generation must stay equal across the repeated call, which shows that it was skipped
    // before it counted as a request.
    const auto generation = loader.requestGeneration();
    loader.loadHistoricalSourceImage(plate, 1280, ImageLoadPriority::visibleThumbnail, provider);
    EXPECT_EQ(provider.historical.size(), 2u);
    EXPECT_EQ(loader.requestGeneration(), generation);
    EXPECT_EQ(loader.phase(), Phase::loaded);
    // Only the size differs, 2000 against 1280, but that makes another key, so a third request
    // goes out and the phase returns to loading.
    loader.loadHistoricalSourceImage(plate, 2000, ImageLoadPriority::visibleThumbnail, provider);
    EXPECT_EQ(provider.historical.size(), 3u);
    EXPECT_EQ(loader.phase(), Phase::loading);
    // Ends the two futures still open, without a result, before the fixture is torn down.
    provider.historical[0]->finish();
    provider.historical[2]->finish();
}

}  // namespace
}  // namespace ovra
