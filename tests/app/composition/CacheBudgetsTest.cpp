// The caches listed in CacheBudgets: each, filled well past its budget with
// entries of known size, holds no more than its budget and still holds
// something; the listed budgets add up to the total the list states.
#include <QColor>
#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arthistory/graph/ArtistGraphText.hpp"
#include "arthistory/shared/ArtistFacePool.hpp"
#include "arthistory/timeline/TimelinePaintCache.hpp"
#include "fastimagepipeline/RemoteMemoryImageCache.hpp"
#include "support/ArtistFaceFixtures.hpp"
#include "support/CacheBudgets.hpp"
#include "support/CacheMeter.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/WaitFor.hpp"
#include "viewers/MapTileSource.hpp"

namespace ovra {
namespace {

TEST(CacheBudgets, TheListedBudgetsAddUpToTheStatedTotal) {
    EXPECT_EQ(cacheBudgetSum(), cacheBudgetTotal);
    for (const CacheBudget& budget : cacheBudgets) {
        SCOPED_TRACE(std::string(budget.name));
        EXPECT_FALSE(budget.name.empty());
        EXPECT_GT(budget.bytes, 0);
    }
}

// One cache under test: `add` puts the entry numbered i in it (each a new
// key) and says how many bytes it added, `held` is what the cache holds.
struct Filler {
    std::function<std::int64_t(int)> add;
    std::function<std::int64_t()> held;
    std::shared_ptr<void> owner;
};

struct Row {
    MemoryCache cache;
    std::function<Filler()> make;
};

std::int64_t bytesOf(const QImage& image) { return std::int64_t(image.width()) * image.height() * 4; }

Artwork faceArtwork(int i) {
    Artwork artwork;
    artwork.id = "budget" + std::to_string(i);
    artwork.artistId = "artist";
    return artwork;
}

// Faces load in batches: a batch is asked for, then waited for.
struct Faces {
    fakes::TemporaryFaceFolder folder;
    fakes::InstantThumbnails images;
    ArtistFacePool pool;
    static constexpr int batch = 40;
};

std::vector<Row> rows() {
    return {
        {MemoryCache::decodedImages,
         [] {
             // The pipeline's cost is the picture's pixel size: no pixels needed.
             auto cache = std::make_shared<RemoteMemoryImageCache>(cacheBudgetBytes(MemoryCache::decodedImages));
             return Filler{[cache](int i) {
                               cache->store(RemoteCachedImage(QImage(), QSizeF(1000, 1000), std::nullopt),
                                            RemoteImageCacheKey{"a" + std::to_string(i), {"preview"}, 1024});
                               return std::int64_t(4'000'000);
                           },
                           [cache] { return cache->totalCost(); }, cache};
         }},
        {MemoryCache::graphNamePictures,
         [] {
             ArtistGraphNamePictures::clearCache();
             return Filler{[](int i) {
                               ArtistGraphLabelContent content;
                               content.name = "Painter " + std::to_string(i);
                               content.nameSize = {100, 30};
                               return bytesOf(ArtistGraphNamePictures::picture(content, 4, false));
                           },
                           [] { return CacheMeter::bytes(MemoryCache::graphNamePictures); },
                           {}};
         }},
        {MemoryCache::graphRegionTitles,
         [] {
             ArtistGraphRegionTitles::clearCache();
             return Filler{[](int i) {
                               return bytesOf(ArtistGraphRegionTitles::picture(
                                   "Region of the painters " + std::to_string(i), false, 8, true));
                           },
                           [] { return CacheMeter::bytes(MemoryCache::graphRegionTitles); },
                           {}};
         }},
        {MemoryCache::faceDiscs,
         [] {
             auto faces = std::make_shared<Faces>();
             return Filler{[faces](int i) {
                               std::int64_t added = 0;
                               for (int j = 0; j < Faces::batch; ++j) {
                                   const Artwork artwork = faceArtwork(i * Faces::batch + j);
                                   faces->pool.disc({artwork.id, ArtistFaceAnchor::center,
                                                     ArtHistoryTimelineAccent::azure, ColorScheme::light, 3},
                                                    artwork, &faces->images);
                                   added += 96 * 96 * 4;
                               }
                               EXPECT_TRUE(fixtures::waitFor([&] { return faces->pool.loadsInFlight() == 0; }));
                               return added;
                           },
                           [faces] { return faces->pool.discBytes(); }, faces};
         }},
        {MemoryCache::facePortraits,
         [] {
             auto faces = std::make_shared<Faces>();
             return Filler{[faces](int i) {
                               std::int64_t added = 0;
                               for (int j = 0; j < Faces::batch; ++j) {
                                   faces->pool.portrait(faceArtwork(i * Faces::batch + j), ArtistFaceAnchor::top, 256,
                                                        2, &faces->images);
                                   added += 512 * 512 * 4;
                               }
                               EXPECT_TRUE(fixtures::waitFor([&] { return faces->pool.loadsInFlight() == 0; }));
                               return added;
                           },
                           [faces] { return faces->pool.portraitBytes(); }, faces};
         }},
        {MemoryCache::timelinePictures,
         [] {
             auto paint = std::make_shared<TimelinePaintCache>();
             return Filler{
                 [paint](int i) {
                     return bytesOf(paint->capsuleEnds(200 + i, Qt::red, Qt::transparent, Qt::transparent, 2));
                 },
                 [paint] { return paint->imageBytes(); }, paint};
         }},
        {MemoryCache::timelineTexts,
         [] {
             auto paint = std::make_shared<TimelinePaintCache>();
             return Filler{[paint](int i) {
                               const std::int64_t before = paint->textBytes();
                               paint->text(QString(2000, QLatin1Char('x')) + QString::number(i), QFont(), 1);
                               const std::int64_t after = paint->textBytes();
                               return after > before ? after - before : after;
                           },
                           [paint] { return paint->textBytes(); }, paint};
         }},
        {MemoryCache::mapTiles,
         [] {
             auto source = std::make_shared<MapTileSource>(MapTileSettings{});
             return Filler{[source](int i) {
                               QImage tile(256, 256, QImage::Format_RGB32);
                               tile.fill(Qt::gray);
                               source->adopt({18, i, 7}, tile);
                               return bytesOf(tile);
                           },
                           [] { return CacheMeter::bytes(MemoryCache::mapTiles); }, source};
         }},
        {MemoryCache::icons,
         [] {
             IconRegistry::clearCache();
             const QString name = IconRegistry::names().value(0);
             return Filler{
                 [name](int i) {
                     // Each colour is a rendering of its own, 512 pixels square.
                     return bytesOf(
                         IconRegistry::pixmap(name, 256, QColor::fromRgb(QRgb(0xff000000u | i)), 2).toImage());
                 },
                 [] { return CacheMeter::bytes(MemoryCache::icons); },
                 {}};
         }},
    };
}

TEST(CacheBudgets, EachCacheFilledPastItsBudgetHoldsNoMoreThanItsBudget) {
    for (const Row& row : rows()) {
        const CacheBudget& budget = cacheBudget(row.cache);
        SCOPED_TRACE(std::string(budget.name));
        Filler filler = row.make();
        std::int64_t added = 0;
        for (int i = 0; added < budget.bytes + budget.bytes / 4; ++i) {
            const std::int64_t bytes = filler.add(i);
            ASSERT_GT(bytes, 0) << "entry " << i << " added nothing";
            added += bytes;
            ASSERT_LE(filler.held(), budget.bytes) << "after entry " << i;
        }
        EXPECT_GT(filler.held(), 0);
    }
    // Left empty for the tests that follow.
    ArtistGraphNamePictures::clearCache();
    ArtistGraphRegionTitles::clearCache();
    IconRegistry::clearCache();
}

}  // namespace
}  // namespace ovra
