// The places popover and its map: which place shows first, the links, the
// offline state without tiles, and tiles from a server on 127.0.0.1.
#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QNetworkDiskCache>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <thread>

#include "ViewerTestWorld.hpp"
#include "content/ArtworkPlaceCatalog.hpp"
#include "detail/DetailActionBar.hpp"
#include "detail/DetailInfoPanel.hpp"
#include "localization/AppText.hpp"
#include "localization/ViewerText.hpp"
#include "FaultHttpServer.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/HoverButton.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UnderlineLink.hpp"
#include "viewers/ArtworkPlacesPopover.hpp"
#include "viewers/MapTileSource.hpp"
#include "viewers/PlaceMapView.hpp"

namespace ovra {
namespace {

using detailtest::DetailWorld;
using testsupport::FaultHttpServer;
using testsupport::FaultResponse;

// Drives the places popover, its map view and the tile source, first alone with made-up places and
// then inside the full detail window. The tests that draw tiles work out the expected tile paths
// from the same region the map shows, script them on a loopback server before the map appears, and
// then pump the event loop until the requests have settled. The tile settings and the link opener
// are global to the process, so a test that replaces one puts it back before it ends. Memory and
// disk checks use a second, raw socket server that runs on its own thread and streams a body
// without an end.
ArtworkPlace place(std::string id, ArtworkPlace::Kind kind, ArtworkPlace::Precision precision, std::string source,
                   std::string coordinates) {
    ArtworkPlace p;
    p.id = std::move(id);
    p.kind = kind;
    p.precision = precision;
    p.name = detailtest::text("Name " + p.id, "名前" + p.id);
    p.locality = detailtest::text("Town, Country", "町、国");
    // The tile tests repeat these two numbers in MapCamera::region to work out which tiles the map
    // will ask for. A change here must be made there too, or the scripted paths no longer match
    // the requests.
    p.latitude = 52.011667;
    p.longitude = 4.359167;
    // Both addresses must parse, because the result is dereferenced at once. The chooser test
    // passes "javascript:alert(1)" through here, so this step does not sort web addresses from
    // others; that is expected of the link when it is clicked.
    p.sourceURL = *Url::parse(source);
    p.coordinateSourceURL = *Url::parse(coordinates);
    return p;
}

QByteArray png(QColor color) {
    // RGB32 has no alpha and PNG is lossless, so the colour given here can be compared for
    // equality after the map has drawn the tile.
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Replaces the process-wide tile settings for the length of a scope. `before` is read in the
// initialiser list, ahead of the body that installs the new value, and the destructor puts it back
// even when an ASSERT leaves the test early. The saved value is an optional, so "nothing was set"
// is restored as well.
struct TileSettingsScope {
    explicit TileSettingsScope(std::optional<MapTileSettings> s) : before(MapTileSettings::testingSettings()) {
        MapTileSettings::setForTesting(std::move(s));
    }
    ~TileSettingsScope() { MapTileSettings::setForTesting(before); }
    std::optional<MapTileSettings> before;
};

// Answers every request with a chunked body that never ends, 1 MB a chunk,
// until the client goes away (or, as a bound, after 256 MB or 20 s).
class EndlessChunkServer {
public:
    EndlessChunkServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so the kernel picks a free one at bind. getsockname below reads the
        // chosen number back into the same struct.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The thread starts in the body and not in the initialiser list: stop_, sent_ and left_
        // are declared after thread_ and would not have their values yet when run() reads them.
        // The socket already listens by now, so a client may connect before the thread reaches
        // accept().
        thread_ = std::thread([this] { run(); });
    }
    ~EndlessChunkServer() {
        // The flag ends a running send loop at its next check, and shutting down the listener
        // wakes an accept() that no client has reached. Both must come before join(), which would
        // otherwise wait for the thread with nothing to end it.
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    quint16 port() const { return port_; }
    // Counts what the kernel has accepted from the chunks, with their framing but without the
    // response head. It is read on the test's thread while run() adds to it, hence the atomic.
    std::int64_t bytesSent() const { return sent_; }
    bool clientLeft() const { return left_; }

private:
    // Serves one client and then ends. The request is read once and its contents are ignored, so
    // whatever path is asked for gets the same endless body.
    void run() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        char request[4096];
        (void)::recv(client, request, sizeof request, 0);
        // A chunked reply carries no Content-Length, so the client cannot refuse it by its header
        // and has to count the bytes as they arrive.
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n";
        (void)::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        // Chunk sizes are written in hexadecimal: "100000" is 0x100000, or 1,048,576 bytes, and
        // must equal the length of the string of x that follows. A chunk of size zero would end
        // the body, and none is sent.
        const std::string chunk = "100000\r\n" + std::string(0x100000, 'x') + "\r\n";
        const auto start = std::chrono::steady_clock::now();
        // The flag, the byte bound and the time bound are looked at between sends, so the total
        // can pass 256 MB by up to one chunk.
        while (!stop_ && sent_ < (256LL << 20) && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise
            // SIGPIPE, which by default ends the whole test process. With it the call returns an
            // error that the next lines can handle.
            const ssize_t n = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                // Set on a failed send alone. A loop that ends by its flag, byte or time bound
                // leaves it false, which is how the test tells a client that hung up from a server
                // that gave up.
                left_ = true;
                break;
            }
            sent_ += n;
        }
        ::close(client);
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<std::int64_t> sent_{0};
    std::atomic<bool> left_{false};
};

// Takes the process's resident memory from the kernel's status text, which gives it in kB. A line
// "VmRSS:   2048 kB" loses its first six characters, is trimmed and split at the space, and 2048 *
// 1024 gives 2,097,152 bytes. Where the file or the line is absent the result is 0, so two
// readings then show no growth.
std::int64_t residentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

TEST(PlacesMap, TheWorldOutlinesAreNaturalEarthsCountries) {
    PlaceMapView::worldBase();  // registers the resource
    QFile file(QStringLiteral(":/map/natural-earth-110m-countries.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Pins the resource byte for byte. A regenerated outline file needs a new hash here and
    // perhaps a new ring count below.
    EXPECT_EQ(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex(),
              "09fe3d963bd803bb27c7b6e87c66177870dea306176b2c156d8cfd714417137f");
    EXPECT_EQ(PlaceMapView::worldBase().rings.size(), 288u);
    // Drawn 1024 points wide: the Atlantic off Africa is water, the Sahara
    // and Siberia land, the Pacific by the date line water.
    const auto style = PlaceMapView::worldStyle(false);
    QImage image(1024, 1024, QImage::Format_RGB32);
    {
        // The painter lives in its own scope so that it has finished with the image before the
        // pixels are read.
        QPainter p(&image);
        PlaceMapView::drawWorld(p, 0, 0, 1024, QRectF(0, 0, 1024, 1024), style);
    }
    // Turns a latitude and longitude into a pixel of the drawn world: the projection gives
    // fractions of the world's width and height, which are scaled by 1024. For (0, -179.5), x is
    // 0.5 / 360 = 0.0014, which lands in column 1, about halfway down. The sampled points lie away
    // from the coasts, where blended edges would not equal a plain colour.
    const auto at = [&](double la, double lo) {
        const auto u = WebMercator::project(la, lo);
        return image.pixelColor(int(u.x * 1024), int(u.y * 1024));
    };
    EXPECT_EQ(at(20, -40), style.water);
    EXPECT_EQ(at(23, 10), style.land);
    EXPECT_EQ(at(62, 100), style.land);
    EXPECT_EQ(at(0, -179.5), style.water);
}

TEST(PlacesMap, ChooserLinksAndTexts) {
    DetailWorld w;
    w.start();
    // The two places differ in what the test needs. This one has the same address for its source
    // and its coordinates, so a single link is expected. The collection has two different
    // addresses, so a coordinates link appears, and that address is not a web page.
    const auto creation = place("made", ArtworkPlace::Kind::creation, ArtworkPlace::Precision::city,
                                "https://example.org/a", "https://example.org/a");
    const auto collection = place("held", ArtworkPlace::Kind::collection, ArtworkPlace::Precision::building,
                                  "https://example.org/m", "javascript:alert(1)");
    int closed = 0;
    ArtworkPlacesPopover view({creation, collection}, "A title", AppLanguage::english, [&] { ++closed; });
    view.show();
    DetailWorld::settle();
    EXPECT_EQ(view.presentation().selectedPlace()->id, "held") << "the museum first";
    auto* made = view.findChild<HoverButton*>("artwork.places.select.creation");
    auto* held = view.findChild<HoverButton*>("artwork.places.select.collection");
    ASSERT_TRUE(made && held);
    EXPECT_TRUE(held->isChecked());
    // Metres per point is the span divided by 300 points: 1800 / 300 = 6 for a building, and 14000
    // / 300 = 46.67 for the town checked further down.
    EXPECT_NEAR(view.map()->camera().metresPerPoint(), 1800.0 / 300, 1e-9) << "a building spans 1,800 m";
    ASSERT_NE(view.findChild<UnderlineLink*>("artwork.places.coordinates"), nullptr);
    // Each link says which site it opens.
    EXPECT_EQ(view.findChild<UnderlineLink*>("artwork.places.source")->title(), QStringLiteral("Source · example.org"));
    EXPECT_EQ(view.findChild<UnderlineLink*>("artwork.places.source")->accessibleDescription(),
              QStringLiteral("https://example.org/m"));

    QStringList opened;
    // The opener is global and holds `opened` by reference, so it must be cleared before the list
    // goes out of scope. Keep to EXPECT between here and the reset, since an ASSERT would return
    // with the reference left behind.
    ExternalLink::setOpenerForTesting([&](const QUrl& u) {
        opened << u.toString();
        return true;
    });
    view.findChild<UnderlineLink*>("artwork.places.coordinates")->click();
    EXPECT_TRUE(opened.isEmpty()) << "only web pages open";

    // Zooms first, so that the check after the switch can tell a map started at the new place's
    // region from one that carried the old zoom along.
    view.map()->zoomBy(3);
    made->click();
    DetailWorld::settle();
    EXPECT_TRUE(made->isChecked());
    EXPECT_NEAR(view.map()->camera().metresPerPoint(), 14000.0 / 300, 1e-6) << "a new map at the town's region";
    // The radius follows from the scale: 47.142857 points at 14000 / 300 metres a point make 2,200
    // m.
    EXPECT_NEAR(view.map()->camera().pointsForMetres(PlaceMapView::cityRadius), 47.142857, 1e-4);
    EXPECT_EQ(view.findChild<UnderlineLink*>("artwork.places.coordinates"), nullptr) << "same source: one link";
    view.findChild<UnderlineLink*>("artwork.places.source")->click();
    EXPECT_EQ(opened, (QStringList{"https://example.org/a"}));
    ExternalLink::setOpenerForTesting({});
    // The callback here just counts, so the popover on the stack outlives its own close button's
    // click.
    view.findChild<HoverButton*>("artwork.places.close")->click();
    EXPECT_EQ(closed, 1);

    ArtworkPlacesPopover japanese({creation}, "題", AppLanguage::japanese, [] {});
    EXPECT_EQ(japanese.findChild<HoverButton*>("artwork.places.select.creation"), nullptr) << "one place: no chooser";
    EXPECT_EQ(japanese.findChild<UnderlineLink*>("artwork.places.source")->title(),
              QStringLiteral("出典 · example.org"));
    EXPECT_EQ(japanese.findChild<HoverButton*>("artwork.places.close")->toolTip(), QStringLiteral("閉じる"));
}

TEST(PlacesMap, WithoutATileAddressTheMapIsOfflineAndMakesNoConnection) {
    FaultHttpServer server;
    // Default settings carry no tile address. The map below takes them through current(), so this
    // scope has to be set up before the map is built.
    TileSettingsScope scope(MapTileSettings{});
    DetailWorld w;
    w.start();
    PlaceMapView map(place("held", ArtworkPlace::Kind::collection, ArtworkPlace::Precision::building, "https://e.org",
                           "https://e.org"),
                     AppLanguage::english, MapTileSettings::current());
    map.resize(620, 300);
    map.show();
    DetailWorld::settle();
    // Zooming out and clicking are both moments at which a map could come to want new tiles. The
    // request count below has to stay at zero through both.
    map.zoomBy(-8);
    QTest::mouseClick(&map, Qt::LeftButton, {}, QPoint(300, 150));
    DetailWorld::settle();
    EXPECT_TRUE(map.isOffline());
    EXPECT_EQ(map.offlineNote(), QStringLiteral("Map pictures need a network connection"));
    EXPECT_FALSE(map.attribution()->isVisible());
    EXPECT_EQ(map.tiles()->requestsStarted(), 0);
    EXPECT_EQ(server.connections(), 0);
    // The world shows under the graticule at low zoom: not one flat colour.
    const QImage frame = map.grab().toImage();
    // Samples every seventh pixel along the middle row. Blended edges can add further shades, so
    // the check asks for at least three colours and not exactly three.
    std::set<QRgb> colours;
    for (int x = 0; x < frame.width(); x += 7) colours.insert(frame.pixel(x, frame.height() / 2));
    EXPECT_GE(colours.size(), 3u) << "water, land and the graticule";

    // Idle release lets the world go; the next frame reads it again, alike.
    EXPECT_TRUE(PlaceMapView::isWorldBaseHeld());
    PlaceMapView::releaseWorldBase();
    EXPECT_FALSE(PlaceMapView::isWorldBaseHeld());
    EXPECT_EQ(map.grab().toImage(), frame);
    EXPECT_TRUE(PlaceMapView::isWorldBaseHeld());
}

// Offline, a coast stays a crisp line however close the map is: a place on
// the coast south of Lisbon (a vertex of the outlines) at a building's and
// a town's span shows water, land and the coast's line, and the change from
// water to land along the middle row takes at most a few points.
TEST(PlacesMap, OfflineTheCoastIsACrispLineAtEveryZoom) {
    TileSettingsScope scope(MapTileSettings{});
    DetailWorld w;
    w.start();
    const auto style = PlaceMapView::worldStyle(false);
    // Compares the three channel differences added together. Seven off in each channel makes 21
    // and still counts as near, while eight off in each makes 24 and does not.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
    };
    for (const auto precision : {ArtworkPlace::Precision::building, ArtworkPlace::Precision::city}) {
        // The helper's fixed coordinate is inland for this purpose, so the two lines below move
        // the place onto the coast before the map takes its copy of the region.
        ArtworkPlace coast = place("held", ArtworkPlace::Kind::collection, precision, "https://e.org", "https://e.org");
        coast.latitude = 38.358486;
        coast.longitude = -9.287464;
        PlaceMapView map(coast, AppLanguage::english, MapTileSettings::current());
        map.resize(620, 300);
        map.show();
        DetailWorld::settle();
        const double span = precision == ArtworkPlace::Precision::building ? 1800 : 14000;
        EXPECT_NEAR(map.camera().metresPerPoint(), span / 300, 1e-6);
        const QImage frame = map.grab().toImage();
        // Set OVRA_SCREENSHOT_DIR to keep the frames for a look by eye, as coast-1800.png and
        // coast-14000.png. The directory must exist, since QImage::save does not create it.
        if (!qEnvironmentVariableIsEmpty("OVRA_SCREENSHOT_DIR"))
            frame.save(qEnvironmentVariable("OVRA_SCREENSHOT_DIR") + QStringLiteral("/coast-%1.png").arg(span));
        // Counts samples on a grid of every third point, inside margins of 40 points and of 140 at
        // the right. A 620 by 300 frame gives 147 columns and 74 rows, 10,878 samples, so the
        // floor of 200 for water and for land is just under two percent.
        int water = 0, land = 0, coastLine = 0;
        for (int y = 40; y < frame.height() - 40; y += 3)
            for (int x = 40; x < frame.width() - 140; x += 3) {
                const QColor c = frame.pixelColor(x, y);
                water += near(c, style.water);
                land += near(c, style.land);
                // The coast's line, blended at its edges: clearly darker
                // and bluer than the water and the land.
                coastLine += c.red() < style.water.red() - 40 && c.blue() > c.red() + 30;
            }
        EXPECT_GT(water, 200) << span;
        EXPECT_GT(land, 200) << span;
        EXPECT_GT(coastLine, 3) << span;
        // Along a row above the marker: water to land in one step.
        const int y = 60;
        // `firstLand` is set once, and not before some water has been seen, so land at the left
        // edge does not count as the crossing. With water last at x = 200 and land first at x =
        // 204, the three blended points between them give a difference of 4, within the limit of
        // 5. A row without a crossing leaves -1 and stops at the ASSERT.
        int lastWater = -1, firstLand = -1;
        for (int x = 0; x < frame.width() - 140; ++x) {
            const QColor c = frame.pixelColor(x, y);
            if (near(c, style.water)) lastWater = x;
            if (near(c, style.land) && firstLand < 0 && lastWater >= 0) firstLand = x;
        }
        ASSERT_GE(firstLand, 0) << span;
        EXPECT_LE(firstLand - lastWater, 5) << span;
        EXPECT_EQ(map.offlineNote(), QStringLiteral("Map pictures need a network connection"));
    }
}

TEST(PlacesMap, WorldOutlineFilesThatAreBrokenAreRefusedWhole) {
    // Builds the bytes of one ring: a 32-bit point count, then longitude and latitude as 32 bits
    // each, low byte first. The triangle below therefore takes 4 + 3 * 8 = 28 bytes. The numbers
    // are millionths of a degree, so 10'000'000 is 10 degrees.
    const auto ring = [](std::vector<std::pair<int, int>> points) {
        std::string out(4, '\0');
        // Writes into bytes that already exist, which is why the string is grown by 8 before each
        // pair is put at its end. The value 3 becomes 03 00 00 00.
        const auto put = [&out](size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xff);
        };
        put(0, std::uint32_t(points.size()));
        for (const auto& [lon, lat] : points) {
            out.resize(out.size() + 8);
            put(out.size() - 8, std::uint32_t(lon));
            put(out.size() - 4, std::uint32_t(lat));
        }
        return out;
    };
    const std::string triangle = ring({{0, 0}, {10'000'000, 0}, {0, 10'000'000}});
    // The count is passed apart from the rings so that a case can claim more rings than it holds.
    // The magic takes 8 bytes and the count the next 4.
    const auto file = [](std::uint32_t count, const std::string& rings) {
        std::string out = "OVRAWV1\n";
        for (int i = 0; i < 4; ++i) out += char((count >> (8 * i)) & 0xff);
        return out + rings;
    };
    std::string error;
    ASSERT_TRUE(WorldOutlines::parse(file(1, triangle), &error)) << error;
    EXPECT_EQ(WorldOutlines::parse(file(1, triangle))->rings.at(0).points.size(), 3u);
    // Each row breaks one thing, and `says` is the part of the message that must name it. Rings
    // are numbered from 0, so a file that claims two and holds one fails at ring 1. A claim of
    // 1000 rings cannot fit in 28 bytes and is expected to be refused for its size, before any
    // ring is read as missing.
    const struct {
        std::string bytes;
        const char* says;
    } cases[] = {
        {"OVRAWV2\n", "bad header"},
        {"OVRAWV1\n\x01", "ring count"},
        {file(2, triangle), "truncated at ring 1"},
        {file(1000, triangle), "larger than the file"},
        {file(1, triangle.substr(0, triangle.size() - 3)), "truncated"},
        {file(1, ring({{0, 0}, {181'000'000, 0}, {0, 1}})), "out of range"},
        {file(1, triangle + "x"), "trailing bytes"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a message left by the case before cannot satisfy the search
        // below.
        error.clear();
        EXPECT_FALSE(WorldOutlines::parse(c.bytes, &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Gives each test a loopback server, settings that point at it and a started world. The settings
// are handed straight to the map or source, so the process-wide ones stay untouched, and a test
// may still edit them before it builds its map.
class TileServer : public ::testing::Test {
protected:
    FaultHttpServer server;
    MapTileSettings settings;
    DetailWorld w;
    void SetUp() override {
        settings.urlTemplate = server.url("/tiles/{z}/{x}/{y}.png").toString();
        // A QUrl writes braces as %7B and %7D in its text form. They are turned back here, as the
        // template needs its literal {z}, {x} and {y} to be filled in.
        settings.urlTemplate.replace("%7B", "{").replace("%7D", "}");
        settings.attribution = "Local tiles";
        // Must agree with the 19 that the tests pass to visibleTiles(), or they would script tiles
        // of another zoom level than the map asks for.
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
    // The same centre, span and size as the map above, so both arrive at the same tiles. The
    // replies are scripted before show(), since an unscripted path is answered with 404.
    const MapCamera camera = MapCamera::region(52.011667, 4.359167, 1800, 620, 300);
    for (const auto& t : camera.visibleTiles(19)) {
        const QString path = QStringLiteral("/tiles/%1/%2/%3.png").arg(t.tile.z).arg(t.tile.x).arg(t.tile.y);
        visible.insert(path);
        server.script(path, {FaultResponse::ok(png(QColor(200, 40, 40)), "image/png")});
    }
    map.show();
    // Both conditions are needed: nothing is in flight before the first request starts, and the
    // server can have counted the last request while its reply is still on the way.
    ASSERT_TRUE(FaultHttpServer::waitUntil(
        [&] { return map.tiles()->inFlight() == 0 && server.requests() >= int(visible.size()); }));
    DetailWorld::settle();
    for (const QString& path : server.requestPaths()) EXPECT_TRUE(visible.contains(path)) << path.toStdString();
    // With the loop above, this says that nothing outside the view was asked for and that there
    // were no more requests than visible tiles.
    EXPECT_EQ(server.requests(), int(visible.size()));
    EXPECT_FALSE(map.isOffline());
    // A point near the left edge at mid-height, well clear of the place in the middle of the map.
    EXPECT_EQ(map.grab().toImage().pixelColor(20, 150), QColor(200, 40, 40));
    // The User-Agent names Ovra, its version and its home page.
    const QByteArray agent = server.lastHeader(*server.requestPaths().begin(), "User-Agent");
    EXPECT_TRUE(agent.startsWith("Ovra/")) << agent.toStdString();
    EXPECT_TRUE(agent.contains("https://")) << agent.toStdString();
    EXPECT_LE(server.connections(), MapTileSource::maximumConcurrent);
    EXPECT_EQ(MapTileSource::maximumConcurrent, 2);
}

// Tiles stay in the disk cache under the user's cache folder and are not
// asked for again while fresh; an expired one is asked again.
TEST_F(TileServer, TilesAreKeptOnDiskAndAskedAgainOnlyOnceExpired) {
    // Checked with ASSERT and ahead of clearCaches(), so the test stops before deleting anything
    // if the cache lies elsewhere.
    ASSERT_TRUE(MapTileSource::cacheDirectory().startsWith(QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"))))
        << MapTileSource::cacheDirectory().toStdString();
    MapTileSource::clearCaches();
    const MapTileID fresh{12, 2097, 1347}, stale{12, 2098, 1347};
    FaultResponse keeps = FaultResponse::ok(png(Qt::blue), "image/png");
    // Both tiles are good for a day by this header, so any second request for one must come from
    // the expiry date edited below.
    keeps.headers.push_back({"Cache-Control", "max-age=86400"});
    server.script("/tiles/12/2097/1347.png", {keeps});
    server.script("/tiles/12/2098/1347.png", {keeps});
    for (int visit = 1; visit <= 2; ++visit) {
        // A new source each time, as a new popover: nothing in memory.
        MapTileSource source(settings);
        source.setWanted({fresh, stale});
        ASSERT_TRUE(FaultHttpServer::waitUntil([&] {
            return source.inFlight() == 0 && source.tile(fresh) && source.tile(stale);
        })) << visit;
        EXPECT_EQ(server.requests("/tiles/12/2097/1347.png"), 1) << "fresh: from the disk cache, visit " << visit;
        EXPECT_EQ(server.requests("/tiles/12/2098/1347.png"), visit) << "expired: asked again, visit " << visit;
        if (visit == 1) {
            // A day later for one of them: its entry has expired.
            QNetworkDiskCache disk;
            disk.setCacheDirectory(MapTileSource::cacheDirectory());
            QNetworkCacheMetaData meta = disk.metaData(QUrl(settings.address(stale)));
            ASSERT_TRUE(meta.isValid());
            meta.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(-60));
            disk.updateMetaData(meta);
        }
    }
    EXPECT_FALSE(QDir(MapTileSource::cacheDirectory()).isEmpty());
}

// A tile server that never stops sending: the reply is stopped past the
// tile cap, the tile fails with a clear error, memory stays bounded and the
// disk cache keeps only whole tiles.
TEST_F(TileServer, AnEndlessTileIsStoppedAndFailsWithoutFillingMemory) {
    MapTileSource::clearCaches();
    // A good tile first, to see that the cache keeps it.
    FaultResponse keeps = FaultResponse::ok(png(Qt::blue), "image/png");
    keeps.headers.push_back({"Cache-Control", "max-age=86400"});
    server.script("/tiles/12/2097/1347.png", {keeps});
    const MapTileID good{12, 2097, 1347};
    {
        MapTileSource source(settings);
        source.setWanted({good});
        ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return source.tile(good) != nullptr; }));
    }

    EndlessChunkServer endless;
    MapTileSettings toEndless;
    toEndless.urlTemplate = QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(endless.port());
    toEndless.attribution = "Endless";
    // Read after the good tile has loaded and the server is up, so their memory is not counted as
    // growth.
    const std::int64_t before = residentBytes();
    std::int64_t peak = before;
    MapTileSource source(toEndless);
    // Memory is sampled on the signal as well as in the polling below, so a peak at the moment the
    // tile fails is less likely to be missed.
    QObject::connect(&source, &MapTileSource::tilesChanged, [&] { peak = std::max(peak, residentBytes()); });
    const MapTileID tile{3, 4, 2};
    source.setWanted({tile});
    // Waits longer than the server's own 20 seconds. If the client never gave up, the stream would
    // still end first and the checks below would be reached.
    ASSERT_TRUE(FaultHttpServer::waitUntil(
        [&] {
            peak = std::max(peak, residentBytes());
            return source.inFlight() == 0;
        },
        std::chrono::seconds(30)));
    EXPECT_EQ(source.tile(tile), nullptr);
    EXPECT_TRUE(source.isFailing());
    EXPECT_TRUE(source.lastError().contains(QStringLiteral("larger than 2 MB"))) << source.lastError().toStdString();
    // The server notices the hang-up at a later send, after the source has already reported its
    // failure, so this needs a wait of its own.
    EXPECT_TRUE(FaultHttpServer::waitUntil([&] { return endless.clientLeft(); }, std::chrono::seconds(25)));
    EXPECT_LT(endless.bytesSent(), 128LL << 20) << "the download stopped long before the server's bound";
    // Allows 64 MB on top of the tile cap for everything else the process does meanwhile. The
    // server was ready to send 256 MB, so a client that stored the whole body would go far past
    // it.
    EXPECT_LT(peak - before, MapTileSource::maximumTileBytes + (64LL << 20));

    // The cache holds the good tile and nothing of the endless one.
    QNetworkDiskCache disk;
    disk.setCacheDirectory(MapTileSource::cacheDirectory());
    EXPECT_TRUE(disk.metaData(QUrl(settings.address(good))).isValid());
    EXPECT_FALSE(disk.metaData(QUrl(toEndless.address(tile))).isValid());
}

// The attribution shows on the map while tiles show, and opens its page.
TEST_F(TileServer, TheAttributionIsShownOnTheTilesAndOpensItsPage) {
    // Changed before the map is built, because the map receives the settings in its constructor.
    // The text is expected unaltered even though the map is Japanese.
    settings.attribution = QString::fromUtf8("© OpenStreetMap contributors");
    settings.attributionURL = "https://www.openstreetmap.org/copyright";
    const MapCamera camera = MapCamera::region(52.011667, 4.359167, 1800, 620, 300);
    for (const auto& t : camera.visibleTiles(19))
        server.script(QStringLiteral("/tiles/%1/%2/%3.png").arg(t.tile.z).arg(t.tile.x).arg(t.tile.y),
                      {FaultResponse::ok(png(QColor(90, 160, 90)), "image/png")});
    PlaceMapView map(delft(), AppLanguage::japanese, settings);
    map.resize(620, 300);
    map.show();
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return map.tiles()->inFlight() == 0 && server.requests() > 0; }));
    DetailWorld::settle();
    UnderlineLink* link = map.attribution();
    ASSERT_TRUE(link->isVisible());
    EXPECT_EQ(link->title(), QString::fromUtf8("© OpenStreetMap contributors"));
    EXPECT_TRUE(map.rect().contains(link->geometry())) << "on the map";
    EXPECT_EQ(map.offlineNote(), QString());
    QStringList opened;
    ExternalLink::setOpenerForTesting([&](const QUrl& u) {
        opened << u.toString();
        return true;
    });
    // Aims at the title as drawn, in the link's own coordinates, and goes through a real mouse
    // event instead of click().
    QTest::mouseClick(link, Qt::LeftButton, {}, link->titleRect().center());
    ExternalLink::setOpenerForTesting({});
    EXPECT_EQ(opened, (QStringList{"https://www.openstreetmap.org/copyright"}));
}

TEST_F(TileServer, TilesLeavingTheViewOrAClosedMapAreAborted) {
    // Replies wait behind this gate, so requests are sure to be in flight when the map is
    // destroyed.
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
    // Destroying the map is the event under test: its open requests must be dropped, which the
    // server sees as clients that went away.
    map.reset();
    EXPECT_TRUE(FaultHttpServer::waitUntil([&] { return server.clientAborts() > 0; }));
    // Opened at the end so that no reply is still held when the fixture takes the server down.
    server.releaseGate("hold");
}

TEST_F(TileServer, AFailedTileShowsTheOfflineStateAndWaitsThirtySecondsBeforeRetrying) {
    // The source reads its time through the lambda, which refers to this variable, so the test
    // moves the clock without waiting. It is declared before the source because it has to outlive
    // it.
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    MapTileSource source(settings, nullptr, [&] { return now; });
    const MapTileID tile{12, 2097, 1347};
    source.setWanted({tile});  // unscripted: 404
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return source.inFlight() == 0 && server.requests() == 1; }));
    EXPECT_TRUE(source.isFailing());
    source.setWanted({tile});
    // The tile failed at time t. Asking at t, and again at t + 29 s, must send nothing; two more
    // seconds make t + 31 s, past the 30 second pause, and the request goes out.
    now += std::chrono::seconds(29);
    source.setWanted({tile});
    // Gives a request that should not exist the time to reach the server before the count is
    // checked.
    DetailWorld::settle();
    EXPECT_EQ(server.requests(), 1) << "not again within 30 s";
    now += std::chrono::seconds(2);
    source.setWanted({tile});
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return server.requests() == 2; }));

    // The map brings its own tile source and the real clock. None of its tiles is scripted, so the
    // 404 replies alone put it into the failing state.
    PlaceMapView map(delft(), AppLanguage::japanese, settings);
    map.resize(620, 300);
    map.show();
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return map.tiles()->isFailing(); }));
    EXPECT_EQ(map.offlineNote(), QStringLiteral("地図の画像にはネットワーク接続が必要です"));
    EXPECT_FALSE(map.attribution()->isVisible());
    EXPECT_FALSE(map.tiles()->lastError().isEmpty());
}

TEST_F(TileServer, AddressesOtherThanHttpsOrThisMachineAreNeverAsked) {
    for (const char* bad : {"http://example.org/{z}/{x}/{y}.png", "file:///tmp/{z}/{x}/{y}.png",
                            "javascript:alert('{z}{x}{y}')", "ftp://example.org/{z}/{x}/{y}"}) {
        MapTileSettings s;
        s.urlTemplate = QString::fromLatin1(bad);
        // An empty address is the refusal. Plain http is turned down for another host, while the
        // fixture's own server on this machine shows that it is accepted there.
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
    // The menu is made without a parent, so the test owns it and the unique_ptr deletes it.
    std::unique_ptr<QMenu> none(w.overlay()->panel()->actionBar()->makeMoreMenu(nullptr));
    EXPECT_EQ(none->findChild<QAction*>("artwork.places.open"), nullptr) << "no places: no item";

    const Artwork delft = *w.state->catalog()->artwork("view-of-delft");
    // Checks the test's own premise: without places for this artwork the missing menu item would
    // say nothing about the menu.
    ASSERT_FALSE(ArtworkPlaceCatalog::places(delft.id, delft.museumId).empty());
    w.state->navigation().showDetail(w.state->catalog()->artworkHandle("view-of-delft"), w.handles());
    DetailWorld::settle();
    EXPECT_EQ(w.window->findChild<QWidget*>("artwork.detail.museum"), nullptr) << "the map names the museum";
    std::unique_ptr<QMenu> menu(w.overlay()->panel()->actionBar()->makeMoreMenu(nullptr));
    QAction* item = menu->findChild<QAction*>("artwork.places.open");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Show on Map");
    const auto actions = menu->actions();
    // Looks at the action just before the item, which therefore cannot be the menu's first: index
    // -1 would be out of range.
    EXPECT_TRUE(actions.at(actions.indexOf(item) - 1)->isSeparator());
    item->trigger();
    DetailWorld::settle();
    ASSERT_NE(w.overlay()->placesPopover(), nullptr);
    EXPECT_TRUE(w.overlay()->presentation().isPlacesPresented);
    // The key goes to the widget that has the focus, as a real key press would, and to the window
    // when nothing has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.window.data(), Qt::Key_Escape);
    DetailWorld::settle();
    EXPECT_EQ(w.overlay()->placesPopover(), nullptr);
    EXPECT_FALSE(w.overlay()->presentation().isPlacesPresented);
    ASSERT_NE(w.overlay(), nullptr) << "the detail stays";
}

// A language change while the places show: the popover stays, in the new
// language, on the place that was chosen.
TEST(PlacesInDetail, ALanguageChangeKeepsThePopoverOnItsPlace) {
    viewertest::ViewerWorld w;
    w.startViewers();
    w.openWindow();
    const Artwork delft = *w.state->catalog()->artwork("view-of-delft");
    const auto places = ArtworkPlaceCatalog::places(delft.id, delft.museumId);
    ASSERT_GE(places.size(), 2u);
    w.state->navigation().showDetail(w.state->catalog()->artworkHandle("view-of-delft"), w.handles());
    DetailWorld::settle();
    std::unique_ptr<QMenu> menu(w.overlay()->panel()->actionBar()->makeMoreMenu(nullptr));
    menu->findChild<QAction*>("artwork.places.open")->trigger();
    DetailWorld::settle();
    auto* open = qobject_cast<ArtworkPlacesPopover*>(w.overlay()->placesPopover());
    ASSERT_NE(open, nullptr);
    // Picks the last of at least two places, so the choice has to be carried over the language
    // change and is checked by its id afterwards.
    open->select(places.back().id);
    DetailWorld::settle();

    w.state->preferenceOptions().languagePreference.set(LanguagePreference::japanese);
    DetailWorld::settle();
    EXPECT_TRUE(w.overlay()->presentation().isPlacesPresented);
    // Fetched anew, since the popover may have been rebuilt for the new language. The old pointer
    // `open` must not be used from here on.
    auto* shown = qobject_cast<ArtworkPlacesPopover*>(w.overlay()->placesPopover());
    ASSERT_NE(shown, nullptr);
    // One popover in the host means that the English one was not left underneath.
    EXPECT_EQ(w.window->findChild<PopoverHost*>()->count(), 1);
    EXPECT_EQ(shown->presentation().selectedID, places.back().id);
    auto* close = shown->findChild<HoverButton*>("artwork.places.close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), QString::fromUtf8(localized(AppText::close, AppLanguage::japanese)));
    auto* title = shown->findChild<QWidget*>("artwork.places.title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->toolTip(), QString::fromStdString(w.state->catalog()->title(delft, AppLanguage::japanese)));
}

}  // namespace
}  // namespace ovra
