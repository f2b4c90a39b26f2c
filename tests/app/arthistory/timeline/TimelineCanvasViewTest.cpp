// The painted timeline canvas and its scrollbar: pixels at device scales 1,
// 1.5 and 2, scroll requests made before the canvas has its size, the rule
// that scrolling and hovering build no layout, an idle canvas that does no
// work, and the scrollbar by pointer, keys and accessibility.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QProcess>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "../../../core/arthistory/TimelineTestSupport.hpp"
#include "arthistory/shared/ArtistFacePool.hpp"
#include "arthistory/shared/model/ArtHistoryAccentPalette.hpp"
#include "arthistory/timeline/TimelineCanvasPainter.hpp"
#include "arthistory/timeline/TimelineCanvasView.hpp"
#include "arthistory/timeline/TimelineScrollbar.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "support/ThumbnailsOnlyImages.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WaitFor.hpp"
#include "support/XdoTool.hpp"

namespace ovra {
namespace {

using fixtures::waitFor;
using fixtures::xdotool;

// Thumbnails of one colour, served at once.
class SolidImages final : public fakes::ThumbnailsOnlyImages {
public:
    QFuture<CachedImage> thumbnail(const Artwork&, ImageLoadPriority, std::function<void()>, std::stop_token) override {
        ++calls;
        QImage image(60, 80, QImage::Format_RGB32);
        image.fill(colour);
        QPromise<CachedImage> promise;
        promise.start();
        promise.addResult(CachedImage{image, QSizeF(60, 80), std::nullopt});
        promise.finish();
        return promise.future();
    }
    QFuture<std::optional<std::string>> averageColorHex(const std::string&) override { return {}; }
    QColor colour = QColor(250, 180, 20);
    int calls = 0;
};

// 1800…1950 at 6 points per year in a 964-point viewport: a 1830–1890 and
// b 1840–1900 share a connection, c 1905–1940 follows a in lane 0; b has a
// face (its featured artwork); one chapter band 1850–1870 and one at 1900.
struct World {
    explicit World(const std::string& faceID) {
        auto artist = [](const std::string& id, std::int64_t born, std::int64_t died) {
            Artist a;
            a.id = id;
            a.name = "Painter " + id;
            a.birthDate = DayDate{born, 1, 1};
            a.deathDate = DayDate{died, 1, 1};
            return a;
        };
        Artwork face;
        face.id = faceID;
        face.artistId = "b";
        catalog = ArtworkCatalog::make({face},
                                       {artist("a", 1830, 1890), artist("b", 1840, 1900), artist("c", 1905, 1940)}, {});
        auto a = fixtures::profile("a", Movement::impressionism, {ArtHistoryTimelineRegion::europe}, "none");
        auto b = fixtures::profile("b", Movement::impressionism, {ArtHistoryTimelineRegion::europe}, faceID);
        auto c = fixtures::profile("c", Movement::impressionism, {ArtHistoryTimelineRegion::europe}, "none");
        timeline = ArtHistoryTimeline(YearRange{1800, 1950}, {a, b, c},
                                      {fixtures::event("e1", "a", 1850, ArtHistoryTimelineEventKind::life, "Move")},
                                      {fixtures::connection("c1", 1860, {"a", "b"})});
        ArtHistoryTimelineFilter filter;
        filter.regions = {ArtHistoryTimelineRegion::europe};
        inputs.projection = std::make_shared<const ArtHistoryTimelineProjection>(
            TimelineScale::makeTimelineProjection(timeline, filter, *catalog));
        inputs.catalog = catalog;
        ArtHistoryTimelineChapter first;
        first.id = "ch1";
        first.years = {1850, 1870};
        first.title = fixtures::text("Chapter one");
        ArtHistoryTimelineChapter second;
        second.id = "ch2";
        second.years = {1900, 1900};
        second.title = fixtures::text("Chapter two");
        inputs.inlineChapters = {first, second};
        accent = ArtHistoryAccentPalette::color(accentForMovement(Movement::impressionism), ColorScheme::light);
    }
    QColor accentColor() const { return QColor::fromRgbF(accent.red, accent.green, accent.blue); }

    std::shared_ptr<const ArtworkCatalog> catalog;
    ArtHistoryTimeline timeline;
    TimelineCanvasInputs inputs;
    AccentColor accent;
};

class TimelineCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformPreferences::Values values;
        values.reduceMotion = true;
        UiTheme::instance().platform().setValues(values);
        UiTheme::instance().setAppearance(AppearancePreference::light);
    }
    void TearDown() override { UiTheme::instance().platform().setValues({}); }

    // The canvas drawn as on a screen of the given scale.
    static QImage render(TimelineCanvasView& canvas, double scale) {
        canvas.setDisplayScaleOverride(scale);
        QImage image(QSize(int(std::ceil(canvas.width() * scale)), int(std::ceil(canvas.height() * scale))),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::red);
        canvas.render(&image);
        return image;
    }
    // The pixel under a point of the document (body coordinates).
    static QColor at(const QImage& image, const TimelineCanvasView& canvas, double docX, double docY, double scale) {
        const double x = docX - canvas.scrollX();
        const double y = docY + canvas.headerHeight() - canvas.scrollY();
        return image.pixelColor(int(std::floor(x * scale)), int(std::floor(y * scale)));
    }
    static QColor over(const QColor& top, double alpha, const QColor& bottom) {
        return QColor::fromRgbF(top.redF() * alpha + bottom.redF() * (1 - alpha),
                                top.greenF() * alpha + bottom.greenF() * (1 - alpha),
                                top.blueF() * alpha + bottom.blueF() * (1 - alpha));
    }
    static void expectNear(const QColor& got, const QColor& want, int tolerance, const std::string& what) {
        EXPECT_NEAR(got.red(), want.red(), tolerance) << what;
        EXPECT_NEAR(got.green(), want.green(), tolerance) << what;
        EXPECT_NEAR(got.blue(), want.blue(), tolerance) << what;
    }
};

TEST_F(TimelineCanvasTest, BarsRulesTicksAndFacesAtEveryScale) {
    World world("face-probe");
    SolidImages images;
    TimelineCanvasView canvas;
    canvas.setImages(&images);
    canvas.resize(964, 300);
    canvas.setInputs(world.inputs);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    ASSERT_DOUBLE_EQ(canvas.scale().pointsPerYear, 6);
    const QColor canvasColour = UiTheme::instance().canvas();
    const QColor secondary = UiTheme::instance().secondary();

    for (const double s : {1.0, 1.5, 2.0}) {
        const std::string at_s = " at scale " + std::to_string(s);
        QImage image = render(canvas, s);
        // b's bar (272…632, centre y 60): accent at 0.34 over the canvas.
        expectNear(at(image, canvas, 500, 60, s), over(world.accentColor(), 0.34, canvasColour), 3, "bar" + at_s);
        // Outside every bar and band.
        expectNear(at(image, canvas, 700, 60, s), canvasColour, 1, "ground" + at_s);
        // The rule of 1900 (in band ch2) is stronger than that of 1850.
        const QColor band2 = over(UiTheme::instance().primary(), 0.024, canvasColour);
        expectNear(at(image, canvas, 632.5, 100, s), over(secondary, 0.16, band2), 3, "1900 rule" + at_s);
        const QColor band1 = over(UiTheme::instance().primary(), 0.012, canvasColour);
        expectNear(at(image, canvas, 332.5, 100, s), over(secondary, 0.07, band1), 3, "1850 rule" + at_s);
        // A tick label over the 1900 rule, in the year strip.
        bool ink = false;
        for (double x = 620; x < 645 && !ink; x += 0.5) {
            for (double y = 9; y < 20 && !ink; y += 0.5) {
                ink = image.pixelColor(int(x * s), int(y * s)).lightness() < canvasColour.lightness() - 60;
            }
        }
        EXPECT_TRUE(ink) << "tick label" << at_s;

        // b's face: the placeholder ring first, then the disc.
        const QColor ring = at(image, canvas, 273.2, 60, s);
        EXPECT_LT(ring.lightness(), canvasColour.lightness() - 20) << "face ring" << at_s;
    }
    ASSERT_TRUE(waitFor([&] { return images.calls > 0 && ArtistFacePool::instance().loadsInFlight() == 0; }));
    for (const double s : {1.0, 1.5, 2.0}) {
        waitFor([&] {
            render(canvas, s);
            return ArtistFacePool::instance().loadsInFlight() == 0;
        });
        QImage image = render(canvas, s);
        expectNear(at(image, canvas, 288, 60, s), images.colour, 6, "face centre at scale " + std::to_string(s));
        expectNear(at(image, canvas, 273.2, 60, s), world.accentColor(), 40, "disc ring at scale " + std::to_string(s));
    }
    EXPECT_EQ(images.calls, 2);  // disc scales 1 and 2 (1.5 draws the scale-2 disc)
}

// A bar's fill is one even colour from its face to its end cap: no seams
// where its pieces meet, at any scale, plain or focused.
TEST_F(TimelineCanvasTest, BarFillHasNoSeams) {
    World world("face-seams");
    TimelineCanvasView canvas;
    canvas.resize(964, 300);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    const QColor canvasColour = UiTheme::instance().canvas();
    for (const bool focused : {false, true}) {
        auto inputs = world.inputs;
        if (focused) inputs.focus = ArtHistoryTimelineFocus::artist("b");
        canvas.setInputs(inputs);
        for (const double s : {1.0, 1.5, 2.0}) {
            const std::string what = std::string(focused ? "focused" : "plain") + " at scale " + std::to_string(s);
            const QImage image = render(canvas, s);
            // b: 272…632 at y 60 (20 high, 22 focused); below the label's
            // ink, above the outline; from after the face to the end cap.
            const double y = 60 + 7.5;
            const QColor reference = at(image, canvas, 600, y, s);
            EXPECT_NE(reference, canvasColour) << what;
            int seams = 0;
            for (double x = 306; x < 625; x += 1 / s) {
                if (x >= 331.5 && x < 334) continue;    // the rule of 1850 shows through
                if (std::abs(x - 452) < 1.5) continue;  // the band of ch1 ends
                const QColor got = at(image, canvas, x, y, s);
                if (std::abs(got.red() - reference.red()) > 4 || std::abs(got.green() - reference.green()) > 4 ||
                    std::abs(got.blue() - reference.blue()) > 4) {
                    if (seams++ < 3) ADD_FAILURE() << what << ": x " << x << " differs";
                }
            }
            EXPECT_EQ(seams, 0) << what;
        }
    }
}

TEST_F(TimelineCanvasTest, FocusedBarGlowsBeyondItsEnds) {
    World world("face-glow");
    TimelineCanvasView canvas;
    canvas.resize(964, 300);
    auto inputs = world.inputs;
    inputs.focus = ArtHistoryTimelineFocus::artist("c");
    canvas.setInputs(inputs);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    const QImage image = render(canvas, 2);
    const QColor canvasColour = UiTheme::instance().canvas();
    // c's bar runs 662…872 at y 20; the glow overhangs 5 points each side.
    EXPECT_NE(at(image, canvas, 659, 20, 2), canvasColour);
    EXPECT_NE(at(image, canvas, 875, 20, 2), canvasColour);
    expectNear(at(image, canvas, 656, 20, 2), canvasColour, 1, "beyond the glow");
    // The bar itself is the strong accent of a focused row.
    expectNear(at(image, canvas, 760, 20, 2), over(world.accentColor(), 0.9, canvasColour), 8, "focused bar");
    // The subdued row a (not joined to c) is drawn at 0.58.
    EXPECT_LT(std::abs(at(image, canvas, 400, 20, 2).lightness() - canvasColour.lightness()),
              std::abs(over(world.accentColor(), 0.34, canvasColour).lightness() - canvasColour.lightness()) + 1);
}

// A focused artist's relationship lines drawn from the canvas's pictures of
// them, and stroked only where a drawn rectangle cuts them, give the pixels
// of the whole lines stroked: at every scale, wherever the rectangle's edge
// falls within a dash period, and again once the view has left the band the
// pictures were drawn for.
TEST_F(TimelineCanvasTest, RelationshipLinesMatchTheWholeStrokeWhenCutOrCached) {
    World world("face-lines");
    TimelineCanvasView canvas;
    auto inputs = world.inputs;
    inputs.zoom = ArtHistoryTimelineZoom{5};
    inputs.expandedArtistIDs = {"a"};
    inputs.focus = ArtHistoryTimelineFocus::artist("b");
    canvas.setInputs(inputs);
    canvas.resize(600, 200);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    ASSERT_EQ(canvas.relationshipLines().size(), 1u);
    const auto line = canvas.relationshipLines().front();
    ASSERT_FALSE(line.dash.empty());
    ASSERT_FALSE(line.segments.empty());
    const double from = line.segments.front().lowerBound, to = line.segments.front().upperBound;
    const double period = line.dash[0] + line.dash[1];
    ASSERT_GT(to - from, 2 * period) << "a segment long enough to cut within its dashes";
    for (const double scale : {1.0, 1.5, 2.0}) {
        canvas.setDisplayScaleOverride(scale);
        // The document from a corner on the device pixel grid, as the canvas
        // draws it.
        const QPointF corner(2 * std::floor((line.x - 20) / 2), 2 * std::floor((from - 20) / 2));
        const QSizeF size(40, to - from + 40);
        const auto draw = [&](const QRectF& doc, bool cached) {
            QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.translate(-corner);
            painter.setClipRect(doc);
            TimelineCanvasPainter(canvas).paintRelationshipLines(painter, doc, cached);
            return image;
        };
        const QImage whole = draw(QRectF(corner, size), false);
        for (const double top : {from + 0.3, from + 0.5 * period, from + period + 1.1, to - 1.7, to + 4}) {
            const QRectF doc(corner.x(), top, size.width(), 6);
            const std::string where = "scale " + std::to_string(scale) + ", top " + std::to_string(top - from);
            const QImage cut = draw(doc, false);
            const QImage cached = draw(doc, true);
            const int y0 = int(std::ceil((doc.top() - corner.y()) * scale));
            const int y1 = int(std::floor((doc.bottom() - corner.y()) * scale));
            for (int y = y0; y < y1; ++y) {
                for (int x = 0; x < whole.width(); ++x) {
                    const QRgb want = whole.pixel(x, y);
                    for (const auto& [got, how] : {std::pair{cut.pixel(x, y), "cut"}, {cached.pixel(x, y), "cached"}}) {
                        ASSERT_NEAR(qAlpha(got), qAlpha(want), 2) << how << " at " << x << ", " << y << ", " << where;
                        ASSERT_NEAR(qRed(got), qRed(want), 2) << how << " at " << x << ", " << y << ", " << where;
                    }
                }
            }
        }
    }
}

TEST_F(TimelineCanvasTest, ScrollAndHoverBuildNoLayoutAndAnIdleCanvasDoesNoWork) {
    World world("face-idle");
    TimelineCanvasView canvas;
    canvas.resize(600, 120);
    auto inputs = world.inputs;
    inputs.zoom = ArtHistoryTimelineZoom{5};
    canvas.setInputs(inputs);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    const int builds = canvas.layoutBuilds();

    QWheelEvent wheel(QPointF(300, 100), canvas.mapToGlobal(QPointF(300, 100)), QPoint(0, 0), QPoint(0, -120),
                      Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
    EXPECT_GT(canvas.scrollX(), 0);
    QTest::mouseMove(&canvas, QPoint(200, 90));
    QTest::mouseMove(&canvas, QPoint(250, 90));
    canvas.horizontalController().scrollToFraction(0.3337);
    canvas.repaint();
    EXPECT_EQ(canvas.layoutBuilds(), builds);
    // Offsets are kept as doubles, not whole points.
    const double range = canvas.documentWidth() - canvas.width();
    EXPECT_DOUBLE_EQ(canvas.scrollX(), 0.3337 * range);

    // Nothing animates, nothing ticks.
    QTest::qWait(50);
    const int ticks = canvas.animationTicks();
    QTest::qWait(200);
    EXPECT_EQ(canvas.animationTicks(), ticks);
    EXPECT_FALSE(canvas.isAnimating());

    inputs.zoom = ArtHistoryTimelineZoom{4};
    canvas.setInputs(inputs);
    EXPECT_EQ(canvas.layoutBuilds(), builds + 1);
}

TEST_F(TimelineCanvasTest, FocusAndMomentButtonFeedbackEaseUnlessMotionIsReduced) {
    World world("face-ease");
    TimelineCanvasView canvas;
    canvas.resize(964, 300);
    auto inputs = world.inputs;
    inputs.expandedArtistIDs = {"a"};
    canvas.setInputs(inputs);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    UiTheme::instance().platform().setValues({});  // motion on
    const int builds = canvas.layoutBuilds();

    // Focus on c: its bar eases into the focused look while the unrelated
    // row a fades to the subdued 0.58, over 0.18 s.
    inputs.focus = ArtHistoryTimelineFocus::artist("c");
    canvas.setInputs(inputs);
    EXPECT_LT(canvas.rowFocusAmount("c"), 0.5) << "just started";
    EXPECT_GT(canvas.rowOpacity("a"), 0.9);
    EXPECT_TRUE(canvas.isAnimating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !canvas.isAnimating(); }, 2000));
    EXPECT_EQ(canvas.rowFocusAmount("c"), 1);
    EXPECT_DOUBLE_EQ(canvas.rowOpacity("a"), 0.58);
    EXPECT_EQ(canvas.layoutBuilds(), builds) << "focus on an artist pins nothing: no layout";

    // The moment button: hover wash, then press wash and shrink, each
    // easing over 0.12 s; a release activates it and lets go.
    std::optional<TimelineCanvasView::AccessibleItem> moment;
    for (const auto& item : canvas.accessibleItems())
        if (item.target.kind == TimelineCanvasView::Hit::Kind::moment) moment = item;
    ASSERT_TRUE(moment);
    const QString key = TimelineCanvasView::momentKey(moment->target.artistID, *moment->target.moment);
    const QPoint on = moment->rect.center().toPoint();
    // Pointer moves sent straight to the canvas (the offscreen platform has
    // no pointer of its own to follow).
    const auto hover = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &move);
    };
    hover(on);
    EXPECT_LT(canvas.momentFeedback(key).washOpacity, 0.06);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !canvas.isAnimating(); }, 2000));
    EXPECT_DOUBLE_EQ(canvas.momentFeedback(key).washOpacity, 0.06);
    QSignalSpy activated(&canvas, &TimelineCanvasView::momentActivated);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, on);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !canvas.isAnimating(); }, 2000));
    EXPECT_DOUBLE_EQ(canvas.momentFeedback(key).washOpacity, 0.11);
    EXPECT_DOUBLE_EQ(canvas.momentFeedback(key).scale, 0.96);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, on);
    EXPECT_EQ(activated.count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !canvas.isAnimating(); }, 2000));
    EXPECT_DOUBLE_EQ(canvas.momentFeedback(key).scale, 1);
    EXPECT_DOUBLE_EQ(canvas.momentFeedback(key).washOpacity, 0.06) << "still hovered";
    hover(QPoint(5, int(canvas.headerHeight()) + 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !canvas.isAnimating(); }, 2000));
    EXPECT_EQ(canvas.momentFeedback(key).washOpacity, 0);

    // Reduced motion: every change shows at once, and nothing shrinks.
    PlatformPreferences::Values values;
    values.reduceMotion = true;
    UiTheme::instance().platform().setValues(values);
    inputs.focus = ArtHistoryTimelineFocus{};
    canvas.setInputs(inputs);
    EXPECT_EQ(canvas.rowFocusAmount("c"), 0);
    EXPECT_EQ(canvas.rowOpacity("a"), 1);
    hover(on);
    EXPECT_DOUBLE_EQ(canvas.momentFeedback(key).washOpacity, 0.06);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, on);
    EXPECT_EQ(canvas.momentFeedback(key).scale, 1);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, on);
    EXPECT_FALSE(canvas.isAnimating());
}

// A focused moment is drawn semibold, wider than the medium weight its
// label was measured in: its title still shows whole, taking the room of its
// placement's frame and, beyond it, the free room of its band; a plain label
// longer than its frame is cut short.
TEST_F(TimelineCanvasTest, FocusedMomentTitlesShowWhole) {
    World world("face-titles");
    const std::string longTitle =
        "Leaves the academy after a long quarrel over the colour of shadows in open air painting";
    struct Case {
        const char* id;
        std::int64_t year;
        std::string title;
        bool wholeWhenPlain;
    } cases[] = {
        {"paris", 1846, "Moves to Paris", true},
        {"arles", 1858, "Paints sunflowers for the yellow house in Arles", true},
        {"quarrel", 1870, longTitle, false},
    };
    std::vector<ArtHistoryEvent> events;
    for (const auto& c : cases)
        events.push_back(fixtures::event(c.id, "a", c.year, ArtHistoryTimelineEventKind::life, c.title));
    const ArtHistoryTimeline timeline(
        YearRange{1800, 1950}, {fixtures::profile("a", Movement::impressionism, {ArtHistoryTimelineRegion::europe})},
        events, {});
    auto inputs = world.inputs;
    ArtHistoryTimelineFilter filter;
    filter.regions = {ArtHistoryTimelineRegion::europe};
    inputs.projection = std::make_shared<const ArtHistoryTimelineProjection>(
        TimelineScale::makeTimelineProjection(timeline, filter, *world.catalog));
    inputs.expandedArtistIDs = {"a"};
    TimelineCanvasView canvas;
    canvas.resize(964, 400);
    canvas.setInputs(inputs);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    for (const auto& c : cases) {
        const QString key = TimelineCanvasView::momentKey(
            "a", ArtHistoryTimelineMomentReference{ArtHistoryTimelineMomentReference::Kind::event, c.id});
        for (const bool focused : {false, true}) {
            inputs.focus = focused ? ArtHistoryTimelineFocus::event(c.id) : ArtHistoryTimelineFocus::none();
            canvas.setInputs(inputs);
            const QString drawn = canvas.momentTitle(key);
            const std::string what = std::string(c.id) + (focused ? " focused" : " plain");
            ASSERT_FALSE(drawn.isEmpty()) << what;
            if (focused || c.wholeWhenPlain) {
                EXPECT_EQ(drawn, QString::fromStdString(c.title)) << what;
            } else {
                EXPECT_TRUE(drawn.endsWith(QChar(0x2026))) << what << ": " << drawn.toStdString();
                EXPECT_LT(drawn.size(), int(c.title.size())) << what;
            }
        }
    }
}

TEST_F(TimelineCanvasTest, ScrollRequestsWaitForTheSizeAndNeverForever) {
    World world("face-scroll");
    TimelineCanvasView canvas;
    canvas.setInputs(world.inputs);
    canvas.centerYear(1874, false);  // no size yet: pending
    EXPECT_TRUE(canvas.horizontalController().pendingCenterRequest());
    canvas.resize(500, 200);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    EXPECT_FALSE(canvas.horizontalController().pendingCenterRequest());
    const double x1874 = TimelineScale::xPosition(1874, canvas.scale(), 1);
    EXPECT_DOUBLE_EQ(canvas.scrollX(), x1874 - 250);

    // A one-year timeline never grows wider than the viewport: the request
    // lands at once instead of waiting for a width that never comes.
    auto oneYear = world.inputs;
    const ArtHistoryTimeline shortTimeline(YearRange{1900, 1901}, {}, {}, {});
    oneYear.projection = std::make_shared<const ArtHistoryTimelineProjection>(
        TimelineScale::makeTimelineProjection(shortTimeline, ArtHistoryTimelineFilter{}, *world.catalog));
    TimelineCanvasView small;
    small.setInputs(oneYear);
    small.resize(1200, 200);
    small.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&small));
    small.centerYear(1900, false);
    EXPECT_FALSE(small.horizontalController().pendingCenterRequest());
    EXPECT_DOUBLE_EQ(small.scrollX(), 0);

    // Showing an artist centres its bar and reveals its row.
    canvas.showTarget(ArtHistoryTimelineScrollTarget::artist("c"), 0, false);
    const auto destination = canvas.layout().scrollDestination(ArtHistoryTimelineScrollTarget::artist("c"));
    ASSERT_TRUE(destination);
    EXPECT_DOUBLE_EQ(canvas.scrollX(), std::min(canvas.documentWidth() - 500,
                                                std::min(destination->x, destination->leadingX - 32 + 250) - 250));
}

TEST_F(TimelineCanvasTest, ClicksDragsAndAccessibility) {
    World world("face-click");
    TimelineCanvasView canvas;
    canvas.resize(964, 300);
    canvas.setInputs(world.inputs);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    QSignalSpy toggled(&canvas, &TimelineCanvasView::artistToggled);
    QSignalSpy background(&canvas, &TimelineCanvasView::backgroundClicked);
    const int header = int(canvas.headerHeight());
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(500, header + 60));
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.at(0).at(0).toString(), "b");
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(700, header + 100));
    EXPECT_EQ(background.count(), 1);

    // A drag pans and is no click.
    auto wide = world.inputs;
    wide.zoom = ArtHistoryTimelineZoom{5};
    canvas.setInputs(wide);
    canvas.horizontalController().scrollToFraction(0.5);
    const double before = canvas.scrollX();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(500, header + 60));
    QTest::mouseMove(&canvas, QPoint(503, header + 60));
    QTest::mouseMove(&canvas, QPoint(600, header + 60));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(600, header + 60));
    EXPECT_DOUBLE_EQ(canvas.scrollX(), before - 100);
    EXPECT_EQ(toggled.count(), 1);

    canvas.setInputs(world.inputs);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&canvas);
    ASSERT_TRUE(accessible);
    QStringList names;
    QAccessibleInterface* rowB = nullptr;
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* child = accessible->child(i);
        names << child->text(QAccessible::Name);
        EXPECT_EQ(child->role(), QAccessible::Button);
        if (child->text(QAccessible::Name).startsWith("Painter b")) rowB = child;
    }
    EXPECT_TRUE(names.contains(QString::fromUtf8("Painter a, 1830\u20131890"))) << names.join(" / ").toStdString();
    ASSERT_TRUE(rowB);
    rowB->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(toggled.count(), 2);
    EXPECT_EQ(canvas.objectName(), "timeline.canvas");
}

class TimelineScrollbarTest : public TimelineCanvasTest {
protected:
    void SetUp() override {
        TimelineCanvasTest::SetUp();
        auto inputs = world.inputs;
        inputs.zoom = ArtHistoryTimelineZoom{5};
        canvas.resize(600, 200);
        canvas.setInputs(inputs);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        bar = new TimelineScrollbar(canvas.horizontalController(), &host);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        host.resize(600, 40);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ASSERT_TRUE(waitFor([&] { return bar->metrics().isEnabled; }));
    }
    World world{"face-bar"};
    TimelineCanvasView canvas;
    QWidget host;
    TimelineScrollbar* bar = nullptr;
};

TEST_F(TimelineScrollbarTest, ClickDragAndKeys) {
    EXPECT_EQ(bar->objectName(), "timeline.horizontal-scrollbar");
    const auto layout = bar->barLayout();
    // A click on the track brings the thumb's middle under the pointer.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(400, 20));
    EXPECT_NEAR(bar->metrics().value, layout.dragFraction(400, 0.5), 1e-9);
    EXPECT_FALSE(bar->grabFraction());

    // A drag keeps the grabbed point of the thumb under the pointer.
    const auto now = bar->barLayout();
    const int grabX = int(now.thumbOrigin + now.thumbWidth * 0.25);
    const double start = bar->metrics().value;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(grabX, 20));
    QTest::mouseMove(bar, QPoint(grabX - 100, 20));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(grabX - 100, 20));
    const double travel = now.trackWidth - now.thumbWidth;
    EXPECT_NEAR(bar->metrics().value, start - 100 / travel, 0.5 / travel + 1e-9);

    canvas.horizontalController().scrollToFraction(0.5);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_NEAR(bar->metrics().value, 0.55, 1e-9);
    QTest::keyClick(bar, Qt::Key_Left);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_NEAR(bar->metrics().value, 0.45, 1e-9);

    bar->setShortcutsSuspended(true);
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
    bar->adjust(0.1);
    EXPECT_NEAR(bar->metrics().value, 0.45, 1e-9);
    bar->setShortcutsSuspended(false);
    EXPECT_EQ(bar->focusPolicy(), Qt::StrongFocus);
}

TEST_F(TimelineScrollbarTest, AccessibleValueAndActions) {
    canvas.horizontalController().scrollToFraction(0.125);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::ScrollBar);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Timeline position");
    EXPECT_EQ(accessible->text(QAccessible::Value), "13%");
    ASSERT_TRUE(accessible->valueInterface());
    ASSERT_TRUE(accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_NEAR(bar->metrics().value, 0.225, 1e-9);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_NEAR(bar->metrics().value, 0.025, 1e-9);
    EXPECT_FALSE(accessible->state().disabled);

    // A controller without a canvas: nothing to scroll, so a disabled bar
    // that takes no focus and ignores steps.
    TimelineHorizontalScrollController unbound([](std::function<void()> f) { f(); });
    TimelineScrollbar idle(unbound);
    idle.resize(600, 40);
    QAccessibleInterface* idleAccessible = QAccessible::queryAccessibleInterface(&idle);
    ASSERT_TRUE(idleAccessible);
    EXPECT_TRUE(idleAccessible->state().disabled);
    EXPECT_EQ(idleAccessible->text(QAccessible::Value), "0%");
    EXPECT_EQ(idle.focusPolicy(), Qt::NoFocus);
    idle.adjust(0.1);
    EXPECT_FALSE(idle.metrics().isEnabled);
    EXPECT_FALSE(idle.barLayout().isEnabled);
}

// Where a widget was painted: the region of each paint event it receives.
class PaintedRegions : public QObject {
public:
    std::vector<QRegion> regions;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return QObject::eventFilter(watched, event);
    }
};

// A shown canvas scrolled step by step, each frame painted as the window
// paints it (the drawn body moved by whole points, only the strip it leaves
// painted): after every step the window shows what it shows once the whole
// canvas is painted again at the same offsets. Half-point steps move it off
// the device pixel grid at scale 2 and back.
void expectMovedBodyMatchesFullRepaint(const World& world) {
    TimelineCanvasView canvas;
    auto inputs = world.inputs;
    inputs.zoom = ArtHistoryTimelineZoom{5};
    inputs.expandedArtistIDs = {"a"};
    inputs.focus = ArtHistoryTimelineFocus::artist("b");
    canvas.setInputs(inputs);
    // Wholly on the screen (1280 × 800 device pixels) at scale 2.
    canvas.move(0, 0);
    canvas.resize(600, 200);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    QApplication::processEvents();
    ASSERT_GT(canvas.layout().bodyContentHeight, canvas.bodyViewportHeight()) << "the body scrolls both ways";
    PaintedRegions painted;
    canvas.installEventFilter(&painted);
    const auto flush = [&] {
        QCoreApplication::sendPostedEvents(&canvas, QEvent::UpdateRequest);
        QApplication::processEvents();
    };
    const auto drag = [&](double dx, double dy) {
        if (dx != 0) {
            canvas.horizontalController().beginTimelineDrag();
            canvas.horizontalController().dragTimeline(dx);
            canvas.horizontalController().endTimelineDrag();
        }
        if (dy != 0) {
            canvas.verticalController().beginTimelineDrag();
            canvas.verticalController().dragTimeline(dy);
            canvas.verticalController().endTimelineDrag();
        }
    };
    // What the window shows: read back from the screen (an X server moves
    // scrolled pixels on its side), else the window's own pixels.
    const auto windowPixels = [&] {
        QImage image = canvas.screen()->grabWindow(canvas.winId()).toImage();
        if (image.isNull()) {
            if (const auto* store = dynamic_cast<const QImage*>(canvas.backingStore()->paintDevice())) image = *store;
        }
        return image.convertToFormat(QImage::Format_RGB32);
    };
    const QPoint bodyMiddle(canvas.width() / 2, int(canvas.headerHeight() + canvas.bodyViewportHeight() / 2));
    int moved = 0;
    const std::vector<std::pair<double, double>> steps{{-37, 0}, {0, -23}, {15, 0},   {-0.5, 0}, {-40, -10},
                                                       {0, 12},  {-3, 0},  {0, -0.5}, {-8, -4},  {25, 0}};
    for (const auto& [dx, dy] : steps) {
        const std::string step = "after the step (" + std::to_string(dx) + ", " + std::to_string(dy) + ") to (" +
                                 std::to_string(canvas.scrollX()) + ", " + std::to_string(canvas.scrollY()) + ")";
        painted.regions.clear();
        drag(dx, dy);
        flush();
        ASSERT_FALSE(painted.regions.empty()) << step;
        if (!painted.regions.back().contains(bodyMiddle)) ++moved;
        const QImage shown = windowPixels();
        // The same offsets painted whole.
        canvas.repaint();
        flush();
        const QImage whole = windowPixels();
        ASSERT_FALSE(whole.isNull());
        ASSERT_EQ(shown.size(), whole.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                if (shown.pixel(x, y) == whole.pixel(x, y)) continue;
                if (differing++ == 0) first = QPoint(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << step << ": first at device pixel " << first.x() << ", " << first.y();
    }
    EXPECT_GE(moved, 6) << "whole-point steps move the drawn body instead of painting it again";
    canvas.removeEventFilter(&painted);
}

TEST_F(TimelineCanvasTest, MovedBodyMatchesAFullRepaint) {
    World world("face-moved");
    expectMovedBodyMatchesFullRepaint(world);
}

// Under a real X server, driven as a person would with xdotool: the wheel
// over the body and the year strip, a drag, a click on a bar and the
// scrollbar by click and keys. ctest runs it at scale 1 and 2.
class X11TimelineCanvas : public TimelineCanvasTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the xcb platform (run under xvfb-run)";
        TimelineCanvasTest::SetUp();
    }
    // X works in device pixels; the window sits at the screen's origin.
    static QStringList at(QWidget* widget, QPointF local) {
        const QPointF global = widget->mapToGlobal(local) * widget->devicePixelRatioF();
        return {QStringLiteral("mousemove"), QString::number(qRound(global.x())), QString::number(qRound(global.y()))};
    }
};

TEST_F(X11TimelineCanvas, WheelDragClickAndKeysAsAPersonWould) {
    World world("face-x11");
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* canvas = new TimelineCanvasView(&window);
    auto* bar = new TimelineScrollbar(canvas->horizontalController(), &window);
    column->addWidget(canvas, 1);
    column->addWidget(bar);
    auto inputs = world.inputs;
    inputs.zoom = ArtHistoryTimelineZoom{5};
    inputs.expandedArtistIDs = {"a"};
    canvas->setInputs(inputs);
    window.move(0, 0);
    window.resize(900, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(xdotool({"windowfocus", QString::number(window.winId())}));
    ASSERT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    ASSERT_GT(canvas->layout().bodyContentHeight, canvas->height() - canvas->headerHeight())
        << "the body scrolls both ways";
    QSignalSpy toggled(canvas, &TimelineCanvasView::artistToggled);
    const int builds = canvas->layoutBuilds();

    // A plain wheel over the body scrolls it down, Shift+wheel sideways.
    const QPointF body(450, canvas->headerHeight() + 40);
    ASSERT_TRUE(xdotool(at(canvas, body) + QStringList{"click", "5"}));
    ASSERT_TRUE(waitFor([&] { return canvas->scrollY() > 0; }));
    EXPECT_EQ(canvas->scrollX(), 0);
    ASSERT_TRUE(xdotool({"keydown", "shift", "click", "5", "keyup", "shift"}));
    ASSERT_TRUE(waitFor([&] { return canvas->scrollX() > 0; }));
    // Over the year strip the wheel always scrolls sideways.
    const double x1 = canvas->scrollX(), y1 = canvas->scrollY();
    ASSERT_TRUE(xdotool(at(canvas, QPointF(450, 10)) + QStringList{"click", "5"}));
    ASSERT_TRUE(waitFor([&] { return canvas->scrollX() > x1; }));
    EXPECT_EQ(canvas->scrollY(), y1);

    // A drag moves the timeline with the pointer and is no click.
    const double x2 = canvas->scrollX();
    ASSERT_TRUE(xdotool(at(canvas, body) + QStringList{"mousedown", "1"}));
    for (int step = 1; step <= 4; ++step) {
        ASSERT_TRUE(xdotool(at(canvas, body - QPointF(25 * step, 0))));
        QTest::qWait(20);
    }
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    ASSERT_TRUE(waitFor([&] { return std::abs(canvas->scrollX() - (x2 + 100)) < 1; }));
    EXPECT_EQ(toggled.count(), 0);

    // A click on a bar toggles its artist.
    canvas->horizontalController().scrollToFraction(0);
    canvas->verticalController().beginTimelineDrag();
    canvas->verticalController().dragTimeline(10000);  // back to the top
    canvas->verticalController().endTimelineDrag();
    QApplication::processEvents();
    ASSERT_EQ(canvas->scrollY(), 0);
    std::optional<TimelineCanvasView::AccessibleItem> row;
    for (const auto& item : canvas->accessibleItems())
        if (item.target.kind == TimelineCanvasView::Hit::Kind::row && item.rect.top() >= canvas->headerHeight() &&
            item.rect.bottom() <= canvas->height())
            row = item;
    ASSERT_TRUE(row);
    // The middle of the part of its bar on screen.
    const QPointF onBar((std::max(0.0, row->rect.left()) + std::min(double(canvas->width()), row->rect.right())) / 2,
                        row->rect.center().y());
    ASSERT_TRUE(xdotool(at(canvas, onBar) + QStringList{"click", "1"}));
    ASSERT_TRUE(waitFor([&] { return toggled.count() == 1; }));
    EXPECT_EQ(toggled.at(0).at(0).toString().toStdString(), row->target.artistID);

    // The scrollbar: a click on its track jumps there and takes the focus;
    // the arrow keys then step it by 0.05.
    ASSERT_TRUE(xdotool(at(bar, QPointF(bar->width() * 0.75, bar->height() / 2.0)) + QStringList{"click", "1"}));
    ASSERT_TRUE(waitFor([&] { return bar->metrics().value > 0.5; }));
    ASSERT_TRUE(waitFor([&] { return bar->hasFocus(); }));
    const double fraction = bar->metrics().value;
    ASSERT_TRUE(xdotool({"key", "Right"}));
    ASSERT_TRUE(waitFor([&] { return std::abs(bar->metrics().value - std::min(1.0, fraction + 0.05)) < 1e-6; }));
    ASSERT_TRUE(xdotool({"key", "Left", "Left"}));
    ASSERT_TRUE(
        waitFor([&] { return std::abs(bar->metrics().value - (std::min(1.0, fraction + 0.05) - 0.1)) < 1e-6; }));
    EXPECT_EQ(canvas->layoutBuilds(), builds) << "scrolling, dragging and clicking build no layout";
}

// At the screen's own scale (ctest runs it at 1 and 2).
TEST_F(X11TimelineCanvas, MovedBodyMatchesAFullRepaintOnTheScreen) {
    World world("face-moved-x11");
    expectMovedBodyMatchesFullRepaint(world);
}

}  // namespace
}  // namespace ovra
