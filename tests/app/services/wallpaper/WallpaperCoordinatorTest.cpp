/*
 * Applies pictures through a real WallpaperCoordinator into a temporary folder, with fakes in
 * place of the image source and the desktops. An apply takes its source from the cached map or,
 * failing that, the fetchable one, writes a copy, a crop or a mat into the folder, hands it to the
 * desktops and then sweeps older files. The tests check that path by reading the written files and
 * the fake backend's state. The Reapplication fixture adds the checks that follow a change of
 * desktops, where what is repainted depends on what the last apply claimed.
 */
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include <QThread>

#include "localization/L10n.hpp"
#include "services/wallpaper/AppStorageLocations.hpp"
#include "services/wallpaper/WallpaperCoordinator.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"
#include "services/wallpaper/WallpaperPictureFile.hpp"
#include "services/wallpaper/WallpaperTestSupport.hpp"
#include "wallpaper/WallpaperPresentation.hpp"

namespace ovra {
namespace {

using namespace ovra::fixtures;
using namespace std::chrono_literals;

// Declares 400 × 200 whatever the id, the same as the fixture's screen; the real size comes from
// the source file a test registers.
Artwork artwork(const char* id) {
    Artwork a;
    a.id = id;
    a.imageWidth = 400;
    a.imageHeight = 200;
    return a;
}

class Coordinator : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString folder = root.filePath("Ovra/AppliedWallpaper");
    FakeImageSource images;
    FakeDesktopBackend backend;
    WallpaperTarget target = WallpaperTarget::allDesktops;
    WallpaperScreen screen{400, 200, 1};
    Instant now = Instant(std::chrono::seconds(1'800'000'000));
    std::unique_ptr<WallpaperCoordinator> coordinator;

    void SetUp() override {
        backend.all = {{"d1", "0", "1", std::nullopt}, {"d2", "0", "2", std::nullopt}};
        coordinator = make(&backend);
    }

    std::unique_ptr<WallpaperCoordinator> make(DesktopPictureBackend* desktop) {
        // Target and screen are read through lambdas, so a test can change them between applies
        // without a new coordinator. Each reading of the clock moves it one second on, which gives
        // successive pictures distinct, rising dates; now keeps the last value read, so it can be
        // compared with a file's date.
        return std::make_unique<WallpaperCoordinator>(
            WallpaperCoordinator::Dependencies{&images, folder, [this] { return target; }, desktop,
                                               [this] { return screen; }, [this] { return now += 1s; }, nullptr});
    }

    // A ready file of the given image, in a cache-like folder with ".img".
    WallpaperSourceFile ready(const char* id, const QImage& image, const char* format, const char* name = nullptr) {
        QDir().mkpath(root.filePath("cache"));
        const QString path = root.filePath(QStringLiteral("cache/") + (name ? name : id) + ".img");
        // The format is passed explicitly because .img names none; the coordinator likewise has to
        // go by the content.
        EXPECT_FALSE(writeImage(image, path, format).isEmpty());
        return {id, path, double(image.width()), double(image.height())};
    }

    // Waits for the apply to end and returns its failure; a null pointer means success, hence the
    // ASSERT_FALSE around the calls that should work.
    std::exception_ptr apply(const char* id, UnitRect crop = UnitRect::full()) {
        auto future = coordinator->setWallpaper(artwork(id), crop);
        waitFor(future);
        return failureOf(future);
    }
};

TEST_F(Coordinator, AFullCropOfAJpegOrPngIsAByteCopyNamedByItsRealFormat) {
    struct Case {
        const char* id;
        const char* format;
        const char* extension;
    };
    for (const Case& c : {Case{"j", "JPEG", "jpg"}, Case{"p", "PNG", "png"}}) {
        images.cached[c.id] = ready(c.id, solidImage(400, 200, Qt::darkCyan), c.format);
        ASSERT_FALSE(apply(c.id)) << c.format;
        const QString applied = *coordinator->lastAppliedWallpaperURL();
        EXPECT_EQ(QFileInfo(applied).suffix(), c.extension);
        EXPECT_EQ(readAll(applied), readAll(images.cached[c.id].path)) << c.format;
        // Dated at the moment of staging, not the cache file's date.
        EXPECT_EQ(QFileInfo(applied).lastModified().toSecsSinceEpoch(),
                  std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() - 0)
            << c.format;
        EXPECT_EQ(backend.pictureOf("d1"), applied);
        EXPECT_EQ(backend.pictureOf("d2"), applied);
    }
    EXPECT_EQ(images.fetches, 0);  // served from the cached file
}

TEST_F(Coordinator, OtherFormatsAndOrientedFilesAreRenderedAsJpeg) {
    images.cached["w"] = ready("w", solidImage(400, 200, Qt::darkCyan), "WEBP");
    ASSERT_FALSE(apply("w"));
    QImageReader webp(*coordinator->lastAppliedWallpaperURL());
    EXPECT_EQ(webp.format(), "jpeg");
    EXPECT_EQ(webp.size(), QSize(400, 200));

    // A portrait photo stored sideways: the picture is written upright.
    QDir().mkpath(root.filePath("cache"));
    const QString sideways = root.filePath("cache/o.img");
    {
        // The stored pixels are 200 × 400; turned by 90° they show as 400 × 200, the size
        // registered for the source and that of the screen.
        const QString plain = writeImage(solidImage(200, 400, Qt::darkCyan), root.filePath("plain.jpg"), "JPEG");
        QByteArray bytes = readAll(plain);
        // An Exif block saying "rotate 90° clockwise to show" (orientation 6).
        const QByteArray exif = QByteArray::fromHex(
            "ffe10022"
            "457869660000"
            "4d4d002a00000008"
            "0001"
            "011200030000000100060000"
            "00000000");
        // A JPEG begins with a two-byte start marker, and the Exif segment has to follow it
        // directly.
        bytes.insert(2, exif);
        QFile file(sideways);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Makes sure Qt sees the orientation; otherwise the checks below would not be testing a turned
    // file.
    ASSERT_EQ(QImageReader(sideways).transformation(), QImageIOHandler::TransformationRotate90);
    images.cached["o"] = {"o", sideways, 400, 200};
    ASSERT_FALSE(apply("o"));
    const QString applied = *coordinator->lastAppliedWallpaperURL();
    EXPECT_NE(readAll(applied), readAll(sideways));
    QImageReader upright(applied);
    // The turn must be in the pixels and no longer in a tag, or a desktop that honours the tag
    // would turn the picture twice.
    EXPECT_EQ(upright.transformation(), QImageIOHandler::TransformationNone);
    EXPECT_EQ(upright.size(), QSize(400, 200));
}

TEST_F(Coordinator, AnyOtherCropIsAJpegOfTheRectangleRoundedOutward) {
    // Red on the left and blue on the right, so the colour of a crop tells which half it came
    // from.
    QImage halves = solidImage(400, 200, Qt::red);
    for (int y = 0; y < 200; ++y)
        for (int x = 200; x < 400; ++x) halves.setPixel(x, y, qRgb(0, 0, 255));
    images.fetchable["c"] = ready("c", halves, "PNG");
    ASSERT_FALSE(apply("c", UnitRect{0.5, 0, 0.5, 1}));
    QImage right(*coordinator->lastAppliedWallpaperURL());
    EXPECT_EQ(QFileInfo(*coordinator->lastAppliedWallpaperURL()).suffix(), "jpg");
    ASSERT_EQ(right.size(), QSize(200, 200));
    EXPECT_LT(qRed(right.pixel(100, 100)), 40);
    EXPECT_GT(qBlue(right.pixel(100, 100)), 215);
    EXPECT_EQ(images.fetches, 1);  // nothing cached: fetched

    // Nearly the whole image is still a crop, and 0.1 × 400 + 0.8 × 400 rounds outward.
    ASSERT_FALSE(apply("c", UnitRect{0.1001, 0, 0.8, 0.9999}));
    // Left edge 0.1001 × 400 = 40.04, down to 40; right edge 0.9001 × 400 = 360.04, up to 361; 361
    // − 40 = 321. The height 0.9999 × 200 = 199.98 goes up to 200.
    EXPECT_EQ(QImage(*coordinator->lastAppliedWallpaperURL()).size(), QSize(321, 200));
}

TEST_F(Coordinator, AMatIsExactlyTheScreenWithTheImageCentredAndTheOddRowOnTop) {
    screen = {3024, 1965, 2};
    const auto presentation = WallpaperPresentation::resolve(1001, 800, screen);
    ASSERT_TRUE(presentation.isMatted());
    const int mw = int(presentation.pixelWidth()), mh = int(presentation.pixelHeight());
    // An even remainder would split equally and leave the rounding untested, so both must be odd.
    ASSERT_EQ((screen.pixelWidth - mw) % 2, 1);
    ASSERT_EQ((screen.pixelHeight - mh) % 2, 1);
    images.cached["m"] = ready("m", solidImage(1001, 800, Qt::black), "JPEG");

    ASSERT_FALSE(apply("m", UnitRect{0.2, 0, 0.5, 1}));  // a mat ignores the crop
    const QImage mat(*coordinator->lastAppliedWallpaperURL());
    ASSERT_EQ(mat.size(), QSize(3024, 1965));
    const int left = (3024 - mw) / 2;             // the odd column goes right
    // Integer division drops the half: with 5 spare rows the bottom gets 2 and the top 3. For the
    // columns above it is the reverse, 2 on the left and 3 on the right.
    const int top = 1965 - mh - (1965 - mh) / 2;  // the odd row goes on top
    // Greys from 95 to 160 count as neither light nor dark, so a smeared edge fails both checks.
    auto light = [&](int x, int y) { return qGray(mat.pixel(x, y)) > 160; };
    auto dark = [&](int x, int y) { return qGray(mat.pixel(x, y)) < 95; };
    const int cx = 3024 / 2, cy = 1965 / 2;
    EXPECT_TRUE(light(5, 5));
    EXPECT_TRUE(dark(cx, cy));
    // From here on the probes come in pairs, one pixel on either side of each edge, so a shift by
    // a single pixel fails.
    EXPECT_TRUE(light(cx, top - 1));
    EXPECT_TRUE(dark(cx, top));
    EXPECT_TRUE(dark(cx, top + mh - 1));
    EXPECT_TRUE(light(cx, top + mh));
    EXPECT_TRUE(light(left - 1, cy));
    EXPECT_TRUE(dark(left, cy));
    EXPECT_TRUE(dark(left + mw - 1, cy));
    EXPECT_TRUE(light(left + mw, cy));
    EXPECT_EQ(top, (1965 - mh) / 2 + 1);
    EXPECT_EQ(3024 - left - mw, left + 1);
}

TEST_F(Coordinator, ThePresentationIsJudgedFromTheFileAnApplyWouldUseAndNothingIsApplied) {
    screen = {3024, 1965, 2};
    // 3200 × 2000 covers the 3024 × 1965 screen both ways. Both artworks declare 400 × 200, so the
    // different answers come from the files.
    images.cached["large"] = ready("large", solidImage(3200, 2000, Qt::black), "JPEG");
    // The catalog promises more, but the server had only this: a mat.
    images.fetchable["small"] = ready("small", solidImage(1001, 800, Qt::black), "JPEG");
    auto ask = [&](const char* id) {
        auto future = coordinator->presentationFor(artwork(id));
        waitFor(future);
        return future.result();
    };
    EXPECT_EQ(ask("large"), WallpaperPresentation::filled());
    const auto small = ask("small");
    ASSERT_TRUE(small.has_value());
    EXPECT_TRUE(small->isMatted());
    EXPECT_EQ(*small, WallpaperPresentation::resolve(1001, 800, screen));
    // In neither map, so the fetch fails; the question is then answered with no value instead of
    // an error.
    EXPECT_EQ(ask("unreachable"), std::nullopt);  // the apply will say why

    EXPECT_FALSE(coordinator->lastAppliedWallpaperURL().has_value());
    EXPECT_EQ(backend.pictureOf("d1"), std::nullopt);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(Coordinator, FailuresLeaveNoFileRecordNothingAndSayWhy) {
    images.cached["a"] = ready("a", solidImage(400, 200, Qt::darkCyan), "JPEG");
    ASSERT_FALSE(apply("a"));
    const QString previous = *coordinator->lastAppliedWallpaperURL();

    // The error must not be null, since rethrowing a null pointer is undefined; hence the
    // ASSERT_TRUE before each use. An exception of another type leaves the lambda and fails the
    // test.
    auto kindOf = [](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const DesktopPictureError& e) {
            return e.kind();
        }
        return DesktopPictureError::Kind::refused;
    };
    // Every desktop refuses: the first refusal's text is kept.
    backend.refusing = {"d1", "d2"};
    auto error = apply("a");
    ASSERT_TRUE(error);
    EXPECT_EQ(kindOf(error), DesktopPictureError::Kind::refused);
    try {
        std::rethrow_exception(error);
    } catch (const DesktopPictureError& e) {
        EXPECT_EQ(e.detail(), "refused by d1");
    }
    EXPECT_EQ(filesIn(folder).size(), 1);
    EXPECT_EQ(*coordinator->lastAppliedWallpaperURL(), previous);

    // One desktop accepting is enough.
    backend.refusing = {"d1"};
    EXPECT_FALSE(apply("a"));
    EXPECT_NE(*coordinator->lastAppliedWallpaperURL(), previous);

    // No desktop in scope: target current with no desktop on that workspace.
    backend.refusing.clear();
    target = WallpaperTarget::currentDesktop;
    backend.currentWorkspace = "9";
    error = apply("a");
    ASSERT_TRUE(error);
    EXPECT_EQ(kindOf(error), DesktopPictureError::Kind::noDesktops);
    EXPECT_EQ(filesIn(folder).size(), 2);

    // No backend at all.
    auto none = make(nullptr);
    auto future = none->setWallpaper(artwork("a"), UnitRect::full());
    waitFor(future);
    ASSERT_TRUE(failureOf(future));
    EXPECT_THROW(std::rethrow_exception(failureOf(future)), DesktopPictureUnavailableError);
    // The folder already holds two pictures, yet a failed apply does not make this new coordinator
    // adopt one as its last.
    EXPECT_FALSE(none->lastAppliedWallpaperURL());
    EXPECT_EQ(filesIn(folder).size(), 2);

    // An unreadable ready file, and a rendition that never reached the disk.
    images.cached["bad"] = {"bad", root.filePath("cache/garbage.img"), 400, 200};
    QFile garbage(images.cached["bad"].path);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not an image at all");
    garbage.close();
    // Back to all desktops: with workspace 9 still current, the apply could fail for want of a
    // desktop instead.
    target = WallpaperTarget::allDesktops;
    error = apply("bad", UnitRect{0, 0, 0.5, 1});
    EXPECT_EQ(L10n(AppLanguage::english).wallpaperApplyFailed(error),
              "The downloaded wallpaper image wasn’t valid. Please try again.");
    // In neither map: the fake source answers with ImagePipelineError, which reads as a problem
    // with saving the picture.
    error = apply("nowhere");
    EXPECT_EQ(L10n(AppLanguage::japanese).wallpaperApplyFailed(error),
              "壁紙用の画像を保存できませんでした。ディスクの空き容量を確認してください。");
    EXPECT_EQ(filesIn(folder).size(), 2);
}

TEST_F(Coordinator, DesktopErrorsReadInBothLanguages) {
    // Every way the desktops can fail has its own text in both languages,
    // and the desktop's own words stay out of it.
    std::set<QString> texts;
    for (auto kind : {DesktopPictureError::Kind::noDesktops, DesktopPictureError::Kind::fileMissing,
                      DesktopPictureError::Kind::refused, DesktopPictureError::Kind::declined,
                      DesktopPictureError::Kind::timedOut}) {
        const auto error = std::make_exception_ptr(DesktopPictureError(kind, "org.kde.Error: detail"));
        const QString english = L10n(AppLanguage::english).wallpaperApplyFailed(error);
        const QString japanese = L10n(AppLanguage::japanese).wallpaperApplyFailed(error);
        EXPECT_FALSE(english.contains("detail"));
        EXPECT_NE(english, japanese);
        // insert() reports false for a text already present, so the five kinds in two languages
        // must give ten different texts.
        EXPECT_TRUE(texts.insert(english).second) << english.toStdString();
        EXPECT_TRUE(texts.insert(japanese).second) << japanese.toStdString();
    }
}

TEST_F(Coordinator, RecordsTheClaimByTarget) {
    images.cached["a"] = ready("a", solidImage(400, 200, Qt::darkCyan), "JPEG");
    for (auto [t, claims] :
         {std::pair{WallpaperTarget::allDesktops, true}, std::pair{WallpaperTarget::currentDesktop, false}}) {
        target = t;
        ASSERT_FALSE(apply("a"));
        // The claim follows the target of the latest apply: an apply to the current desktop
        // withdraws the claim the one before it made.
        EXPECT_EQ(coordinator->ownership().claimsEveryDesktop, claims);
        EXPECT_TRUE(coordinator->ownership().chosenPictures.empty());
    }
    // The current target wrote only the current workspace.
    EXPECT_EQ(backend.writes.back().second, QStringList{"d1"});
}

TEST_F(Coordinator, RetentionKeepsTheCurrentAndSevenNewestAndWhatADesktopShows) {
    images.cached["a"] = ready("a", solidImage(400, 200, Qt::darkCyan), "JPEG");
    // The first picture goes everywhere; later ones only to workspace 1, so
    // workspace 2 keeps showing the first.
    ASSERT_FALSE(apply("a"));
    const QString first = *coordinator->lastAppliedWallpaperURL();
    target = WallpaperTarget::currentDesktop;
    for (int i = 0; i < 9; ++i) ASSERT_FALSE(apply("a"));
    EXPECT_EQ(backend.pictureOf("d2"), first);
    const QStringList left = filesIn(folder);
    // Ten pictures were written. The latest, the seven before it and the first, which d2 still
    // shows, make nine; the second picture is the one that goes.
    EXPECT_EQ(left.size(), 1 + 7 + 1);
    EXPECT_TRUE(left.contains(QFileInfo(first).fileName()));
    EXPECT_TRUE(left.contains(QFileInfo(*coordinator->lastAppliedWallpaperURL()).fileName()));

    // Once nothing shows it any more, the old picture goes too.
    target = WallpaperTarget::allDesktops;
    ASSERT_FALSE(apply("a"));
    EXPECT_EQ(filesIn(folder).size(), 8);
    EXPECT_FALSE(QFileInfo::exists(first));
}

TEST_F(Coordinator, TheSweepTouchesOnlyPicturesOvraWroteAndItsStaleLeftovers) {
    QDir().mkpath(folder);
    const auto file = [&](const QString& name, QDateTime written) {
        QFile f(folder + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();  // before the date, which a later write would change
        EXPECT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
        return folder + "/" + name;
    };
    // Long before the fixture's clock, so a file with this date would be the first to go by age;
    // what decides is whether its name has the exact form. A .bak at the end, lower-case digits
    // after "wallpaper-" or a missing identifier is enough to be spared.
    const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(1'000'000'000);
    // Things of the user's, older than any picture: never counted, never deleted.
    const QStringList usersOwn = {
        file("holiday.jpg", longAgo),
        file("wallpaper-7A1B3C4D-1111-2222-3333-444455556666.jpg.bak", longAgo),
        file("wallpaper-7a1b3c4d-1111-2222-3333-444455556666.jpg", longAgo),
        file(".partial-notes", longAgo),
    };
    ASSERT_TRUE(QDir(folder).mkdir("wallpaper-00000000-0000-0000-0000-000000000000.jpg"));
    const QString stale = file(".partial-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", longAgo);
    // Same form as the stale one but just written, so it may belong to a write still going on.
    const QString inProgress = file(".partial-1f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", QDateTime::currentDateTimeUtc());
    const QString ours = file("wallpaper-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0.png", longAgo);

    images.cached["a"] = ready("a", solidImage(400, 200, Qt::darkCyan), "JPEG");
    // Eight new pictures and the old .png make nine that match; the latest and the seven before it
    // stay.
    for (int i = 0; i < 8; ++i) ASSERT_FALSE(apply("a"));

    for (const QString& path : usersOwn) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/wallpaper-00000000-0000-0000-0000-000000000000.jpg").isDir());
    EXPECT_TRUE(QFileInfo::exists(inProgress));
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(ours)) << "the oldest of Ovra's own nine pictures goes";
    int applied = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        applied += AppliedWallpaperFile::isAppliedName(name);
    EXPECT_EQ(applied, 8);
}

TEST_F(Coordinator, APictureADesktopDidNotAnswerForIsKeptForTheSweep) {
    images.cached["a"] = ready("a", solidImage(400, 200, Qt::darkCyan), "JPEG");
    // A late desktop stores the picture yet reports a timeout, so the apply fails although the
    // picture is showing.
    backend.late = {"d1", "d2"};
    const auto error = apply("a");
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const DesktopPictureError& e) {
        EXPECT_EQ(e.kind(), DesktopPictureError::Kind::timedOut);
    }
    // The desktop applied it after all: its file must still be there.
    ASSERT_TRUE(backend.pictureOf("d1"));
    EXPECT_TRUE(QFileInfo::exists(*backend.pictureOf("d1")));

    // A later apply that reaches every desktop lets the sweep take it.
    const QString late = *backend.pictureOf("d1");
    backend.late.clear();
    // Eight newer pictures push the late one past the seven kept besides the current one, and no
    // desktop shows it any more.
    for (int i = 0; i < 8; ++i) ASSERT_FALSE(apply("a"));
    EXPECT_FALSE(QFileInfo::exists(late));
}

// What the observer saw at the moment of the flush. The size has to be read then, because the
// partial file is later renamed. The defaults are values the test would reject.
struct FlushRecord {
    QString partial;
    qint64 sizeAtFlush = -1;
    bool onGuiThread = true;
};
std::vector<FlushRecord> flushes;
std::mutex flushesMutex;

TEST_F(Coordinator, PicturesReachTheDiskBeforeTheirNameOffTheGuiThread) {
    WallpaperPictureFile::setFlushObserver([](const QString& partial) {
        std::lock_guard lock(flushesMutex);
        flushes.push_back(
            {partial, QFileInfo(partial).size(), QThread::currentThread() == QCoreApplication::instance()->thread()});
    });
    images.cached["copy"] = ready("copy", solidImage(400, 200, Qt::darkCyan), "JPEG");
    // The JPEG above takes the byte copy, the WebP is decoded and written anew; both ways must
    // flush.
    images.cached["render"] = ready("render", solidImage(400, 200, Qt::darkCyan), "WEBP");
    for (const char* id : {"copy", "render"}) {
        SCOPED_TRACE(id);
        {
            // The braces end this lock before apply() starts. Held any longer, it would block the
            // observer on the worker while the test waits for that worker, and neither would go
            // on.
            std::lock_guard lock(flushesMutex);
            flushes.clear();
        }
        ASSERT_FALSE(apply(id));
        std::lock_guard lock(flushesMutex);
        ASSERT_EQ(flushes.size(), 1u);
        EXPECT_TRUE(QFileInfo(flushes[0].partial).fileName().startsWith(".partial-"));
        EXPECT_FALSE(flushes[0].onGuiThread);
        // The partial already had its final size at the flush, so nothing was written after it.
        EXPECT_EQ(flushes[0].sizeAtFlush, QFileInfo(*coordinator->lastAppliedWallpaperURL()).size());
    }
    // The observer is set for the class, not for one coordinator, so it is removed before other
    // tests run.
    WallpaperPictureFile::setFlushObserver(nullptr);
}

TEST_F(Coordinator, TwoPrefetchesOfOneArtworkFetchOnce) {
    images.fetchable["a"] = ready("a", solidImage(400, 200, Qt::darkCyan), "JPEG");
    // The first fetch of a stays pending, so the second prefetch arrives while it is running.
    images.holdFetches = true;
    coordinator->beginPrefetch(artwork("a"), ImageLoadPriority::nextRotationWallpaper);
    coordinator->beginPrefetch(artwork("a"), ImageLoadPriority::nextRotationWallpaper);
    // b is in no map and fails at once, yet it counts as a fetch: one for a, one for b.
    coordinator->beginPrefetch(artwork("b"), ImageLoadPriority::nextRotationWallpaper);
    EXPECT_EQ(images.fetches, 2);
    EXPECT_TRUE(coordinator->isPrefetching("a"));
    images.releaseFetches();  // failures are silent
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(coordinator->isPrefetching("a"));
    coordinator->beginPrefetch(artwork("a"), ImageLoadPriority::nextRotationWallpaper);
    EXPECT_EQ(images.fetches, 3);
}

class Reapplication : public Coordinator {
protected:
    // visibleDesktopsDidChange() only starts the check; its result can be read once
    // desktopsChecked arrives.
    void recheck() {
        coordinator->visibleDesktopsDidChange();
        waitForSignal(coordinator.get(), &WallpaperCoordinator::desktopsChecked);
    }
};

TEST_F(Reapplication, RepaintsNewAndOutdatedDesktopsButNotTheUsersOwnChoice) {
    images.cached["a"] = ready("a", solidImage(400, 200, Qt::darkCyan), "JPEG");
    ASSERT_FALSE(apply("a"));
    const QString applied = *coordinator->lastAppliedWallpaperURL();

    // A desktop appears (a new workspace) and another shows its own default.
    backend.all.push_back({"d3", "0", "3", std::nullopt});
    const auto writes = backend.writes.size();
    recheck();
    EXPECT_EQ(backend.pictureOf("d3"), applied);
    ASSERT_EQ(backend.writes.size(), writes + 1);
    EXPECT_EQ(backend.writes.back().second, QStringList{"d3"});  // d1, d2 already show it

    // The user sets a picture of their own on d2 elsewhere: recorded, kept.
    const QString own = writeImage(solidImage(40, 20, Qt::yellow), root.filePath("own.png"), "PNG");
    // The fake announces the change itself, so waiting is enough here and recheck() is not called.
    backend.showForeignPicture("d2", own);
    waitForSignal(coordinator.get(), &WallpaperCoordinator::desktopsChecked);
    EXPECT_TRUE(coordinator->ownership().chosenPictures.contains(own.toStdString()));
    EXPECT_EQ(backend.pictureOf("d2"), own);
    recheck();
    EXPECT_EQ(backend.pictureOf("d2"), own);

    // The next apply claims every desktop again.
    ASSERT_FALSE(apply("a"));
    EXPECT_TRUE(coordinator->ownership().chosenPictures.empty());
    EXPECT_EQ(backend.pictureOf("d2"), *coordinator->lastAppliedWallpaperURL());
}

TEST_F(Reapplication, NothingIsRepaintedForTheCurrentTargetOrWithAMissingFile) {
    images.cached["a"] = ready("a", solidImage(400, 200, Qt::darkCyan), "JPEG");
    target = WallpaperTarget::currentDesktop;
    ASSERT_FALSE(apply("a"));
    // The last apply went to the current desktop and claimed no others, so the new d3 stays empty.
    backend.all.push_back({"d3", "0", "3", std::nullopt});
    auto writes = backend.writes.size();
    recheck();
    EXPECT_EQ(backend.writes.size(), writes);

    // With all desktops, a last picture deleted meanwhile is not handed to
    // the desktops (they would go blank).
    target = WallpaperTarget::allDesktops;
    QFile::remove(*coordinator->lastAppliedWallpaperURL());
    recheck();
    EXPECT_EQ(backend.writes.size(), writes);
    EXPECT_FALSE(backend.pictureOf("d3"));
}

TEST_F(Reapplication, BeforeAnyApplyTheNewestFileOfTheFolderRepaintsOnlyOurOlderOnes) {
    QDir().mkpath(folder);
    const QString older = writeImage(solidImage(8, 8, Qt::red), folder + "/wallpaper-OLD.jpg", "JPEG");
    const QString newer = writeImage(solidImage(8, 8, Qt::blue), folder + "/wallpaper-NEW.jpg", "JPEG");
    QFile(older).open(QIODevice::ReadWrite);
    {
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The older date is what should make the other file win; the two are otherwise written
        // moments apart.
        f.setFileTime(QDateTime::fromSecsSinceEpoch(1'000'000'000), QFileDevice::FileModificationTime);
    }
    backend.all = {{"d1", "0", "1", older},
                   {"d2", "0", "2", std::string_view("/usr/share/x.png").data()},
                   {"d3", "0", "3", std::nullopt}};
    recheck();
    // The coordinator has applied nothing yet and takes the newest file in the folder as its last
    // picture.
    EXPECT_EQ(coordinator->lastAppliedWallpaperURL(), newer);
    EXPECT_EQ(backend.pictureOf("d1"), newer);
    EXPECT_EQ(backend.pictureOf("d2"), "/usr/share/x.png");
    // Without an apply to all desktops there is no claim on an empty desktop, unlike d3 in the
    // first test of this fixture.
    EXPECT_FALSE(backend.pictureOf("d3"));
}

}  // namespace
}  // namespace ovra
