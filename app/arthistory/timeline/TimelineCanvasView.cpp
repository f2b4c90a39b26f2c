/*
 * Keeps a scrollable timeline widget laid out, eased, hit-tested and repainted, while
 * TimelineCanvasPainter draws it and keys_ handles the keyboard. New inputs, a resize or another
 * display scale go through rebuild: cache_ supplies the layout, then refreshPresentation turns it
 * into the rows, moments, lines and lane tables that hit testing, partial repaints and painting
 * read. Scroll origins are kept in document points, and the body sits below a header whose height
 * depends on the layout. Eased values live in animations_ under string ids; one timer drives them
 * and the eased scrolls, and stops when nothing is moving. Pointer input ends either in a drag of
 * both axes or in a signal for what was clicked.
 */
#include "arthistory/timeline/TimelineCanvasView.hpp"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>

#include "arthistory/shared/ArtistFacePool.hpp"
#include "arthistory/timeline/TimelineCanvasAccessibility.hpp"
#include "arthistory/timeline/TimelineCanvasAxis.hpp"
#include "arthistory/timeline/TimelineCanvasFonts.hpp"
#include "arthistory/timeline/TimelineCanvasPainter.hpp"
#include "arthistory/timeline/model/TimelineCanvasStyle.hpp"
#include "arthistory/timeline/model/TimelineKeptPlace.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "localization/TimelineText.hpp"
#include "ui/UiTheme.hpp"
#include "ui/model/Motion.hpp"

namespace ovra {

using namespace TimelineCanvasFonts;

namespace {

// These are seconds, while the animation clock counts milliseconds: tick multiplies scrollSeconds
// by 1000, so an eased scroll lands on the first tick 180 ms or more after its start.
constexpr double hoverSeconds = 0.12;
constexpr double appearanceSeconds = 0.18;
constexpr double discFadeSeconds = 0.2;
constexpr double scrollSeconds = 0.18;

// Joins the two years with an en dash and no spaces: 1840 and 1926 give 1840–1926.
QString yearsText(const ArtHistoryTimelineDisplaySpan& span) {
    return QString::number(span.birthYear) + QChar(0x2013) + QString::number(span.deathYear);
}

}  // namespace

// What one artist's row needs whatever the zoom is. ensureText fills an entry on first use and
// sets `made`; refreshPresentation replaces the whole set when profiles, catalog or language
// change. An entry sits at its profile's index, so labels_ must stay as long as the profile list.
struct TimelineCanvasView::ArtistLabel {
    bool made = false;
    QString fullName;
    QString years;
    // Shared with the rows (an artwork record is large; rows are many).
    std::shared_ptr<const ArtistFace> face;
    ArtHistoryTimelineAccent accent = ArtHistoryTimelineAccent::azure;
    // Widths of the unshortened texts, kept so that the fit test after each zoom needs no new
    // measuring of names that fit.
    double nameAdvance = 0;
    double yearsAdvance = 0;
};

// The horizontal scroller gets a way to put work off to the next turn of the event loop. The timer
// has this widget as its context, so a call still waiting when the widget is destroyed is dropped.
TimelineCanvasView::TimelineCanvasView(QWidget* parent)
    : QWidget(parent),
      horizontal_([this](std::function<void()> f) { QTimer::singleShot(0, this, std::move(f)); }),
      horizontalAxis_(std::make_unique<Axis>(*this, true)),
      verticalAxis_(std::make_unique<Axis>(*this, false)) {
    TimelineCanvasAccessibility::install();
    setObjectName(QStringLiteral("timeline.canvas"));
    // Qt no longer clears the widget before a paint event, so the painter has to cover every
    // exposed pixel or old pixels remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // About 60 ticks a second. The timer is not started here: the setters of eased values and
    // animateScroll start it on demand.
    animationTimer_.setInterval(16);
    connect(&animationTimer_, &QTimer::timeout, this, &TimelineCanvasView::tick);
    scheme_ = UiTheme::instance().colorScheme();
    // Colours of rows, moments and lines are worked out for a light or dark scheme, so they are
    // presented again. Positions do not depend on the scheme, so no new layout is asked for.
    connect(&UiTheme::instance(), &UiTheme::changed, this, [this] {
        scheme_ = UiTheme::instance().colorScheme();
        paint_.clear();
        refreshPresentation();
        update();
    });
    // A ready face fades in on each row that shows it. The key is built from the row's artwork,
    // accent, current scheme and scale, so a disc finished for the previous scheme or another
    // scale starts no fade.
    connect(&ArtistFacePool::instance(), &ArtistFacePool::faceReady, this, [this](const QString& keyText) {
        for (const auto& row : rows_) {
            if (!row.showsFace) continue;
            const ArtistFaceKey key{row.face->artwork.id, row.face->anchor, row.accent, scheme_,
                                    ArtistFaceKey::discScale(displayScale())};
            if (ArtistFacePool::discKeyText(key) != keyText) continue;
            const QString id = QStringLiteral("disc:") + QString::fromStdString(row.artistID);
            // The order matters: the old entry is dropped and the value set to 0 at once, so that
            // the next call eases from 0 to 1 even if this disc had faded in before.
            animations_.remove(id);
            setAnimatedTarget(id, 0, 0);
            setAnimatedTarget(id, 1, UiTheme::instance().reduceMotion() ? 0 : discFadeSeconds);
        }
        update();
    });
    // The chapter headers stay in the part of their band in view: the year
    // strip follows the scroller.
    horizontal_.scroller().addObserver(
        [this](const TimelineHorizontalScrollerMetrics&) { update(QRect(0, 0, width(), int(headerHeight()))); });
}

TimelineCanvasView::~TimelineCanvasView() = default;

// Before the first layout a shared empty one is returned, so callers need no null check. Take the
// reference anew after a rebuild, which may replace the layout behind it.
const ArtHistoryTimelineRenderLayout& TimelineCanvasView::layout() const {
    static const ArtHistoryTimelineRenderLayout empty;
    return cache_.current() ? *cache_.current() : empty;
}

// The scale the current layout was built with comes first, so positions computed from it agree
// with that layout. The inputs give it only while nothing is laid out.
ArtHistoryTimelineScale TimelineCanvasView::scale() const {
    return cache_.key() ? cache_.key()->scale : ArtHistoryTimelineRenderLayoutBuilder::scale(inputs_);
}

double TimelineCanvasView::displayScale() const {
    if (scaleOverride_) return *scaleOverride_;
    return devicePixelRatioF();
}

// A scale that is zero, negative or not finite counts as no override, and the screen's own ratio
// applies again. The inputs are updated here too, so paintEvent finds no difference and schedules
// no second rebuild.
void TimelineCanvasView::setDisplayScaleOverride(std::optional<double> scale) {
    if (scale && !(std::isfinite(*scale) && *scale > 0)) scale.reset();
    scaleOverride_ = scale;
    inputs_.displayScale = displayScale();
    paint_.clear();
    rebuild();
}

// The chapter strip takes room only when there are bands, so a new layout can change this height
// and with it the room left for the body.
double TimelineCanvasView::headerHeight() const {
    return yearStripHeight + (layout().chapterBands.empty() ? 0 : chapterStripHeight);
}

double TimelineCanvasView::bodyViewportHeight() const { return std::max(0.0, height() - headerHeight()); }

double TimelineCanvasView::documentWidth() const { return TimelineScale::canvasWidth(scale(), width()); }

// The caller's viewport width and display scale are overwritten: the view itself is the source of
// both.
void TimelineCanvasView::setInputs(TimelineCanvasInputs inputs) {
    inputs_ = std::move(inputs);
    // Until the first resize the width is unknown: the scale's base applies.
    inputs_.viewportWidth = hasSize_ ? double(width()) : NAN;
    inputs_.displayScale = displayScale();
    rebuild();
}

// Each advance is rounded up so that a fraction of a point cannot make the reserved room too
// small: a title of 61.3 and a year of 24.2 need 62 + 8 + 25 = 95. The 8 is the same gap that
// refreshPresentation takes off the title's room.
double TimelineCanvasView::labelTextWidth(const std::string& title, std::int64_t year) const {
    const double titleWidth = std::ceil(advance(momentTitleFont, QString::fromStdString(title))) + 8;
    const double yearWidth = std::ceil(advance(momentYearFont, QString::number(year)));
    return titleWidth + yearWidth;
}

// The steps depend on each other: the layout comes first, the presentation is made from it, the
// scroll ranges follow, and the keyboard target is checked last, against the new rows and moments.
void TimelineCanvasView::rebuild() {
    const int before = cache_.builds();
    // A target that is gone falls back in two steps: a lost moment becomes its artist's row, and
    // if that row is missing too the second check clears the target. A lost row or chapter is
    // cleared at once.
    const auto keepKeyTarget = [this] {
        if (keyTarget_ &&
            !TimelineCanvasKeyboard::exists(rowPresentations(), layout().momentLabels, chapterButtons(), *keyTarget_))
            keyTarget_ = keyTarget_->kind == TimelineCanvasKeyTarget::Kind::moment
                             ? std::optional(TimelineCanvasKeyTarget::row(keyTarget_->artistID))
                             : std::nullopt;
        if (keyTarget_ &&
            !TimelineCanvasKeyboard::exists(rowPresentations(), layout().momentLabels, chapterButtons(), *keyTarget_))
            keyTarget_.reset();
    };
    // Read before the layout is replaced, as the header's height is derived from it.
    const double oldHeader = headerHeight();
    cache_.layout(inputs_, [this](const std::string& title, std::int64_t year) { return labelTextWidth(title, year); });
    refreshPresentation();
    // The build count changes when the cache makes a new layout, so a rebuild that reuses the old
    // one with the same header leaves the scrollers alone.
    if (cache_.builds() != before || oldHeader != headerHeight()) viewportChanged();
    keepKeyTarget();
    update();
}

// Makes the rows, moments, lines and chapter titles again from the current layout, without laying
// out. The previous rows and opacities are set aside first, as the starting points of the eases.
// Without a projection or catalog everything is left empty. Indices into rows_ or moments_ taken
// before this call no longer hold.
void TimelineCanvasView::refreshPresentation() {
    const auto& lay = layout();
    // What was shown, so that changes of focus and prominence can ease.
    // Rows that were all plain (no focus anywhere) and stay plain change
    // nothing, and are not looked up.
    const std::vector<TimelineCanvasRow> shown = std::move(rows_);
    rows_ = {};
    const bool anyFocus = inputs_.focus.kind != ArtHistoryTimelineFocus::Kind::none;
    // The keys are views into the identifiers held by `shown`, which therefore has to stay
    // unchanged and alive until the function ends.
    std::unordered_map<std::string_view, const TimelineCanvasRow*> shownRows;
    if (anyFocus || shownRowsHadFocus_) {
        shownRows.reserve(shown.size());
        for (const auto& row : shown) shownRows.emplace(row.artistID, &row);
    }
    // Remembered for the next call: when a focus is cleared, that call still looks up the old rows
    // because this was true, and they ease back. The one after it skips the lookup.
    shownRowsHadFocus_ = anyFocus;
    QHash<QString, double> shownMoments;
    for (const auto& m : moments_) shownMoments.insert(m.key, m.opacity);
    lanes_.clear();
    laneTops_.clear();
    laneBottoms_.clear();
    moments_.clear();
    lines_.clear();
    chapterTitles_.clear();
    if (!inputs_.projection || !inputs_.catalog) return;
    const auto& timeline = inputs_.projection->timeline;
    const ArtHistoryTimelineScale s = scale();
    const double d = inputs_.displayScale;
    const bool dark = scheme_ == ColorScheme::dark;

    // Labels outlive a zoom, not a change of artists, catalog or language.
    const auto& profiles = timeline.profiles();
    // Profiles are compared by address, so another projection with the same profile list keeps its
    // labels. The size check keeps the indices stored in rows within labels_.
    if (!labelsProjection_ || &labelsProjection_->timeline.profiles() != &profiles ||
        labelsCatalog_ != inputs_.catalog || labelsLanguage_ != inputs_.language || labels_.size() != profiles.size()) {
        labels_.assign(profiles.size(), {});
        labelsProjection_ = inputs_.projection;
        labelsCatalog_ = inputs_.catalog;
        labelsLanguage_ = inputs_.language;
    }
    // The rows' profiles as the lanes were packed, and their lifespans: no
    // lookup by identifier.
    auto rows = TimelineCanvasPresentation::rows(lay, timeline, *inputs_.catalog, cache_.rowProfiles(),
                                                 cache_.profileLifespans(), inputs_.focus, s, d, dark);
    std::int64_t maxLane = -1;
    rows_.reserve(rows.size());
    for (auto& presented : rows) {
        TimelineCanvasRow row;
        // Only the base part is filled from the presentation. The view's own fields keep their
        // defaults, so ensureText lays the row's text out again at its new width.
        static_cast<TimelineRowPresentation&>(row) = std::move(presented);
        maxLane = std::max(maxLane, row.lane);
        // A row that was not shown before has no entry here and appears at its final values
        // without easing.
        if (const auto before = shownRows.find(row.artistID); before != shownRows.end()) {
            const TimelineCanvasRow& was = *before->second;
            const QString id = QString::fromStdString(row.artistID);
            if (was.focused != row.focused) {
                const QString focusID = QStringLiteral("focus:") + id;
                // The start is the value on screen now. If an ease is still running, the new one
                // takes over from its current point instead of jumping; if none is stored, the old
                // settled value is the default.
                setAnimatedTransition(focusID, animatedValue(focusID, was.focused ? 1 : 0), row.focused ? 1 : 0,
                                      appearanceSeconds);
            }
            if (was.opacity != row.opacity) {
                const QString opacityID = QStringLiteral("opacity:") + id;
                setAnimatedTransition(opacityID, animatedValue(opacityID, was.opacity), row.opacity, appearanceSeconds);
            }
        }
        rows_.push_back(std::move(row));
    }
    // One entry for each lane up to the highest in use: rows in lanes 0 and 3 give four lanes, and
    // the two between stay empty. With no rows maxLane is -1 and there are none.
    lanes_.assign(std::size_t(maxLane + 1), {});
    laneTops_.assign(lanes_.size(), 0);
    laneBottoms_.assign(lanes_.size(), 0);
    for (const auto& entry : lay.artistRows) {
        // The layout may list lanes beyond the last one with a presented row; they have no slot
        // here.
        if (entry.lane < 0 || std::size_t(entry.lane) >= lanes_.size()) continue;
        laneTops_[std::size_t(entry.lane)] = entry.originY;
        laneBottoms_[std::size_t(entry.lane)] = entry.originY + entry.height;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) lanes_[std::size_t(rows_[i].lane)].push_back(int(i));
    // visibleRows searches each lane by halving, which needs the bars in ascending order of their
    // start.
    for (auto& lane : lanes_) {
        std::sort(lane.begin(), lane.end(), [this](int a, int b) { return rows_[a].startX < rows_[b].startX; });
    }

    for (auto& presented : TimelineCanvasPresentation::moments(lay, inputs_.focus, documentWidth(), dark)) {
        const auto& label = lay.momentLabels[presented.label];
        TimelineCanvasMoment m;
        static_cast<TimelineMomentPresentation&>(m) = presented;
        m.key = momentKey(label.artistID, label.placement.id);
        m.fullTitle = QString::fromStdString(label.title);
        m.year = QString::number(label.placement.year);
        const double yearWidth = advance(momentYearFont, m.year);
        // A focused title uses another font than the one labelTextWidth measured, so its fit is
        // tested again here. With a text room of 120 and a year 26 wide, the title may take 120 -
        // 26 - 8 = 86 before it is elided.
        const FontKey titleKey = m.focused ? momentTitleFocusedFont : momentTitleFont;
        const double titleRoom = std::max(0.0, m.textRoom - yearWidth - 8);
        m.title = advance(titleKey, m.fullTitle) <= titleRoom
                      ? m.fullTitle
                      : metrics(titleKey).elidedText(m.fullTitle, Qt::ElideRight, titleRoom);
        // Placing comes after eliding because it needs the width of the title as it will be drawn.
        TimelineCanvasPresentation::place(m, label, advance(titleKey, m.title), yearWidth);
        if (const auto shown = shownMoments.constFind(m.key); shown != shownMoments.constEnd() && *shown != m.opacity) {
            const QString opacityID = QStringLiteral("mopacity:") + m.key;
            setAnimatedTransition(opacityID, animatedValue(opacityID, *shown), m.opacity, appearanceSeconds);
        }
        moments_.push_back(std::move(m));
    }
    lines_ = TimelineCanvasPresentation::relationshipLines(lay, timeline, inputs_.focus, s, d, dark);
    // Titles are found by chapter id. Every language other than Japanese gets the English one.
    for (const auto& chapter : inputs_.inlineChapters) {
        chapterTitles_.insert(
            QString::fromStdString(chapter.id),
            QString::fromStdString(inputs_.language == AppLanguage::japanese ? chapter.title.japanese
                                                                             : chapter.title.english));
    }
}

// Lays out a row's text the first time it is needed, so rows that stay out of view cost nothing.
// It fills fields of a const row, and a second call returns at once until refreshPresentation
// makes new rows.
void TimelineCanvasView::ensureText(const TimelineCanvasRow& row) const {
    if (row.hasText) return;
    row.hasText = true;
    if (!inputs_.catalog || !inputs_.projection) return;
    const auto& nameMetrics = metrics(nameFont);
    // What no zoom changes comes from the labels when the row has an entry.
    ArtistLabel made;
    // With a valid profile index the shared label is filled and kept for later zooms. Otherwise
    // the local one serves this call alone, and everything is measured anew for the next such row.
    ArtistLabel& label = row.profileIndex && *row.profileIndex < labels_.size() ? labels_[*row.profileIndex] : made;
    if (!label.made) {
        label.made = true;
        if (const auto* profile = inputs_.projection->timeline.profile(row.artistID)) {
            if (auto face = ArtistGraphArtists::faceArtwork(*profile, *inputs_.catalog))
                label.face = std::make_shared<const ArtistFace>(std::move(*face));
            label.accent = profile->movementAccent();
        }
        label.fullName =
            QString::fromStdString(ArtistGraphArtists::name(row.artistID, *inputs_.catalog, inputs_.language));
        label.years = yearsText(row.span);
        label.nameAdvance = nameMetrics.horizontalAdvance(label.fullName);
        label.yearsAdvance = metrics(yearsFont).horizontalAdvance(label.years);
    }
    row.face = label.face;
    row.accent = label.accent;
    row.fullName = label.fullName;
    row.years = label.years;
    row.showsFace = TimelineLifespanRowStyle::showsFace(row.face != nullptr, row.width);
    const bool hasFace = row.face != nullptr;
    row.showsYears = TimelineLifespanRowStyle::showsYears(hasFace, row.width);
    const double frame = TimelineLifespanRowStyle::labelWidth(hasFace, row.width);
    double nameRoom = frame;
    // Years are shown only beside a whole name. In a frame of 120 with an em space of 12 and years
    // 58 wide, the name has 50 left; a name of 70 drops the years, gets the full 120 back and is
    // drawn uncut.
    if (row.showsYears) {
        nameRoom -= emSpaceAdvance() + label.yearsAdvance;
        if (label.nameAdvance > nameRoom) row.showsYears = false;
        if (!row.showsYears) nameRoom = frame;
    }
    // A name that fits is drawn whole: only names too long are elided.
    row.name = label.nameAdvance <= nameRoom
                   ? row.fullName
                   : nameMetrics.elidedText(row.fullName, Qt::ElideRight, std::max(0.0, nameRoom));
    // Measured from the name as drawn, elided or not. scrollBody takes a value above zero as the
    // sign that the row's text has been laid out.
    row.labelWidth = advance(nameFont, row.name) + (row.showsYears ? emSpaceAdvance() + label.yearsAdvance : 0);
}

// Passes a new document or viewport size to both scroll helpers. The origins are clamped before
// the helpers hear of the change. Without a size there is no range yet, and resizeEvent calls
// again once there is one.
void TimelineCanvasView::viewportChanged() {
    if (!hasSize_) return;
    horizontal_.connect(horizontalAxis_.get());
    vertical_.connect(verticalAxis_.get());
    // Keep the origins inside the new ranges.
    setScroll(scrollX_, scrollY_);
    horizontal_.documentFrameDidChange();
    vertical_.documentFrameDidChange();
}

void TimelineCanvasView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    hasSize_ = width() > 0 && height() > 0;
    inputs_.viewportWidth = hasSize_ ? double(width()) : NAN;
    inputs_.displayScale = displayScale();
    rebuild();
    // Called again although rebuild may have done so: a change of height alone can leave layout
    // and header as they were, yet it changes how far the body scrolls.
    viewportChanged();
}

void TimelineCanvasView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Faces that failed are tried once more each time the canvas shows.
    ArtistFacePool::instance().retryFailed();
    // The widget may have come to a screen of another scale while it was hidden.
    if (inputs_.displayScale != displayScale()) {
        inputs_.displayScale = displayScale();
        rebuild();
    }
}

void TimelineCanvasView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) update();
}

// Moves both origins, each held between 0 and what the viewport cannot show: a document 3000 wide
// in a widget of 800 stops at 2200. Content smaller than the viewport stays at 0, and a value that
// is not finite leaves its axis where it is. `scrolled` is emitted only when an origin changed.
void TimelineCanvasView::setScroll(double x, double y) {
    const double maxX = std::max(0.0, documentWidth() - width());
    const double maxY = std::max(0.0, layout().bodyContentHeight - bodyViewportHeight());
    x = std::isfinite(x) ? std::clamp(x, 0.0, maxX) : scrollX_;
    y = std::isfinite(y) ? std::clamp(y, 0.0, maxY) : scrollY_;
    if (x == scrollX_ && y == scrollY_) return;
    const bool movedX = x != scrollX_;
    const double dpr = displayScale();
    // Shifts are old minus new, since pixels move against the origin: going from 100 to 130 gives
    // -30. They are taken between snapped origins, so they match what is drawn, and can be 0 after
    // a tiny move.
    const double shiftX = TimelineScale::snap(scrollX_, dpr) - TimelineScale::snap(x, dpr);
    const double shiftY = TimelineScale::snap(scrollY_, dpr) - TimelineScale::snap(y, dpr);
    // Done while the origins are still the old ones, so that the place the focus ring leaves is
    // painted again.
    if (keyTarget_ && hasFocus()) update(focusRingRect().toAlignedRect().adjusted(-2, -2, 2, 2));
    scrollX_ = x;
    scrollY_ = y;
    if (movedX) horizontal_.clipBoundsDidChange();
    scrollBody(shiftX, shiftY);
    emit scrolled();
}

void TimelineCanvasView::scrollBody(double dx, double dy) {
    if (dx == 0 && dy == 0) return;
    // The drawn body moves as it is: the pixels already drawn are moved and
    // only the strip they leave is painted. That holds for shifts of whole
    // points on a screen of whole device pixels per point; anything else
    // (and the straightforward drawing) paints the whole canvas again.
    const double screenScale = devicePixelRatioF();
    // The screen's real ratio is used above, not the override, because the question is whether
    // actual pixels can be moved.
    const int header = int(headerHeight());
    const int bodyHeight = height() - header;
    // QWidget::scroll takes whole numbers, so a shift of 0.5 repaints everything even at a ratio
    // of 2, and so does any shift at a ratio of 1.5. A shift as large as the body leaves no pixel
    // to reuse.
    const bool moves = !straightforward_ && screenScale == std::round(screenScale) && dx == std::round(dx) &&
                       dy == std::round(dy) && std::abs(dx) < width() && std::abs(dy) < bodyHeight;
    if (!moves) {
        update();
        return;
    }
    // The year strip and chapter headers follow the scroll: drawn anew.
    if (dx != 0) update(QRect(0, 0, width(), header));
    // The rectangle starts below the header, so the year strip is not dragged along with the body.
    scroll(int(dx), int(dy), QRect(0, header, width(), bodyHeight));
    if (dx != 0) {
        // Names kept at the leading edge move against the scroll: the rows
        // whose bars cross that edge are drawn anew.
        const QRectF edge(scrollX_ - std::abs(dx) - 8, scrollY_, std::abs(dx) + 400, bodyViewportHeight());
        for (const int index : visibleRows(edge)) {
            const auto& row = rows_[std::size_t(index)];
            // scrollX_ is already the new origin, and the old one lies at most |dx| beyond it.
            // Going from 530 to 500, a bar starting at 570 or later is clear of both edges by 40;
            // its name moved with the bar and needs no new paint.
            if (row.startX >= scrollX_ + std::abs(dx) + 40) continue;
            // Up to the end of the name where it was and where it goes (a
            // name not yet laid out: the whole row).
            const int reach = row.labelWidth > 0
                                  ? int(std::ceil(std::abs(dx) + TimelineLifespanRowStyle::insetWithFace +
                                                  row.labelWidth + cullMargin))
                                  : width();
            // The strip covers 20 points on each side of the bar's centre. Its top is rounded
            // down, and the extra point makes up for that: a top of 90.5 becomes 90, and 41 points
            // reach 131, past the 130.5 needed.
            update(QRect(0, int(std::floor(row.centerY - 20 - scrollY_ + header)), std::min(reach, width()), 41));
        }
    }
}

// Only notes the start, goal and time; tick does the moving. A second call on the same axis
// replaces the first and starts from the origin reached so far, while the other axis goes on
// undisturbed.
void TimelineCanvasView::animateScroll(bool horizontal, double to) {
    if (UiTheme::instance().reduceMotion()) {
        horizontal ? setScroll(to, scrollY_) : setScroll(scrollX_, to);
        return;
    }
    ScrollAnimation& anim = horizontal ? scrollAnimX_ : scrollAnimY_;
    anim = {true, horizontal ? scrollX_ : scrollY_, to, animations_.now()};
    if (!animationTimer_.isActive()) animationTimer_.start();
}

void TimelineCanvasView::centerYear(std::int64_t year, bool animated) {
    const ArtHistoryTimelineScale s = scale();
    horizontal_.scrollToCenter(TimelineScale::xPosition(year, s, displayScale()), 0,
                               TimelineScale::canvasWidth(s, width()), animated);
}

// Brings a target into the part of the width that nothing covers, and its bar into view if it has
// one. A target the layout does not know is ignored.
void TimelineCanvasView::showTarget(const ArtHistoryTimelineScrollTarget& target, double trailingOcclusion,
                                    bool animated) {
    const auto destination = layout().scrollDestination(target);
    if (!destination) return;
    const double visible = std::max(0.0, width() - std::max(0.0, trailingOcclusion));
    // The centre is held back so that the target's leading edge stays in view with 32 points
    // before it. With 800 visible, x at 900 and leadingX at 300, the centre is min(900, 300 - 32 +
    // 400) = 668, which puts the left edge at 268.
    const double x = std::min(destination->x, destination->leadingX - 32 + visible / 2);
    horizontal_.scrollToCenter(x, trailingOcclusion, TimelineScale::canvasWidth(scale(), width()), animated);
    if (destination->barCenterY) {
        vertical_.reveal(*destination->barCenterY, 20, layout().bodyContentHeight, animated);
    }
}

QRectF TimelineCanvasView::visibleDocumentRect() const {
    return QRectF(scrollX_, scrollY_, width(), bodyViewportHeight());
}

// Animations ------------------------------------------------------------------

double TimelineCanvasView::animatedValue(const QString& id, double target) { return animations_.value(id, target); }

void TimelineCanvasView::setAnimatedTarget(const QString& id, double target, double seconds) {
    const bool reduce = UiTheme::instance().reduceMotion();
    if (animations_.setTarget(id, target, reduce ? 0 : seconds) && !animationTimer_.isActive()) animationTimer_.start();
}

// Takes its start from the caller, unlike setAnimatedTarget. Settled entries are pruned, so the
// store often no longer knows the value a change begins from.
void TimelineCanvasView::setAnimatedTransition(const QString& id, double from, double to, double seconds) {
    const bool reduce = UiTheme::instance().reduceMotion();
    if (animations_.setTransition(id, from, to, reduce ? 0 : seconds) && !animationTimer_.isActive())
        animationTimer_.start();
}

// Builds an identifier such as a1|e|m7. The artist keeps equal moment ids of different artists
// apart, and the letter keeps an event from a connection with the same id.
QString TimelineCanvasView::momentKey(const std::string& artistID, const ArtHistoryTimelineMomentReference& moment) {
    return QString::fromStdString(artistID) +
           (moment.kind == ArtHistoryTimelineMomentReference::Kind::event ? QStringLiteral("|e|")
                                                                          : QStringLiteral("|c|")) +
           QString::fromStdString(moment.id);
}

// Returns the title as drawn, which may be elided, and an empty string for a key that is not
// shown.
QString TimelineCanvasView::momentTitle(const QString& key) const {
    for (const auto& m : moments_)
        if (m.key == key) return m.title;
    return {};
}

// Works out the settled look for the current hover and press, then puts the running values of wash
// and scale in its place where an ease is stored.
ControlPointerFeedback TimelineCanvasView::momentFeedback(const QString& key) {
    ControlPointerInput input;
    input.hovered = key == hoveredMoment_;
    input.pressed = key == pressedMoment_;
    input.darkScheme = scheme_ == ColorScheme::dark;
    input.reduceMotion = UiTheme::instance().reduceMotion();
    ControlPointerFeedback target = pointerFeedback(ControlHighlightTreatment::wash, input);
    target.washOpacity = animatedValue(QStringLiteral("mwash:") + key, target.washOpacity);
    target.scale = animatedValue(QStringLiteral("mscale:") + key, target.scale);
    return target;
}

void TimelineCanvasView::setMomentPointer(const QString& hovered, const QString& pressed) {
    if (hovered == hoveredMoment_ && pressed == pressedMoment_) return;
    // Up to four buttons are affected: those losing and those gaining a state. Empty keys mean no
    // button, and one that is both hovered and pressed must be eased once.
    QStringList touched{hoveredMoment_, pressedMoment_, hovered, pressed};
    touched.removeAll(QString());
    touched.removeDuplicates();
    // The feedback each touched button shows now, before the change.
    std::vector<ControlPointerFeedback> before;
    for (const QString& key : touched) before.push_back(momentFeedback(key));
    // Must follow the loop above, because momentFeedback reads these two members; set earlier, the
    // old look would be lost and each ease would start at its end.
    hoveredMoment_ = hovered;
    pressedMoment_ = pressed;
    ControlPointerInput input;
    input.darkScheme = scheme_ == ColorScheme::dark;
    input.reduceMotion = UiTheme::instance().reduceMotion();
    for (qsizetype i = 0; i < touched.size(); ++i) {
        input.hovered = touched[i] == hoveredMoment_;
        input.pressed = touched[i] == pressedMoment_;
        const ControlPointerFeedback after = pointerFeedback(ControlHighlightTreatment::wash, input);
        setAnimatedTransition(QStringLiteral("mwash:") + touched[i], before[std::size_t(i)].washOpacity,
                              after.washOpacity, hoverSeconds);
        setAnimatedTransition(QStringLiteral("mscale:") + touched[i], before[std::size_t(i)].scale, after.scale,
                              hoverSeconds);
    }
    update();
}

// Goes from 0 to 1 as a row gains focus. An artist without a row counts as unfocused here, and as
// fully opaque in rowOpacity.
double TimelineCanvasView::rowFocusAmount(const std::string& artistID) {
    for (const auto& row : rows_) {
        if (row.artistID == artistID)
            return animatedValue(QStringLiteral("focus:") + QString::fromStdString(artistID), row.focused ? 1 : 0);
    }
    return 0;
}

double TimelineCanvasView::rowOpacity(const std::string& artistID) {
    for (const auto& row : rows_) {
        if (row.artistID == artistID)
            return animatedValue(QStringLiteral("opacity:") + QString::fromStdString(artistID), row.opacity);
    }
    return 1;
}

void TimelineCanvasView::tick() {
    ++animationTicks_;
    const qint64 now = animations_.now();
    // Finished entries go: readers pass the settled value as their default.
    bool live = animations_.prune();
    for (ScrollAnimation* anim : {&scrollAnimX_, &scrollAnimY_}) {
        if (!anim->active) continue;
        // The clock's milliseconds are divided by the duration in milliseconds. From t = 1 on the
        // goal itself is used, so no rounding is left at the end.
        const double t = (now - anim->start) / (1000.0 * scrollSeconds);
        const double value =
            t >= 1 ? anim->to : anim->from + (anim->to - anim->from) * motionProgress(MotionCurve::easeOut, t);
        // Cleared before setScroll, which emits `scrolled`: if a listener starts another scroll on
        // this axis, its active flag survives and keeps the timer running.
        if (t >= 1) anim->active = false;
        if (anim == &scrollAnimX_) {
            setScroll(value, scrollY_);
        } else {
            setScroll(scrollX_, value);
        }
        live = live || anim->active;
    }
    if (!live) animationTimer_.stop();
    update();
}

// Input -------------------------------------------------------------------------

void TimelineCanvasView::setRowMounting(std::optional<TimelineRowMounting::Rect> opening) {
    if (opening == mounting_) return;
    mounting_ = opening;
    update();
}

// Without an opening every row counts as mounted. With one, rows outside it are left out of
// visibleRows and cannot be hit.
bool TimelineCanvasView::isMounted(const TimelineCanvasRow& row) const {
    return !mounting_ || TimelineRowMounting::isMounted(row.startX, row.width, row.centerY, *mounting_);
}

bool TimelineCanvasView::isRowMounted(const std::string& artistID) const {
    for (const auto& row : rows_)
        if (row.artistID == artistID) return isMounted(row);
    return false;
}

// The part of a chapter's header in view, in widget coordinates; empty for an unknown chapter or
// one scrolled out of sight. Only x follows the scroll. For a band at 400 with the range 150 to
// 350 and an origin of 550, the button starts at 400 + 150 - 550 = 0 and is 200 wide.
QRectF TimelineCanvasView::chapterHeaderRect(const std::string& chapterID) const {
    const auto& bands = layout().chapterBands;
    const auto band = std::find_if(bands.begin(), bands.end(), [&](const auto& b) { return b.id == chapterID; });
    if (band == bands.end()) return {};
    const auto button = TimelineCanvasPresentation::chapterHeaderButton(*band);
    const double dpr = displayScale();
    const double x0 = TimelineScale::snap(scrollX_, dpr);
    const PixelRange range = TimelineChapterHeader::visibleRange(
        horizontal_.scroller().metrics().value, button.bandStart, button.bandWidth, documentWidth(), width(), dpr);
    if (range.upper - range.lower <= 0) return {};
    return QRectF(button.bandStart + range.lower - x0, button.centerY - TimelineChapterHeader::height / 2,
                  range.upper - range.lower, TimelineChapterHeader::height);
}

std::vector<TimelineChapterHeaderButton> TimelineCanvasView::chapterButtons() const {
    std::vector<TimelineChapterHeaderButton> out;
    for (const auto& band : layout().chapterBands) out.push_back(TimelineCanvasPresentation::chapterHeaderButton(band));
    return out;
}

std::vector<TimelineRowPresentation> TimelineCanvasView::rowPresentations() const {
    std::vector<TimelineRowPresentation> out;
    out.reserve(rows_.size());
    // Copies just the base part of each row, the form the keyboard's model works on.
    for (const auto& row : rows_) out.push_back(row);
    return out;
}

void TimelineCanvasView::setTrailingOcclusion(double points) {
    occlusion_ = std::isfinite(points) ? std::max(0.0, points) : 0;
}

void TimelineCanvasView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void TimelineCanvasView::keyPressEvent(QKeyEvent* event) {
    // Keys that are not used go to the base class, so that a parent widget can still receive them.
    if (!keys_.keyPress(event)) QWidget::keyPressEvent(event);
}

void TimelineCanvasView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    keys_.focusIn(event);
}

void TimelineCanvasView::keepPlace(const ArtHistoryTimelineFocus& focus, bool mayMoveX) {
    keys_.keepPlace(focus, mayMoveX);
}
bool TimelineCanvasView::showsAnyRow() const { return keys_.showsAnyRow(); }
std::optional<QRectF> TimelineCanvasView::focusRect(const ArtHistoryTimelineFocus& focus) const {
    return keys_.focusRect(focus);
}
void TimelineCanvasView::setKeyTarget(std::optional<TimelineCanvasKeyTarget> target, bool reveal) {
    keys_.setKeyTarget(std::move(target), reveal);
}
QRectF TimelineCanvasView::focusRingRect() const { return keys_.focusRingRect(); }

// Finds what lies under a widget point; the first match wins. A point in the header can only meet
// a chapter and never falls through to a row scrolled beneath it.
TimelineCanvasView::Hit TimelineCanvasView::hitTest(QPointF point) const {
    Hit hit;
    if (point.y() < headerHeight()) {
        for (const auto& band : layout().chapterBands) {
            if (chapterHeaderRect(band.id).contains(point)) {
                hit.kind = Hit::Kind::chapter;
                hit.chapterID = band.id;
                return hit;
            }
        }
        return hit;
    }
    // Turns the point into document coordinates: with a header of 60 and origins 500 and 100, the
    // point (20, 90) becomes (520, 130).
    const QPointF doc(point.x() + scrollX_, point.y() - headerHeight() + scrollY_);
    // Moments are tested before rows, so a button that lies over a bar takes the click.
    for (const auto& m : moments_) {
        if (m.button.contains(doc.x(), doc.y())) {
            const auto& label = layout().momentLabels[m.label];
            hit.kind = Hit::Kind::moment;
            hit.artistID = label.artistID;
            hit.moment = label.placement.id;
            return hit;
        }
    }
    for (const auto& row : rows_) {
        // The target is 40 points high around the bar's centre, the same reach that scrollBody
        // repaints.
        if (isMounted(row) && QRectF(row.startX, row.centerY - 20, row.width, 40).contains(doc)) {
            hit.kind = Hit::Kind::row;
            hit.artistID = row.artistID;
            return hit;
        }
    }
    return hit;
}

// Changes nothing in the view: whoever listens decides what a click does. A hit of kind moment
// must carry its reference, which hitTest sets together with the kind.
void TimelineCanvasView::activate(const Hit& hit) {
    switch (hit.kind) {
    case Hit::Kind::row: emit artistToggled(QString::fromStdString(hit.artistID)); break;
    case Hit::Kind::moment:
        emit momentActivated(hit.moment->kind == ArtHistoryTimelineMomentReference::Kind::event
                                 ? QStringLiteral("event")
                                 : QStringLiteral("connection"),
                             QString::fromStdString(hit.moment->id));
        break;
    case Hit::Kind::chapter: emit chapterActivated(QString::fromStdString(hit.chapterID)); break;
    case Hit::Kind::none: emit backgroundClicked(); break;
    }
}

void TimelineCanvasView::wheelEvent(QWheelEvent* event) {
    QPointF delta;
    // Exact pixel distances are preferred where the device sends them. Otherwise 120 units make
    // one wheel notch: with three lines per notch, a turn of 120 moves three times
    // wheelLinePoints.
    if (!event->pixelDelta().isNull()) {
        delta = event->pixelDelta();
    } else {
        const double lines = QApplication::wheelScrollLines();
        delta = QPointF(event->angleDelta()) / 120.0 * lines * wheelLinePoints;
    }
    double dx = -delta.x();
    double dy = -delta.y();
    const bool overHeader = event->position().y() < headerHeight();
    // Over the header or with Shift held, a vertical turn moves along the years. A sideways part
    // that is already there is kept, and the vertical part is dropped.
    if ((event->modifiers() & Qt::ShiftModifier) || overHeader) {
        if (dx == 0) dx = dy;
        dy = 0;
    }
    // A running eased scroll has to end here, or the next tick would overwrite the move just made.
    scrollAnimX_.active = scrollAnimY_.active = false;
    setScroll(scrollX_ + dx, scrollY_ + dy);
    event->accept();
}

void TimelineCanvasView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A press activates nothing yet. The point is kept to measure a drag, and its presence tells
    // later events that the press began on this widget.
    pressPoint_ = event->position();
    dragging_ = false;
    keys_.pointerPressed();
    scrollAnimX_.active = scrollAnimY_.active = false;
    const Hit hit = hitTest(event->position());
    if (hit.kind == Hit::Kind::moment) setMomentPointer(hoveredMoment_, momentKey(hit.artistID, *hit.moment));
}

void TimelineCanvasView::mouseMoveEvent(QMouseEvent* event) {
    if (pressPoint_ && (event->buttons() & Qt::LeftButton)) {
        const QPointF moved = event->position() - *pressPoint_;
        // Once begun, a drag lasts until release, even if the pointer comes back to where it was
        // pressed.
        if (!dragging_ && ArtHistoryDrag::isDrag(moved.x(), moved.y())) {
            dragging_ = true;
            setCursor(Qt::ClosedHandCursor);
            // A drag is no click: the pressed button lets go.
            setMomentPointer(QString(), QString());
        }
        if (dragging_) {
            horizontal_.beginTimelineDrag();
            vertical_.beginTimelineDrag();
            // The distance is the whole way from the press point, not the step since the last
            // event.
            horizontal_.dragTimeline(moved.x());
            vertical_.dragTimeline(moved.y());
        }
        return;
    }
    const Hit hit = hitTest(event->position());
    const std::string hovered = hit.kind == Hit::Kind::row ? hit.artistID : std::string();
    const QString hoveredMoment = hit.kind == Hit::Kind::moment ? momentKey(hit.artistID, *hit.moment) : QString();
    if (hoveredMoment != hoveredMoment_) {
        setMomentPointer(hoveredMoment, pressedMoment_);
        setCursor(hit.kind == Hit::Kind::none ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    if (hovered != hoveredArtist_) {
        // The bar left and the bar entered ease under their own ids, so one can fade out while the
        // other fades in.
        if (!hoveredArtist_.empty()) {
            setAnimatedTarget(QStringLiteral("hover:") + QString::fromStdString(hoveredArtist_), 0, hoverSeconds);
        }
        hoveredArtist_ = hovered;
        if (!hovered.empty()) {
            setAnimatedTarget(QStringLiteral("hover:") + QString::fromStdString(hovered), 1, hoverSeconds);
        }
        setCursor(hit.kind == Hit::Kind::none ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }
}

void TimelineCanvasView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressPoint_) return QWidget::mouseReleaseEvent(event);
    const bool wasDrag = dragging_;
    // Press state is cleared before the signals below are sent, so code they run finds no press in
    // progress. The local copy still tells a drag from a click.
    pressPoint_.reset();
    dragging_ = false;
    unsetCursor();
    // After a click the button stays lit as hovered; after a drag neither state is kept.
    setMomentPointer(wasDrag ? QString() : hoveredMoment_, QString());
    if (wasDrag) {
        horizontal_.endTimelineDrag();
        vertical_.endTimelineDrag();
        return;
    }
    // What counts is the place of release, which may differ from the press by less than a drag.
    activate(hitTest(event->position()));
}

void TimelineCanvasView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setMomentPointer(QString(), QString());
    if (!hoveredArtist_.empty()) {
        setAnimatedTarget(QStringLiteral("hover:") + QString::fromStdString(hoveredArtist_), 0, hoverSeconds);
        hoveredArtist_.clear();
        update();
    }
}

bool TimelineCanvasView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipText(help->pos());
        // With nothing to say, a tip still open from a previous spot is hidden. The event is
        // reported as handled either way.
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

// Painting ------------------------------------------------------------------------

std::vector<int> TimelineCanvasView::visibleRows(const QRectF& doc) const {
    std::vector<int> out;
    // Collects the indices of mounted rows that touch `doc`, lane by lane and from left to right
    // within each. With bars at 0–40, 60–100 and 130–180 and a view from 50 to 120, the search
    // skips the first, takes the second and stops at the third.
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        if (laneBottoms_[lane] < doc.top() || laneTops_[lane] > doc.bottom()) continue;
        const auto& rows = lanes_[lane];
        // Bars of a lane never overlap, so their ends ascend with their starts.
        auto first = std::partition_point(rows.begin(), rows.end(), [&](int i) {
            return rows_[std::size_t(i)].startX + rows_[std::size_t(i)].width < doc.left();
        });
        for (auto it = first; it != rows.end() && rows_[std::size_t(*it)].startX <= doc.right(); ++it)
            if (isMounted(rows_[std::size_t(*it)])) out.push_back(*it);
    }
    return out;
}

void TimelineCanvasView::paintEvent(QPaintEvent* event) {
    // The rebuild waits for the next turn because it must not replace rows and layout in the
    // middle of a paint. This frame is still drawn from the old layout.
    if (inputs_.displayScale != displayScale()) {
        // Moved to a screen of another scale: lay out for it on the next turn.
        QTimer::singleShot(0, this, [this] {
            inputs_.displayScale = displayScale();
            rebuild();
        });
    }
    QPainter painter(this);
    TimelineCanvasPainter(*this).paint(painter, event->region());
}

}  // namespace ovra
