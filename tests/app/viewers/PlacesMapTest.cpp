// The places popover and its map: which place shows first, the links, the
// offline state without tiles, and tiles from a server on 127.0.0.1.
#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QBuffer>

#include <gtest/gtest.h>

#include <set>

#include "ViewerTestWorld.hpp"
#include "content/ArtworkPlaceCatalog.hpp"
#include "detail/DetailActionBar.hpp"
#include "detail/DetailInfoPanel.hpp"
#include "FaultHttpServer.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/HoverButton.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UnderlineLink.hpp"
#include "viewers/MacArtworkPlacesView.hpp"
#include "viewers/MapTileSource.hpp"
#include "viewers/PlaceMapView.hpp"

namespace ovra {
namespace {

using detailtest::DetailWorld;
using testsupport::FaultHttpServer;
using testsupport::FaultResponse;

ArtworkPlace place(std::string id, ArtworkPlace::Kind kind, ArtworkPlace::Precision precision, std::string source,
                   std::string coordinates) {
    ArtworkPlace p;
    p.id = std::move(id);
    p.kind = kind;
    p.precision = precision;
    p.name = detailtest::text("Name " + p.id, "名前" + p.id);
    p.locality = detailtest::text("Town, Country", "町、国");
    p.latitude = 52.011667;
    p.longitude = 4.359167;
    p.sourceURL = *Url::parse(source);
    p.coordinateSourceURL = *Url::parse(coordinates);
    return p;
}

QByteArray png(QColor color) {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct TileSettingsScope {
    explicit TileSettingsScope(std::optional<MapTileSettings> s) { MapTileSettings::setForTesting(std::move(s)); }
    ~TileSettingsScope() { MapTileSettings::setForTesting(std::nullopt); }
};

TEST(PlacesMap, TheWorldRasterIsTheOneFromNaturalEarth) {
    const QImage base = PlaceMapView::worldBase();  // registers the resource
    QFile file(QStringLiteral(":/map/natural-earth-1-720x360.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex(),
              "7234e0a8336b3ea113c06ad45d0ae182a2fbd1b5cb128c4cede22dc6fe3cfb35");
    EXPECT_EQ(base.size(), QSize(720, 720));
    // The Atlantic off Africa is sea blue; the Sahara is sand.
    const auto at = [&](double la, double lo) {
        const auto u = WebMercator::project(la, lo);
        return base.pixelColor(int(u.x * 720), int(u.y * 720));
    };
    EXPECT_GT(at(20, -40).blue(), at(20, -40).red());
    EXPECT_GT(at(23, 10).red(), at(23, 10).blue());
}

TEST(PlacesMap, ChooserLinksAndTexts) {
    DetailWorld w;
    w.start();
    const auto creation = place("made", ArtworkPlace::Kind::creation, ArtworkPlace::Precision::city,
                                "https://example.org/a", "https://example.org/a");
    const auto collection = place("held", ArtworkPlace::Kind::collection, ArtworkPlace::Precision::building,
                                  "https://example.org/m", "javascript:alert(1)");
    int closed = 0;
    MacArtworkPlacesView view({creation, collection}, "A title", AppLanguage::english, [&] { ++closed; });
    view.show();
    DetailWorld::settle();
    EXPECT_EQ(view.presentation().selectedPlace()->id, "held") << "the museum first";
    auto* made = view.findChild<HoverButton*>("artwork.places.select.creation");
    auto* held = view.findChild<HoverButton*>("artwork.places.select.collection");
    ASSERT_TRUE(made && held);
    EXPECT_TRUE(held->isChecked());
    EXPECT_NEAR(view.map()->camera().metresPerPoint(), 1800.0 / 300, 1e-9) << "a building spans 1,800 m";
    EXPECT_NE(view.findChild<UnderlineLink*>("artwork.places.coordinates"), nullptr);

    QStringList opened;
    ExternalLink::setOpenerForTesting([&](const QUrl& u) {
        opened << u.toString();
        return true;
    });
    view.findChild<UnderlineLink*>("artwork.places.coordinates")->click();
    EXPECT_TRUE(opened.isEmpty()) << "only web pages open";

    view.map()->zoomBy(3);
    made->click();
    DetailWorld::settle();
    EXPECT_TRUE(made->isChecked());
    EXPECT_NEAR(view.map()->camera().metresPerPoint(), 14000.0 / 300, 1e-6) << "a new map at the town's region";
    EXPECT_NEAR(view.map()->camera().pointsForMetres(PlaceMapView::cityRadius), 47.142857, 1e-4);
    EXPECT_EQ(view.findChild<UnderlineLink*>("artwork.places.coordinates"), nullptr) << "same source: one link";
    view.findChild<UnderlineLink*>("artwork.places.source")->click();
    EXPECT_EQ(opened, (QStringList{"https://example.org/a"}));
    ExternalLink::setOpenerForTesting({});
    view.findChild<HoverButton*>("artwork.places.close")->click();
    EXPECT_EQ(closed, 1);

    MacArtworkPlacesView japanese({creation}, "題", AppLanguage::japanese, [] {});
    EXPECT_EQ(japanese.findChild<HoverButton*>("artwork.places.select.creation"), nullptr) << "one place: no chooser";
    EXPECT_EQ(japanese.findChild<UnderlineLink*>("artwork.places.source")->title(), QStringLiteral("出典"));
    EXPECT_EQ(japanese.findChild<HoverButton*>("artwork.places.close")->toolTip(), QStringLiteral("閉じる"));
}

TEST(PlacesMap, WithoutATileAddressTheMapIsOfflineAndMakesNoConnection) {
    FaultHttpServer server;
    TileSettingsScope scope(MapTileSettings{});
    DetailWorld w;
    w.start();
    PlaceMapView map(place("held", ArtworkPlace::Kind::collection, ArtworkPlace::Precision::building, "https://e.org",
                           "https://e.org"),
                     AppLanguage::english, MapTileSettings::current());
    map.resize(620, 300);
    map.show();
    DetailWorld::settle();
    map.zoomBy(-8);
    QTest::mouseClick(&map, Qt::LeftButton, {}, QPoint(300, 150));
    DetailWorld::settle();
    EXPECT_TRUE(map.isOffline());
    EXPECT_EQ(map.offlineNote(), QStringLiteral("No map tiles in this build — position only"));
    EXPECT_EQ(map.tiles()->requestsStarted(), 0);
    EXPECT_EQ(server.connections(), 0);
    // The world shows under the graticule at low zoom: not one flat colour.
    const QImage frame = map.grab().toImage();
    std::set<QRgb> colours;
    for (int x = 0; x < frame.width(); x += 7) colours.insert(frame.pixel(x, frame.height() / 2));
    EXPECT_GT(colours.size(), 10u);

    // Idle release lets the world go; the next frame makes it again, alike.
    EXPECT_TRUE(PlaceMapView::isWorldBaseHeld());
    PlaceMapView::releaseWorldBase();
    EXPECT_FALSE(PlaceMapView::isWorldBaseHeld());
    EXPECT_EQ(map.grab().toImage(), frame);
    EXPECT_TRUE(PlaceMapView::isWorldBaseHeld());
}

class TileServer : public ::testing::Test {
protected:
    FaultHttpServer server;
    MapTileSettings settings;
    DetailWorld w;
    void SetUp() override {
        settings.urlTemplate = server.url("/tiles/{z}/{x}/{y}.png").toString();
        settings.urlTemplate.replace("%7B", "{").replace("%7D", "}");
        settings.attribution = "Local tiles";
        settings.maximumZoom = 19;
        w.start();
    }
    ArtworkPlace delft() const {
        return place("held", ArtworkPlace::Kind::collection, ArtworkPlace::Precision::building, "https://e.org",
                     "https://e.org");
    }
};

TEST_F(TileServer, OnlyVisibleTilesAreRequestedAndDrawn) {
    // Every tile in view answers with a PNG of one colour.
    PlaceMapView map(delft(), AppLanguage::english, settings);
    map.resize(620, 300);
    std::set<QString> visible;
    const MapCamera camera = MapCamera::region(52.011667, 4.359167, 1800, 620, 300);
    for (const auto& t : camera.visibleTiles(19)) {
        const QString path = QStringLiteral("/tiles/%1/%2/%3.png").arg(t.tile.z).arg(t.tile.x).arg(t.tile.y);
        visible.insert(path);
        server.script(path, {FaultResponse::ok(png(QColor(200, 40, 40)), "image/png")});
    }
    map.show();
    ASSERT_TRUE(FaultHttpServer::waitUntil(
        [&] { return map.tiles()->inFlight() == 0 && server.requests() >= int(visible.size()); }));
    DetailWorld::settle();
    for (const QString& path : server.requestPaths()) EXPECT_TRUE(visible.contains(path)) << path.toStdString();
    EXPECT_EQ(server.requests(), int(visible.size()));
    EXPECT_FALSE(map.isOffline());
    EXPECT_EQ(map.grab().toImage().pixelColor(20, 150), QColor(200, 40, 40));
    EXPECT_EQ(server.lastHeader(*server.requestPaths().begin(), "User-Agent").left(5), "Ovra/");
}

TEST_F(TileServer, TilesLeavingTheViewOrAClosedMapAreAborted) {
    server.closeGate("hold");
    FaultResponse held = FaultResponse::ok(png(Qt::green), "image/png");
    held.gate = QStringLiteral("hold");
    const MapCamera camera = MapCamera::region(52.011667, 4.359167, 1800, 620, 300);
    for (const auto& t : camera.visibleTiles(19))
        server.script(QStringLiteral("/tiles/%1/%2/%3.png").arg(t.tile.z).arg(t.tile.x).arg(t.tile.y), {held});
    auto map = std::make_unique<PlaceMapView>(delft(), AppLanguage::english, settings);
    map->resize(620, 300);
    map->show();
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return server.heldAt("hold") > 0; }));
    EXPECT_LE(map->tiles()->inFlight(), MapTileSource::maximumConcurrent);
    map.reset();
    EXPECT_TRUE(FaultHttpServer::waitUntil([&] { return server.clientAborts() > 0; }));
    server.releaseGate("hold");
}

TEST_F(TileServer, AFailedTileShowsTheOfflineStateAndWaitsThirtySecondsBeforeRetrying) {
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    MapTileSource source(settings, nullptr, [&] { return now; });
    const MapTileID tile{12, 2097, 1347};
    source.setWanted({tile});  // unscripted: 404
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return source.inFlight() == 0 && server.requests() == 1; }));
    EXPECT_TRUE(source.isFailing());
    source.setWanted({tile});
    now += std::chrono::seconds(29);
    source.setWanted({tile});
    DetailWorld::settle();
    EXPECT_EQ(server.requests(), 1) << "not again within 30 s";
    now += std::chrono::seconds(2);
    source.setWanted({tile});
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return server.requests() == 2; }));

    PlaceMapView map(delft(), AppLanguage::japanese, settings);
    map.resize(620, 300);
    map.show();
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return map.tiles()->isFailing(); }));
    EXPECT_EQ(map.offlineNote(), QStringLiteral("オフラインのため地図タイルを表示できません"));
}

TEST_F(TileServer, AddressesOtherThanHttpsOrThisMachineAreNeverAsked) {
    for (const char* bad : {"http://example.org/{z}/{x}/{y}.png", "file:///tmp/{z}/{x}/{y}.png",
                            "javascript:alert('{z}{x}{y}')", "ftp://example.org/{z}/{x}/{y}"}) {
        MapTileSettings s;
        s.urlTemplate = QString::fromLatin1(bad);
        EXPECT_TRUE(s.address({1, 0, 0}).isEmpty()) << bad;
    }
    MapTileSettings s;
    s.urlTemplate = "https://tiles.example.org/{z}/{x}/{y}.png";
    EXPECT_EQ(s.address({3, 4, 5}), "https://tiles.example.org/3/4/5.png");
}

// From the detail: the menu item appears with places, the popover hangs from
// the More button, Escape closes it before anything else.
TEST(PlacesInDetail, ShowOnMapOpensThePopoverAndEscapeClosesItFirst) {
    viewertest::ViewerWorld w;
    w.startViewers();
    w.openWindow();
    w.state->navigation().showDetail(w.handle(1), w.handles());
    DetailWorld::settle();
    std::unique_ptr<QMenu> none(w.overlay()->panel()->actionBar()->makeMoreMenu(nullptr));
    EXPECT_EQ(none->findChild<QAction*>("artwork.places.open"), nullptr) << "no places: no item";

    const Artwork delft = *w.state->catalog()->artwork("view-of-delft");
    ASSERT_FALSE(ArtworkPlaceCatalog::places(delft.id, delft.museumId).empty());
    w.state->navigation().showDetail(w.state->catalog()->artworkHandle("view-of-delft"), w.handles());
    DetailWorld::settle();
    EXPECT_EQ(w.window->findChild<QWidget*>("artwork.detail.museum"), nullptr) << "the map names the museum";
    std::unique_ptr<QMenu> menu(w.overlay()->panel()->actionBar()->makeMoreMenu(nullptr));
    QAction* item = menu->findChild<QAction*>("artwork.places.open");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Show on Map");
    const auto actions = menu->actions();
    EXPECT_TRUE(actions.at(actions.indexOf(item) - 1)->isSeparator());
    item->trigger();
    DetailWorld::settle();
    ASSERT_NE(w.overlay()->placesPopover(), nullptr);
    EXPECT_TRUE(w.overlay()->presentation().isPlacesPresented);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.window.data(), Qt::Key_Escape);
    DetailWorld::settle();
    EXPECT_EQ(w.overlay()->placesPopover(), nullptr);
    EXPECT_FALSE(w.overlay()->presentation().isPlacesPresented);
    ASSERT_NE(w.overlay(), nullptr) << "the detail stays";
}

}  // namespace
}  // namespace ovra
