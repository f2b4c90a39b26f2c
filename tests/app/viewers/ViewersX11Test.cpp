// The viewers under a real X server with real keystrokes (xdotool): Escape
// closes the close-look viewer before the detail, Ctrl+= zooms it. With
// OVRA_SCREENSHOT_DIR set, one test also writes screenshots of every viewer
// in light and dark, English and Japanese.
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QScreen>

#include <cmath>

#include <gtest/gtest.h>

#include "FaultHttpServer.hpp"
#include "ViewerTestWorld.hpp"
#include "detail/DetailActionBar.hpp"
#include "detail/DetailInfoPanel.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "ui/HoverButton.hpp"
#include "ui/SheetHost.hpp"
#include "ui/UiTheme.hpp"
#include "viewers/ApertureSurround.hpp"
#include "viewers/ArtworkMonocularView.hpp"
#include "viewers/HistoricalImageInspectionView.hpp"
#include "viewers/HistoricalSourceImageCard.hpp"
#include "viewers/ArtworkPlacesPopover.hpp"
#include "viewers/MapTileSource.hpp"
#include "viewers/PlaceMapView.hpp"
#include "viewers/ZoomedImageRenderer.hpp"
#include "support/XdoTool.hpp"

namespace ovra {
namespace {

using detailtest::DetailWorld;
using testsupport::FaultHttpServer;
using testsupport::FaultResponse;

// xdotool sends its input to an X server, so under another Qt platform plugin the keys and clicks
// would not reach the window.
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

using fixtures::xdotool;

// A stand-in painting: soft bands of colour with fine lines to look at.
QImage painting(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(58, 92, 140));
    sky.setColorAt(0.55, QColor(214, 190, 150));
    sky.setColorAt(1, QColor(70, 60, 40));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    // Each line varies in colour, width and height. For i = 4 in a 3000 by 2000 picture, the pen
    // is 6 wide, the line starts at x = 300 and y = 1240, and it ends 60 + 28 = 88 pixels higher,
    // as 148 % 120 is 28.
    for (int i = 0; i < 40; ++i) {
        p.setPen(QPen(QColor(30 + i * 4, 40, 30, 160), 2 + i % 5));
        p.drawLine(QPointF(i * w / 40.0, h * 0.62), QPointF(i * w / 40.0 + 40, h * 0.62 - 60 - (i * 37) % 120));
    }
    p.setBrush(QColor(240, 210, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(w * 0.72, h * 0.25), w * 0.05, w * 0.05);
    return image;
}

QByteArray tilePng(int z, int x, int y) {
    QImage image(256, 256, QImage::Format_RGB32);
    // The hue depends on all three coordinates, so neighbouring tiles differ in colour and a
    // misplaced one shows. For z 2, x 3, y 1 it is 111 + 91 + 26 = 228, and the remainder keeps it
    // within QColor's 0 to 359.
    image.fill(QColor::fromHsv((x * 37 + y * 91 + z * 13) % 360, 40, 235));
    QPainter p(&image);
    p.setPen(QColor(90, 90, 90));
    // With a one-pixel pen, drawRect covers one pixel more than the given size, so 255 puts the
    // outline on the last row and column of the 256-pixel tile.
    p.drawRect(0, 0, 255, 255);
    p.drawText(QRect(0, 0, 256, 256), Qt::AlignCenter, QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// googletest makes a new fixture for each test, so each starts with its own world, the detail of
// a0 open and the window focused.
struct X11Viewers : ::testing::Test {
    viewertest::ViewerWorld w;
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests need no platform
        // check of their own.
        if (!onX11()) GTEST_SKIP() << "needs the xcb platform (run under xvfb-run)";
        w.startViewers();
        w.openWindow();
        w.window->move(0, 0);
        w.window->resize(1380, 860);
        // xdotool types into whichever window holds the X focus, so the focus is set explicitly
        // and then awaited before any key is sent.
        ASSERT_TRUE(xdotool({"windowfocus", QString::number(w.window->winId())}));
        EXPECT_TRUE(fixtures::waitFor([&] { return w.window->isActiveWindow(); }));
        w.state->navigation().showDetail(w.handle(0), w.handles());
        DetailWorld::settle();
        // A fatal failure here stops the test body from running, so tests can use the overlay at
        // their start without checking it.
        ASSERT_NE(w.overlay(), nullptr);
    }
    // Presses are separated by spaces, so "Left Left" sends two. A failed ASSERT leaves just this
    // helper, not the calling test, which is why the tests check the effect of the keys
    // themselves.
    void keys(const QString& keys) {
        ASSERT_TRUE(xdotool(QStringList{"key", "--clearmodifiers"} + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)));
    }
    // A real click at the centre of a widget (X works in device pixels; the
    // window sits at the screen's origin).
    void clickOn(QWidget* widget) {
        // Callers pass the result of findChild straight in, so a name that matches nothing ends
        // here as a test failure instead of a crash.
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        // At a device pixel ratio of 2, a centre at (100, 50) becomes (200, 100) for xdotool.
        const QPointF global = widget->mapToGlobal(QPointF(widget->rect().center())) * widget->devicePixelRatioF();
        ASSERT_TRUE(xdotool(
            {"mousemove", QString::number(qRound(global.x())), QString::number(qRound(global.y())), "click", "1"}));
    }
    // Opens the More menu with a click and clicks its item.
    void clickMoreItem(const QString& identifier) {
        clickOn(w.overlay()->panel()->actionBar()->moreButton());
        QMenu* menu = nullptr;
        // The click comes back from the X server as an event, so the menu is not open yet when
        // clickOn returns.
        ASSERT_TRUE(fixtures::waitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        }));
        QAction* item = menu->findChild<QAction*>(identifier);
        ASSERT_NE(item, nullptr) << identifier.toStdString();
        // A menu item is an action and not a widget, so clickOn cannot take it. Its rectangle is
        // in the menu's own coordinates and is mapped from there.
        const QRect r = menu->actionGeometry(item);
        const QPointF global = menu->mapToGlobal(QPointF(r.center())) * menu->devicePixelRatioF();
        ASSERT_TRUE(xdotool(
            {"mousemove", QString::number(qRound(global.x())), QString::number(qRound(global.y())), "click", "1"}));
    }
    // Triggers the action on a menu that is never shown, for tests where the click itself does not
    // matter. The menu is deleted on return.
    void openMonocular() {
        std::unique_ptr<QMenu> menu(w.overlay()->panel()->actionBar()->makeMoreMenu(nullptr));
        menu->findChild<QAction*>("artwork.monocular.open")->trigger();
        DetailWorld::settle();
    }
    void finishInspection(const QImage& image) {
        // Ends every preview load still open, not just the viewer's. The size is read again on
        // each pass, so a load added meanwhile is ended as well.
        for (std::size_t i = 0; i < w.images->previews.size(); ++i) {
            auto& promise = *w.images->previews[i].promise;
            if (promise.future().isFinished()) continue;
            promise.addResult(CachedImage{image, QSizeF(image.size()), std::nullopt});
            promise.finish();
        }
        DetailWorld::settle();
    }
};

TEST_F(X11Viewers, EscapeClosesTheViewerFirstAndCtrlEqualsZoomsIt) {
    openMonocular();
    ArtworkMonocularView* viewer = w.overlay()->monocular();
    ASSERT_NE(viewer, nullptr);
    // The viewer must have the focus before keys are sent, or they would go to another widget.
    EXPECT_TRUE(fixtures::waitFor([&] { return viewer->hasFocus(); }));
    // The zoom keys wait for the picture.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    finishInspection(picture);
    ASSERT_TRUE(fixtures::waitFor([&] { return viewer->showsPicture(); }));
    keys("ctrl+equal");
    // The expected scales fit a start of 2 and a step of 1.25: 2 × 1.25 = 2.5 here, and 2 / 1.25 =
    // 1.6 in the next test. 2.5 is exact in binary, so == works.
    EXPECT_TRUE(fixtures::waitFor([&] { return viewer->state().scale == 2.5; }));
    keys("Left");
    EXPECT_TRUE(fixtures::waitFor([&] { return viewer->state().offset.width == 28; }));
    keys("Escape");
    // The overlay is tested for null before use, because an Escape that closed the detail as well
    // would otherwise crash the poll instead of failing it.
    EXPECT_TRUE(fixtures::waitFor([&] { return w.overlay() && !w.overlay()->monocular(); }));
    ASSERT_NE(w.overlay(), nullptr);
    keys("Escape");
    EXPECT_TRUE(fixtures::waitFor([&] { return w.overlay() == nullptr; }));
}

// Each viewer is closed before the next is opened, since the next click has to land on the detail
// beneath. The steps therefore depend on each other, and most checks are fatal.
TEST_F(X11Viewers, EveryViewerOpensFromTheOverlayByClicksAndClosesByEscape) {
    // Close-look, from the More menu.
    clickMoreItem(QStringLiteral("artwork.monocular.open"));
    ASSERT_TRUE(fixtures::waitFor([&] { return w.overlay()->monocular() != nullptr; }));
    ArtworkMonocularView* viewer = w.overlay()->monocular();
    ASSERT_TRUE(fixtures::waitFor([&] { return viewer->hasFocus(); }));
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    finishInspection(picture);
    ASSERT_TRUE(fixtures::waitFor([&] { return viewer->showsPicture(); }));
    keys("ctrl+minus");
    // 1.6 has no exact binary form, hence the tolerance.
    EXPECT_TRUE(fixtures::waitFor([&] { return std::abs(viewer->state().scale - 1.6) < 1e-9; }));
    keys("Escape");
    ASSERT_TRUE(fixtures::waitFor([&] { return w.overlay() && !w.overlay()->monocular(); }));

    // The context sheet from its row, the inspector from a card over it;
    // Escape closes the inspector, then the sheet.
    clickOn(w.window->findChild<QWidget*>("artwork.context.work.open"));
    ASSERT_TRUE(fixtures::waitFor([&] { return w.window->findChild<QWidget*>("artwork.context.work.sheet"); }));
    // The name follows from the test world: lens 0 is the one that receives the images, and "tall"
    // is the first of them.
    auto* card =
        w.window->findChild<HistoricalSourceImageCard*>("artwork.context.work.lens.work-lens0.historical.tall");
    ASSERT_NE(card, nullptr);
    // Without this wait the loop below could run over an empty list and leave the card without its
    // picture.
    ASSERT_TRUE(fixtures::waitFor([&] { return !w.historical->requests.empty(); }));
    for (std::size_t i = 0; i < w.historical->requests.size(); ++i) w.historical->finish(i, painting(1000, 1400));
    DetailWorld::settle();
    clickOn(card->imageButton());
    ASSERT_TRUE(fixtures::waitFor([&] { return card->inspector() && card->inspector()->isVisible(); }));
    keys("Escape");
    ASSERT_TRUE(fixtures::waitFor([&] { return !card->inspector() || !card->inspector()->isVisible(); }));
    // Checked at once and without polling: the Escape that closed the inspector must not have
    // reached the sheet too.
    EXPECT_NE(w.window->findChild<QWidget*>("artwork.context.work.sheet"), nullptr) << "the sheet stays";
    keys("Escape");
    ASSERT_TRUE(fixtures::waitFor([&] { return !w.window->findChild<QWidget*>("artwork.context.work.sheet"); }));
    ASSERT_NE(w.overlay(), nullptr) << "the detail stays";

    // The attribute guide from its chip.
    clickOn(w.window->findChild<QWidget*>("artwork.attribute.key"));
    ASSERT_TRUE(fixtures::waitFor([&] { return w.window->findChild<QWidget*>("attribute.guide.sheet"); }));
    keys("Escape");
    ASSERT_TRUE(fixtures::waitFor([&] { return !w.window->findChild<QWidget*>("attribute.guide.sheet"); }));

    // The places map, from the More menu of an artwork with places.
    MapTileSettings::setForTesting(MapTileSettings{});
    // Replaces the detail of a0 directly, without closing it, because the places map needs the
    // artwork whose museum has a place.
    w.state->navigation().showDetail(w.state->catalog()->artworkHandle("view-of-delft"), w.handles());
    DetailWorld::settle();
    ASSERT_NE(w.overlay(), nullptr);
    clickMoreItem(QStringLiteral("artwork.places.open"));
    ASSERT_TRUE(fixtures::waitFor([&] { return w.overlay()->placesPopover() != nullptr; }));
    auto* places = qobject_cast<ArtworkPlacesPopover*>(w.overlay()->placesPopover());
    ASSERT_NE(places, nullptr);
    EXPECT_TRUE(places->map()->isOffline());
    keys("Escape");
    ASSERT_TRUE(fixtures::waitFor([&] { return w.overlay() && !w.overlay()->placesPopover(); }));
    // The override is static and would outlive this test's fixture, so it is removed here.
    MapTileSettings::setForTesting(std::nullopt);
    keys("Escape");
    EXPECT_TRUE(fixtures::waitFor([&] { return w.overlay() == nullptr; }));
}

// Writes the screenshots the closing note describes; only with OVRA_SCREENSHOT_DIR.
TEST_F(X11Viewers, Screenshots) {
    const QString dir = qEnvironmentVariable("OVRA_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "set OVRA_SCREENSHOT_DIR to write screenshots";
    QDir().mkpath(dir);
    // Five rounds of at least 40 ms each let pending repaints reach the screen first. Window id 0
    // grabs from the screen itself, so popups with windows of their own are in the picture.
    const auto shoot = [&](const QString& name) {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(40);
        }
        QGuiApplication::primaryScreen()
            ->grabWindow(0, 0, 0, 1380, 880)
            .save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    FaultHttpServer server;
    const QImage art = painting(3000, 2000);
    struct Look {
        const char* name;
        LanguagePreference language;
        AppearancePreference appearance;
    };
    for (const Look& look : {Look{"en-light", LanguagePreference::english, AppearancePreference::light},
                             Look{"en-dark", LanguagePreference::english, AppearancePreference::dark},
                             Look{"ja-light", LanguagePreference::japanese, AppearancePreference::light},
                             Look{"ja-dark", LanguagePreference::japanese, AppearancePreference::dark}}) {
        // Language and appearance are set before the detail is dismissed and shown again, so each
        // look starts from a newly opened detail.
        w.state->preferenceOptions().languagePreference.set(look.language);
        UiTheme::instance().setAppearance(look.appearance);
        w.state->navigation().dismissDetail();
        DetailWorld::settle();
        w.state->navigation().showDetail(w.handle(0), w.handles());
        DetailWorld::settle();
        ASSERT_NE(w.overlay(), nullptr);
        shoot(QStringLiteral("%1-detail").arg(look.name));

        openMonocular();
        finishInspection(art);
        // The chain and the surround are made in the background first.
        EXPECT_TRUE(fixtures::waitFor(
            [&] {
                ArtworkMonocularView* m = w.overlay()->monocular();
                return m->renderer()->isChainReady() && !m->surround()->isComposing();
            },
            10000));
        // qWait keeps the event loop running, so repaints queued when the background work ended
        // are handled before the zoom.
        QTest::qWait(300);
        w.overlay()->monocular()->zoom(1.25, false);
        w.overlay()->monocular()->pan({120, -40});
        shoot(QStringLiteral("%1-close-look").arg(look.name));
        keys("Escape");
        DetailWorld::settle();

        // The context sheet with the inspector over it.
        w.window->findChild<QAbstractButton*>("artwork.context.work.open")->click();
        DetailWorld::settle();
        auto* card =
            w.window->findChild<HistoricalSourceImageCard*>("artwork.context.work.lens.work-lens0.historical.tall");
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(fixtures::waitFor([&] { return !w.historical->requests.empty(); }));
        // The list still holds the requests of earlier looks. finish passes over those that have
        // ended, so going through all of them does no harm.
        for (std::size_t i = 0; i < w.historical->requests.size(); ++i) w.historical->finish(i, painting(1000, 1400));
        DetailWorld::settle();
        shoot(QStringLiteral("%1-context-sheet").arg(look.name));
        card->imageButton()->click();
        DetailWorld::settle();
        // Ends any load that opening the inspector has added; if there is none, the loop changes
        // nothing.
        for (std::size_t i = 0; i < w.historical->requests.size(); ++i) w.historical->finish(i, painting(1000, 1400));
        DetailWorld::settle();
        card->inspector()->zoom(2, false);
        shoot(QStringLiteral("%1-inspector").arg(look.name));
        // The first Escape is for the inspector and the second for the sheet, with a settle
        // between them so that the second key finds the sheet on top.
        keys("Escape");
        DetailWorld::settle();
        keys("Escape");
        DetailWorld::settle();

        // The attribute guide.
        w.window->findChild<QAbstractButton*>("artwork.attribute.key")->click();
        DetailWorld::settle();
        shoot(QStringLiteral("%1-guide").arg(look.name));
        keys("Escape");
        DetailWorld::settle();

        // The places map: offline, then with local tiles.
        const Artwork delft = *w.state->catalog()->artwork("view-of-delft");
        for (bool tiles : {false, true}) {
            MapTileSettings settings;
            if (tiles) {
                // Turning a QUrl into text can leave the braces percent-encoded, so they are
                // restored: %7Bz%7D becomes {z} again, the form the placeholders must have.
                settings.urlTemplate =
                    server.url("/t/{z}/{x}/{y}.png").toString().replace("%7B", "{").replace("%7D", "}");
                settings.attribution = QStringLiteral("Local test tiles");
                // Answers are scripted just for the tiles this camera sees, at 620 by 300, so the
                // region and size have to agree with what the popover's map shows.
                const MapCamera camera = MapCamera::region(39.2965, -76.6158, 1800, 620, 300);
                for (const auto& t : camera.visibleTiles(19))
                    server.script(QStringLiteral("/t/%1/%2/%3.png").arg(t.tile.z).arg(t.tile.x).arg(t.tile.y),
                                  {FaultResponse::ok(tilePng(t.tile.z, t.tile.x, t.tile.y), "image/png")});
                MapTileSettings::setForTesting(settings);
            } else {
                MapTileSettings::setForTesting(MapTileSettings{});
            }
            w.state->navigation().showDetail(w.state->catalog()->artworkHandle("view-of-delft"), w.handles());
            DetailWorld::settle();
            // Opens the map by changing a copy of the presentation and handing it back, with no
            // menu involved.
            ArtworkDetailPresentation p = w.overlay()->presentation();
            p.isPlacesPresented = true;
            w.overlay()->setPresentation(p);
            DetailWorld::settle();
            if (tiles) {
                auto* view = qobject_cast<ArtworkPlacesPopover*>(w.overlay()->placesPopover());
                ASSERT_NE(view, nullptr);
                // Waits until no tile request is open, so the picture is not taken with tiles
                // still loading.
                EXPECT_TRUE(FaultHttpServer::waitUntil([&] { return view->map()->tiles()->inFlight() == 0; }));
            }
            shoot(QStringLiteral("%1-map-%2")
                      .arg(look.name, tiles ? QStringLiteral("tiles") : QStringLiteral("offline")));
            keys("Escape");
            DetailWorld::settle();
            // Goes back to a0 so that the offline and the tile pass start from the same detail.
            w.state->navigation().showDetail(w.handle(0), w.handles());
            DetailWorld::settle();
        }
        MapTileSettings::setForTesting(std::nullopt);
    }
    // The theme is a single shared instance that outlives the fixture, so the last look's dark
    // setting must not carry over into later tests.
    UiTheme::instance().setAppearance(AppearancePreference::light);
}

}  // namespace
}  // namespace ovra
