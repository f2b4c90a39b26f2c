// The close-look viewer over a running application state: what it draws
// (a coordinate image and a fine checkerboard), when it asks for its image,
// and its keys, wheel, buttons and accessibility; then its place in the
// detail overlay (entry point, header, Escape, arrows).
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QMenuBar>
#include <QThreadPool>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

#include "../detail/DetailTestWorld.hpp"
#include "detail/DetailActionBar.hpp"
#include "detail/DetailInfoPanel.hpp"
#include "mainwindow/HeaderBar.hpp"
#include "ui/ZoomShortcuts.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "ui/HoverButton.hpp"
#include "ui/UiTheme.hpp"
#include "viewers/ApertureSurround.hpp"
#include "viewers/ArtworkMonocularView.hpp"
#include "viewers/ViewerWorkPool.hpp"
#include "viewers/ZoomedImageRenderer.hpp"

namespace ovra {
namespace {

using detailtest::DetailWorld;

// Red grows with x and green with y: a pixel tells where in the image it came from.
QImage coordinateImage(int w, int h) {
    // Dividing by w - 1 and h - 1 makes the last column and row reach exactly 255, so w and h must
    // be at least 2. In a 1500 wide image, x = 750 gives 750 * 255 / 1499 = 127. Format_RGB32
    // holds one QRgb per pixel, which is what allows the cast of the row pointer.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = qRgb(x * 255 / (w - 1), y * 255 / (h - 1), 0);
    }
    return image;
}

QImage checkerboard(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return image;
}

// Renders as a screen of the given pixel ratio would: the image has size * dpr pixels, but the
// painter still works in points. Callers must therefore multiply a point by dpr before reading a
// pixel. The fill matters because a new QImage holds uninitialised memory.
QImage renderAt(QWidget* widget, double dpr) {
    QImage out(widget->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    widget->render(&out);
    return out;
}

// A viewer on its own, outside any detail overlay. The tests put pictures straight into its loader
// and renderer, or let the world's image source answer, and then read the state or the rendered
// pixels.
class MonocularView : public ::testing::Test {
protected:
    DetailWorld w;
    std::unique_ptr<ArtworkMonocularView> view;
    // Counts calls of the close callback handed to the viewer.
    int closed = 0;

    void SetUp() override {
        w.start();
        view = std::make_unique<ArtworkMonocularView>(
            w.state->shownLanguage(), w.state->artworkImages(), w.artwork(0), [this] { ++closed; },
            [] { return true; });
    }
    void TearDown() override {
        // The viewer goes before its pending requests are cancelled and the events drained, so
        // whatever these set off finds no live viewer.
        view.reset();
        w.images->cancelAll();
        DetailWorld::settle();
    }
    // Sizes the view before showing it, so the first appearance already has an aperture. On a view
    // that is already shown this is only a resize, which is how the tests that loop over sizes or
    // schemes use it.
    void showAt(int width, int height) {
        view->resize(width, height);
        view->show();
        DetailWorld::settle();
    }
    // Counts requests for artwork 0 since the world started, not since the last call, so
    // expectations grow through a test.
    int inspectionRequests() const { return int(std::count(w.images->log.begin(), w.images->log.end(), "preview a0")); }
};

TEST_F(MonocularView, TheApertureCentreShowsThePredictedImagePoint) {
    showAt(1000, 900);
    // The prediction below passes 720 to renderedImageSize, so another diameter has to stop the
    // test here.
    ASSERT_EQ(view->diameter(), 720);
    view->loader()->adopt(coordinateImage(1500, 1000));
    view->renderer()->setImageNow(view->loader()->image());
    struct Case {
        double zoom;
        MonocularSize pan;
    };
    // Zoom factors multiply the starting scale of 2, so the cases run at scales 1, 2 and 5. The
    // last one pans beyond the edge of the image, which is why the expectation uses the offset the
    // view kept and not the pan that was asked for.
    for (double dpr : {1.0, 2.0}) {
        for (const Case& c : {Case{0.5, {}}, Case{1, {100, -60}}, Case{2.5, {-300, 200}}, Case{2.5, {5000, 5000}}}) {
            // Without the reset, zoom and pan would add up from case to case.
            view->reset();
            view->zoom(c.zoom, false);
            view->pan(c.pan);
            const ArtworkMonocularState s = view->state();
            const MonocularSize r = ArtworkMonocularGeometry::renderedImageSize(720, 1.5, s.scale);
            // A positive offset moves the image right or down, so the centre shows a point left of
            // or above its middle. At scale 2 the image is 2160 x 1440; an offset of (100, -60)
            // gives u = 0.5 - 100/2160 = 0.454 and v = 0.5 + 60/1440 = 0.542, so red is near 116
            // and green near 138.
            const double u = 0.5 - s.offset.width / r.width, v = 0.5 - s.offset.height / r.height;
            const QImage frame = renderAt(view.get(), dpr);
            const QColor centre = frame.pixelColor(int(500 * dpr), int(450 * dpr));
            // One level of red spans about 6 source columns, so a tolerance of 4 allows for
            // rounding and smoothing but not for an error of more than about 24 columns.
            EXPECT_NEAR(centre.red(), u * 255, 4) << "scale " << s.scale << " dpr " << dpr;
            EXPECT_NEAR(centre.green(), v * 255, 4) << "scale " << s.scale << " dpr " << dpr;
        }
    }
}

TEST_F(MonocularView, TheHintNeverTouchesTheApertureOrTheControls) {
    for (const QSize size : {QSize(1380, 880), QSize(900, 620), QSize(1000, 900), QSize(2400, 1300)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        showAt(size.width(), size.height());
        auto* hint = view->findChild<QWidget*>("artwork.monocular.hint");
        ASSERT_NE(hint, nullptr);
        const QRect h = hint->geometry();
        const double d = view->diameter();
        // The aperture is centred vertically: at 1000 x 900 with a diameter of 720 it runs from 90
        // to 810, and the whole hint has to lie above or below that band.
        const double apertureTop = size.height() / 2.0 - d / 2, apertureBottom = size.height() / 2.0 + d / 2;
        EXPECT_TRUE(h.bottom() < apertureTop || h.top() > apertureBottom) << h.top() << ".." << h.bottom();
        // Nor the close button or the zoom controls.
        const QRect text(h.center().x() - hint->sizeHint().width() / 2, h.top(), hint->sizeHint().width(), h.height());
        // Against the controls only a strip as wide as the hint's sizeHint counts, centred in the
        // widget, because the widget's own box may be wider than what it shows.
        for (const char* name : {"artwork.monocular.close", "artwork.monocular.controls"}) {
            auto* control = view->findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr) << name;
            EXPECT_FALSE(text.intersects(control->geometry())) << name;
        }
    }
}

// The short side of 2000 pixels shrinks to 720 at ratio 1 and to 1440 at ratio 2. Picking single
// source pixels would leave black and white specks or moiré; averaging them gives an even mid
// grey.
TEST_F(MonocularView, AOnePixelCheckerboardRendersFlatAtFit) {
    showAt(1000, 900);
    view->loader()->adopt(checkerboard(3000, 2000));
    view->renderer()->setImageNow(view->loader()->image());
    view->zoom(0.5, false);  // scale 1: the whole short side in the aperture
    for (double dpr : {1.0, 2.0}) {
        const QImage frame = renderAt(view.get(), dpr);
        double sum = 0, sumSq = 0;
        int n = 0;
        // A 200 point square round the centre. Its corners are about 141 points out, well within
        // the radius of 360, so neither the aperture's edge nor the surround enters the
        // statistics.
        for (int y = 350; y < 550; ++y)
            for (int x = 400; x < 600; ++x) {
                const double g = qGray(frame.pixel(int(x * dpr), int(y * dpr)));
                sum += g;
                sumSq += g * g;
                ++n;
            }
        const double mean = sum / n;
        // Standard deviation as the root of the mean square less the squared mean. Black and white
        // pixels in equal number would give about 127. The check of the mean below is needed too,
        // since an entirely black frame would also be flat.
        EXPECT_LT(std::sqrt(sumSq / n - mean * mean), 5) << "dpr " << dpr;
        EXPECT_NEAR(mean, 127, 20);
    }
}

// What does not move with the image (the blurred copy, the shadow, the copy
// inside the aperture) is composed off the GUI thread once per size and
// image; frames only copy it.
TEST_F(MonocularView, TheSurroundIsComposedOncePerSizeAndImageNotPerFrame) {
    // Several rounds, because a finished job may deliver its result through the event loop, and
    // handling that result may start another job. One wait would then return too early.
    const auto settlePool = [] {
        for (int i = 0; i < 4; ++i) {
            ViewerWorkPool::waitForDone();
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    };
    showAt(1000, 900);
    settlePool();
    QImage white(1500, 1000, QImage::Format_RGB32);
    white.fill(Qt::white);
    view->loader()->adopt(white);
    view->renderer()->setImageNow(white);
    // Taken after the pool has settled, so the surround composed while loading is already counted.
    const int before = view->surround()->compositionCount();
    // The first frame with the image asks for its surround and is drawn at
    // once from the last one (same size: the loading one).
    const QImage first = renderAt(view.get(), 1);
    // The count has gone up by the time the render returns, without waiting for the pool, while
    // the aperture already shows the new picture.
    EXPECT_EQ(view->surround()->compositionCount(), before + 1);
    EXPECT_EQ(qGray(first.pixel(500, 450)), 255);
    settlePool();
    for (double dpr : {1.0, 2.0}) {
        const QImage frame = renderAt(view.get(), dpr);
        // A corner shows the white image blurred and dimmed by 0.42; the
        // aperture shows the image itself.
        EXPECT_NEAR(qGray(frame.pixel(int(20 * dpr), int(20 * dpr))), int(255 * 0.58), 6) << "dpr " << dpr;
        EXPECT_EQ(qGray(frame.pixel(int(500 * dpr), int(450 * dpr))), 255) << "dpr " << dpr;
    }
    // The frame at ratio 2 asked for nothing new: one surround serves both pixel ratios.
    EXPECT_EQ(view->surround()->compositionCount(), before + 1);
    // A new size is composed once, however many frames ask meanwhile.
    view->resize(1100, 900);
    // The later frames come while the first one's request may still be running, and must not ask
    // again.
    for (int i = 0; i < 3; ++i) renderAt(view.get(), 1);
    settlePool();
    renderAt(view.get(), 1);
    EXPECT_EQ(view->surround()->compositionCount(), before + 2);
    ASSERT_TRUE(view->surround()->latestLayout());
    EXPECT_EQ(view->surround()->latestLayout()->size, QSize(1100, 900));
    // The chain, the surround, and the band of rows frames are composed in
    // (as wide as the widest frame drawn: 1000 points at ratio 2).
    const std::int64_t chainAndSurround = view->renderer()->byteCount() + std::int64_t(1100) * 900 * 4;
    // The surround takes 1100 * 900 * 4 = 3,960,000 bytes, one pixel per point. The band may add
    // at most 2000 * 64 * 4 = 512,000 bytes, where a whole frame at ratio 2 and the first size
    // would take 14,400,000.
    EXPECT_GT(view->heldBytes(), chainAndSurround);
    EXPECT_LE(view->heldBytes(), chainAndSurround + std::int64_t(2000) * 64 * 4) << "a band, not a frame";
}

TEST_F(MonocularView, AsksOncePerAppearanceOnlyWithASizeAndNeverOnResize) {
    view->resize(95, 600);  // narrower than 96: the aperture is 0 wide
    view->show();
    DetailWorld::settle();
    EXPECT_EQ(view->diameter(), 0);
    EXPECT_EQ(inspectionRequests(), 0) << "a 1-pixel request would be cached and served later";

    // The request was only put off: the first usable size sends it, without a new show.
    view->resize(1000, 900);
    DetailWorld::settle();
    EXPECT_EQ(inspectionRequests(), 1);
    EXPECT_EQ(view->lastRequestWidth(), 3000) << "720 x 5 = 3600, no wider than the artwork";
    for (QSize s : {QSize(1200, 1100), QSize(500, 400), QSize(1000, 900)}) {
        view->resize(s);
        DetailWorld::settle();
    }
    EXPECT_EQ(inspectionRequests(), 1) << "resizing never reloads";
    view->zoom(1.25, false);
    view->pan({40, 0});
    EXPECT_EQ(inspectionRequests(), 1) << "nor does zooming or panning";

    view->hide();
    view->show();
    DetailWorld::settle();
    EXPECT_EQ(inspectionRequests(), 2) << "a new appearance loads again";
    // The scale of 2.5 and the pan set above are gone, since a new appearance starts from the
    // default state.
    EXPECT_EQ(view->state(), ArtworkMonocularState{});

    // Another artwork loads at once in a view that stays visible, and also starts at scale 2.
    view->setArtwork(w.artwork(1));
    DetailWorld::settle();
    EXPECT_EQ(std::count(w.images->log.begin(), w.images->log.end(), "preview a1"), 1);
    EXPECT_EQ(view->state().scale, 2);
}

TEST_F(MonocularView, ButtonsKeysAndTheResetLabel) {
    showAt(1000, 900);
    // The zoom buttons stay disabled until there is a picture, and click() does nothing on a
    // disabled button.
    view->loader()->adopt(coordinateImage(300, 200));
    auto* out = view->findChild<HoverButton*>("artwork.monocular.zoomOut");
    auto* in = view->findChild<HoverButton*>("artwork.monocular.zoomIn");
    auto* reset = view->findChild<HoverButton*>("artwork.monocular.reset");
    ASSERT_TRUE(out && in && reset);
    EXPECT_EQ(reset->text(), QStringLiteral("2.0×"));
    // More clicks than needed, to show that the scale stops at its limits. With the factor of 1.25
    // that the zoom keys use, 2 falls to 1 in four clicks and 1 rises to 5 in eight; the rest land
    // on a disabled button.
    for (int i = 0; i < 6; ++i) out->click();
    EXPECT_EQ(view->state().scale, 1);
    EXPECT_FALSE(out->isEnabled());
    for (int i = 0; i < 12; ++i) in->click();
    EXPECT_EQ(view->state().scale, 5);
    EXPECT_FALSE(in->isEnabled());
    EXPECT_EQ(reset->text(), QStringLiteral("5.0×"));
    reset->click();
    EXPECT_EQ(view->state(), ArtworkMonocularState{});

    // Arrows pan by 28 the way the image moves; Escape closes.
    struct Key {
        Qt::Key key;
        MonocularSize want;
    };
    // The offset is not reset between keys, so each expected value includes the key before it:
    // Left gives 28 and Right brings it back to 0.
    for (const Key& k : {Key{Qt::Key_Left, {28, 0}}, Key{Qt::Key_Right, {0, 0}}, Key{Qt::Key_Up, {0, 28}},
                         Key{Qt::Key_Down, {0, 0}}}) {
        QTest::keyClick(view.get(), k.key);
        EXPECT_EQ(view->state().offset, k.want) << k.key;
    }
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
}

TEST_F(MonocularView, CtrlWheelZoomsAndAPlainWheelPassesOn) {
    showAt(1000, 900);
    const QPointF centre(500, 450);
    // sendEvent delivers before it returns, so the state can be read straight away. A result of
    // false means the viewer left the event to its parent. Note that QWheelEvent takes the pixel
    // delta before the angle delta, the reverse of this lambda.
    auto wheel = [&](QPoint angle, QPoint pixels, Qt::KeyboardModifiers modifiers) {
        QWheelEvent e(centre, view->mapToGlobal(centre), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
        QCoreApplication::sendEvent(view.get(), &e);
        return e.isAccepted();
    };
    EXPECT_FALSE(wheel({0, 120}, {}, Qt::NoModifier));
    EXPECT_EQ(view->state().scale, 2);
    // An angle delta of 120 is one notch of an ordinary wheel and multiplies the scale by 1.12.
    EXPECT_TRUE(wheel({0, 120}, {}, Qt::ControlModifier));
    EXPECT_NEAR(view->state().scale, 2 * 1.12, 1e-12) << "one notch";
    EXPECT_TRUE(wheel({0, 0}, {0, 10}, Qt::ControlModifier));
    EXPECT_NEAR(view->state().scale, 2 * 1.12 * 1.12, 1e-12) << "10 precise pixels";
    // Ten notches in one event would shrink the image much further, but a single event can at most
    // halve it: 2.5088 becomes 1.2544. That is still above the minimum scale of 1, so only the
    // step limit is at work.
    EXPECT_TRUE(wheel({0, -1200}, {}, Qt::ControlModifier));
    EXPECT_NEAR(view->state().scale, 2 * 1.12 * 1.12 * 0.5, 1e-12) << "a step is held to 0.5";
}

// Until a picture is shown the zoom buttons and the drag hint are disabled;
// a failed picture shows the error in the aperture with Try Again, which
// asks once more and recovers when the picture comes.
TEST_F(MonocularView, AFailedPictureOffersTryAgainAndTheControlsWaitForThePicture) {
    showAt(1000, 900);
    auto* out = view->findChild<HoverButton*>("artwork.monocular.zoomOut");
    auto* in = view->findChild<HoverButton*>("artwork.monocular.zoomIn");
    auto* reset = view->findChild<HoverButton*>("artwork.monocular.reset");
    auto* hint = view->findChild<QWidget*>("artwork.monocular.hint");
    auto* retry = view->findChild<HoverButton*>("artwork.monocular.retry");
    ASSERT_TRUE(out && in && reset && hint && retry);
    const auto controlsEnabled = [&] {
        return std::vector<bool>{out->isEnabled(), in->isEnabled(), reset->isEnabled(), hint->isEnabled()};
    };
    EXPECT_EQ(controlsEnabled(), std::vector<bool>(4, false)) << "loading";
    EXPECT_FALSE(retry->isVisible());
    // Previews are answered by their index in order of request: 0 is this one, 1 the one Try Again
    // sends.
    ASSERT_EQ(inspectionRequests(), 1);

    w.images->failPreview(0);
    DetailWorld::settle();
    ASSERT_EQ(view->loader()->phase(), ArtworkImageLoader::Phase::failed);
    EXPECT_EQ(controlsEnabled(), std::vector<bool>(4, false)) << "failed";
    ASSERT_TRUE(retry->isVisible());
    EXPECT_EQ(retry->text(), "Try Again");
    EXPECT_TRUE(view->apertureRect().contains(retry->geometry().center())) << "in the aperture";

    retry->click();
    DetailWorld::settle();
    EXPECT_EQ(inspectionRequests(), 2);
    EXPECT_FALSE(retry->isVisible());
    w.images->finishPreview(1, Qt::white);
    DetailWorld::settle();
    EXPECT_EQ(view->loader()->phase(), ArtworkImageLoader::Phase::loaded);
    // Both zoom buttons are enabled because the scale of 2 is at neither limit.
    EXPECT_EQ(controlsEnabled(), std::vector<bool>(4, true)) << "shown";
    EXPECT_FALSE(retry->isVisible());
}

// The zoom pill is a dark capsule (black at 0.62) with a white 0.16 border
// and a shadow under it, the same in both schemes: the capsule keeps 0.38 of
// what lies behind it.
TEST_F(MonocularView, TheZoomPillIsADarkCapsuleInBothSchemes) {
    for (const auto appearance : {AppearancePreference::light, AppearancePreference::dark}) {
        UiTheme::instance().setAppearance(appearance);
        showAt(1000, 900);
        QImage white(600, 400, QImage::Format_RGB32);
        white.fill(Qt::white);
        view->loader()->adopt(white);
        QWidget* pill = view->findChild<QWidget*>("artwork.monocular.controls");
        ASSERT_NE(pill, nullptr);
        // The pill drawn over a mid grey, so what it does to what lies
        // behind it shows.
        QImage frame(pill->size(), QImage::Format_RGB32);
        frame.fill(QColor(200, 200, 200));
        // DrawWindowBackground is left out, so the widget's own background does not cover the grey
        // and the translucent parts blend with it.
        pill->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
        // Saves a picture to look at only when the variable is set; the checks do not depend on
        // it.
        if (!qEnvironmentVariableIsEmpty("OVRA_SCREENSHOT_DIR"))
            frame.save(qEnvironmentVariable("OVRA_SCREENSHOT_DIR") +
                       QStringLiteral("/pill-%1.png").arg(int(appearance)));
        const int m = (pill->height() - 60) / 2;  // the shadow's margin round the capsule
        const QPoint capsule(m, m);
        const auto grey = [&](QPoint at) { return frame.pixelColor(at).red(); };
        EXPECT_EQ(grey(QPoint(1, 1)), 200) << "beyond the shadow";
        // Between two buttons: 0.38 of what is behind, less the shadow
        // that shows through the translucent capsule.
        const int inside = grey(capsule + QPoint(8 + 44 + 4, 30));
        // 200 * 0.38 = 76 is the brightest the capsule may be, and a shadow of up to 0.32 beneath
        // takes it down to about 52. With the tolerances, values from 49 to 78 pass.
        EXPECT_LE(inside, 200 * 0.38 + 2);
        EXPECT_GE(inside, 200 * 0.38 * (1 - 0.32) - 3);
        // The first row of the capsule carries the border and the row 4 points down does not, so
        // the first must be clearly lighter.
        EXPECT_GT(grey(capsule + QPoint(92, 0)), grey(capsule + QPoint(92, 4)) + 10) << "the white border";
        EXPECT_LT(grey(capsule + QPoint(92, 60 + 6)), 190) << "the shadow under it";
        // Two points below the widget's top edge, still in the margin. Together with the check
        // before it this shows that the shadow falls downwards.
        EXPECT_GE(grey(capsule + QPoint(92, -m + 2)), 198) << "little shadow above it";
    }
    // UiTheme is shared by the whole process, so the scheme is put back for the tests that follow.
    UiTheme::instance().setAppearance(AppearancePreference::light);
}

TEST_F(MonocularView, AccessibilityValueAndActions) {
    showAt(1000, 900);
    QWidget* viewport = view->findChild<QWidget*>("artwork.monocular.viewport.a0");
    ASSERT_NE(viewport, nullptr);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(viewport);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Graphic);
    EXPECT_EQ(a->text(QAccessible::Value), "200% zoom");
    EXPECT_EQ(a->text(QAccessible::Name), "Artwork through monocular");
    auto* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(),
              (QStringList{QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction(),
                           "Look left", "Look right", "Look up", "Look down"}));
    // One step multiplies by 1.25, from 200% to 250%. Looking left moves the image to the right,
    // hence the positive offset, as with the Left key.
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(a->text(QAccessible::Value), "250% zoom");
    actions->doAction("Look left");
    EXPECT_EQ(view->state().offset, (MonocularSize{28, 0}));

    w.state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    DetailWorld::settle();
    // Read through the interface obtained before the change, so the value has to follow the
    // language without a new query.
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("拡大率250%"));
}

// In the detail overlay.
class MonocularInDetail : public ::testing::Test {
protected:
    DetailWorld w;
    // Opens artwork 0 with the whole list behind it, so that an arrow key reaching the detail
    // would have somewhere to go. A fatal failure here keeps the test body from running.
    void SetUp() override {
        w.start();
        w.openWindow();
        w.state->navigation().showDetail(w.handle(0), w.handles());
        DetailWorld::settle();
        ASSERT_NE(w.overlay(), nullptr);
    }
    // Triggers the entry without popping the menu up. The menu has no parent, so the unique_ptr
    // owns it. A failed ASSERT leaves only this helper, not the test, so tests that use the viewer
    // check it for null themselves.
    void openFromMenu() {
        std::unique_ptr<QMenu> menu(w.overlay()->panel()->actionBar()->makeMoreMenu(nullptr));
        QAction* item = menu->findChild<QAction*>("artwork.monocular.open");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), "Explore details");
        item->trigger();
        DetailWorld::settle();
    }
};

TEST_F(MonocularInDetail, OpensFromTheMenuHidesTheHeaderAndEscapeClosesOnlyIt) {
    openFromMenu();
    ArtworkMonocularView* viewer = w.overlay()->monocular();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->geometry(), w.overlay()->rect());
    // No strip of the header stays above the viewer: it reaches the top of
    // the window, and the top rows are the viewer's dark surround.
    DetailWorld::settle();
    // During the fade the detail would still show through the viewer, and the grabbed pixels would
    // mean nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->isFading(); }, 5000));
    // A menu bar that is not visible in the window takes up no rows.
    const int menu = w.window->menuBar()->isVisible() ? w.window->menuBar()->height() : 0;
    EXPECT_EQ(viewer->mapTo(w.window.data(), QPoint(0, 0)).y(), menu) << "right under the window's menu";
    EXPECT_FALSE(w.window->findChild<HeaderBar*>()->isVisible());
    const QImage window = w.window->grab().toImage();
    for (int x : {20, window.width() / 2, window.width() - 120})
        EXPECT_LT(window.pixelColor(x, menu + 4).lightness(), 40) << x;
    EXPECT_TRUE(w.window->navigator().isMonocularPresented());
    EXPECT_FALSE(w.overlay()->closeButton()->isVisible());

    // Arrows move the image, not the detail's list.
    const std::string before = w.selectedId();
    // Sent to whatever has the focus, not to the viewer by name, so this also proves that opening
    // moved the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    DetailWorld::settle();
    EXPECT_EQ(w.selectedId(), before);
    EXPECT_EQ(viewer->state().offset.width, -28);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    DetailWorld::settle();
    EXPECT_EQ(w.overlay()->monocular(), nullptr) << "the viewer closed";
    ASSERT_NE(w.overlay(), nullptr) << "the detail stays";
    EXPECT_FALSE(w.window->navigator().isMonocularPresented());
    EXPECT_TRUE(w.overlay()->closeButton()->isVisible());
    EXPECT_TRUE(w.window->findChild<HeaderBar*>()->isVisible()) << "the header is back";
}

TEST_F(MonocularInDetail, ZoomKeysReachOnlyTheViewer) {
    openFromMenu();
    ArtworkMonocularView* viewer = w.overlay()->monocular();
    ASSERT_NE(viewer, nullptr);
    viewer->loader()->adopt(coordinateImage(300, 200));
    QTest::keyClick(viewer, Qt::Key_Equal, Qt::ControlModifier);
    DetailWorld::settle();
    // If two enabled actions in the window shared the key, Qt would find the shortcut ambiguous
    // and trigger neither, leaving the scale at 2.
    EXPECT_EQ(viewer->state().scale, 2.5) << "one enabled action per key in the window";
    QTest::keyClick(viewer, Qt::Key_Minus, Qt::ControlModifier);
    DetailWorld::settle();
    EXPECT_EQ(viewer->state().scale, 2);
}

TEST_F(MonocularInDetail, FadesInAndOutUnlessMotionIsReduced) {
    // Looked at before the event loop runs: on a busy machine one settling
    // pass can outlast the whole 0.2 s fade.
    std::unique_ptr<QMenu> menu(w.overlay()->panel()->actionBar()->makeMoreMenu(nullptr));
    menu->findChild<QAction*>("artwork.monocular.open")->trigger();
    // A QPointer, because it turns null when the viewer is deleted, which is how the end of the
    // fade is seen below.
    QPointer<ArtworkMonocularView> viewer = w.overlay()->monocular();
    ASSERT_NE(viewer, nullptr);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(viewer->graphicsEffect());
    ASSERT_NE(effect, nullptr) << "the viewer comes in through an opacity transition";
    EXPECT_LT(effect->opacity(), 1);
    // Once in, the effect goes: frames are drawn straight again.
    EXPECT_TRUE(fixtures::waitFor([&] { return viewer->graphicsEffect() == nullptr; }, 10000));
    EXPECT_FALSE(viewer->isFading());

    QTest::keyClick(viewer, Qt::Key_Escape);
    // The overlay lets go of the viewer as soon as Escape is handled, while the widget lives on
    // until its fade ends.
    EXPECT_EQ(w.overlay()->monocular(), nullptr) << "closed at once for the overlay";
    ASSERT_FALSE(viewer.isNull()) << "still fading out";
    EXPECT_TRUE(viewer->isFading());
    EXPECT_FALSE(viewer->isEnabled()) << "a fading viewer takes no keys";
    EXPECT_TRUE(viewer->testAttribute(Qt::WA_TransparentForMouseEvents)) << "nor clicks";
    EXPECT_TRUE(fixtures::waitFor([&] { return viewer.isNull(); }, 10000)) << "gone after the fade";

    // Under reduce motion it appears and goes at once.
    PlatformPreferences::Values values;
    values.reduceMotion = true;
    UiTheme::instance().platform().setValues(values);
    openFromMenu();
    viewer = w.overlay()->monocular();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->graphicsEffect(), nullptr);
    QTest::keyClick(viewer, Qt::Key_Escape);
    // Hidden at once, but deleted only when events run, so it can still be asked here.
    EXPECT_FALSE(viewer->isVisible());
    DetailWorld::settle();
    EXPECT_TRUE(viewer.isNull());
    // The platform values belong to the shared theme, so the defaults are restored for later
    // tests.
    UiTheme::instance().platform().setValues({});
}

TEST_F(MonocularInDetail, ClosingTheDetailTakesTheViewerAlong) {
    openFromMenu();
    w.state->navigation().dismissDetail();
    DetailWorld::settle();
    EXPECT_EQ(w.overlay(), nullptr);
    // The flag is read from the window's navigator, which outlives the overlay, so it has to be
    // cleared on this way out as well as on Escape.
    EXPECT_FALSE(w.window->navigator().isMonocularPresented());
}

}  // namespace
}  // namespace ovra
