// The graph's faces: through the shared face pool and a real image pipeline
// from a loopback server (a face file wins over the thumbnail, a failing
// source leaves the wash disc), published in batches, and faces already
// cached shown at once without a request.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include <filesystem>

#include "FaultHttpServer.hpp"
#include "arthistory/graph/ArtistGraphPainter.hpp"
#include "arthistory/graph/ArtistGraphPortraitStore.hpp"
#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/shared/ArtistFacePool.hpp"
#include "fastimagepipeline/RemoteDiskImageCache.hpp"
#include "services/images/ImagePipeline.hpp"
#include "support/LoopbackRenditionResolver.hpp"
#include "support/OvraCoreResources.hpp"
#include "support/ArtistFaceFixtures.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

using fixtures::waitFor;
using testsupport::FaultHttpServer;
using testsupport::FaultResponse;
using testsupport::LoopbackRenditionResolver;
using Kind = ArtHistoryTimelineConnectionKind;

// The id ends up in both URLs and also names the artwork on the loopback server, where "w2" is
// asked for as /w2/thumbnail. Each parse result is dereferenced unchecked, so an id must leave the
// URL valid.
Artwork artwork(const std::string& id) {
    Artwork a;
    a.id = id;
    a.artistId = "artist";
    a.imageURL = *Url::parse("https://example.org/" + id + ".jpg");
    a.thumbnailURL = *Url::parse("https://example.org/" + id + ".jpg?width=500");
    a.imageWidth = 500;
    a.imageHeight = 400;
    return a;
}

// One flat colour makes the result independent of how the 60 by 90 picture is cropped or scaled:
// any pixel of the portrait should still carry it. JPEG is lossy even at quality 95, so compare
// what comes back with expectNear, not for equality.
QByteArray jpegOf(QColor color) {
    QImage image(60, 90, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

// Compares channel by channel, so one channel that is off fails even when the others match. With
// the default tolerance a wanted red of 220 accepts 208 to 232.
void expectNear(QColor got, QColor want, int tolerance = 12) {
    EXPECT_NEAR(got.red(), want.red(), tolerance) << got.name().toStdString() << " vs " << want.name().toStdString();
    EXPECT_NEAR(got.green(), want.green(), tolerance)
        << got.name().toStdString() << " vs " << want.name().toStdString();
    EXPECT_NEAR(got.blue(), want.blue(), tolerance) << got.name().toStdString() << " vs " << want.name().toStdString();
}

class ArtistGraphPortraitLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        // A shipped face for a1024 at the top anchor.
        ASSERT_TRUE(folder.addFace("a1024.top.jpg", qRgb(220, 20, 20)));

        // Blue here against the red face file: the portrait's colour alone tells which of the two
        // sources won.
        server.script(QStringLiteral("/a1024/thumbnail"), {FaultResponse::ok(jpegOf(Qt::blue))});
        server.script(QStringLiteral("/w2/thumbnail"), {FaultResponse::ok(jpegOf(QColor(20, 200, 40)))});
        // The failing source: this artwork has no face file either, so nothing can supply its
        // picture.
        server.script(QStringLiteral("/w3/thumbnail"), {FaultResponse::withStatus(500)});

        ImagePipeline::Components components;
        components.session = ImagePipeline::makeDefaultSession();
        components.memoryCache = std::make_shared<RemoteMemoryImageCache>(50'000'000);
        // The disk cache lives in the fixture's temporary folder, so no test finds pictures that
        // an earlier one downloaded.
        components.diskCache =
            std::make_shared<RemoteDiskImageCache>(std::filesystem::path(cache.path().toStdString()) / "ImageCache");
        components.limiter = std::make_shared<RemotePriorityTaskLimiter>(4);
        components.urlResolver = std::make_shared<LoopbackRenditionResolver>(server);
        components.maxConcurrentDecodes = 2;
        pipeline = std::make_unique<ImagePipeline>(std::move(components));
    }
    // GoogleTest calls this even when the assertion at the top of SetUp has failed, and then no
    // pipeline exists yet.
    void TearDown() override {
        if (pipeline) pipeline->shutdown();
    }

    // The first field is the key the portraits are stored under and differs from the artwork's id:
    // "a" is looked up in the store, "a1024" on the server. The order matters too, since the test
    // reloads the first two by index.
    std::vector<ArtistGraphFace> faces() const {
        return {{"a", artwork("a1024"), ArtistFaceAnchor::top},
                {"b", artwork("w2"), ArtistFaceAnchor::center},
                {"c", artwork("w3"), ArtistFaceAnchor::center}};
    }

    // Members are destroyed in reverse order: the pipeline goes before the server its resolver was
    // built on and before the folder of its disk cache. Keep them declared in this order.
    fakes::TemporaryFaceFolder folder;
    QTemporaryDir cache;
    FaultHttpServer server;
    std::unique_ptr<ImagePipeline> pipeline;
    // A pool of the fixture's own, not the process-wide instance, so cached faces are shared
    // between the stores of one test but not between tests.
    ArtistFacePool pool;
};

TEST_F(ArtistGraphPortraitLoopback, FaceFilesThenThumbnailsAndAFailingSourceLeavesTheWash) {
    ArtistGraphPortraitStore store(&pool);
    int finished = 0;
    QObject::connect(&store, &ArtistGraphPortraitStore::finished, [&] { ++finished; });
    store.load(faces(), pipeline.get());
    // The signal has to come once for the whole load, with the failed face counted as done;
    // otherwise this would wait out its 20 seconds.
    ASSERT_TRUE(waitFor([&] { return finished == 1; }, 20000));

    auto portraits = store.portraits();
    ASSERT_TRUE(portraits->count("a"));
    ASSERT_TRUE(portraits->count("b"));
    // A failure shows as a missing key, not as an empty image.
    EXPECT_FALSE(portraits->count("c"));
    // Portraits come out square at 168 a side whatever the source's shape; 84 is the middle.
    EXPECT_EQ(portraits->at("a").size(), QSize(168, 168));
    expectNear(portraits->at("a").pixelColor(84, 84), QColor(220, 20, 20));
    expectNear(portraits->at("b").pixelColor(84, 84), QColor(20, 200, 40));
    // The shipped face was used: its thumbnail was never asked for.
    EXPECT_EQ(server.requests(QStringLiteral("/a1024/thumbnail")), 0);
    EXPECT_EQ(server.requests(QStringLiteral("/w2/thumbnail")), 1);
    EXPECT_FALSE(store.isLoading());

    // On the map: b shows its face, c the accent wash of its disc.
    ArtistRelationGraph graph({{"c1", 1870, Kind::friendship, {"a", "b"}}, {"c2", 1880, Kind::influence, {"b", "c"}}},
                              {{"a", Movement::impressionism}, {"b", Movement::realism}, {"c", Movement::cubism}});
    ArtistRelationGraphLayout layout(
        std::unordered_map<std::string, ArtistRelationGraphLayout::Point>{{"a", {0, 0}}, {"b", {4, 0}}, {"c", {4, 4}}});
    std::vector<ArtistGraphRegion> regions;
    ArtistGraphSurface surface;
    surface.setGraph(&graph, &layout, &regions);
    surface.resize(600, 400);
    surface.setAppearance(ColorScheme::light, true);
    surface.setViewport({{600, 400}, layout.bounds(), {40, 64, 64, 64}, 1, {2, 2}, 0, 0}, false);
    surface.setHighlight(ArtistGraphHighlight(graph, std::nullopt, std::nullopt), false);
    surface.setPortraits(&store);
    surface.settle();
    QImage frame = surface.grab().toImage();
    // Scene coordinates become surface pixels by adding the origin. The scene and artist pointers
    // are not checked here, hence the assertion before the first call.
    auto pixelAt = [&](const std::string& id) {
        const auto* a = surface.currentScene()->artist(id);
        auto o = surface.origin();
        return frame.pixelColor(static_cast<int>(a->center.x + o.x), static_cast<int>(a->center.y + o.y));
    };
    ASSERT_TRUE(surface.currentScene());
    expectNear(pixelAt("b"), QColor(20, 200, 40));
    QColor ground = ArtistGraphColors::ground(ColorScheme::light);
    QColor accent = ArtistGraphColors::accent(Movement::cubism, ColorScheme::light);
    // Each channel moves 14% of the way from ground to accent: from 1.0 towards 0.5 gives 0.93.
    auto washed = QColor::fromRgbF(ground.redF() + (accent.redF() - ground.redF()) * 0.14f,
                                   ground.greenF() + (accent.greenF() - ground.greenF()) * 0.14f,
                                   ground.blueF() + (accent.blueF() - ground.blueF()) * 0.14f);
    // The tolerance is tight because the wash is faint: an accent channel 80 levels from the
    // ground shifts it by only about 11, which the default of 12 would accept as bare ground.
    expectNear(pixelAt("c"), washed, 3);

    // A second store finds the faces in the pool: one publication, no request.
    ArtistGraphPortraitStore again(&pool);
    int againFinished = 0;
    QObject::connect(&again, &ArtistGraphPortraitStore::finished, [&] { ++againFinished; });
    again.load({faces()[0], faces()[1]}, pipeline.get());
    // There is no wait before this check: with every face in the pool, finished must be emitted
    // inside load itself, so the signal has to be connected beforehand.
    EXPECT_EQ(againFinished, 1);
    EXPECT_EQ(again.publications(), 1);
    EXPECT_EQ(again.portraits()->size(), 2u);
    // Still the one request made by the first store.
    EXPECT_EQ(server.requests(QStringLiteral("/w2/thumbnail")), 1);
}

TEST(ArtistGraphPortraitStore, PublishesInBatchesOfAtLeastEightyMilliseconds) {
    struct Case {
        double step;  // clock advance per reading
        int publications;
    };
    for (auto c : {Case{0, 1}, Case{0.1, 4}}) {
        ArtistFacePool pool;
        fakes::InstantThumbnails images;
        ArtistGraphPortraitStore store(&pool);
        double now = 0;
        // Each reading moves the clock on before returning it. With a step of 0.1 any two readings
        // lie at least 0.1 s apart, past the 0.08 s limit, so four arrivals give four
        // publications.
        store.setClock([&] { return now += c.step; });
        bool finished = false;
        QObject::connect(&store, &ArtistGraphPortraitStore::finished, [&] { finished = true; });
        std::vector<ArtistGraphFace> faces;
        for (int i = 0; i < 4; ++i) faces.push_back({"p" + std::to_string(i), artwork("x" + std::to_string(i))});
        store.load(faces, &images);
        ASSERT_TRUE(waitFor([&] { return finished; }));
        EXPECT_EQ(store.portraits()->size(), 4u);
        // Frozen clock: everything waits for the last arrival. Moving clock:
        // each arrival is at least 0.08 s after the last publication.
        EXPECT_EQ(store.publications(), c.publications) << c.step;
        // Batching changes only how often portraits are published: each face is still requested
        // once.
        EXPECT_EQ(images.calls.size(), 4u);
    }
}

}  // namespace
}  // namespace ovra
