// The graph map's drawing: probe pixels of blending, subdued artists, face
// fades and label plates; the scene cache and tiles while the camera moves;
// clicks; reduce motion; and screenshots when OVRA_SCREENSHOT_DIR is set.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <filesystem>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/graph/ArtistGraphPainter.hpp"
#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/graph/ArtistGraphText.hpp"
#include "arthistory/graph/model/ArtistGraph.hpp"
#include "localization/L10n.hpp"
#include "support/OvraCoreResources.hpp"

namespace ovra {
namespace {

using Kind = ArtHistoryTimelineConnectionKind;
using Pt = ArtistRelationGraphLayout::Point;

QColor over(QColor base, QColor top, double alpha) {
    return QColor::fromRgbF(base.redF() + (top.redF() - base.redF()) * alpha,
                            base.greenF() + (top.greenF() - base.greenF()) * alpha,
                            base.blueF() + (top.blueF() - base.blueF()) * alpha);
}

void expectColorNear(QColor got, QColor want, int tolerance = 3) {
    EXPECT_NEAR(got.red(), want.red(), tolerance) << got.name().toStdString() << " vs " << want.name().toStdString();
    EXPECT_NEAR(got.green(), want.green(), tolerance)
        << got.name().toStdString() << " vs " << want.name().toStdString();
    EXPECT_NEAR(got.blue(), want.blue(), tolerance) << got.name().toStdString() << " vs " << want.name().toStdString();
}

struct SmallGraph {
    ArtistRelationGraph graph;
    ArtistRelationGraphLayout layout;
    std::vector<ArtistGraphRegion> regions;

    SmallGraph() {
        std::vector<ArtistRelationGraph::Connection> connections{
            {"c1", 1870, Kind::friendship, {"a", "b"}},
            {"c2", 1880, Kind::influence, {"b", "c"}},
            {"c3", 1885, Kind::parallel, {"c", "d"}},
        };
        graph = ArtistRelationGraph(connections, {{"a", Movement::impressionism},
                                                  {"b", Movement::impressionism},
                                                  {"c", Movement::realism},
                                                  {"d", Movement::cubism},
                                                  {"e", Movement::baroque}});
        layout = ArtistRelationGraphLayout(std::unordered_map<std::string, Pt>{
            {"a", {0, 0}}, {"b", {4, 0}}, {"c", {8, 0}}, {"d", {8, 4}}, {"e", {0, 4}}});
    }
};

class ArtistGraphSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface.setGraph(&small.graph, &small.layout, &small.regions);
        surface.setClock([this] { return now; });
        surface.tiles().setClock([this] { return now; });
        surface.resize(600, 400);
        surface.setAppearance(ColorScheme::light, false);
        surface.setViewport(viewport(), false);
        surface.setHighlight(highlight(std::nullopt), false);
    }
    ArtistGraphViewport viewport() const {
        return {{600, 400}, small.layout.bounds(), {40, 64, 64, 64}, 1, {4, 2}, 0, 0};
    }
    ArtistGraphHighlight highlight(std::optional<ArtistGraphSelection> s) const {
        return ArtistGraphHighlight(small.graph, std::nullopt, s);
    }
    QImage frame() {
        surface.settle();
        return surface.grab().toImage();
    }
    QPoint at(const std::string& id, double dx = 0, double dy = 0) {
        auto scene = surface.currentScene();
        const auto* a = scene->artist(id);
        auto o = surface.origin();
        return QPoint(static_cast<int>(std::floor(a->center.x + o.x + dx)),
                      static_cast<int>(std::floor(a->center.y + o.y + dy)));
    }

    SmallGraph small;
    double now = 100;
    ArtistGraphSurface surface;
};

TEST_F(ArtistGraphSurfaceTest, DiscsShowTheirWashAndSubduedArtistsStepBack) {
    QImage image = frame();
    ASSERT_TRUE(surface.currentScene());
    QColor ground = ArtistGraphColors::ground(ColorScheme::light);
    QColor accent = ArtistGraphColors::accent(Movement::impressionism, ColorScheme::light);
    expectColorNear(image.pixelColor(at("a")), over(ground, accent, 0.14));

    surface.setHighlight(highlight(ArtistGraphSelection::artist("c")), false);
    image = frame();
    // a is not around c: subdued at 0.26 in the light appearance.
    expectColorNear(image.pixelColor(at("a")), over(ground, accent, 0.14 * 0.26));
    surface.setAppearance(ColorScheme::dark, false);
    image = frame();
    QColor darkGround = ArtistGraphColors::ground(ColorScheme::dark);
    QColor darkAccent = ArtistGraphColors::accent(Movement::impressionism, ColorScheme::dark);
    expectColorNear(image.pixelColor(at("a")), over(darkGround, darkAccent, 0.14 * 0.34));
}

TEST_F(ArtistGraphSurfaceTest, PanningBuildsNothingAndAGlideBuildsOnlyItsTarget) {
    frame();
    auto built = surface.scenes().buildCount();
    EXPECT_EQ(built, 1);
    auto zoomed = viewport().zoomed(3, {4, 2}, {300, 200});
    surface.setViewport(zoomed, false);
    frame();
    EXPECT_EQ(surface.scenes().buildCount(), 2);
    for (double dx : {-40.0, 25.0, 60.0}) {
        surface.setViewport(surface.viewport().panned({dx, dx / 2}), false);
        frame();
    }
    EXPECT_EQ(surface.scenes().buildCount(), 2);

    // A glide to zoom 2: frames while moving compose existing tiles; only the
    // destination's scene is built.
    surface.setViewport(surface.viewport().zoomed(2, {4, 2}, {300, 200}), true);
    auto tilesBefore = surface.tiles().renderedCount();
    auto framesBefore = surface.counters().frames;
    for (double t = 0.02; t < 0.24; t += 0.04) {
        now += 0.04;
        surface.grab();
    }
    EXPECT_GT(surface.counters().frames, framesBefore);
    EXPECT_EQ(surface.counters().scenesBuiltOnGuiThread, 0);
    EXPECT_EQ(surface.counters().vectorPaintsOnGuiThread, 0);
    now += 0.3;
    frame();
    EXPECT_EQ(surface.scenes().buildCount(), 3);
    EXPECT_GT(surface.tiles().renderedCount(), tilesBefore);
    // The resting frame is the destination's own scene.
    EXPECT_EQ(surface.currentScene()->size(),
              (SizeD{surface.viewport().atRest().mapRect().width, surface.viewport().atRest().mapRect().height}));
    // Returning to a cached zoom builds nothing.
    surface.setViewport(zoomed, false);
    frame();
    EXPECT_EQ(surface.scenes().buildCount(), 3);
    EXPECT_LE(surface.tiles().bytes(), ArtistGraphTileRenderer::kDefaultBudgetBytes);
}

// Tiles landing in quick succession share paints, but the tile that
// completes the view is painted at once, and no paint follows it.
TEST_F(ArtistGraphSurfaceTest, TheTileThatCompletesTheViewIsPaintedAtOnce) {
    // Without label fades, frames are painted only for tiles and scenes.
    surface.setAppearance(ColorScheme::light, true);
    // The view's tiles are held back until all of them are queued, so that
    // they land together however fast the workers draw.
    surface.tiles().hold(true);
    surface.show();
    QElapsedTimer waited;
    waited.start();
    while (!(surface.currentScene() && surface.tiles().pendingCount() > 0) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GT(surface.tiles().pendingCount(), 1u);
    surface.tiles().hold(false);
    surface.tiles().waitForDone();
    // A frame just painted: tiles landing now wait for the next display
    // frame, except the last one, which completes the view.
    surface.repaint();
    const auto before = surface.counters().frames;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(surface.tiles().pendingCount(), 0u);
    EXPECT_EQ(surface.counters().frames, before + 1);
    // Display frames later nothing is left to paint.
    QTest::qWait(50);
    EXPECT_EQ(surface.counters().frames, before + 1);
    const QImage image = surface.grab().toImage();
    QColor accent = ArtistGraphColors::accent(Movement::impressionism, ColorScheme::light);
    expectColorNear(image.pixelColor(at("a")), over(ArtistGraphColors::ground(ColorScheme::light), accent, 0.14));
}

// The regions of the paints a widget receives.
struct PaintRegions : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// A tile that lands repaints only its own place: after a pan at rest, the
// first frame shows the tiles already drawn, and the tiles the pan uncovers
// are then painted without the rest of the surface. The window ends up
// showing what a whole paint of the surface gives.
TEST_F(ArtistGraphSurfaceTest, LandedTilesRepaintOnlyTheirPlaces) {
    // Without label fades, frames are painted only for tiles and scenes.
    surface.setAppearance(ColorScheme::light, true);
    surface.setViewport(viewport().zoomed(3, {4, 2}, {300, 200}), false);
    surface.show();
    frame();
    const auto builds = surface.scenes().buildCount();
    PaintRegions paints;
    surface.installEventFilter(&paints);
    auto panned = surface.viewport();
    panned.center.x += 280 / panned.pointsPerStep();
    surface.setViewport(panned, false);
    surface.settle();
    surface.removeEventFilter(&paints);
    EXPECT_EQ(surface.scenes().buildCount(), builds);
    ASSERT_GE(paints.regions.size(), 2u);
    EXPECT_EQ(paints.regions.front().boundingRect(), surface.rect());
    // The pan uncovers the right-hand side: the tiles landing there are
    // painted apart from the left of the surface, which showed drawn tiles.
    for (std::size_t i = 1; i < paints.regions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(paints.regions[i].boundingRect().left(), 0);
        EXPECT_LT(paints.regions[i].boundingRect().width(), surface.width());
    }
    const QImage shown = surface.screen()->grabWindow(surface.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), whole.size());
    EXPECT_TRUE(shown == whole);
}

// A zoom-out glide shows the scene it leaves smaller than at its rest: the
// tiles that scene lacks beyond its own view are not drawn for the few frames
// they would show; only the final view's tiles are asked for.
TEST_F(ArtistGraphSurfaceTest, AZoomOutGlideAsksOnlyForTheFinalViewsTiles) {
    surface.setViewport(viewport().zoomed(4, {4, 2}, {300, 200}), false);
    frame();
    auto requested = surface.tiles().requestedCount();
    const auto destination = viewport().zoomed(1.25, {4, 2}, {300, 200});
    surface.setViewport(destination, true);
    for (int i = 0; i < 5; ++i) {
        now += 0.04;
        // Frames while moving, the destination's scene landing among them.
        surface.settle(60);
    }
    now += 0.3;
    QImage rest = frame();
    auto scene = surface.currentScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->size(), (SizeD{destination.atRest().mapRect().width, destination.atRest().mapRect().height}));
    const double side = ArtistGraphTileRenderer::tilePoints(surface.devicePixelScale());
    const PointD o = surface.origin();
    const double x0 = std::max(-o.x, 0.0), y0 = std::max(-o.y, 0.0);
    const double x1 = std::min(600 - o.x, scene->size().width), y1 = std::min(400 - o.y, scene->size().height);
    const auto finalView = static_cast<std::int64_t>((std::ceil(x1 / side) - std::floor(x0 / side)) *
                                                     (std::ceil(y1 / side) - std::floor(y0 / side)));
    EXPECT_LE(surface.tiles().requestedCount() - requested, finalView);
    // The resting frame is whole: the discs are where the scene puts them.
    QColor ground = ArtistGraphColors::ground(ColorScheme::light);
    QColor accent = ArtistGraphColors::accent(Movement::impressionism, ColorScheme::light);
    expectColorNear(rest.pixelColor(at("a")), over(ground, accent, 0.14));
}

QImage solidFace(QColor color) {
    QImage face(168, 168, QImage::Format_ARGB32_Premultiplied);
    face.fill(color);
    return face;
}

// Faces arrive in batches every 0.08 s while the map shows; the surface is
// painted every display frame (16 ms) meanwhile, before, while and after
// the workers draw the new tiles. In no frame may a disc's place show the
// plain ground.
TEST_F(ArtistGraphSurfaceTest, FaceBatchesNeverShowTheGroundWhereADiscWas) {
    surface.show();
    frame();
    const QColor ground = ArtistGraphColors::ground(ColorScheme::light);
    const std::vector<std::string> ids = {"a", "b", "c", "d"};
    std::vector<QPoint> discs;
    for (const auto& id : ids) discs.push_back(at(id));
    const auto showsGround = [&](const QImage& image) {
        for (std::size_t i = 0; i < discs.size(); ++i) {
            const QColor c = image.pixelColor(discs[i]);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                    std::abs(c.blue() - ground.blue()) <=
                3)
                return ids[i];
        }
        return std::string();
    };
    auto faces = std::make_shared<ArtistGraphFaces>();
    int frames = 0;
    for (std::size_t batch = 0; batch < ids.size(); ++batch) {
        (*faces)[ids[batch]] = solidFace(QColor(40 * static_cast<int>(batch), 20, 160));
        surface.setFaces(std::make_shared<const ArtistGraphFaces>(*faces));
        for (int f = 0; f < 5; ++f) {
            // The first frame of a batch comes before any new tile is drawn.
            if (f > 0) QCoreApplication::processEvents();
            const QImage image = surface.grab().toImage();
            ++frames;
            EXPECT_EQ(showsGround(image), "") << "batch " << batch << ", frame " << f;
            now += 0.016;
        }
    }
    EXPECT_EQ(frames, 20);
    // Once drawn and faded, every disc shows its face.
    frame();
    now += 1;
    const QImage rest = surface.grab().toImage();
    for (std::size_t i = 0; i < ids.size(); ++i)
        expectColorNear(rest.pixelColor(discs[i]), QColor(40 * static_cast<int>(i), 20, 160), 6);
}

// A face fades in over 0.2 s once its tile is drawn (ease-out: 0.75 at
// half time); under reduce motion it shows at once.
TEST_F(ArtistGraphSurfaceTest, FacesFadeInOnTheMap) {
    for (bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        surface.setAppearance(ColorScheme::light, reduceMotion);
        surface.setFaces(nullptr);
        frame();
        now += 1;
        const QImage before = surface.grab().toImage();
        const QColor wash = before.pixelColor(at("a"));
        const QColor face(200, 30, 30);
        surface.setFaces(std::make_shared<const ArtistGraphFaces>(ArtistGraphFaces{{"a", solidFace(face)}}));
        surface.grab();
        surface.tiles().waitForDone();
        QCoreApplication::processEvents();
        const double landed = now;
        const QColor atLanding = surface.grab().toImage().pixelColor(at("a"));
        now = landed + 0.1;
        const QColor halfway = surface.grab().toImage().pixelColor(at("a"));
        now = landed + 0.2;
        const QColor done = surface.grab().toImage().pixelColor(at("a"));
        expectColorNear(done, face, 6);
        if (reduceMotion) {
            expectColorNear(atLanding, face, 6);
            expectColorNear(halfway, face, 6);
        } else {
            expectColorNear(atLanding, wash);
            expectColorNear(halfway, over(wash, done, 0.75), 4);
        }
        now += 1;
    }
}

TEST_F(ArtistGraphSurfaceTest, ReduceMotionNeverTicks) {
    surface.setAppearance(ColorScheme::light, true);
    frame();
    surface.setHighlight(highlight(ArtistGraphSelection::artist("b")), true);
    surface.setViewport(viewport().zoomed(2, {4, 2}, {300, 200}), true);
    frame();
    EXPECT_FALSE(surface.isTicking());
    EXPECT_EQ(surface.counters().ticks, 0);
}

// The map moving under a resting pointer lets go of what the pointer was on
// until the map settles; painting a frame alone changes nothing.
TEST_F(ArtistGraphSurfaceTest, AMapMovingUnderARestingPointerLetsGoOfItsTarget) {
    ArtistGraphHoverModel hover;
    surface.setHoverModel(&hover);
    // Zoomed in, so that the map can be panned.
    surface.setViewport(viewport().zoomed(3, {4, 2}, {300, 200}), false);
    frame();
    hover.mapPointer = PointD{static_cast<double>(at("b").x()), static_cast<double>(at("b").y())};
    hover.setTarget(ArtistGraphSceneTarget::artist("b"));
    for (int i = 0; i < 3; ++i) surface.grab();
    EXPECT_EQ(hover.target(), ArtistGraphSceneTarget::artist("b"));

    // Moved without a frame being painted.
    const PointD before = surface.origin();
    surface.setViewport(surface.viewport().panned({30, 0}), false);
    ASSERT_NE(surface.origin(), before);
    EXPECT_EQ(hover.target(), std::nullopt);
    // Once the map rests, the pointer finds what is under it again.
    hover.setTarget(ArtistGraphSceneTarget::artist("c"));
    surface.grab();
    EXPECT_EQ(hover.target(), ArtistGraphSceneTarget::artist("c"));
    surface.setHoverModel(nullptr);
}

TEST_F(ArtistGraphSurfaceTest, OneCallbackPerClick) {
    frame();
    std::vector<std::string> calls;
    surface.onSelectArtist = [&](const std::string& id) { calls.push_back("artist " + id); };
    surface.onClearSelection = [&] { calls.push_back("clear"); };
    surface.onSelectLine = [&](const ArtistRelationGraph::Pair& p) { calls.push_back("line " + p.first()); };
    QTest::mouseClick(&surface, Qt::LeftButton, {}, at("b"));
    QTest::mouseClick(&surface, Qt::LeftButton, {}, QPoint(5, 395));
    EXPECT_EQ(calls, (std::vector<std::string>{"artist b", "clear"}));
}

// ---------------------------------------------------------------- painter probes

ArtistGraphScene::Artist artistAt(std::string id, PointD center, ArtistGraphProminence prominence) {
    ArtistGraphScene::Artist a;
    a.id = std::move(id);
    a.movement = Movement::impressionism;
    a.center = center;
    a.diameter = 40;
    a.prominence = prominence;
    return a;
}

QImage paint(const ArtistGraphPaintInput& input, ColorScheme scheme) {
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(ArtistGraphColors::ground(scheme));
    QPainter p(&image);
    ArtistGraphPainter::paintBase(p, input, {-1000, -1000, 3000, 3000});
    ArtistGraphPainter::paintLabels(p, input, {-1000, -1000, 3000, 3000});
    return image;
}

TEST(ArtistGraphPainter, HaloGrowsWithTheCrossFade) {
    ArtistGraphScene now({200, 120}, {artistAt("a", {100, 60}, ArtistGraphProminence::primary)}, {}, {});
    ArtistGraphScene before({200, 120}, {artistAt("a", {100, 60}, ArtistGraphProminence::related)}, {}, {});
    QColor ground = ArtistGraphColors::ground(ColorScheme::light);
    QColor accent = ArtistGraphColors::accent(Movement::impressionism, ColorScheme::light);
    for (double blend : {0.0, 0.5, 1.0}) {
        ArtistGraphPaintInput input{&now, &before, blend, ColorScheme::light, 1, nullptr, nullptr, 0};
        QImage image = paint(input, ColorScheme::light);
        // 22.5 points from the centre: inside the halo, outside the disc.
        expectColorNear(image.pixelColor(100 + 22, 60), over(ground, accent, 0.16 * blend));
    }
    // Already primary before: a full halo from the start.
    ArtistGraphPaintInput kept{&now, &now, 0, ColorScheme::light, 1, nullptr, nullptr, 0};
    expectColorNear(paint(kept, ColorScheme::light).pixelColor(122, 60), over(ground, accent, 0.16));
}

TEST(ArtistGraphPainter, FacesFadeIn) {
    ArtistGraphScene scene({200, 120}, {artistAt("a", {100, 60}, ArtistGraphProminence::standard)}, {}, {});
    QImage red(168, 168, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    ArtistGraphFaces faces{{"a", red}};
    ArtistGraphFades fades;
    fades.faces = fades.faces.observing({}, 0, true).observing({"a"}, 10, true);
    QColor ground = ArtistGraphColors::ground(ColorScheme::light);
    QColor washed = over(ground, ArtistGraphColors::accent(Movement::impressionism, ColorScheme::light), 0.14);
    struct Case {
        double at;
        double face;
    };
    for (auto c : {Case{10, 0}, Case{10.1, 0.75}, Case{10.5, 1}}) {
        ArtistGraphPaintInput input{&scene, nullptr, 1, ColorScheme::light, 1, &faces, &fades, c.at};
        expectColorNear(paint(input, ColorScheme::light).pixelColor(100, 60), over(washed, Qt::red, c.face));
    }
    // No fade record at all: the face shows fully.
    ArtistGraphPaintInput plain{&scene, nullptr, 1, ColorScheme::light, 1, &faces, nullptr, 0};
    expectColorNear(paint(plain, ColorScheme::light).pixelColor(100, 60), Qt::red);
}

TEST(ArtistGraphPainter, LabelPlatesSitOnWholePoints) {
    QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    ArtistGraphLabelContent content{
        "Monet", ArtistGraphLabelContent::Role::name, false, ArtistGraphLabelContent::Alignment::leading,
        ArtistGraphLabelMetrics::setting("Monet", ArtistGraphLabelContent::Role::name).size};
    RectD frame{10.4, 10, content.nameSize.width + 10, content.nameSize.height + 2};
    ArtistGraphPainter::paintLabel(p, content, frame, 1, ColorScheme::dark, 1);
    p.end();
    QColor plate = over(Qt::white, ArtistGraphColors::ground(ColorScheme::dark), 0.86);
    expectColorNear(image.pixelColor(10, 20), plate);
    expectColorNear(image.pixelColor(9, 20), Qt::white, 0);
    // The picture starts at x = 15: nothing brighter than the plate before it
    // (rows clear of the plate's rounded corners).
    int firstInk = -1;
    for (int x = 10; x < 60 && firstInk < 0; ++x) {
        for (int y = 15; y < 10 + static_cast<int>(frame.height) - 5; ++y) {
            if (image.pixelColor(x, y).lightness() > plate.lightness() + 30) {
                firstInk = x;
                break;
            }
        }
    }
    EXPECT_GE(firstInk, 15);
    EXPECT_LT(firstInk, 20);
}

// Tiles draw only what inks them: each must equal the same tile with nothing
// left out. Every element here crosses a tile edge at scale 1, 2 or both: a
// primary artist whose halo alone reaches over an edge, a level dotted line
// (a box of no height), a long bent dashed line, a region capsule.
// Tile (column, row) cut from the whole scene drawn with nothing skipped:
// every line, region and disc painted within `everywhere`.
QImage tileOfWholeDrawing(const ArtistGraphScene& scene, ColorScheme scheme, double scale, int column, int row,
                          const RectD& everywhere) {
    const double side = ArtistGraphTileRenderer::tilePoints(scale);
    QImage tile(ArtistGraphTileRenderer::kTilePixels, ArtistGraphTileRenderer::kTilePixels,
                QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(scale);
    tile.fill(ArtistGraphColors::ground(scheme));
    QPainter p(&tile);
    p.translate(-column * side, -row * side);
    ArtistGraphPaintInput input{&scene, nullptr, 1, scheme, scale, nullptr, nullptr, 0};
    ArtistGraphPainter::paintBase(p, input, everywhere);
    return tile;
}

TEST(ArtistGraphTiles, CullingLeavesOutNothingThatInksATile) {
    using P = ArtistGraphProminence;
    std::vector<ArtistGraphScene::Artist> artists{
        artistAt("a", {256 + 23, 100}, P::primary), artistAt("b", {60, 300}, P::standard),
        artistAt("c", {480, 250}, P::related), artistAt("d", {130, 128 + 21}, P::subdued)};
    auto line = [](std::string a, std::string b, PointD from, PointD to, std::optional<PointD> control,
                   ArtistGraphLineStyle style, P prominence) {
        return ArtistGraphScene::Line{
            {ArtistRelationGraph::Pair(a, b), from, to, control}, style, prominence, {1880, 1890}};
    };
    std::vector<ArtistGraphScene::Line> lines{
        line("b", "c", {10, 384}, {500, 384}, std::nullopt, ArtistGraphLineStyle::dotted, P::standard),
        line("a", "b", {5, 20}, {530, 370}, PointD{60, 330}, ArtistGraphLineStyle::dashed, P::primary),
        line("c", "d", {130, 256}, {470, 256}, std::nullopt, ArtistGraphLineStyle::solid, P::subdued)};
    std::vector<ArtistGraphScene::Region> regions{{Movement::realism, "Realism", {230, 245, 110, 24}, P::standard}};
    auto scene = std::make_shared<const ArtistGraphScene>(SizeD{540, 400}, artists, lines, regions);
    for (double scale : {1.0, 2.0}) {
        ArtistGraphTileRenderer::Layer layer{scene, ColorScheme::light, scale, nullptr, 0};
        const double side = ArtistGraphTileRenderer::tilePoints(scale);
        for (int r = 0; r * side < 400; ++r) {
            for (int c = 0; c * side < 540; ++c) {
                SCOPED_TRACE(testing::Message() << "scale " << scale << " tile " << c << "," << r);
                const QImage everything =
                    tileOfWholeDrawing(*scene, ColorScheme::light, scale, c, r, {-1000, -1000, 3000, 3000});
                QImage tile = ArtistGraphTileRenderer::render(layer, c, r);
                EXPECT_TRUE(tile == everything);
            }
        }
    }
}

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

// Long lines crossing many tiles are drawn in each only along the part near
// it. Every tile matches the same tile drawn from whole lines, dashes and
// dots in the same places (their phase runs from the line's start); the
// edges of a slanted line's shorter piece may round a level apart, and a
// solid piece cut at both ends, drawn as a flat band by the raster engine's
// line rasterizer, up to 5 levels (2 %) apart from the stroked outline.
TEST(ArtistGraphTiles, LongLinesDrawnInPiecesMatchTheWholeLines) {
    using P = ArtistGraphProminence;
    using S = ArtistGraphLineStyle;
    struct Case {
        PointD from, to;
        std::optional<PointD> control;
        S style;
        P prominence;
        std::vector<std::int64_t> years;
    };
    const std::vector<Case> cases{
        {{3, 7}, {1197, 893}, std::nullopt, S::solid, P::primary, {1870, 1880}},
        {{1190, 12}, {9, 880}, std::nullopt, S::dashed, P::standard, {1880}},
        {{400.3, 2}, {433.7, 898}, std::nullopt, S::dotted, P::primary, {1880}},
        {{1195, 451.25}, {4, 449.5}, std::nullopt, S::dashed, P::primary, {1870, 1880}},
        {{20, 500}, {640, 500}, std::nullopt, S::dotted, P::subdued, {1880}},
        {{5, 890}, {1190, 880}, PointD{600, 40}, S::solid, P::standard, {1880}},
        {{15, 20}, {1180, 60}, PointD{700, 1400}, S::dashed, P::related, {1870, 1880}},
    };
    const SizeD size{1200, 900};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& k = cases[i];
        std::vector<ArtistGraphScene::Line> lines{
            {{ArtistRelationGraph::Pair("a", "b"), k.from, k.to, k.control}, k.style, k.prominence, k.years}};
        auto scene = std::make_shared<const ArtistGraphScene>(size, std::vector<ArtistGraphScene::Artist>{}, lines,
                                                              std::vector<ArtistGraphScene::Region>{});
        for (double scale : {1.0, 2.0}) {
            ArtistGraphTileRenderer::Layer layer{scene, ColorScheme::dark, scale, nullptr, 0};
            const double side = ArtistGraphTileRenderer::tilePoints(scale);
            for (int r = 0; r * side < size.height; ++r) {
                for (int c = 0; c * side < size.width; ++c) {
                    const QImage whole =
                        tileOfWholeDrawing(*scene, ColorScheme::dark, scale, c, r, {-100, -100, 1400, 1100});
                    EXPECT_LE(largestDifference(ArtistGraphTileRenderer::render(layer, c, r), whole), 5)
                        << "line " << i << " scale " << scale << " tile " << c << "," << r;
                }
            }
        }
    }
}

// Frames copy tiles onto the surface as opaque pictures rather than blending
// them: that holds only while every pixel of every tile is opaque, in both
// appearances and at both scales, and it must leave the frame's pixels as
// blending would, on a frame at rest and on one that scales its tiles.
TEST(ArtistGraphTiles, TilesAreOpaqueAndCopiedOntoFramesAsBlended) {
    using P = ArtistGraphProminence;
    auto scene = std::make_shared<const ArtistGraphScene>(
        SizeD{540, 400}, std::vector{artistAt("a", {200, 120}, P::primary), artistAt("b", {420, 300}, P::subdued)},
        std::vector<ArtistGraphScene::Line>{
            {{ArtistRelationGraph::Pair("a", "b"), {210, 130}, {410, 290}, PointD{380, 90}},
             ArtistGraphLineStyle::dashed,
             P::standard,
             {1880}}},
        std::vector<ArtistGraphScene::Region>{{Movement::realism, "Realism", {230, 245, 110, 24}, P::standard}});
    for (auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << "scheme " << static_cast<int>(scheme) << " scale " << scale);
            ArtistGraphTileRenderer::Layer layer{scene, scheme, scale, nullptr, 0};
            const QImage tile = ArtistGraphTileRenderer::render(layer, 1, 0);
            bool opaque = true;
            for (int y = 0; y < tile.height() && opaque; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
                for (int x = 0; x < tile.width(); ++x) opaque = opaque && qAlpha(line[x]) == 255;
            }
            EXPECT_TRUE(opaque);
            QImage view(tile.constBits(), tile.width(), tile.height(), tile.bytesPerLine(), QImage::Format_RGB32);
            view.setDevicePixelRatio(scale);
            const double side = ArtistGraphTileRenderer::tilePoints(scale);
            for (double k : {1.0, 1.037, 0.91}) {
                auto draw = [&](const QImage& picture) {
                    QImage frame(QSize(300, 300) * scale, QImage::Format_ARGB32_Premultiplied);
                    frame.setDevicePixelRatio(scale);
                    frame.fill(Qt::red);
                    QPainter p(&frame);
                    if (k != 1) p.setRenderHint(QPainter::SmoothPixmapTransform, false);
                    p.drawImage(QRectF(7 * k + 3, 5 * k, k * side, k * side), picture);
                    return frame;
                };
                EXPECT_TRUE(draw(view) == draw(tile)) << "k " << k;
            }
        }
    }
}

// The images of tiles dropped from the cache are drawn over by the next
// tiles: every pixel anew, and within the memory budget.
TEST(ArtistGraphTiles, DroppedTilesImagesAreDrawnOverWithinTheBudget) {
    auto scene = std::make_shared<const ArtistGraphScene>(
        SizeD{2000, 2000},
        std::vector{artistAt("a", {200, 200}, ArtistGraphProminence::primary),
                    artistAt("b", {900, 700}, ArtistGraphProminence::standard)},
        std::vector<ArtistGraphScene::Line>{
            {{ArtistRelationGraph::Pair("a", "b"), {210, 210}, {890, 690}, PointD{700, 200}},
             ArtistGraphLineStyle::dashed,
             ArtistGraphProminence::standard,
             {1880}}},
        std::vector<ArtistGraphScene::Region>{});
    ArtistGraphTileRenderer::Layer layer{scene, ColorScheme::light, 2, nullptr, 0};
    const int side = ArtistGraphTileRenderer::kTilePixels;
    QImage old(side, side, QImage::Format_ARGB32_Premultiplied);
    old.fill(Qt::red);
    const QImage fresh = ArtistGraphTileRenderer::render(layer, 1, 1);
    const QImage reused = ArtistGraphTileRenderer::render(layer, 1, 1, std::move(old));
    EXPECT_EQ(reused, fresh);
    EXPECT_EQ(reused.devicePixelRatio(), 2);

    // 256 tiles of 256 KB against a budget of 6 MB.
    ArtistGraphTileRenderer renderer;
    renderer.setBudget(6u << 20);
    EXPECT_FALSE(renderer.ensure(layer, {0, 0, 2000, 2000}));
    renderer.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(renderer.renderedCount(), 256);
    EXPECT_LE(renderer.bytes(), 6u << 20);
    EXPECT_GT(renderer.bytes(), 3u << 20);
    // The next tiles are drawn into the dropped tiles' images, as if fresh.
    ArtistGraphTileRenderer::Layer dark{scene, ColorScheme::dark, 2, nullptr, 0};
    EXPECT_FALSE(renderer.ensure(dark, {0, 0, 256, 256}));
    renderer.waitForDone();
    QCoreApplication::processEvents();
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            const auto* tile = renderer.cached(dark, c, r);
            ASSERT_TRUE(tile);
            EXPECT_EQ(tile->image, ArtistGraphTileRenderer::render(dark, c, r)) << c << "," << r;
        }
    }
    EXPECT_LE(renderer.bytes(), 6u << 20);
    renderer.clear();
    EXPECT_EQ(renderer.bytes(), 0u);
}

TEST(ArtistGraphTiles, ARendererGoesAwayWithTilesStillQueued) {
    auto scene = std::make_shared<const ArtistGraphScene>(
        SizeD{2000, 2000}, std::vector{artistAt("a", {500, 500}, ArtistGraphProminence::standard)},
        std::vector<ArtistGraphScene::Line>{}, std::vector<ArtistGraphScene::Region>{});
    for (int round = 0; round < 3; ++round) {
        ArtistGraphTileRenderer renderer;
        ArtistGraphTileRenderer::Layer layer{scene, ColorScheme::dark, 2, nullptr, 0};
        EXPECT_FALSE(renderer.ensure(layer, {0, 0, 2000, 2000}));
        EXPECT_GT(renderer.pendingCount(), 0u);
        if (round == 1) renderer.waitForDone();
    }
    // Nothing posted to a renderer that is gone reaches anyone.
    QCoreApplication::processEvents();
}

TEST(ArtistGraphText, LabelSettings) {
    using Role = ArtistGraphLabelContent::Role;
    auto one = ArtistGraphLabelMetrics::setting("Monet", Role::name);
    EXPECT_EQ(one.lines, "Monet");
    auto two = ArtistGraphLabelMetrics::setting("Henri de Toulouse-Lautrec", Role::name);
    EXPECT_NE(two.lines.find('\n'), std::string::npos);
    EXPECT_LE(two.size.width, 112);
    // Japanese names are laid out in the CJK fallback: two whole lines.
    auto japanese = ArtistGraphLabelMetrics::setting("フィンセント・ファン・ゴッホ", Role::name);
    auto single = ArtistGraphLabelMetrics::setting("ゴッホ", Role::name);
    EXPECT_NE(japanese.lines.find('\n'), std::string::npos);
    EXPECT_GE(japanese.size.height, 2 * single.size.height - 1);
    auto longest = ArtistGraphLabelMetrics::setting(std::string(200, 'W'), Role::name);
    EXPECT_LE(longest.size.height, 2 * single.size.height);
    EXPECT_NE(ArtistGraphLabelMetrics::setting("Monet", Role::relation).size, one.size);
    // Names (10.5) stand taller than relations (10).
    EXPECT_GT(one.size.height, ArtistGraphLabelMetrics::setting("Monet", Role::relation).size.height);
    EXPECT_EQ(ArtistGraphRegionMetrics::size("x").height, 24);

    // A text that needs more than two lines ends its second line elided, and
    // that line fills nearly the whole 112 points: the label is as wide as it
    // (not as its shorter first line), so the picture never cuts it.
    auto truncated = ArtistGraphLabelMetrics::setting(
        "Friendship · Shared circle · Shared exhibition · Rivalry · Influence", Role::relation);
    EXPECT_GE(truncated.size.width, 100);
    EXPECT_LE(truncated.size.width, 112);
}

// ---------------------------------------------------------------- screenshots

std::string nameOf(const std::string& id, AppLanguage language) {
    const auto& profiles = ArtHistoryTimeline::curated().profilesByArtistID();
    auto found = profiles.find(id);
    if (found != profiles.end() && found->second->shortName) {
        const auto& t = *found->second->shortName;
        return language == AppLanguage::japanese && !t.japanese.empty() ? t.japanese : t.english;
    }
    return id;
}

TEST(ArtistGraphScreenshots, LightDarkEnglishJapanese) {
    QByteArray dir = qgetenv("OVRA_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "screenshots only on request";
    // The shipped document, from the source tree (run this test on its own:
    // the curated graph is read once per process).
    OvraCoreResources::ScopedOverride bundle(std::filesystem::path(OVRA_TESTS_DIR) / ".." / "resources" /
                                             "OvraCore_OvraCore.bundle");
    const auto& graph = ArtistGraph::graph();
    ASSERT_FALSE(graph.nodes().empty());
    std::string chosen = graph.nodes().front().artistID;
    for (const auto& node : graph.nodes()) {
        if (node.degree > graph.node(chosen)->degree) chosen = node.artistID;
    }
    for (auto language : {AppLanguage::english, AppLanguage::japanese}) {
        for (auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            ArtistGraphSurface surface;
            surface.resize(1200, 800);
            surface.setAppearance(scheme, true);
            surface.setText(language, {[language](const std::string& id) { return nameOf(id, language); },
                                       [language](Movement m) { return std::string(displayName(m, language)); },
                                       [language](Kind k) { return L10n(language).graphKindName(k).toStdString(); }});
            ArtistGraphViewport v{{1200, 800}, ArtistGraph::layout().bounds(), {40, 64, 64, 64}, 1, {}, 0, 0};
            v = v.normalised().atRest();
            auto restricted = graph.restricted({});
            auto selection = ArtistGraphSelection::artist(chosen);
            surface.setViewport(v.zoomed(1.5, {v.center.x, v.center.y}, {600, 420})
                                    .revealing(selection, restricted, ArtistGraph::layout(), 96),
                                false);
            surface.setHighlight(ArtistGraphHighlight(restricted, std::nullopt, selection), false);
            surface.show();
            surface.settle();
            QString name = QStringLiteral("graph-%1-%2@%3.png")
                               .arg(language == AppLanguage::japanese ? "ja" : "en")
                               .arg(scheme == ColorScheme::dark ? "dark" : "light")
                               .arg(surface.devicePixelScale());
            EXPECT_TRUE(surface.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name)));
        }
    }
}

}  // namespace
}  // namespace ovra
