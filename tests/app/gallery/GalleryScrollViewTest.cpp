// The painted grid in its scroll view, offscreen: only mounted cards have
// controllers, paging by 15 as the user scrolls, thumbnails held at the gate
// and cancelled when unmounted, card text inside its reserved frame.
#include "gallery/GalleryScrollView.hpp"
#include "gallery/CardTextMeasurer.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFuture>
#include <QImage>
#include <QPromise>
#include <QPaintEvent>
#include <QScreen>
#include <QThreadPool>
#include <QScrollBar>
#include <QTest>

#include <map>

#include "catalog/Artwork.hpp"
#include "gallery/model/GalleryThumbnailGate.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "support/ThumbnailsOnlyImages.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {
namespace {

// Serves solid 500 px thumbnails at once and records what was asked for.
class FakeThumbnails final : public fakes::ThumbnailsOnlyImages {
public:
    std::vector<std::string> requested;
    std::map<std::string, std::stop_token> stops;
    bool admit = true;

    QFuture<CachedImage> thumbnail(const Artwork& artwork, ImageLoadPriority, std::function<void()> onAdmitted,
                                   std::stop_token stop) override {
        requested.push_back(artwork.id);
        stops[artwork.id] = stop;
        if (admit && onAdmitted) onAdmitted();
        QImage image(500, 700, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        return QtFuture::makeReadyFuture(CachedImage{image, QSizeF(500, 700), std::nullopt});
    }
    QFuture<std::optional<std::string>> averageColorHex(const std::string&) override {
        return QtFuture::makeReadyFuture(std::optional<std::string>("#336699"));
    }
};

std::vector<Artwork> synthetic(std::size_t count) {
    std::vector<Artwork> artworks(count);
    for (std::size_t i = 0; i < count; ++i) {
        artworks[i].id = "s" + std::to_string(i);
        artworks[i].imageWidth = 400 + std::int64_t(i * 37 % 500);
        artworks[i].imageHeight = 500;
    }
    return artworks;
}

GalleryArtworkList listOf(const std::vector<Artwork>& artworks, std::uint64_t revision) {
    auto pointers = std::make_shared<std::vector<const Artwork*>>();
    pointers->reserve(artworks.size());
    for (const auto& a : artworks) pointers->push_back(&a);
    return {pointers, revision};
}

GalleryScrollView::CardTexts texts(QString title, QString caption) {
    GalleryScrollView::CardTexts t;
    t.measure = [title, caption](const Artwork&, AppLanguage) {
        return ArtworkCardTextWidths{CardTextMeasurer::width(title, CardTextMeasurer::titleFont()),
                                     CardTextMeasurer::width(caption, CardTextMeasurer::captionFont())};
    };
    t.text = [title, caption](const Artwork&, bool isTitle) { return isTitle ? title : caption; };
    t.titleLine = [title](const Artwork&) { return title; };
    return t;
}

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

TEST(GalleryScrollView, HundredThousandArtworksPageByFifteenAndMountOnlyTheWindow) {
    const auto artworks = synthetic(100'000);
    FakeThumbnails images;
    GalleryScrollView view(&images, texts(QStringLiteral("Title"), QStringLiteral("Artist · 1900")));
    view.resize(1100, 700);
    view.setArtworks(listOf(artworks, 1), 30);
    view.show();
    settle();
    ASSERT_GE(view.model().visibleLimit(), 30);
    const std::size_t firstMounted = view.mountedCount();
    EXPECT_GT(firstMounted, 0u);

    // Scroll to the bottom again and again: one page of 15 each time.
    auto* bar = view.verticalScrollBar();
    for (int step = 0; step < 40; ++step) {
        const int before = view.model().visibleLimit();
        bar->setValue(bar->maximum());
        settle();
        EXPECT_EQ(view.model().visibleLimit() % 15, 0);
        EXPECT_GT(view.model().visibleLimit(), before);
        // Cards of about 3.5 viewports over 5 columns, never the whole list.
        EXPECT_LE(view.mountedCount(), 5u * 20u);
    }
    EXPECT_LT(view.model().visibleLimit(), 100'000);
}

TEST(GalleryScrollView, UnmountedCardsCancelTheirLoads) {
    const auto artworks = synthetic(600);
    FakeThumbnails images;
    GalleryScrollView view(&images, texts(QStringLiteral("Title"), QStringLiteral("Artist")));
    view.resize(1100, 700);
    view.setArtworks(listOf(artworks, 1), 600);
    view.show();
    settle();
    ASSERT_FALSE(images.requested.empty());
    const std::string first = images.requested.front();
    EXPECT_FALSE(images.stops[first].stop_requested());
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(view.card(first), nullptr);
    EXPECT_TRUE(images.stops[first].stop_requested());
}

// A safety delay that never runs out, so that only admissions open the gate
// however long the machine takes to get there.
class HeldGateTimer final : public GateTimer {
public:
    void start(std::chrono::nanoseconds, std::function<void()>) override {}
};

TEST(GalleryScrollView, BackgroundCardsWaitUntilFifteenAdmissions) {
    const auto artworks = synthetic(400);
    FakeThumbnails images;
    images.admit = false;  // the pipeline admits nothing yet
    GalleryScrollView view(&images, texts(QStringLiteral("T"), QStringLiteral("C")), nullptr,
                           std::make_unique<HeldGateTimer>());
    view.resize(1100, 2000);  // tall: more than 15 cards in the window
    view.setArtworks(listOf(artworks, 1), 60);
    view.show();
    settle();
    ASSERT_GT(view.mountedCount(), 15u);
    for (const auto& id : images.requested) EXPECT_LT(std::stoi(id.substr(1)), 15) << id;
    EXPECT_FALSE(view.gate()->isOpen());
    for (int i = 0; i < 14; ++i) view.gate()->noteForegroundAdmitted();
    settle();
    EXPECT_FALSE(view.gate()->isOpen());
    view.gate()->noteForegroundAdmitted();
    EXPECT_TRUE(view.gate()->isOpen());
    // Every mounted card asks once the waiting cards resume.
    EXPECT_TRUE(QTest::qWaitFor([&] { return images.requested.size() == view.mountedCount(); }, 20'000))
        << images.requested.size() << " requests for " << view.mountedCount() << " cards";
}

// Thumbnails that wait until the test releases them, and a plate colour of
// its own for every card (answered at once).
class HeldThumbnails final : public fakes::ThumbnailsOnlyImages {
public:
    std::map<std::string, std::shared_ptr<QPromise<CachedImage>>> held;

    QFuture<CachedImage> thumbnail(const Artwork& artwork, ImageLoadPriority, std::function<void()> onAdmitted,
                                   std::stop_token) override {
        if (onAdmitted) onAdmitted();
        auto promise = std::make_shared<QPromise<CachedImage>>();
        promise->start();
        held[artwork.id] = promise;
        return promise->future();
    }
    void release(const std::string& id) {
        QImage image(500, 700, QImage::Format_RGB32);
        image.fill(QColor(30, 160, 90));
        held.at(id)->addResult(CachedImage{image, QSizeF(500, 700), std::nullopt});
        held.at(id)->finish();
    }
    QFuture<std::optional<std::string>> averageColorHex(const std::string& id) override {
        const int n = std::stoi(id.substr(1));
        return QtFuture::makeReadyFuture(
            std::optional<std::string>(QColor::fromHsv(n * 37 % 360, 160, 200).name().toStdString()));
    }
};

// Records the region each paint of a widget covers.
class PaintRecorder final : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Every event handled and every asked-for paint done.
void settleAndPaint() {
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// What the window shows of the canvas, against a fresh paint of it.
void expectShownAsFreshlyPainted(GalleryScrollView& view, const std::string& where) {
    const QRect whole = view.viewport()->rect();
    const QPoint origin = view.viewport()->mapTo(&view, QPoint(0, 0));
    const QImage shown = view.screen()
                             ->grabWindow(view.winId(), origin.x(), origin.y(), whole.width(), whole.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), fresh.size());
    ASSERT_TRUE(shown == fresh) << where;
}

// A scroll step paints only the strip it exposes unless it mounts other
// cards; either way the window shows what a fresh paint draws: no stale or
// blank strip, going down and back up.
TEST(GalleryScrollView, ScrollStepsPaintTheExposedStripAndShowWhatAFreshPaintDraws) {
    const auto artworks = synthetic(600);
    HeldThumbnails images;
    GalleryScrollView view(&images, texts(QStringLiteral("Title"), QStringLiteral("Artist · 1900")));
    view.resize(1100, 700);
    view.setArtworks(listOf(artworks, 1), 600);  // all laid out: no paging
    view.show();
    settleAndPaint();
    PaintRecorder recorder;
    view.viewport()->installEventFilter(&recorder);
    const QRect whole = view.viewport()->rect();
    auto* bar = view.verticalScrollBar();
    struct Steps {
        int dy;
        int times;
    };
    int strips = 0;
    int steps = 0;
    for (const Steps& run : {Steps{40, 60}, Steps{120, 10}, Steps{-40, 50}, Steps{-120, 13}, Steps{-7, 6}}) {
        for (int i = 0; i < run.times; ++i) {
            const int from = bar->value();
            const auto mountedBefore = view.mountedIDs();
            recorder.painted = QRegion();
            bar->setValue(from + run.dy);
            const int moved = std::abs(bar->value() - from);
            settleAndPaint();
            ++steps;
            const std::string where = "step " + std::to_string(steps) + " at " + std::to_string(bar->value());
            ASSERT_GT(moved, 0) << where;
            const QRect bounds = recorder.painted.boundingRect();
            if (view.mountedIDs() == mountedBefore) {
                EXPECT_LE(bounds.height(), moved) << where;
                EXPECT_EQ(bounds.width(), whole.width()) << where;
                ++strips;
            }
            expectShownAsFreshlyPainted(view, where);
        }
    }
    EXPECT_EQ(bar->value(), 0);
    EXPECT_GT(strips, steps / 3);

    // A picture that arrives repaints its own card and nothing else.
    const std::string id = view.mountedIDs().front();
    const QRect frame = view.cardFrame(id).toAlignedRect();
    recorder.painted = QRegion();
    images.release(id);
    QThreadPool::globalInstance()->waitForDone();  // the picture is shrunk off the GUI thread
    settle();
    ASSERT_EQ(view.card(id)->phase(), CardController::Phase::loaded);
    settleAndPaint();
    EXPECT_FALSE(recorder.painted.isEmpty());
    EXPECT_TRUE(frame.adjusted(-8, -8, 8, 8).contains(recorder.painted.boundingRect()));
    expectShownAsFreshlyPainted(view, "after the first picture");
}

// Pixels below a card's frame, in the gap before the next card, stay the
// canvas colour: text never spills out of the height the layout reserved.
void expectTextInsideFrames(const QString& title, const QString& caption, AppLanguage language) {
    const auto artworks = synthetic(20);
    FakeThumbnails images;
    GalleryScrollView view(&images, texts(title, caption));
    view.resize(900, 1400);
    view.setLanguage(language);
    view.setArtworks(listOf(artworks, 1), 20);
    view.show();
    settle();
    const QImage shot = view.viewport()->grab().toImage();
    const QColor canvas = UiTheme::instance().canvas();
    const double dpr = shot.devicePixelRatio();
    int checked = 0;
    for (const auto& artwork : artworks) {
        const QRectF frame = view.cardFrame(artwork.id);
        if (frame.isEmpty() || frame.bottom() + 18 > view.viewport()->height()) continue;
        for (double y = frame.bottom() + 2; y < frame.bottom() + 18; y += 1)
            for (double x = frame.left(); x < frame.right(); x += 2) {
                const QColor pixel = shot.pixelColor(int(x * dpr), int(y * dpr));
                ASSERT_EQ(pixel.rgb(), canvas.rgb()) << artwork.id << " at " << x << "," << y;
            }
        ++checked;
    }
    EXPECT_GT(checked, 3);
}

TEST(GalleryScrollView, CardTextStaysInsideItsFrameInEnglishAndJapanese) {
    expectTextInsideFrames(QStringLiteral("A Very Long Title That Certainly Needs More Than Two Lines To Be Shown "
                                          "Completely In One Narrow Column Of The Grid"),
                           QStringLiteral("Someone With A Long Name · about 1650–1700"), AppLanguage::english);
    expectTextInsideFrames(
        QStringLiteral("《神奈川沖浪裏と富嶽三十六景のうち非常に長い題名の作品を二行以上で表示する》"),
        QStringLiteral("葛飾北斎 · 1831年頃"), AppLanguage::japanese);
}

}  // namespace
}  // namespace ovra

namespace ovra {
namespace {

TEST(GalleryScrollView, ScreenReadersSeeMountedCardsAsButtons) {
    const auto artworks = synthetic(200);
    FakeThumbnails images;
    GalleryScrollView view(&images, texts(QStringLiteral("Title"), QStringLiteral("Artist")));
    view.resize(1100, 700);
    view.setArtworks(listOf(artworks, 1), 60);
    view.show();
    settle();
    std::optional<std::string> opened;
    QObject::connect(&view, &GalleryScrollView::cardActivated, [&](const Artwork& a) { opened = a.id; });
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(view.viewport());
    ASSERT_NE(canvas, nullptr);
    int buttons = 0;
    QAccessibleInterface* first = nullptr;
    for (int i = 0; i < canvas->childCount(); ++i) {
        QAccessibleInterface* child = canvas->child(i);
        if (!child || child->role() != QAccessible::Button) continue;
        if (!first) first = child;
        ++buttons;
    }
    EXPECT_EQ(std::size_t(buttons), view.mountedCount());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Title"));
    EXPECT_EQ(canvas->indexOfChild(first), canvas->childCount() - buttons);
    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, std::optional<std::string>("s0"));
}

}  // namespace
}  // namespace ovra
