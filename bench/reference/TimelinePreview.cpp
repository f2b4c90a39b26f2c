// A window with the timeline canvas, its scrollbar and the art-history
// filter controls over the shipped timeline (or a synthetic one), to use and
// photograph them before the timeline screen exists. Faces are drawn from
// made-up portraits (no network).
//
//   app_timeline_preview [--dark] [--ja] [--synthetic N] [--zoom 0-5] [--expand ID]...
//                        [--focus-artist ID] [--focus-event ID] [--popover] [--size WxH]
//                        [--screenshot FILE]

#include <QApplication>
#include <QCommandLineParser>
#include <QHBoxLayout>
#include <QPainter>
#include <QPromise>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtHistoryTimelineEditorial.hpp"
#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/shared/ArtHistoryViewSwitch.hpp"
#include "arthistory/timeline/TimelineCanvasView.hpp"
#include "arthistory/timeline/TimelineScrollbar.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "data/SyntheticTimeline.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {
namespace {

// Made-up portraits: a coloured ground and a lighter head, per artwork.
class PortraitImages final : public ArtworkImageProviding {
public:
    // Draws the portrait at once on the calling thread and returns a future that is already
    // finished. Priority, callback and stop token are ignored, so a request can be neither delayed
    // nor stopped.
    QFuture<CachedImage> thumbnail(const Artwork& artwork, ImageLoadPriority, std::function<void()>,
                                   std::stop_token) override {
        // The id alone decides the colours, so an artwork looks the same on every request in a
        // run. A hash of 725 gives the ground hue 725 % 360 = 5 and the head hue (725 / 7) % 40 +
        // 15 = 38; head hues stay within 15 to 54.
        const auto hash = std::hash<std::string>{}(artwork.id);
        QImage image(120, 160, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(hash % 360), 90, 150));
        {
            // The inner block ends the painter before the image is copied into the result, so no
            // painter is active on it by then.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromHsv(int((hash / 7) % 40) + 15, 70, 235));
            p.drawEllipse(QRectF(38, 40, 44, 56));
            p.setBrush(QColor::fromHsv(int(hash % 360), 120, 90));
            p.drawRect(QRectF(20, 105, 80, 60));
        }
        // The result must be added between start() and finish(). A promise destroyed before
        // finish() cancels its future, while a finished one leaves the result readable after the
        // promise is gone.
        QPromise<CachedImage> promise;
        promise.start();
        promise.addResult(CachedImage{image, QSizeF(image.size()), std::nullopt});
        promise.finish();
        return promise.future();
    }
    // A default-made QFuture is cancelled and holds no result, so a caller must check for one
    // before reading it. The same goes for inspectionImage() and averageColorHex().
    QFuture<CachedImage> preview(const Artwork&, ImageLoadPriority, int, std::stop_token) override { return {}; }
    QFuture<CachedImage> inspectionImage(const Artwork&, ImageLoadPriority, int, std::stop_token) override {
        return {};
    }
    // The peeks report a miss each time, since nothing is kept here: each thumbnail() call draws
    // its image anew.
    std::optional<QImage> peekMemoryCachedPreview(const std::string&, int) override { return std::nullopt; }
    std::optional<QImage> peekMemoryCachedThumbnail(const std::string&) override { return std::nullopt; }
    std::optional<QImage> peekMemoryCachedImage(const std::string&, const std::string&, int) override {
        return std::nullopt;
    }
    QFuture<std::optional<std::string>> averageColorHex(const std::string&) override { return {}; }
};

// The state that the controls in main() change and the canvas shows. Filter and zoom are edited in
// place; project() then derives the rest of the inputs from them.
struct Preview {
    std::shared_ptr<const ArtworkCatalog> catalog;
    ArtHistoryTimeline timeline;
    ArtHistoryTimelineFilter filter;
    TimelineCanvasInputs inputs;
    PortraitImages images;

    // Needs the catalog to be set, as it is dereferenced. Run it after each change of timeline,
    // filter or catalog; the canvas sees the outcome only once the inputs are passed to
    // setInputs(). Language, zoom, expansion and focus are left as they are.
    void project() {
        // A new constant projection replaces the pointer, so copies of the inputs made earlier
        // keep the one they were given.
        inputs.projection = std::make_shared<const ArtHistoryTimelineProjection>(
            TimelineScale::makeTimelineProjection(timeline, filter, *catalog));
        inputs.catalog = catalog;
        // Cleared first, because with two or more regions nothing below fills it and the chapters
        // of the previous filter would stay. With no region or one, the chapters are cut to the
        // visible years of the projection just made, so that must come first.
        inputs.inlineChapters.clear();
        if (filter.regions.size() <= 1) {
            inputs.inlineChapters = ArtHistoryTimelineEditorial::chapters(
                inputs.projection->visibleYears,
                ArtHistoryTimelineEditorial::RegionSet(filter.regions.begin(), filter.regions.end()));
        }
    }
};

}  // namespace
}  // namespace ovra

int main(int argc, char** argv) {
    using namespace ovra;
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"dark", "Dark appearance"},
                       {"ja", "Japanese"},
                       {"synthetic", "Synthetic timeline of N artists", "N"},
                       {"zoom", "Zoom level 0-5", "level", "2"},
                       {"expand", "Expand an artist", "id"},
                       {"focus-artist", "Focus an artist", "id"},
                       {"focus-event", "Focus an event", "id"},
                       {"popover", "Open the movement filter"},
                       {"size", "Window size", "WxH", "1200x760"},
                       {"screenshot", "Save the window and quit", "file"},
                       {"shots", "F12 saves the window as shot-N.png in this folder", "folder"}});
    // Ends the program on an unknown option or a missing value, so the code below meets only the
    // options declared above.
    parser.process(app);

    // Set before any widget exists and before the window's background colour is read from the
    // theme further down.
    UiTheme::instance().setAppearance(parser.isSet("dark") ? AppearancePreference::dark : AppearancePreference::light);
    const AppLanguage language = parser.isSet("ja") ? AppLanguage::japanese : AppLanguage::english;

    Preview preview;
    // Text that is no number is read as 0, which asks for a timeline of no artists.
    if (parser.isSet("synthetic")) {
        auto made = bench::syntheticTimeline(std::size_t(parser.value("synthetic").toULongLong()));
        preview.timeline = ArtHistoryTimeline(made.document);
        std::vector<Artist> artists;
        // One artist per lifespan, under the same id. Only years are known, so 1840 to 1926
        // becomes 1 January 1840 to 1 January 1926.
        for (const auto& [id, years] : made.lifespans) {
            Artist a;
            a.id = id;
            a.name = "Artist " + id;
            a.birthDate = DayDate{years.lowerBound, 1, 1};
            a.deathDate = DayDate{years.upperBound, 1, 1};
            artists.push_back(std::move(a));
        }
        preview.catalog = ArtworkCatalog::make({}, std::move(artists), {});
        // A single region stays within the limit up to which project() adds chapters.
        preview.filter.regions = {ArtHistoryTimelineRegion::europe};
    } else {
        try {
            // If the bundled catalog fails to load, the window still opens, with the curated
            // timeline over an empty catalog.
            preview.catalog = ArtworkCatalog::loadBundled();
        } catch (...) {
            preview.catalog = ArtworkCatalog::empty();
        }
        preview.timeline = ArtHistoryTimeline::curated();
    }
    preview.inputs.language = language;
    // A level of 9 becomes 5, and text that is no number becomes 0. The type is spelled out
    // because std::clamp needs all three values in one type.
    preview.inputs.zoom = ArtHistoryTimelineZoom{std::clamp<std::int64_t>(parser.value("zoom").toLongLong(), 0, 5)};
    for (const QString& id : parser.values("expand")) preview.inputs.expandedArtistIDs.insert(id.toStdString());
    if (parser.isSet("focus-artist"))
        preview.inputs.focus = ArtHistoryTimelineFocus::artist(parser.value("focus-artist").toStdString());
    // Assigned after the artist, so the event wins when both options are given.
    if (parser.isSet("focus-event"))
        preview.inputs.focus = ArtHistoryTimelineFocus::event(parser.value("focus-event").toStdString());
    preview.project();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Ovra timeline preview"));
    auto* popovers = new PopoverHost(&window);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(&window);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    auto* canvas = new TimelineCanvasView(&window);
    // The canvas is given only an address. Preview is declared before the window and so destroyed
    // after it, which keeps the images alive as long as the canvas.
    canvas->setImages(&preview.images);

    const bool ja = language == AppLanguage::japanese;
    auto* viewSwitch = new ArtHistoryViewSwitch(
        ArtHistoryViewKind::timeline, language, [](ArtHistoryViewKind) {}, bar);
    // Null until the control is made further down: apply() refers to the pill and the stepper,
    // while their own callbacks call apply(). Hence its null checks.
    ArtHistoryFilterPill* pill = nullptr;
    auto movementTitle = [&] {
        if (!preview.filter.movement) return ja ? QString::fromUtf8("運動") : QStringLiteral("Movement");
        return QString::fromUtf8(displayName(*preview.filter.movement, language).data());
    };
    ArtHistoryZoomStepper* stepper = nullptr;
    // The one route from a changed filter or zoom to the screen: project, hand the inputs to the
    // canvas, then bring pill and stepper in line.
    auto apply = [&] {
        preview.project();
        canvas->setInputs(preview.inputs);
        if (pill) {
            pill->setTitle(movementTitle());
            pill->setActive(preview.filter.movement.has_value());
        }
        if (stepper) {
            // The two conditions match the range 0 to 5: the first is false at level 5, the second
            // at level 0.
            stepper->setState(ArtHistoryTimelineZoom(preview.inputs.zoom).percentage(),
                              preview.inputs.zoom.levelIndex<5, preview.inputs.zoom.levelIndex> 0);
        }
    };
    pill = new ArtHistoryFilterPill(
        movementTitle(), false,
        [&]() -> QWidget* {
            // The rows come from a function, so each call marks the selection by the filter as it
            // is then.
            auto* list = new ArtHistoryFilterList(true, [&]() {
                std::vector<QWidget*> rows;
                // Taken from the whole timeline and not from the filtered projection, so choosing
                // one movement leaves the others on offer.
                for (const Movement movement : preview.timeline.movements()) {
                    const bool selected = preview.filter.movement == movement;
                    rows.push_back(new ArtHistoryFilterRow(QString::fromUtf8(displayName(movement, language).data()),
                                                           std::nullopt, std::nullopt, selected, [&, movement] {
                                                               // Choosing the selected movement again clears it.
                                                               // The movement is captured by value, since the loop
                                                               // variable is gone by the time of a click.
                                                               if (preview.filter.movement == movement) {
                                                                   preview.filter.movement.reset();
                                                               } else {
                                                                   preview.filter.movement = movement;
                                                               }
                                                               pill->setPresented(false);
                                                               apply();
                                                           }));
                }
                return rows;
            });
            list->setMinimumWidth(240);
            return list;
        },
        bar);
    pill->setObjectName(QStringLiteral("timeline.filter.movement"));
    auto* clear = new ArtHistoryFilterClearButton(
        ja ? QString::fromUtf8("フィルタを解除") : QStringLiteral("Clear filters"),
        [&] {
            // Resets the whole filter, including the region set for a synthetic timeline. Zoom,
            // expansion and focus live in the inputs and remain.
            preview.filter = ArtHistoryTimelineFilter{};
            apply();
        },
        bar);
    stepper = new ArtHistoryZoomStepper(
        {ja ? QString::fromUtf8("ズーム") : QStringLiteral("Zoom"),
         ja ? QString::fromUtf8("年表を拡大") : QStringLiteral("Zoom in on timeline"),
         ja ? QString::fromUtf8("年表を縮小") : QStringLiteral("Zoom out of timeline")},
        [&](ZoomShortcutDirection direction) {
            // The year at the centre must be read before apply(), while the canvas still has the
            // old scale; centring it again afterwards keeps the view in place. The inset is taken
            // off because document positions include it. Without a centre, 1874 is used.
            const auto before = canvas->horizontalController().visibleCenterDocumentX(0);
            const auto year = before ? canvas->scale().year(*before - TimelineScale::horizontalInset) : 1874;
            preview.inputs.zoom.levelIndex = std::clamp<std::int64_t>(
                preview.inputs.zoom.levelIndex + (direction == ZoomShortcutDirection::zoomIn ? 1 : -1), 0, 5);
            apply();
            canvas->centerYear(year, false);
        },
        bar);
    row->addWidget(viewSwitch);
    row->addWidget(pill);
    row->addWidget(clear);
    row->addStretch(1);
    row->addWidget(stepper);
    column->addWidget(bar);
    column->addWidget(canvas, 1);
    auto* scrollbar = new TimelineScrollbar(canvas->horizontalController(), &window);
    scrollbar->setAccessibleLabel(ja ? QString::fromUtf8("時間軸の位置") : QStringLiteral("Timeline position"));
    column->addWidget(scrollbar);
    // The host was made first, and later siblings are stacked above it, so it is raised once the
    // last of them exists.
    popovers->raise();
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, UiTheme::instance().canvas());
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    // "1200x760" gives 1200 by 760. A missing or unreadable part counts as 0, and the layout's
    // minimum size then applies.
    const QStringList size = parser.value("size").split('x');
    window.resize(size.value(0).toInt(), size.value(1).toInt());
    // Hands the canvas its first inputs, which must happen before it is asked to centre a year or
    // show a target.
    apply();
    window.show();
    canvas->centerYear(TimelineCanvasView::openingYear, false);
    if (!preview.inputs.expandedArtistIDs.empty()) {
        // Replaces the opening position. Of several expanded artists, only the first in the
        // container's order is scrolled to.
        canvas->showTarget(ArtHistoryTimelineScrollTarget::artist(*preview.inputs.expandedArtistIDs.begin()), 0, false);
    }
    if (parser.isSet("popover")) QTimer::singleShot(200, pill, [pill] { pill->setPresented(true); });
    if (parser.isSet("shots")) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F12), &window);
        // Works in whichever window of the application has the focus, not just this one.
        shortcut->setContext(Qt::ApplicationShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &window, [&window, folder = parser.value("shots")] {
            // Numbering starts at 0 in each run, so a second run into the same folder replaces
            // shot-0.png and onwards. The folder must exist already.
            static int next = 0;
            window.grab().save(folder + QStringLiteral("/shot-%1.png").arg(next++));
        });
    }
    if (parser.isSet("screenshot")) {
        const QString file = parser.value("screenshot");
        // Fires well after the 200 ms of the popover option, so with both options the filter has
        // been opened before the picture is taken.
        QTimer::singleShot(1200, &window, [&window, file] {
            window.grab().save(file);
            QApplication::quit();
        });
    }
    return app.exec();
}
