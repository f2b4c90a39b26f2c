/*
 * Drives the wallpaper crop dialog as a user would, with real mouse and key events, and checks the
 * rectangle it hands back as fractions of the image. The fixture opens the dialog for a screen of
 * ratio 1.6 and records what its confirm and cancel signals deliver. A fake image source answers
 * at once, fails, or keeps a load open for the test to finish by hand. Its flags must be set
 * before the dialog is opened, since showing the dialog is what starts the load. The last two
 * tests use the crop model alone, where exact frames can be given.
 */
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <QPromise>

#include <map>

#include "fastimagepipeline/CancellationError.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "support/ThumbnailsOnlyImages.hpp"
#include "wallpaper/CropSelectionModel.hpp"
#include "wallpaper/CropSelectionView.hpp"

namespace ovra {
namespace {

// Serves the thumbnail at once, fails, or holds the load open until told.
class FakeThumbnails final : public fakes::ThumbnailsOnlyImages {
public:
    QImage image;
    bool fail = false;
    // Checked after the failure flag, so a source set to both fails.
    bool hold = false;
    int requests = 0;
    std::vector<ImageLoadPriority> priorities;
    // Kept for every request in order, so a test can see whether the load it belongs to was told
    // to stop.
    std::vector<std::stop_token> stops;
    // Only requests made while holding add an entry, so an index here matches the request number
    // only if holding was on from the start. Keeping the promise matters: a QPromise destroyed
    // before it finishes cancels its future.
    std::vector<std::shared_ptr<QPromise<CachedImage>>> held;

    QFuture<CachedImage> thumbnail(const Artwork&, ImageLoadPriority priority, std::function<void()>,
                                   std::stop_token stop) override {
        // Counted and recorded before the outcome is chosen, so failed and held loads show up as
        // well.
        ++requests;
        priorities.push_back(priority);
        stops.push_back(stop);
        if (fail) {
            return QtFuture::makeExceptionalFuture<CachedImage>(std::make_exception_ptr(std::runtime_error("offline")));
        }
        if (hold) {
            auto promise = std::make_shared<QPromise<CachedImage>>();
            promise->start();
            held.push_back(promise);
            return promise->future();
        }
        return QtFuture::makeReadyFuture(CachedImage{image, QSizeF(image.size()), std::nullopt});
    }
    QFuture<std::optional<std::string>> averageColorHex(const std::string&) override {
        return QtFuture::makeReadyFuture(std::optional<std::string>());
    }
};

Artwork artwork(std::int64_t width, std::int64_t height) {
    Artwork a;
    a.id = "a";
    a.imageWidth = width;
    a.imageHeight = height;
    return a;
}

class CropDialog : public ::testing::Test {
protected:
    // Declared before the view and so destroyed after it, because the view is given a pointer to
    // this source.
    FakeThumbnails thumbnails;
    bool withoutProvider = false;
    std::unique_ptr<CropSelectionView> view;
    std::optional<UnitRect> confirmed;
    int cancels = 0;

    void open(std::int64_t width, std::int64_t height, AppLanguage language = AppLanguage::english,
              const QString& title = "The Harvesters") {
        // An image set by the test is kept, and a failing source gets none. Otherwise the
        // thumbnail is a tenth of the artwork's size, so 2000 x 1000 becomes 200 x 100 with the
        // same proportions. Its plain green gives the painting test a known colour.
        if (thumbnails.image.isNull() && !thumbnails.fail) {
            thumbnails.image = QImage(int(width / 10), int(height / 10), QImage::Format_RGB32);
            thumbnails.image.fill(QColor(0, 200, 0));
        }
        // The screen ratio of 1.6 is where the expected fractions below come from.
        view = std::make_unique<CropSelectionView>(artwork(width, height), ScreenProfile{1.6, 3024}, language, title,
                                                   withoutProvider ? nullptr : &thumbnails);
        QObject::connect(view.get(), &CropSelectionView::confirmed, [this](const UnitRect& r) { confirmed = r; });
        QObject::connect(view.get(), &CropSelectionView::cancelled, [this] { ++cancels; });
        view->resize(480, 360);
        view->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    CropImageArea* area() { return view->findChild<CropImageArea*>("cropSelection.imageArea"); }
    // Positions are in the image area's own coordinates. sendEvent delivers before it returns, so
    // a test can check the outcome without running the event loop.
    void send(QEvent::Type type, QPointF position, Qt::MouseButtons buttons) {
        QMouseEvent event(type, position, area()->mapToGlobal(position), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(area(), &event);
    }
    // Presses on the window's centre, moves by `dx, dy` in two steps, releases.
    void drag(double dx, double dy) {
        // Read afresh for each drag, since an earlier one may have moved the window and the press
        // should land on it.
        const QPointF start = view->model().cropWindow(area()->imageFrame()).center();
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(QEvent::MouseMove, start + QPointF(dx / 2, dy / 2), Qt::LeftButton);
        send(QEvent::MouseMove, start + QPointF(dx, dy), Qt::LeftButton);
        // Released at the last move's position, so the release itself adds no distance.
        send(QEvent::MouseButtonRelease, start + QPointF(dx, dy), Qt::NoButton);
    }
    // The click emits the signal before returning, so the recorded rectangle can be read at once.
    // A later confirm overwrites it.
    void confirm() { view->findChild<QPushButton*>("cropSelection.useThisArea")->click(); }
};

TEST_F(CropDialog, AnImageOfTheScreensShapeNeedsNoCropButStillConfirms) {
    open(1610, 1000);
    EXPECT_EQ(view->model().panAxis(), WallpaperCrop::PanAxis::none);
    auto* caption = view->findChild<QLabel*>("cropSelection.caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "The Harvesters already fits your screen's proportions -- no cropping needed.");
    drag(-200, 0);  // nothing moves
    confirm();
    ASSERT_TRUE(confirmed);
    // 1.61 is close enough to 1.6 to count as fitting, yet the result is still cut exactly: a
    // width of about 0.994, with the remainder split evenly on both sides.
    EXPECT_NEAR(confirmed->width, 1.6 / 1.61, 1e-12);
    EXPECT_NEAR(confirmed->x, (1 - 1.6 / 1.61) / 2, 1e-12);
    EXPECT_EQ(confirmed->height, 1);
}

TEST_F(CropDialog, DraggingAWideImageToEitherEndAndBeyond) {
    open(2000, 1000);
    EXPECT_EQ(view->model().panAxis(), WallpaperCrop::PanAxis::horizontal);
    EXPECT_FALSE(view->findChild<QLabel*>("cropSelection.caption"));
    // Far more than the travel available in a dialog 480 points wide, so the window must stop at
    // the left end.
    drag(-1000, 0);
    confirm();
    EXPECT_EQ(confirmed->x, 0);
    drag(1000, 37);  // the other axis is ignored
    confirm();
    // The window covers 1.6 / 2.0 = 0.8 of the width, so its left edge can reach 0.2 at most.
    EXPECT_NEAR(confirmed->x, 1 - 1.6 / 2.0, 1e-12);
    EXPECT_EQ(view->model().panFraction(), 1);

    // A second drag starts where the first ended: a quarter of the travel back.
    const QRectF frame = area()->imageFrame();
    // The travel is the part of the frame the window leaves free. It is measured from the live
    // layout, so the test does not depend on the dialog's margins.
    const double travel = frame.width() - view->model().cropWindow(frame).width();
    drag(-travel / 4, 0);
    EXPECT_NEAR(view->model().panFraction(), 0.75, 1e-9);
    EXPECT_FALSE(view->model().isDragging());
    EXPECT_EQ(thumbnails.requests, 1);  // dragging loads nothing
}

TEST_F(CropDialog, ATallImagePansVerticallyFromTheTop) {
    open(1000, 2000);
    EXPECT_EQ(view->model().panAxis(), WallpaperCrop::PanAxis::vertical);
    drag(0, -5000);
    confirm();
    EXPECT_EQ(confirmed->y, 0);
    // The ratio is 0.5 on a 1.6 screen: the full width is kept and 0.5 / 1.6 = 0.3125 of the
    // height.
    EXPECT_NEAR(confirmed->height, 0.5 / 1.6, 1e-12);
    EXPECT_EQ(confirmed->width, 1);
}

TEST_F(CropDialog, AMissingPixelSizeCountsAsSquare) {
    open(0, 500);
    EXPECT_EQ(view->model().imageAspectRatio(), 1);
    // A square is taller in shape than a 1.6 screen, so the window moves up and down.
    EXPECT_EQ(view->model().panAxis(), WallpaperCrop::PanAxis::vertical);
}

TEST_F(CropDialog, EscapeCancelsAndReturnConfirms) {
    open(2000, 1000);
    // Escape only reports the cancellation here. The view stays alive, which lets the same dialog
    // take Return next.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(confirmed);
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_TRUE(confirmed);
    // The window is 0.8 wide and starts in the middle: (1 - 0.8) / 2 = 0.1.
    EXPECT_NEAR(confirmed->x, 0.1, 1e-12);  // the centred crop
    view->findChild<QPushButton*>("cropSelection.cancel")->click();
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(view->findChild<QPushButton*>("cropSelection.useThisArea")->isDefault());
}

TEST_F(CropDialog, JapaneseTexts) {
    open(1610, 1000, AppLanguage::japanese, QString::fromUtf8("落穂拾い"));
    // Widgets are found by object name, which stays the same in both languages while the text
    // changes.
    EXPECT_EQ(view->findChild<QLabel*>("cropSelection.title")->text(), QString::fromUtf8("範囲を選択"));
    EXPECT_EQ(view->findChild<QPushButton*>("cropSelection.cancel")->text(), QString::fromUtf8("キャンセル"));
    EXPECT_EQ(view->findChild<QPushButton*>("cropSelection.useThisArea")->text(), QString::fromUtf8("この範囲を使用"));
    EXPECT_EQ(view->findChild<QLabel*>("cropSelection.caption")->text(),
              QString::fromUtf8("「落穂拾い」は画面の縦横比に合っています — 切り抜きは不要です。"));
}

TEST_F(CropDialog, AFailedLoadLeavesThePlaceholderAndTheWindowWorking) {
    // Set before opening, as the load starts there; it also keeps the fixture from making a
    // thumbnail.
    thumbnails.fail = true;
    open(2000, 1000);
    EXPECT_EQ(area()->phase(), CropImageArea::Phase::failed);
    // The crop is worked out from the artwork's pixel size, not from the loaded picture, so
    // dragging works with nothing to show.
    drag(-1000, 0);
    confirm();
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed->x, 0);

    // Shown again, it asks again.
    thumbnails.fail = false;
    // Needed because the failing open left the source without an image.
    thumbnails.image = QImage(20, 10, QImage::Format_RGB32);
    view->hide();
    view->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(thumbnails.requests, 2);
    EXPECT_EQ(area()->phase(), CropImageArea::Phase::loaded);
}

TEST_F(CropDialog, LoadsTheThumbnailThroughItsOwnLoaderAtVisiblePriority) {
    open(2000, 1000);
    EXPECT_EQ(thumbnails.requests, 1);
    EXPECT_EQ(thumbnails.priorities.at(0), ImageLoadPriority::visibleThumbnail);
    // The loader and the image area each hold a phase of their own, and the two must agree once
    // the image is in.
    EXPECT_EQ(view->thumbnailLoader().phase(), ArtworkImageLoader::Phase::loaded);
    EXPECT_EQ(area()->phase(), CropImageArea::Phase::loaded);
}

TEST_F(CropDialog, WithoutAnImageProviderThePlaceholderStaysAndTheWindowWorks) {
    withoutProvider = true;
    open(2000, 1000);
    // Having no provider ends in the same phase as a failed load.
    EXPECT_EQ(area()->phase(), CropImageArea::Phase::failed);
    drag(1000, 0);
    confirm();
    ASSERT_TRUE(confirmed);
    EXPECT_NEAR(confirmed->x, 1 - 1.6 / 2.0, 1e-12);
}

TEST_F(CropDialog, HidingStopsTheLoadAndShowingAgainStartsAfresh) {
    thumbnails.hold = true;
    open(2000, 1000);
    ASSERT_EQ(thumbnails.requests, 1);
    EXPECT_EQ(area()->phase(), CropImageArea::Phase::loading);
    view->hide();
    // Checked before any events run: hiding itself must request the stop.
    EXPECT_TRUE(thumbnails.stops.at(0).stop_requested());
    // The pipeline answers a stopped load with a cancellation: back to the placeholder.
    thumbnails.held.at(0)->setException(std::make_exception_ptr(CancellationError()));
    thumbnails.held.at(0)->finish();
    QCoreApplication::processEvents();
    // A cancelled load goes back to idle, not to failed as an ordinary error does.
    EXPECT_EQ(view->thumbnailLoader().phase(), ArtworkImageLoader::Phase::idle);

    view->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(thumbnails.requests, 2);
    // A stop request cannot be taken back, so the second load needs a stop token of its own.
    EXPECT_FALSE(thumbnails.stops.at(1).stop_requested());
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    thumbnails.held.at(1)->addResult(CachedImage{image, QSizeF(20, 10), std::nullopt});
    thumbnails.held.at(1)->finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(area()->phase(), CropImageArea::Phase::loaded);

    // Shown again with its image: nothing is loaded twice.
    view->hide();
    view->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(thumbnails.requests, 2);
}

TEST_F(CropDialog, ALoadStillRunningWhenTheDialogGoesAwayIsStoppedAndDropped) {
    thumbnails.hold = true;
    open(2000, 1000);
    // Destroys the view with its load open. The promise lives on in the fake source, so an answer
    // can still arrive afterwards.
    view.reset();
    EXPECT_TRUE(thumbnails.stops.at(0).stop_requested());
    QImage image(20, 10, QImage::Format_RGB32);
    thumbnails.held.at(0)->addResult(CachedImage{image, QSizeF(20, 10), std::nullopt});
    thumbnails.held.at(0)->finish();
    QCoreApplication::processEvents();  // nothing left to deliver to
}

TEST_F(CropDialog, PaintsDimBandsAFrameThatThickensOnHoverAndTheImage) {
    open(2000, 1000);
    ASSERT_EQ(area()->phase(), CropImageArea::Phase::loaded);
    const QRectF frame = area()->imageFrame();
    const QRectF window = view->model().cropWindow(frame);
    // Each probe paints the area anew, so it shows the current hover state. Points are used
    // directly as pixel positions, which assumes a device pixel ratio of 1.
    auto probe = [&](QPointF p) { return area()->grab().toImage().pixelColor(p.toPoint()); };

    const QColor band = probe({(frame.left() + window.left()) / 2, frame.center().y()});
    const QColor inside = probe({window.center().x() - 40, window.top() + 30});
    EXPECT_NEAR(inside.green(), 200, 6);
    EXPECT_NEAR(band.green(), 200 * 0.4, 8);  // black at 60 %
    // At rest the white frame covers the point 1 in from the edge but not the one 2.5 in. The same
    // second point turns white on hover, which proves the thickening.
    EXPECT_EQ(probe({window.left() + 1, window.center().y() + 40}), QColor(Qt::white));
    EXPECT_NE(probe({window.left() + 2.5, window.center().y() + 40}), QColor(Qt::white));

    // No button is held, so this move is a hover and not a drag.
    send(QEvent::MouseMove, window.center() + QPointF(40, 40), Qt::NoButton);
    EXPECT_TRUE(area()->isHovering());
    EXPECT_EQ(probe({window.left() + 2.5, window.center().y() + 40}), QColor(Qt::white));
    // Still inside the image area but outside the crop window: hovering belongs to the window
    // alone.
    send(QEvent::MouseMove, QPointF(frame.left() + 2, 2), Qt::NoButton);
    EXPECT_FALSE(area()->isHovering());
}

TEST(CropSelectionModel, TravelBelowOnePointDividesByOne) {
    // In a frame 10 wide the window takes 10 x 2 / 2.1 = 9.52, leaving a travel of about 0.48.
    // Dividing 0.25 by that would move the fraction by more than half, to the end. Dividing by 1
    // moves it from 0.5 to 0.75, so tiny travels do not jump.
    CropSelectionModel model(2100, 1000, 2.0);
    const QRectF frame(0, 0, 10, 10 / 2.1);
    ASSERT_LT(frame.width() - model.cropWindow(frame).width(), 1);
    model.drag({0.25, 0}, frame);
    EXPECT_NEAR(model.panFraction(), 0.75, 1e-12);
    model.endDrag();
}

TEST(CropSelectionModel, FittedFramesAndBands) {
    struct Case {
        std::int64_t w, h;
        QRectF frame;
        size_t bands;
    };
    // The image is fitted whole and centred in 480 x 260. At 2:1 the width decides: 480 x 240,
    // with the spare 20 split into 10 above and below. At 1:2 the height decides: 130 x 260,
    // starting at (480 - 130) / 2 = 175. A 1.6 image matches the screen, so nothing is dimmed.
    for (const Case& c : {Case{2000, 1000, {0, 10, 480, 240}, 2}, Case{1000, 2000, {175, 0, 130, 260}, 2},
                          Case{1600, 1000, {32, 0, 416, 260}, 0}}) {
        CropSelectionModel model(c.w, c.h, 1.6);
        EXPECT_EQ(model.fittedImageFrame({480, 260}), c.frame) << c.w << "x" << c.h;
        EXPECT_EQ(model.dimBands(c.frame).size(), c.bands);
    }
    // An area without height gives an empty frame instead of a division by zero or a negative
    // size.
    EXPECT_EQ(CropSelectionModel(2000, 1000, 1.6).fittedImageFrame({480, 0}), QRectF());
    // At an end of the travel one band is empty and left out.
    CropSelectionModel model(2000, 1000, 1.6);
    // The window is 240 x 1.6 = 384 wide and sits at the left edge, so only the 96 points to its
    // right are dimmed.
    model.setPanFraction(0);
    EXPECT_EQ(model.dimBands({0, 10, 480, 240}).size(), 1u);
}

}  // namespace
}  // namespace ovra
