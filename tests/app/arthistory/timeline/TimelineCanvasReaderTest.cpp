// The timeline canvas as a reader meets it: the focus's relationship lines
// with a ring on every joined bar and the dashed moment guides, probed in
// both schemes at scale 1 and 2; the rule under the year header; names kept
// at the leading edge; and the keyboard (Tab in, arrows along rows and
// moments, Return) with its focus ring, offscreen and under a real X server.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "../../../core/arthistory/TimelineTestSupport.hpp"
#include "arthistory/timeline/TimelineCanvasView.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WaitFor.hpp"
#include "support/XdoTool.hpp"

namespace ovra {
namespace {

using fixtures::waitFor;
using fixtures::xdotool;

// 1800…1950: a 1830–1890 and b 1840–1900 are joined by k1 in 1863; c
// 1905–1940 follows a; a's event e1 (1847) has a long title, so its label
// runs across k1's year.
struct Canvas {
    Canvas() {
        auto artist = [](const std::string& id, std::int64_t born, std::int64_t died) {
            Artist a;
            a.id = id;
            a.name = "Painter " + id;
            a.birthDate = DayDate{born, 1, 1};
            a.deathDate = DayDate{died, 1, 1};
            return a;
        };
        catalog =
            ArtworkCatalog::make({}, {artist("a", 1830, 1890), artist("b", 1840, 1900), artist("c", 1905, 1940)}, {});
        timeline = ArtHistoryTimeline(YearRange{1800, 1950},
                                      {fixtures::profile("a"), fixtures::profile("b"), fixtures::profile("c")},
                                      {fixtures::event("e1", "a", 1847, ArtHistoryTimelineEventKind::life,
                                                       "Moves to Paris and paints the river at dawn")},
                                      {fixtures::connection("k1", 1863, {"a", "b"})});
        // The painters have no artworks, so none of them is in the unfiltered
        // overview: the region filter shows them all.
        ArtHistoryTimelineFilter filter;
        filter.regions = {ArtHistoryTimelineRegion::europe};
        inputs.projection = std::make_shared<const ArtHistoryTimelineProjection>(
            TimelineScale::makeTimelineProjection(timeline, filter, *catalog));
        inputs.catalog = catalog;
        inputs.zoom = ArtHistoryTimelineZoom{2};
    }
    std::shared_ptr<const ArtworkCatalog> catalog;
    ArtHistoryTimeline timeline;
    TimelineCanvasInputs inputs;
};

class TimelineCanvasReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformPreferences::Values values;
        values.reduceMotion = true;
        UiTheme::instance().platform().setValues(values);
    }
    void TearDown() override {
        UiTheme::instance().platform().setValues({});
        UiTheme::instance().setAppearance(AppearancePreference::system);
    }
    static QImage render(TimelineCanvasView& canvas, double scale) {
        canvas.setDisplayScaleOverride(scale);
        QImage image(QSize(int(std::ceil(canvas.width() * scale)), int(std::ceil(canvas.height() * scale))),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::red);
        canvas.render(&image);
        return image;
    }
    // How much of the primary colour lies over the canvas colour at a point
    // of the body (0 = canvas, 1 = primary), read on the green channel.
    static double primaryAmount(const QImage& image, const TimelineCanvasView& canvas, double docX, double docY,
                                double scale) {
        const QColor pixel =
            image.pixelColor(int(std::floor((docX - canvas.scrollX()) * scale)),
                             int(std::floor((docY + canvas.headerHeight() - canvas.scrollY()) * scale)));
        const QColor ground = UiTheme::instance().canvas();
        const QColor primary = UiTheme::instance().primary();
        return (pixel.greenF() - ground.greenF()) / (primary.greenF() - ground.greenF());
    }
};

TEST_F(TimelineCanvasReaderTest, RelationshipLinesRingsAndDashedGuidesInBothSchemesAtScaleOneAndTwo) {
    for (const bool dark : {false, true}) {
        UiTheme::instance().setAppearance(dark ? AppearancePreference::dark : AppearancePreference::light);
        for (const double scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + " at scale " + std::to_string(scale));
            Canvas w;
            TimelineCanvasView canvas;
            canvas.resize(900, 500);
            canvas.setDisplayScaleOverride(scale);

            // A focused connection: one solid line at its year through the
            // joined bars, a ring on each.
            auto inputs = w.inputs;
            inputs.focus = ArtHistoryTimelineFocus::connection("k1");
            canvas.setInputs(inputs);
            ASSERT_EQ(canvas.relationshipLines().size(), 1u);
            auto line = canvas.relationshipLines().front();
            QImage image = render(canvas, scale);
            ASSERT_EQ(line.segments.size(), 1u);
            const double middle = (line.segments[0].lowerBound + line.segments[0].upperBound) / 2;
            EXPECT_NEAR(primaryAmount(image, canvas, line.x, middle, scale), dark ? 0.5 : 0.38, 0.03) << "line";
            ASSERT_EQ(line.markers.size(), 2u);
            for (const auto& marker : line.markers) {
                EXPECT_NEAR(primaryAmount(image, canvas, line.x, marker.y, scale), 0, 0.03) << "ring's inside";
                // The ring is 1.3 wide on the edge of a 7-point disc centred
                // on the bar's edge: half of it lies over the bar, the rest
                // over the bar's glow. Read on its half away from the bar,
                // over what lies beside it there.
                const auto row = std::find_if(canvas.layout().artistRows.begin(), canvas.layout().artistRows.end(),
                                              [&](const auto& r) { return r.artistID == marker.artistID; });
                ASSERT_NE(row, canvas.layout().artistRows.end());
                const double y = marker.y + (marker.y < row->barCenterY ? -1.5 : 1);
                const double beneath = primaryAmount(image, canvas, line.x + 6.5, y, scale);
                double ring = 0;
                for (double dx = 2; dx <= 4.5; dx += 0.25)
                    ring =
                        std::max(ring, (primaryAmount(image, canvas, line.x + dx, y, scale) - beneath) / (1 - beneath));
                EXPECT_GT(ring, (dark ? 0.58 : 0.42) * 0.5) << "ring of " << marker.artistID;
                EXPECT_LE(ring, (dark ? 0.58 : 0.42) + 0.03) << "ring of " << marker.artistID;
            }

            // A focused artist, its row expanded: one dashed line per
            // relationship segment, broken at the label across it.
            inputs.focus = ArtHistoryTimelineFocus::artist("a");
            inputs.expandedArtistIDs = {"a"};
            canvas.setInputs(inputs);
            ASSERT_EQ(canvas.relationshipLines().size(), 1u);
            line = canvas.relationshipLines().front();
            image = render(canvas, scale);
            ASSERT_GE(line.segments.size(), 2u) << "broken around the label";
            const double gap = (line.segments[0].upperBound + line.segments[1].lowerBound) / 2;
            EXPECT_NEAR(primaryAmount(image, canvas, line.x, gap, scale), 0, 0.03) << "no line across the label";
            // The line runs under the connection's own moment button on a's
            // row and into the rings at its ends: it is read between them.
            const auto& moments = canvas.layout().momentLabels;
            const auto k1 =
                std::find_if(moments.begin(), moments.end(), [](const auto& l) { return l.placement.id.id == "k1"; });
            ASSERT_NE(k1, moments.end());
            EXPECT_EQ(k1->placement.anchorX, line.x);
            double strongest = 0, weakest = 1;
            for (const auto& segment : line.segments)
                for (double y = segment.lowerBound + 1; y < segment.upperBound - 1; y += 0.5) {
                    if (std::abs(y - k1->centerY) < 12) continue;
                    if (std::any_of(line.markers.begin(), line.markers.end(), [&](const auto& m) {
                            return std::abs(y - m.y) < m.diameter / 2 + m.ringWidth + 1;
                        }))
                        continue;
                    const double amount = primaryAmount(image, canvas, line.x, y, scale);
                    strongest = std::max(strongest, amount);
                    weakest = std::min(weakest, amount);
                }
            EXPECT_NEAR(strongest, dark ? 0.28 : 0.2, 0.03) << "artist lines";
            EXPECT_LT(weakest, 0.05) << "dashed";
            const auto focusedRing =
                std::find_if(line.markers.begin(), line.markers.end(), [](const auto& m) { return m.artistID == "a"; });
            ASSERT_NE(focusedRing, line.markers.end());
            EXPECT_EQ(focusedRing->diameter, 8);

            // The moment guides: dashed 2 on, 3 off at 0.13 dark, 0.075
            // light (a one-point stroke centred on a pixel at scale 1, on
            // two at scale 2: whole pixels either way), up to the moment's
            // button.
            const auto& labels = canvas.layout().momentLabels;
            const auto e1 =
                std::find_if(labels.begin(), labels.end(), [](const auto& l) { return l.placement.id.id == "e1"; });
            ASSERT_NE(e1, labels.end());
            ASSERT_FALSE(e1->guide.empty());
            double guideMost = 0, guideLeast = 1;
            for (const auto& piece : e1->guide)
                for (double y = piece.lowerBound + 0.25; y < std::min(piece.upperBound, e1->centerY - 12) - 0.25;
                     y += 0.5) {
                    const double x = e1->placement.anchorX - 0.25;
                    const double amount = primaryAmount(image, canvas, x, y, scale);
                    guideMost = std::max(guideMost, amount);
                    guideLeast = std::min(guideLeast, amount);
                }
            EXPECT_NEAR(guideMost, dark ? 0.13 : 0.075, 0.02) << "guide";
            EXPECT_LT(guideLeast, 0.01) << "guide dashed";

            // The rule under the year header.
            const QColor rule = image.pixelColor(int(450 * scale), int((canvas.headerHeight() - 0.5) * scale));
            const QColor ground = UiTheme::instance().canvas();
            EXPECT_GT(std::abs(rule.greenF() - ground.greenF()), 0.02) << "header rule";

            // No focus, no lines.
            inputs.focus = {};
            canvas.setInputs(inputs);
            EXPECT_TRUE(canvas.relationshipLines().empty());
        }
    }
}

TEST_F(TimelineCanvasReaderTest, NamesStayReadableWhenTheBarStartsLeftOfTheView) {
    UiTheme::instance().setAppearance(AppearancePreference::light);
    Canvas w;
    TimelineCanvasView canvas;
    canvas.resize(600, 300);
    // Laid out as drawn below, on a screen of any scale.
    canvas.setDisplayScaleOverride(1);
    auto inputs = w.inputs;
    inputs.zoom = ArtHistoryTimelineZoom{5};
    canvas.setInputs(inputs);
    canvas.show();
    // b (1840–1900) starts well left of the view.
    const auto& rows = canvas.layout().artistRows;
    const auto b = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.artistID == "b"; });
    ASSERT_NE(b, rows.end());
    const double barCenterY = b->barCenterY;
    const double start = TimelineScale::xPosition(1840, canvas.scale(), 1);
    canvas.horizontalController().scrollToCenter(start + 700, 0, canvas.documentWidth(), false);
    ASSERT_GT(canvas.scrollX(), start + 100);
    const QImage image = render(canvas, 1);
    // Dark text pixels just inside the leading edge on b's bar.
    const int y = int(barCenterY + canvas.headerHeight() - canvas.scrollY());
    int dark = 0;
    for (int x = 12; x < 80; ++x)
        for (int dy = -4; dy <= 4; ++dy)
            if (image.pixelColor(x, y + dy).lightnessF() < 0.35) ++dark;
    EXPECT_GT(dark, 10) << "the name is drawn at the leading edge";
}

// Tab reaches the canvas; arrows walk rows and moments; Return presses; the
// focused element wears the focus ring and is scrolled into view.
void walkWithKeys(QWidget& window, TimelineCanvasView& canvas,
                  const std::function<void(int, Qt::KeyboardModifiers)>& key) {
    QSignalSpy toggled(&canvas, &TimelineCanvasView::artistToggled);
    QSignalSpy moments(&canvas, &TimelineCanvasView::momentActivated);
    key(Qt::Key_Tab, Qt::NoModifier);
    ASSERT_TRUE(waitFor([&] { return canvas.hasFocus(); }));
    ASSERT_TRUE(canvas.keyTarget());
    EXPECT_EQ(canvas.keyTarget()->kind, TimelineCanvasKeyTarget::Kind::row);
    const std::string first = canvas.keyTarget()->artistID;
    EXPECT_FALSE(canvas.focusRingRect().isEmpty());
    const auto visible = [&] {
        const auto rect = canvas.focusRingRect();
        return rect.left() >= -4 && rect.right() <= canvas.width() - canvas.trailingOcclusion() + 4 &&
               rect.top() >= canvas.headerHeight() - 4 && rect.bottom() <= canvas.height() + 4;
    };
    EXPECT_TRUE(visible());

    // Down walks the rows in reading order (c follows a on its line, b is
    // on the next), each brought into view.
    std::vector<std::string> walked{first};
    for (int i = 0; i < 2; ++i) {
        key(Qt::Key_Down, Qt::NoModifier);
        walked.push_back(canvas.keyTarget()->artistID);
        EXPECT_TRUE(visible()) << walked.back();
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"a", "c", "b"}));
    key(Qt::Key_Up, Qt::NoModifier);
    key(Qt::Key_Up, Qt::NoModifier);
    ASSERT_EQ(canvas.keyTarget()->artistID, "a");

    // Return presses the row (its artist is expanded by the screen).
    key(Qt::Key_Return, Qt::NoModifier);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.front().front().toString(), QStringLiteral("a"));

    // Right enters the moments (leading first), Space presses one.
    key(Qt::Key_Right, Qt::NoModifier);
    ASSERT_EQ(canvas.keyTarget()->kind, TimelineCanvasKeyTarget::Kind::moment);
    EXPECT_EQ(canvas.keyTarget()->moment->id, "e1");
    EXPECT_TRUE(visible());
    key(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(canvas.keyTarget()->moment->id, "k1");
    key(Qt::Key_Space, Qt::NoModifier);
    ASSERT_EQ(moments.count(), 1);
    EXPECT_EQ(moments.front().at(0).toString(), QStringLiteral("connection"));
    EXPECT_EQ(moments.front().at(1).toString(), QStringLiteral("k1"));
    key(Qt::Key_Left, Qt::NoModifier);
    key(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(canvas.keyTarget(), TimelineCanvasKeyTarget::row("a"));

    // The focus ring is drawn in the accent colour.
    const QImage shot = window.grab().toImage();
    const QRectF ring = canvas.focusRingRect();
    const QPoint edge = canvas.mapTo(&window, QPointF(ring.center().x(), ring.top() + 1).toPoint());
    const QColor accent = UiTheme::instance().accent();
    const QColor pixel =
        shot.pixelColor(int(edge.x() * shot.devicePixelRatio()), int(edge.y() * shot.devicePixelRatio()));
    EXPECT_NEAR(pixel.red(), accent.red(), 40);
    EXPECT_NEAR(pixel.blue(), accent.blue(), 40);
}

// The canvas in a window behind a button, wide enough to scroll, with a's
// expansion applied as the screen would.
struct KeyWindow {
    explicit KeyWindow(Canvas& w) {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        before = new QPushButton(QStringLiteral("Before"), &window);
        canvas = new TimelineCanvasView(&window);
        column->addWidget(before);
        column->addWidget(canvas, 1);
        inputs = w.inputs;
        inputs.zoom = ArtHistoryTimelineZoom{5};
        canvas->setInputs(inputs);
        QObject::connect(canvas, &TimelineCanvasView::artistToggled, canvas, [this](const QString& id) {
            inputs.expandedArtistIDs.insert(id.toStdString());
            inputs.focus = ArtHistoryTimelineFocus::artist(id.toStdString());
            canvas->setInputs(inputs);
        });
        window.move(0, 0);
        window.resize(700, 360);
    }
    QWidget window;
    QPushButton* before = nullptr;
    TimelineCanvasView* canvas = nullptr;
    TimelineCanvasInputs inputs;
};

TEST_F(TimelineCanvasReaderTest, KeyboardWalksRowsAndMomentsWithTheFocusRing) {
    UiTheme::instance().setAppearance(AppearancePreference::light);
    Canvas w;
    KeyWindow k(w);
    k.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k.window));
    QApplication::setActiveWindow(&k.window);
    k.before->setFocus(Qt::OtherFocusReason);
    // At the leading end only a shows; the rows below it lie right of the view.
    k.canvas->horizontalController().scrollToFraction(0);
    walkWithKeys(k.window, *k.canvas, [&](int key, Qt::KeyboardModifiers modifiers) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &k.window;
        QTest::keyClick(target, Qt::Key(key), modifiers);
    });
    // Assistive technology reads which element has the focus.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(k.canvas);
    ASSERT_NE(accessible, nullptr);
    int focused = 0;
    for (int i = 0; i < accessible->childCount(); ++i)
        if (accessible->child(i)->state().focused) ++focused;
    EXPECT_EQ(focused, 1);

    // A click hides the ring (as a clicked button shows none); the next
    // arrow key brings it back.
    ASSERT_FALSE(k.canvas->focusRingRect().isEmpty());
    QTest::mouseClick(k.canvas, Qt::LeftButton, {}, QPoint(k.canvas->width() / 2, k.canvas->height() - 4));
    EXPECT_TRUE(k.canvas->hasFocus());
    EXPECT_TRUE(k.canvas->focusRingRect().isEmpty());
    QTest::keyClick(k.canvas, Qt::Key_Up);
    EXPECT_FALSE(k.canvas->focusRingRect().isEmpty());
}

// Counts the key releases the application receives.
class KeyReleases : public QObject {
public:
    KeyReleases() { qApp->installEventFilter(this); }
    ~KeyReleases() override { qApp->removeEventFilter(this); }
    int releases = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease && watched->isWidgetType() &&
            static_cast<QWidget*>(watched) == QApplication::focusWidget())
            ++releases;
        return QObject::eventFilter(watched, event);
    }
};

class X11TimelineCanvasKeys : public TimelineCanvasReaderTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the xcb platform (run under xvfb-run)";
        TimelineCanvasReaderTest::SetUp();
    }
};

TEST_F(X11TimelineCanvasKeys, TabArrowsAndReturnAsAPersonWould) {
    UiTheme::instance().setAppearance(AppearancePreference::light);
    Canvas w;
    KeyWindow k(w);
    k.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k.window));
    ASSERT_TRUE(xdotool({"windowfocus", QString::number(k.window.winId())}));
    ASSERT_TRUE(waitFor([&] { return k.window.isActiveWindow(); }));
    k.before->setFocus(Qt::OtherFocusReason);
    k.canvas->horizontalController().scrollToFraction(0);
    KeyReleases keys;
    walkWithKeys(k.window, *k.canvas, [&](int key, Qt::KeyboardModifiers) {
        static const std::map<int, QString> names{
            {Qt::Key_Tab, "Tab"},     {Qt::Key_Down, "Down"},     {Qt::Key_Up, "Up"},      {Qt::Key_Left, "Left"},
            {Qt::Key_Right, "Right"}, {Qt::Key_Return, "Return"}, {Qt::Key_Space, "space"}};
        const int before = keys.releases;
        ASSERT_TRUE(xdotool({"key", names.at(key)}));
        // Handled once its release has arrived.
        ASSERT_TRUE(waitFor([&] { return keys.releases > before; }));
        QApplication::processEvents();
    });
}

}  // namespace
}  // namespace ovra
