// Artist faces: file names, keys and the face folder, the square crop and the
// ringed disc, the pool's source chain (face file, thumbnail, placeholder),
// and the names, captions and faces of the graph's artists.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "../../../core/arthistory/TimelineTestSupport.hpp"
#include "arthistory/shared/ArtistFacePool.hpp"
#include "arthistory/shared/ArtistGraphPortraitRenderer.hpp"
#include "arthistory/shared/model/ArtHistoryAccentPalette.hpp"
#include "arthistory/shared/model/ArtistFaceKey.hpp"
#include "arthistory/shared/model/ArtistFaceBundle.hpp"
#include "arthistory/shared/model/ArtistGraphArtists.hpp"
#include "support/OvraCoreResources.hpp"
#include "support/ArtistFaceFixtures.hpp"
#include "ui/WaitFor.hpp"

namespace ovra {
namespace {

using fixtures::waitFor;

// Checks how an artist's face gets its file name, key, crop and ringed disc, how the pool loads
// it, and which artwork stands for an artist in the graph. The naming, drawing and choosing
// functions are called directly and compared with fixed results. The pool works in the background:
// a first request returns a null image and starts a load, which tries the face file and then the
// thumbnail provider, and the result is later found in the cache. The pool tests therefore poll
// with waitFor before they read a disc or a portrait.
TEST(ArtistFaceNames, FileNamesAndKeyTexts) {
    struct Case {
        std::string artworkID;
        std::optional<std::int64_t> revision;
        ArtistFaceAnchor anchor;
        std::string expected;
    };
    // A revision shows in the name only from 2 on: a missing one, 0 and 1 all give the plain name,
    // while 2 adds ".r2" before the anchor.
    const std::vector<Case> cases{
        {"a1024", std::nullopt, ArtistFaceAnchor::top, "a1024.top.jpg"},
        {"a1024", 1, ArtistFaceAnchor::top, "a1024.top.jpg"},
        {"a1024", 2, ArtistFaceAnchor::top, "a1024.r2.top.jpg"},
        {"a1024", 3, ArtistFaceAnchor::center, "a1024.r3.center.jpg"},
        {"a1024", 0, ArtistFaceAnchor::center, "a1024.center.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArtistFaceBundle::fileName(c.artworkID, c.revision, c.anchor), c.expected) << c.expected;
    }

    // The text joins artwork, anchor, accent, scheme and scale with bars. The pool reports
    // failures under this same text, so the pool tests below depend on its format.
    EXPECT_EQ(
        (ArtistFaceKey{"a1024", ArtistFaceAnchor::top, ArtHistoryTimelineAccent::azure, ColorScheme::dark, 2}.text()),
        "a1024|top|azure|dark|2");
    EXPECT_EQ((ArtistFaceKey{"a1024", ArtistFaceAnchor::center, ArtHistoryTimelineAccent::teal, ColorScheme::light, 1}
                   .text()),
              "a1024|center|teal|light|1");

    // The ratio is rounded up and kept within 1 to 3: 1.25 gives 2, 2.5 gives 3, 4.0 stops at 3
    // and 0.5 is lifted to 1. NaN and infinity fall back to 1.
    const std::vector<std::pair<double, int>> scales{{1.0, 1}, {1.25, 2}, {1.5, 2},          {2.0, 2},     {2.5, 3},
                                                     {4.0, 3}, {0.5, 1},  {std::nan(""), 1}, {INFINITY, 1}};
    for (const auto& [ratio, scale] : scales) EXPECT_EQ(ArtistFaceKey::discScale(ratio), scale) << ratio;
}

TEST(ArtistFaceNames, FaceFilesNeverLeaveTheirFolder) {
    QTemporaryDir root;
    const std::filesystem::path base = root.path().toStdString();
    const auto faces = base / "ArtistFaces";
    std::filesystem::create_directories(faces);
    std::ofstream(faces / "a1.top.jpg") << "x";
    // This file and the nested one below really exist, so their names must be refused for where
    // they lead and not because nothing is there.
    std::ofstream(base / "secret.jpg") << "x";
    std::filesystem::create_directories(faces / "sub");
    std::ofstream(faces / "sub" / "b.jpg") << "x";

    EXPECT_TRUE(ArtistFaceBundle::fileURL(faces, "a1.top.jpg"));
    // Besides paths that leave the folder or go deeper, an empty name, a missing file, a directory
    // and a trailing slash give no result either.
    for (const char* name : {"../secret.jpg", "sub/b.jpg", ".hidden.jpg", "", "missing.jpg", "sub", "a1.top.jpg/"}) {
        EXPECT_FALSE(ArtistFaceBundle::fileURL(faces, name)) << name;
    }
}

TEST(ArtHistoryAccentPalette, LightAndDarkColumns) {
    // Components run from 0 to 1 and are compared exactly. Each column is sampled with two
    // accents, so swapped columns would fail here.
    EXPECT_EQ(ArtHistoryAccentPalette::color(ArtHistoryTimelineAccent::indigo, ColorScheme::dark),
              (AccentColor{0.55, 0.66, 1.0}));
    EXPECT_EQ(ArtHistoryAccentPalette::color(ArtHistoryTimelineAccent::teal, ColorScheme::light),
              (AccentColor{0.0, 0.49, 0.41}));
    EXPECT_EQ(ArtHistoryAccentPalette::color(ArtHistoryTimelineAccent::violet, ColorScheme::dark),
              (AccentColor{0.67, 0.59, 1.0}));
    EXPECT_EQ(ArtHistoryAccentPalette::color(ArtHistoryTimelineAccent::azure, ColorScheme::light),
              (AccentColor{0.08, 0.43, 0.78}));
}

// A 60 × 100 picture: red above, green in the middle band, blue below.
QImage stripedPortrait() {
    QImage image(60, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y) {
        // The bands cover rows 0 to 29, 30 to 69 and 70 to 99. Their unequal distance from a
        // crop's edges shows which rows were taken.
        const QRgb colour = y < 30 ? qRgb(255, 0, 0) : (y < 70 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
        for (int x = 0; x < 60; ++x) image.setPixel(x, y, colour);
    }
    return image;
}

TEST(ArtistGraphPortraitRenderer, SquareCropFollowsTheAnchor) {
    const QImage image = stripedPortrait();
    // The largest square in a 60 by 100 picture has a side of 60. Anchored at the top it takes
    // rows 0 to 59, so row 5 is red and row 55 green.
    const QImage top = ArtistGraphPortraitRenderer::square(image, 60, ArtistFaceAnchor::top);
    ASSERT_EQ(top.size(), QSize(60, 60));
    EXPECT_EQ(QColor(top.pixel(30, 5)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(top.pixel(30, 55)), QColor(0, 255, 0));
    // Centred, the crop starts at (100 - 60) / 2 = 20. Its rows 5, 30 and 58 are rows 25, 50 and
    // 78 of the picture: red, green and blue.
    const QImage centre = ArtistGraphPortraitRenderer::square(image, 60, ArtistFaceAnchor::center);
    EXPECT_EQ(QColor(centre.pixel(30, 5)), QColor(255, 0, 0));  // rows 20…80
    EXPECT_EQ(QColor(centre.pixel(30, 30)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(centre.pixel(30, 58)), QColor(0, 0, 255));
    // A smaller side scales the square down instead of cutting out a smaller piece of a fixed
    // size.
    EXPECT_EQ(ArtistGraphPortraitRenderer::square(image, 24, ArtistFaceAnchor::top).size(), QSize(24, 24));

    // A side of zero or a null picture gives a null image, which callers can test for.
    EXPECT_TRUE(ArtistGraphPortraitRenderer::square(image, 0, ArtistFaceAnchor::top).isNull());
    EXPECT_TRUE(ArtistGraphPortraitRenderer::square(QImage(), 10, ArtistFaceAnchor::top).isNull());
}

TEST(ArtistGraphPortraitRenderer, DiscRingBandAndFaceAtEveryScale) {
    QImage face(50, 50, QImage::Format_RGB32);
    face.fill(qRgb(250, 200, 0));
    const QColor accent = QColor::fromRgbF(0.08, 0.43, 0.78);
    for (int s : {1, 2, 3}) {
        // The disc measures 32 units a side, so scale 2 gives 64 pixels. The device pixel ratio
        // equals the scale, which keeps the drawn size at 32.
        const QImage disc = ArtistGraphPortraitRenderer::disc(face, ArtistFaceAnchor::center, accent, s);
        ASSERT_EQ(disc.size(), QSize(32 * s, 32 * s)) << s;
        EXPECT_EQ(disc.devicePixelRatio(), s);
        // All samples but the corner lie on the middle row. From the left edge the ring takes 2
        // units, the clear band the next 2, and the face starts at 4; x = s and x = 3s fall in the
        // middle of ring and band.
        const QColor ring = disc.pixelColor(s, 16 * s);
        EXPECT_EQ(ring.alpha(), 255) << s;
        // Two steps of tolerance allow for rounding when the accent is turned into 8-bit channels
        // and painted.
        EXPECT_NEAR(ring.red(), accent.red(), 2);
        EXPECT_NEAR(ring.blue(), accent.blue(), 2);
        EXPECT_EQ(disc.pixelColor(3 * s, 16 * s).alpha(), 0) << "transparent band at scale " << s;
        EXPECT_EQ(disc.pixelColor(16 * s, 16 * s), QColor(250, 200, 0)) << s;
        EXPECT_EQ(disc.pixelColor(0, 0).alpha(), 0) << "corners stay clear";
    }
    // Scale 3: 96 px, a 6 px ring, a 6 px band, a 72 px face.
    const QImage three = ArtistGraphPortraitRenderer::disc(face, ArtistFaceAnchor::center, accent, 3);
    // The ring covers pixels 0 to 5, the band 6 to 11 and the face starts at 12; 6 + 6 + 72 + 6 +
    // 6 makes 96. The samples lie close to these borders, so a width that is off by a few pixels
    // shows.
    EXPECT_EQ(three.pixelColor(5, 48).alpha(), 255);
    EXPECT_EQ(three.pixelColor(7, 48).alpha(), 0);
    EXPECT_EQ(three.pixelColor(10, 48).alpha(), 0);
    EXPECT_EQ(three.pixelColor(13, 48), QColor(250, 200, 0));

    // A scale of zero and a null face both give a null image.
    EXPECT_TRUE(ArtistGraphPortraitRenderer::disc(face, ArtistFaceAnchor::top, accent, 0).isNull());
    EXPECT_TRUE(ArtistGraphPortraitRenderer::disc(QImage(), ArtistFaceAnchor::top, accent, 2).isNull());
}

// Fills in just the id and a fixed artist, enough for the pool tests; work() further down replaces
// the artist.
Artwork artwork(const std::string& id) {
    Artwork a;
    a.id = id;
    a.artistId = "artist";
    return a;
}

// Gives each test its own pool, face folder and thumbnail provider, so that caches, failures and
// call counts start empty. Members are destroyed in reverse order: the pool goes before the
// provider and the folder it may still be using.
class ArtistFacePoolTest : public ::testing::Test {
protected:
    // At the default scale of 2 a finished disc is 64 pixels wide. Anchor, accent and scheme are
    // fixed, so keys differ by id and scale alone.
    ArtistFaceKey key(const std::string& id, int scale = 2) {
        return {id, ArtistFaceAnchor::center, ArtHistoryTimelineAccent::azure, ColorScheme::light, scale};
    }

    fakes::TemporaryFaceFolder folder;
    // Refers into folder and must therefore be declared after it.
    const std::filesystem::path& faces = folder.faces;
    // Records its calls, which lets the tests tell a disc made from a thumbnail from one made from
    // a face file.
    fakes::InstantThumbnails images;
    ArtistFacePool pool;
};

TEST_F(ArtistFacePoolTest, FaceFileWinsOverThePipeline) {
    ASSERT_TRUE(folder.addFace("a1.center.jpg", qRgb(200, 20, 20), 30));

    // Nothing is cached yet, so the call returns a null image and starts the load.
    EXPECT_TRUE(pool.disc(key("a1"), artwork("a1"), &images).isNull());
    ASSERT_TRUE(waitFor([&] { return !pool.cachedDisc(key("a1")).isNull(); }));
    // The face file was found, so the provider was not asked at all.
    EXPECT_TRUE(images.calls.empty());
    const QImage disc = pool.disc(key("a1"), artwork("a1"), &images);
    EXPECT_EQ(disc.size(), QSize(64, 64));
    // The face went through JPEG, which is lossy, so the colour is compared with a tolerance.
    EXPECT_NEAR(disc.pixelColor(32, 32).red(), 200, 8);
}

TEST_F(ArtistFacePoolTest, WithoutAFileTheThumbnailIsCroppedOnce) {
    pool.disc(key("a2"), artwork("a2"), &images);
    pool.disc(key("a2"), artwork("a2"), &images);  // already loading: no second request
    ASSERT_TRUE(waitFor([&] { return !pool.cachedDisc(key("a2")).isNull(); }));
    ASSERT_EQ(images.calls.size(), 1u);
    EXPECT_EQ(images.calls[0].second, ImageLoadPriority::visibleThumbnail);
    EXPECT_EQ(pool.cachedDisc(key("a2")).pixelColor(32, 32), QColor(fakes::InstantThumbnails::color));
    // Now the disc is cached, and asking again must not reach the provider.
    pool.disc(key("a2"), artwork("a2"), &images);
    EXPECT_EQ(images.calls.size(), 1u);

    // Portraits for the graph share the chain.
    EXPECT_TRUE(pool.portrait(artwork("a2"), ArtistFaceAnchor::top, 40, 1.5, &images).isNull());
    // The portrait had to be loaded although a disc of the same artwork was cached: the finished
    // images are cached apart. Artwork, anchor, side and ratio must be the same here as in the
    // request.
    ASSERT_TRUE(waitFor([&] { return !pool.cachedPortrait(artwork("a2"), ArtistFaceAnchor::top, 40, 1.5).isNull(); }));
    const QImage portrait = pool.cachedPortrait(artwork("a2"), ArtistFaceAnchor::top, 40, 1.5);
    // A side of 40 at a ratio of 1.5 is 60 pixels, and the ratio is stored in the image so that it
    // is drawn at 40.
    EXPECT_EQ(portrait.size(), QSize(60, 60));
    EXPECT_EQ(portrait.devicePixelRatio(), 1.5);
}

TEST_F(ArtistFacePoolTest, FailureKeepsThePlaceholderAndRetriesOnlyWhenShownAgain) {
    images.fails = true;
    QStringList failed;
    QObject::connect(&pool, &ArtistFacePool::faceFailed, [&](const QString& text) { failed << text; });
    pool.disc(key("a3"), artwork("a3"), &images);
    // The signal marks the end of the failed load; an empty cache alone would look the same as one
    // still loading.
    ASSERT_TRUE(waitFor([&] { return !failed.isEmpty(); }));
    EXPECT_EQ(failed.front(), "a3|center|azure|light|2");
    EXPECT_TRUE(pool.cachedDisc(key("a3")).isNull());
    // The pool remembers the failed key. Without that, each repaint would ask the provider again.
    pool.disc(key("a3"), artwork("a3"), &images);  // a repaint: no new request
    EXPECT_EQ(images.calls.size(), 1u);

    images.fails = false;
    // Lifts the memory of failures, so the next disc call may load again. The count of two below
    // is the failed request plus this one.
    pool.retryFailed();
    pool.disc(key("a3"), artwork("a3"), &images);
    ASSERT_TRUE(waitFor([&] { return !pool.cachedDisc(key("a3")).isNull(); }));
    EXPECT_EQ(images.calls.size(), 2u);
}

TEST_F(ArtistFacePoolTest, UnsafeArtworkIdsNeverReadOutsideTheFaceFolder) {
    // A file that "../x" would reach from the face folder.
    QImage outside(30, 30, QImage::Format_RGB32);
    outside.fill(qRgb(1, 2, 3));
    // The key's file name would be "../x.center.jpg", which from the face folder leads to exactly
    // this file. It has to exist, or the test would pass for want of a file.
    ASSERT_TRUE(outside.save(QString::fromStdString((faces.parent_path() / "x.center.jpg").string()), "JPG"));
    pool.disc(key("../x"), artwork("../x"), &images);
    // The disc still arrives, from the provider: the odd id rules out the file step, not the whole
    // chain.
    ASSERT_TRUE(waitFor([&] { return !pool.cachedDisc(key("../x")).isNull(); }));
    EXPECT_EQ(images.calls.size(), 1u);  // the file outside was not used
}

TEST_F(ArtistFacePoolTest, ReleaseEmptiesTheCachesAndDropsLoadsInFlight) {
    pool.disc(key("a4"), artwork("a4"), &images);
    ASSERT_TRUE(waitFor([&] { return !pool.cachedDisc(key("a4")).isNull(); }));
    // With neither a file nor a provider this load can only fail, unless it is dropped first.
    pool.disc(key("a5"), artwork("a5"), nullptr);
    pool.releaseCaches();
    EXPECT_TRUE(pool.cachedDisc(key("a4")).isNull());
    // The count falls to zero at once, without waiting for the background work.
    EXPECT_EQ(pool.loadsInFlight(), 0);
    QCoreApplication::processEvents();
    // The condition is never true, so this simply keeps waiting for 100 ms and gives a late result
    // of a5 the chance to arrive.
    waitFor([] { return false; }, 100);
    EXPECT_TRUE(pool.cachedDisc(key("a5")).isNull());
    // A dropped load leaves no failure behind either, so the face can be asked for again without
    // retryFailed.
    EXPECT_FALSE(pool.hasFailed("a5|center|azure|light|2"));
}

TEST_F(ArtistFacePoolTest, AProviderThatGoesBeforeTheFileStepEndsIsNotAsked) {
    QStringList failed;
    QObject::connect(&pool, &ArtistFacePool::faceFailed, [&](const QString& text) { failed << text; });
    // The face threads are held, so the file step ends after the provider went.
    // The threads share the semaphore: a thread still waking from it after the
    // test ends must not touch the next test's stack.
    const auto hold = std::make_shared<QSemaphore>();
    // One blocking task for each thread fills the render pool, so the file step of a7 has to queue
    // behind them.
    const int threads = ArtistFacePool::renderPool().maxThreadCount();
    std::vector<QFuture<void>> held;
    for (int i = 0; i < threads; ++i)
        held.push_back(QtConcurrent::run(&ArtistFacePool::renderPool(), [hold] { hold->acquire(); }));
    {
        // The inner scope destroys the provider while the file step is still held back.
        fakes::InstantThumbnails gone;
        pool.disc(key("a7"), artwork("a7"), &gone);
    }
    // One permit for each holder lets all of them finish, and then the file step runs.
    hold->release(threads);
    ASSERT_TRUE(waitFor([&] { return !failed.isEmpty(); }));
    // Having found no file and no provider left, the load ends as an ordinary failure under its
    // key instead of calling the destroyed object.
    EXPECT_EQ(failed.front(), "a7|center|azure|light|2");
    EXPECT_EQ(pool.loadsInFlight(), 0);
    // The render pool is shared beyond this test, so its threads are given back before the test
    // ends.
    for (auto& future : held) future.waitForFinished();
}

TEST_F(ArtistFacePoolTest, RunsWithoutAFaceFolder) {
    // Removed after the fixture created it, so the lookup meets a missing directory and must go on
    // to the thumbnail. At scale 3 the disc is 3 × 32 = 96 pixels.
    std::filesystem::remove_all(faces);
    pool.disc(key("a6", 3), artwork("a6"), &images);
    ASSERT_TRUE(waitFor([&] { return !pool.cachedDisc(key("a6", 3)).isNull(); }));
    EXPECT_EQ(pool.cachedDisc(key("a6", 3)).size(), QSize(96, 96));
}

// Graph artists ------------------------------------------------------------

Artist artist(const std::string& id, const std::string& name, std::optional<std::int64_t> born,
              std::optional<std::int64_t> died) {
    Artist a;
    a.id = id;
    a.name = name;
    // A given year becomes 1 January of that year; without one the date stays unset, which the
    // caption test needs for an unknown birth.
    if (born) a.birthDate = DayDate{*born, 1, 1};
    if (died) a.deathDate = DayDate{*died, 1, 1};
    return a;
}

// Sets the artist that ties the artwork to a catalog entry, since works are counted and looked up
// by artist.
Artwork work(const std::string& id, const std::string& artistID) {
    Artwork a = artwork(id);
    a.artistId = artistID;
    return a;
}

TEST(ArtistGraphArtists, FaceArtworkChoosesPortraitThenFeaturedThenFirst) {
    // The order matters: w1 comes first and is the last resort when neither the portrait nor the
    // featured artwork can be used.
    const auto catalog = ArtworkCatalog::make({work("w1", "p"), work("w2", "p"), work("feat", "p")},
                                              {artist("p", "Painter", 1840, 1926)}, {});
    auto profile = fixtures::profile("p", Movement::impressionism, {ArtHistoryTimelineRegion::europe}, "feat");
    struct Case {
        const char* name;
        ArtHistoryPortrait portrait;
        std::string featured;
        std::optional<std::pair<std::string, ArtistFaceAnchor>> expected;
    };
    // A portrait is cropped from the top, the other choices from the centre. A catalog portrait
    // must be in the catalog, or the featured artwork takes over; a remote one carries its own
    // artwork and needs no entry.
    const std::vector<Case> cases{
        {"catalog portrait", ArtHistoryPortrait::catalogArtwork("w2"), "feat", {{"w2", ArtistFaceAnchor::top}}},
        {"portrait not in catalog",
         ArtHistoryPortrait::catalogArtwork("gone"),
         "feat",
         {{"feat", ArtistFaceAnchor::center}}},
        {"remote portrait",
         ArtHistoryPortrait::remoteArtwork(work("remote", "p")),
         "feat",
         {{"remote", ArtistFaceAnchor::top}}},
        {"unavailable", ArtHistoryPortrait::unavailable(), "feat", {{"feat", ArtistFaceAnchor::center}}},
        {"featured missing", ArtHistoryPortrait::unavailable(), "gone", {{"w1", ArtistFaceAnchor::center}}},
    };
    for (const auto& c : cases) {
        // One profile is reused and its two deciding fields are overwritten for each case, so it
        // leaves the loop with no portrait and a featured id that does not exist.
        profile.portrait = c.portrait;
        profile.featuredArtworkID = c.featured;
        const auto face = ArtistGraphArtists::faceArtwork(profile, *catalog);
        ASSERT_TRUE(face) << c.name;
        EXPECT_EQ(face->artwork.id, c.expected->first) << c.name;
        EXPECT_EQ(face->anchor, c.expected->second) << c.name;
    }
    // This artist has no works in the catalog and a featured id that is not there, so every step
    // of the choice comes up empty.
    auto lonely = fixtures::profile("nobody", Movement::impressionism, {ArtHistoryTimelineRegion::europe}, "gone");
    EXPECT_FALSE(ArtistGraphArtists::faceArtwork(lonely, *catalog));

    const ArtHistoryTimeline timeline(YearRange{1800, 1950}, {profile, lonely}, {}, {});
    // Ids without a face are left out instead of getting an empty entry: "nobody" has no artwork
    // and "stranger" has no profile. For "p" the first work serves.
    const auto faces = ArtistGraphArtists::faces(*catalog, {"nobody", "p", "stranger"}, timeline);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].artistID, "p");
}

TEST(ArtistGraphArtists, NamesCaptionsAndOrder) {
    // Ben has two works to Ann's one, which decides the ranking below. The years cover a life
    // within one year, a death before the birth and an unknown birth.
    const auto catalog = ArtworkCatalog::make(
        {work("w1", "b"), work("w2", "b"), work("w3", "a")},
        {artist("a", "Ann", 1840, 1840), artist("b", "Ben", 1900, 1850), artist("c", "Cy", std::nullopt, 1900)}, {});
    EXPECT_EQ(ArtistGraphArtists::name("a", *catalog, AppLanguage::english), "Ann");
    // An id the catalog does not know stands in for the name.
    EXPECT_EQ(ArtistGraphArtists::name("zz", *catalog, AppLanguage::english), "zz");

    auto withShort = fixtures::profile("a");
    withShort.shortName = ArtHistoryTimelineText{"A.", "エー"};
    const ArtHistoryTimeline timeline(YearRange{1800, 1950}, {withShort, fixtures::profile("b")}, {}, {});
    // The short name follows the language; an artist without one, like b, gets the full name.
    EXPECT_EQ(ArtistGraphArtists::shortName("a", *catalog, AppLanguage::japanese, timeline), "エー");
    EXPECT_EQ(ArtistGraphArtists::shortName("a", *catalog, AppLanguage::english, timeline), "A.");
    EXPECT_EQ(ArtistGraphArtists::shortName("b", *catalog, AppLanguage::english, timeline), "Ben");

    const std::string movement(displayName(Movement::impressionism, AppLanguage::english));
    // The years appear only when both are known and in order. 1840 to 1840 still counts, while
    // 1900 to 1850 and a missing birth leave just the movement.
    EXPECT_EQ(ArtistGraphArtists::caption(fixtures::profile("a"), *catalog, AppLanguage::english),
              "1840\u20131840 \u00B7 " + movement);
    EXPECT_EQ(ArtistGraphArtists::caption(fixtures::profile("b"), *catalog, AppLanguage::english), movement);
    EXPECT_EQ(ArtistGraphArtists::caption(fixtures::profile("c"), *catalog, AppLanguage::english), movement);

    // Catalog ranking first (b has more works), then graph order; unknown ids dropped.
    EXPECT_EQ(ArtistGraphArtists::ranked({"g", "a", "b", "b", "nowhere"}, *catalog, {"g", "a"}),
              (std::vector<std::string>{"b", "a", "g"}));
    // Each requested id gets an entry, so at() is valid even for "g", which is not in the catalog
    // and maps to itself.
    const auto names = ArtistGraphArtists::names({"a", "g"}, *catalog, AppLanguage::english);
    EXPECT_EQ(names.at("a"), "Ann");
    EXPECT_EQ(names.at("g"), "g");
}

}  // namespace
}  // namespace ovra
