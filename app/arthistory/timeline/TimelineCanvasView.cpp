#include "arthistory/timeline/TimelineCanvasView.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>

#include "arthistory/shared/ArtistFacePool.hpp"
#include "arthistory/shared/model/ArtHistoryAccentPalette.hpp"
#include "arthistory/shared/model/ArtHistoryFontSizes.hpp"
#include "arthistory/timeline/model/TimelineCanvasStyle.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "localization/TimelineText.hpp"
#include "ui/CanvasAccessibility.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "ui/model/Motion.hpp"

namespace ovra {

namespace {

constexpr double hoverSeconds = 0.12;
constexpr double appearanceSeconds = 0.18;
constexpr double discFadeSeconds = 0.2;
constexpr double scrollSeconds = 0.18;

enum FontKey {
    nameFont = 1,
    yearsFont,
    gapFont,
    momentTitleFont,
    momentTitleFocusedFont,
    momentYearFont,
    tickFont,
    chapterFont
};

QFont monoFont(int pixelSize) {
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono CJK JP")});
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Medium);
    return f;
}

QFont systemFont(int pixelSize, QFont::Weight weight) {
    QFont f = UiTheme::font(pixelSize);
    f.setWeight(weight);
    return f;
}

const QFont& fontFor(FontKey key) {
    static const QFont fonts[] = {
        QFont(),
        systemFont(ArtHistoryFontSizes::rowName, QFont::DemiBold),
        monoFont(ArtHistoryFontSizes::rowYears),
        systemFont(ArtHistoryFontSizes::rowYearsGap, QFont::Normal),
        systemFont(ArtHistoryFontSizes::momentTitle, QFont::Medium),
        systemFont(ArtHistoryFontSizes::momentTitle, QFont::DemiBold),
        monoFont(ArtHistoryFontSizes::momentYear),
        monoFont(ArtHistoryFontSizes::tickLabel),
        systemFont(ArtHistoryFontSizes::chapterHeaderTitle, QFont::DemiBold),
    };
    return fonts[key];
}

const QFontMetricsF& metricsFor(FontKey key) {
    static std::map<int, QFontMetricsF> metrics;
    auto found = metrics.find(key);
    if (found == metrics.end()) found = metrics.emplace(key, QFontMetricsF(fontFor(key))).first;
    return found->second;
}

// The em space between a row's name and years.
double canvasEmSpaceAdvance() {
    static const double advance = metricsFor(gapFont).horizontalAdvance(QChar(0x2003));
    return advance;
}

// The advance of a text in one of the canvas's fonts, remembered: the fonts
// are fixed for the process, and zoom steps and frames measure the same
// names, titles and years again.
double canvasTextAdvance(FontKey key, const QString& text) {
    static std::map<int, QHash<QString, double>> advances;
    auto& known = advances[key];
    if (const auto found = known.constFind(text); found != known.constEnd()) return *found;
    if (known.size() >= 8192) known.clear();
    const double advance = metricsFor(key).horizontalAdvance(text);
    known.insert(text, advance);
    return advance;
}

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(std::clamp(alpha, 0.0, 1.0) * c.alphaF());
    return c;
}

QColor over(const QColor& top, const QColor& bottom) {
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

QColor accentColor(ArtHistoryTimelineAccent accent, ColorScheme scheme) {
    const AccentColor c = ArtHistoryAccentPalette::color(accent, scheme);
    return QColor::fromRgbF(c.red, c.green, c.blue);
}

double prominenceOpacity(ArtHistoryTimelineProminence prominence, bool dark) {
    switch (prominence) {
    case ArtHistoryTimelineProminence::primary: return 1.0;
    case ArtHistoryTimelineProminence::related: return dark ? 0.9 : 0.84;
    case ArtHistoryTimelineProminence::subdued: return dark ? 0.72 : 0.58;
    }
    return 1.0;
}

QColor mixed(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

QString yearsText(const ArtHistoryTimelineDisplaySpan& span) {
    return QString::number(span.birthYear) + QChar(0x2013) + QString::number(span.deathYear);
}

}  // namespace

struct TimelineCanvasView::ArtistLabel {
    bool made = false;
    QString fullName;
    QString years;
    // Shared with the rows (an artwork record is large; rows are many).
    std::shared_ptr<const ArtistFace> face;
    ArtHistoryTimelineAccent accent = ArtHistoryTimelineAccent::azure;
    double nameAdvance = 0;
    double yearsAdvance = 0;
};

struct TimelineCanvasView::RowPresentation {
    std::string artistID;
    // The artist's entry in the labels, or none.
    std::optional<std::size_t> label;
    // The label's texts and the face are worked out when the row is first
    // drawn or read: a layout of thousands of artists draws a few dozen.
    mutable bool hasText = false;
    mutable QString name;  // as drawn (elided to the label frame)
    mutable QString fullName;
    mutable QString years;
    mutable bool showsYears = false;
    ArtHistoryTimelineDisplaySpan span;
    mutable std::shared_ptr<const ArtistFace> face;
    mutable bool showsFace = false;
    // The colour of the artist's movement, read with the texts (a profile
    // record is large and rows are many).
    mutable ArtHistoryTimelineAccent accent = ArtHistoryTimelineAccent::azure;
    double startX = 0, width = 0, centerY = 0;
    std::int64_t lane = 0;
    bool focused = false;
    double opacity = 1;
};

struct TimelineCanvasView::MomentPresentation {
    int label = 0;
    QString key;
    QString title;  // as drawn
    QString fullTitle;
    QString year;
    bool connection = false;
    bool focused = false;
    double opacity = 1;
    QRectF button;  // document coordinates: the 24-high click target
    double textX = 0;
    double yearX = 0;
};

// One scrolling axis of the canvas, for the controllers.
class TimelineCanvasView::Axis final : public TimelineScrollSurface {
public:
    Axis(TimelineCanvasView& view, bool horizontal) : view_(view), horizontal_(horizontal) {}
    std::optional<TimelineScrollAxis> axis() const override {
        if (!view_.hasSize_) return std::nullopt;
        if (horizontal_) return TimelineScrollAxis{view_.scrollX_, double(view_.width()), view_.documentWidth()};
        const double clip = view_.bodyViewportHeight();
        return TimelineScrollAxis{view_.scrollY_, clip, std::max(view_.layout().bodyContentHeight, clip)};
    }
    void scrollAxis(double origin, bool animated) override {
        if (animated) {
            view_.animateScroll(horizontal_, origin);
        } else if (horizontal_) {
            view_.scrollAnimX_.active = false;
            view_.setScroll(origin, view_.scrollY_);
        } else {
            view_.scrollAnimY_.active = false;
            view_.setScroll(view_.scrollX_, origin);
        }
    }

private:
    TimelineCanvasView& view_;
    bool horizontal_;
};

namespace {

class ItemAccessible final : public CanvasAccessibleItem {
public:
    ItemAccessible(TimelineCanvasView* view, QString key, QAccessibleInterface* parent)
        : CanvasAccessibleItem(parent), view_(view), key_(std::move(key)) {}
    std::optional<TimelineCanvasView::AccessibleItem> item() const {
        if (!view_) return std::nullopt;
        for (auto& candidate : view_->accessibleItems()) {
            if (keyOf(candidate) == key_) return candidate;
        }
        return std::nullopt;
    }
    static QString keyOf(const TimelineCanvasView::AccessibleItem& item) {
        if (item.target.moment) {
            return QString::fromStdString(item.target.artistID + "|" + item.target.moment->id) +
                   (item.target.moment->kind == ArtHistoryTimelineMomentReference::Kind::event ? "|e" : "|c");
        }
        return QString::fromStdString(item.target.artistID);
    }
    bool isValid() const override { return item().has_value(); }
    QString text(QAccessible::Text t) const override {
        const auto found = item();
        if (!found) return {};
        if (t == QAccessible::Name || t == QAccessible::Help) return found->name;
        return {};
    }
    QRect rect() const override {
        const auto found = item();
        if (!found || !view_) return {};
        const QRect local = found->rect.toAlignedRect();
        return QRect(view_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const auto found = item();
        s.invisible = !found;
        s.selectable = true;
        s.selected = found && found->selected;
        return s;
    }

protected:
    void press() override {
        if (const auto found = item(); found && view_) view_->activate(found->target);
    }

private:
    QPointer<TimelineCanvasView> view_;
    QString key_;
};

class CanvasAccessible final : public QAccessibleWidget {
public:
    explicit CanvasAccessible(TimelineCanvasView* canvas) : QAccessibleWidget(canvas, QAccessible::Grouping) {}
    TimelineCanvasView* view() const { return static_cast<TimelineCanvasView*>(widget()); }
    int childCount() const override { return int(view()->accessibleItems().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto items = view()->accessibleItems();
        if (index < 0 || index >= int(items.size())) return nullptr;
        const QString key = ItemAccessible::keyOf(items[std::size_t(index)]);
        return children_.get(key, [&] { return new ItemAccessible(view(), key, const_cast<CanvasAccessible*>(this)); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return children_.indexOf(child, view()->accessibleItems(), &ItemAccessible::keyOf);
    }

private:
    mutable CanvasAccessibleChildren<QString> children_;
};

QAccessibleInterface* canvasAccessibleFactory(const QString&, QObject* object) {
    if (auto* canvas = qobject_cast<TimelineCanvasView*>(object)) return new CanvasAccessible(canvas);
    return nullptr;
}

}  // namespace

TimelineCanvasView::TimelineCanvasView(QWidget* parent)
    : QWidget(parent),
      horizontal_([this](std::function<void()> f) { QTimer::singleShot(0, this, std::move(f)); }),
      horizontalAxis_(std::make_unique<Axis>(*this, true)),
      verticalAxis_(std::make_unique<Axis>(*this, false)) {
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(&canvasAccessibleFactory);
        return true;
    }();
    (void)accessibilityInstalled;
    setObjectName(QStringLiteral("timeline.canvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    animationTimer_.setInterval(16);
    connect(&animationTimer_, &QTimer::timeout, this, &TimelineCanvasView::tick);
    clock_.start();
    scheme_ = UiTheme::instance().colorScheme();
    connect(&UiTheme::instance(), &UiTheme::changed, this, [this] {
        scheme_ = UiTheme::instance().colorScheme();
        paint_.clear();
        refreshPresentation();
        update();
    });
    connect(&ArtistFacePool::instance(), &ArtistFacePool::faceReady, this, [this](const QString& keyText) {
        for (const auto& row : rows_) {
            if (!row.showsFace) continue;
            const ArtHistoryTimelineFaceKey key{row.face->artwork.id, row.face->anchor, row.accent, scheme_,
                                                ArtHistoryTimelineFaceKey::discScale(displayScale())};
            if (ArtistFacePool::discKeyText(key) != keyText) continue;
            const QString id = QStringLiteral("disc:") + QString::fromStdString(row.artistID);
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

const ArtHistoryTimelineRenderLayout& TimelineCanvasView::layout() const {
    static const ArtHistoryTimelineRenderLayout empty;
    return cache_.current() ? *cache_.current() : empty;
}

ArtHistoryTimelineScale TimelineCanvasView::scale() const {
    return cache_.key() ? cache_.key()->scale : ArtHistoryTimelineRenderLayoutBuilder::scale(inputs_);
}

double TimelineCanvasView::displayScale() const {
    if (scaleOverride_) return *scaleOverride_;
    return devicePixelRatioF();
}

void TimelineCanvasView::setDisplayScaleOverride(std::optional<double> scale) {
    if (scale && !(std::isfinite(*scale) && *scale > 0)) scale.reset();
    scaleOverride_ = scale;
    inputs_.displayScale = displayScale();
    paint_.clear();
    rebuild();
}

double TimelineCanvasView::headerHeight() const {
    return yearStripHeight + (layout().chapterBands.empty() ? 0 : chapterStripHeight);
}

double TimelineCanvasView::bodyViewportHeight() const { return std::max(0.0, height() - headerHeight()); }

double TimelineCanvasView::documentWidth() const { return TimelineScale::canvasWidth(scale(), width()); }

void TimelineCanvasView::setInputs(TimelineCanvasInputs inputs) {
    inputs_ = std::move(inputs);
    // Until the first resize the width is unknown: the scale's base applies.
    inputs_.viewportWidth = hasSize_ ? double(width()) : NAN;
    inputs_.displayScale = displayScale();
    rebuild();
}

double TimelineCanvasView::labelTextWidth(const std::string& title, std::int64_t year) const {
    const double titleWidth = std::ceil(canvasTextAdvance(momentTitleFont, QString::fromStdString(title))) + 8;
    const double yearWidth = std::ceil(canvasTextAdvance(momentYearFont, QString::number(year)));
    return titleWidth + yearWidth;
}

void TimelineCanvasView::rebuild() {
    const int before = cache_.builds();
    const double oldHeader = headerHeight();
    cache_.layout(inputs_, [this](const std::string& title, std::int64_t year) { return labelTextWidth(title, year); });
    refreshPresentation();
    if (cache_.builds() != before || oldHeader != headerHeight()) viewportChanged();
    update();
}

void TimelineCanvasView::refreshPresentation() {
    const auto& lay = layout();
    // What was shown, so that changes of focus and prominence can ease.
    // Rows that were all plain (no focus anywhere) and stay plain change
    // nothing, and are not looked up.
    const std::vector<RowPresentation> shown = std::move(rows_);
    rows_ = {};
    const bool anyFocus = inputs_.focus.kind != ArtHistoryTimelineFocus::Kind::none;
    std::unordered_map<std::string_view, const RowPresentation*> shownRows;
    if (anyFocus || shownRowsHadFocus_) {
        shownRows.reserve(shown.size());
        for (const auto& row : shown) shownRows.emplace(row.artistID, &row);
    }
    shownRowsHadFocus_ = anyFocus;
    QHash<QString, double> shownMoments;
    for (const auto& m : moments_) shownMoments.insert(m.key, m.opacity);
    lanes_.clear();
    laneTops_.clear();
    laneBottoms_.clear();
    moments_.clear();
    chapterTitles_.clear();
    if (!inputs_.projection || !inputs_.catalog) return;
    const auto& timeline = inputs_.projection->timeline;
    const auto& catalog = *inputs_.catalog;
    const ArtHistoryTimelineScale s = scale();
    const double d = inputs_.displayScale;
    const bool dark = scheme_ == ColorScheme::dark;

    // Labels outlive a zoom, not a change of artists, catalog or language.
    const auto& profiles = timeline.profiles();
    if (!labelsProjection_ || &labelsProjection_->timeline.profiles() != &profiles ||
        labelsCatalog_ != inputs_.catalog || labelsLanguage_ != inputs_.language || labels_.size() != profiles.size()) {
        labels_.assign(profiles.size(), {});
        labelsProjection_ = inputs_.projection;
        labelsCatalog_ = inputs_.catalog;
        labelsLanguage_ = inputs_.language;
    }
    // The rows' profiles as the lanes were packed, and their lifespans: no
    // lookup by identifier.
    const auto& rowProfiles = cache_.rowProfiles();
    const auto& lifespans = cache_.profileLifespans();

    std::int64_t maxLane = -1;
    rows_.reserve(lay.artistRows.size());
    for (std::size_t k = 0; k < lay.artistRows.size(); ++k) {
        const auto& entry = lay.artistRows[k];
        std::optional<std::size_t> label;
        const ArtHistoryArtistProfile* profile = nullptr;
        if (!rowProfiles.empty() && rowProfiles[k] < profiles.size()) {
            label = rowProfiles[k];
            profile = profiles[*label].get();
        } else {
            profile = timeline.profile(entry.artistID);
        }
        const auto span = label && lifespans.size() == profiles.size()
                              ? lifespans[*label]
                              : TimelineScale::displaySpan(entry.artistID, catalog);
        if (!profile || !span) continue;
        RowPresentation row;
        row.artistID = entry.artistID;
        row.label = label;
        row.span = *span;
        row.startX = TimelineScale::xPosition(span->birthYear, s, d);
        row.width = std::max(TimelineLifespanRowStyle::minimumBarWidth,
                             TimelineScale::xPosition(span->deathYear, s, d) - row.startX);
        row.centerY = entry.barCenterY;
        row.lane = entry.lane;
        const auto prominence = inputs_.focus.prominence(entry.artistID, timeline);
        row.focused = anyFocus && prominence == ArtHistoryTimelineProminence::primary;
        row.opacity = prominenceOpacity(prominence, dark);
        maxLane = std::max(maxLane, entry.lane);
        if (const auto before = shownRows.find(row.artistID); before != shownRows.end()) {
            const RowPresentation& was = *before->second;
            const QString id = QString::fromStdString(row.artistID);
            if (was.focused != row.focused) {
                const QString focusID = QStringLiteral("focus:") + id;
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
    lanes_.assign(std::size_t(maxLane + 1), {});
    laneTops_.assign(lanes_.size(), 0);
    laneBottoms_.assign(lanes_.size(), 0);
    for (const auto& entry : lay.artistRows) {
        if (entry.lane < 0 || std::size_t(entry.lane) >= lanes_.size()) continue;
        laneTops_[std::size_t(entry.lane)] = entry.originY;
        laneBottoms_[std::size_t(entry.lane)] = entry.originY + entry.height;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) lanes_[std::size_t(rows_[i].lane)].push_back(int(i));
    for (auto& lane : lanes_) {
        std::sort(lane.begin(), lane.end(), [this](int a, int b) { return rows_[a].startX < rows_[b].startX; });
    }

    for (std::size_t i = 0; i < lay.momentLabels.size(); ++i) {
        const auto& label = lay.momentLabels[i];
        MomentPresentation m;
        m.label = int(i);
        m.key = momentKey(label.artistID, label.placement.id);
        m.fullTitle = QString::fromStdString(label.title);
        m.year = QString::number(label.placement.year);
        m.connection = label.placement.id.kind == ArtHistoryTimelineMomentReference::Kind::connection;
        m.focused = inputs_.focus.isOn(label.placement.id);
        m.opacity = prominenceOpacity(inputs_.focus.prominence(label.placement.id, label.artistID), dark);
        // The label's obstacle is measured in the medium weight; the text may
        // use the whole frame of its placement (less the marker side). A
        // focused label is drawn semibold, wider: it may also take the free
        // room up to the next label of its lane, so its title shows whole.
        const auto& frame = label.placement.frame;
        double textWidth = std::max(0.0, frame.upperBound - frame.lowerBound - 12);
        if (m.focused) textWidth = std::max(textWidth, focusedLabelRoom(lay.momentLabels, i, documentWidth()));
        const double yearWidth = canvasTextAdvance(momentYearFont, m.year);
        const FontKey titleKey = m.focused ? momentTitleFocusedFont : momentTitleFont;
        const auto& titleMetrics = metricsFor(titleKey);
        const double titleRoom = std::max(0.0, textWidth - yearWidth - 8);
        m.title = canvasTextAdvance(titleKey, m.fullTitle) <= titleRoom
                      ? m.fullTitle
                      : titleMetrics.elidedText(m.fullTitle, Qt::ElideRight, titleRoom);
        const double drawn = canvasTextAdvance(titleKey, m.title) + 8 + yearWidth;
        const double anchor = label.placement.anchorX;
        if (label.placement.labelSide == ArtHistoryTimelineMomentLabelSide::trailing) {
            m.textX = anchor + 12;
            m.button = QRectF(anchor - 12, label.centerY - 12, 24 + drawn + 8, 24);
        } else {
            m.textX = anchor - 12 - drawn;
            m.button = QRectF(anchor - 12 - drawn - 8, label.centerY - 12, drawn + 8 + 24, 24);
        }
        m.yearX = m.textX + canvasTextAdvance(titleKey, m.title) + 8;
        if (const auto shown = shownMoments.constFind(m.key); shown != shownMoments.constEnd() && *shown != m.opacity) {
            const QString opacityID = QStringLiteral("mopacity:") + m.key;
            setAnimatedTransition(opacityID, animatedValue(opacityID, *shown), m.opacity, appearanceSeconds);
        }
        moments_.push_back(std::move(m));
    }
    for (const auto& chapter : inputs_.inlineChapters) {
        chapterTitles_.insert(
            QString::fromStdString(chapter.id),
            QString::fromStdString(inputs_.language == AppLanguage::japanese ? chapter.title.japanese
                                                                             : chapter.title.english));
    }
}

double TimelineCanvasView::focusedLabelRoom(const std::vector<ArtHistoryTimelineMomentLabel>& labels, std::size_t index,
                                            double documentWidth) {
    const auto& label = labels[index];
    const double anchor = label.placement.anchorX;
    const bool trailing = label.placement.labelSide == ArtHistoryTimelineMomentLabelSide::trailing;
    // The nearest label beside it in the same band, on the side it reads to;
    // else the document's edge.
    double limit = trailing ? documentWidth : 0;
    for (std::size_t j = 0; j < labels.size(); ++j) {
        const auto& other = labels[j].obstacle;
        if (j == index || other.y.upperBound < label.obstacle.y.lowerBound ||
            other.y.lowerBound > label.obstacle.y.upperBound)
            continue;
        if (trailing && other.x.lowerBound > anchor)
            limit = std::min(limit, other.x.lowerBound);
        else if (!trailing && other.x.upperBound < anchor)
            limit = std::max(limit, other.x.upperBound);
    }
    // Text from 12 beyond the marker's centre, 8 of padding at its far end
    // and 8 clear of the neighbour.
    return std::max(0.0, trailing ? limit - 8 - 8 - (anchor + 12) : (anchor - 12) - 8 - 8 - limit);
}

void TimelineCanvasView::ensureText(const RowPresentation& row) const {
    if (row.hasText) return;
    row.hasText = true;
    if (!inputs_.catalog || !inputs_.projection) return;
    const auto& nameMetrics = metricsFor(nameFont);
    // What no zoom changes comes from the labels when the row has an entry.
    ArtistLabel made;
    ArtistLabel& label = row.label && *row.label < labels_.size() ? labels_[*row.label] : made;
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
        label.yearsAdvance = metricsFor(yearsFont).horizontalAdvance(label.years);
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
    if (row.showsYears) {
        nameRoom -= canvasEmSpaceAdvance() + label.yearsAdvance;
        if (label.nameAdvance > nameRoom) row.showsYears = false;
        if (!row.showsYears) nameRoom = frame;
    }
    // A name that fits is drawn whole: only names too long are elided.
    row.name = label.nameAdvance <= nameRoom
                   ? row.fullName
                   : nameMetrics.elidedText(row.fullName, Qt::ElideRight, std::max(0.0, nameRoom));
}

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
    viewportChanged();
}

void TimelineCanvasView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Faces that failed are tried once more each time the canvas shows.
    ArtistFacePool::instance().retryFailed();
    if (inputs_.displayScale != displayScale()) {
        inputs_.displayScale = displayScale();
        rebuild();
    }
}

void TimelineCanvasView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) update();
}

void TimelineCanvasView::setScroll(double x, double y) {
    const double maxX = std::max(0.0, documentWidth() - width());
    const double maxY = std::max(0.0, layout().bodyContentHeight - bodyViewportHeight());
    x = std::isfinite(x) ? std::clamp(x, 0.0, maxX) : scrollX_;
    y = std::isfinite(y) ? std::clamp(y, 0.0, maxY) : scrollY_;
    if (x == scrollX_ && y == scrollY_) return;
    const bool movedX = x != scrollX_;
    const double dpr = displayScale();
    const double shiftX = TimelineScale::snap(scrollX_, dpr) - TimelineScale::snap(x, dpr);
    const double shiftY = TimelineScale::snap(scrollY_, dpr) - TimelineScale::snap(y, dpr);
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
    const int header = int(headerHeight());
    const int bodyHeight = height() - header;
    const bool moves = !straightforward_ && screenScale == std::round(screenScale) && dx == std::round(dx) &&
                       dy == std::round(dy) && std::abs(dx) < width() && std::abs(dy) < bodyHeight;
    if (!moves) {
        update();
        return;
    }
    // The year strip and chapter headers follow the scroll: drawn anew.
    if (dx != 0) update(QRect(0, 0, width(), header));
    scroll(int(dx), int(dy), QRect(0, header, width(), bodyHeight));
}

void TimelineCanvasView::animateScroll(bool horizontal, double to) {
    if (UiTheme::instance().reduceMotion()) {
        horizontal ? setScroll(to, scrollY_) : setScroll(scrollX_, to);
        return;
    }
    ScrollAnimation& anim = horizontal ? scrollAnimX_ : scrollAnimY_;
    anim = {true, horizontal ? scrollX_ : scrollY_, to, clock_.elapsed()};
    if (!animationTimer_.isActive()) animationTimer_.start();
}

void TimelineCanvasView::centerYear(std::int64_t year, bool animated) {
    const ArtHistoryTimelineScale s = scale();
    horizontal_.scrollToCenter(TimelineScale::xPosition(year, s, displayScale()), 0,
                               TimelineScale::canvasWidth(s, width()), animated);
}

void TimelineCanvasView::showTarget(const ArtHistoryTimelineScrollTarget& target, double trailingOcclusion,
                                    bool animated) {
    const auto destination = layout().scrollDestination(target);
    if (!destination) return;
    const double visible = std::max(0.0, width() - std::max(0.0, trailingOcclusion));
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

double TimelineCanvasView::animatedValue(const QString& id, double target) {
    auto found = animations_.find(id);
    if (found == animations_.end()) return target;
    const Animation& a = *found;
    const double t = a.seconds > 0 ? (clock_.elapsed() - a.start) / (1000.0 * a.seconds) : 1;
    if (t >= 1) return a.to;
    return a.from + (a.to - a.from) * motionProgress(MotionCurve::easeOut, std::max(0.0, t));
}

void TimelineCanvasView::setAnimatedTarget(const QString& id, double target, double seconds) {
    const double current = animatedValue(id, target);
    if (seconds <= 0 || UiTheme::instance().reduceMotion()) {
        animations_.insert(id, Animation{target, target, clock_.elapsed(), 0});
        return;
    }
    animations_.insert(id, Animation{current, target, clock_.elapsed(), seconds});
    if (!animationTimer_.isActive()) animationTimer_.start();
}

void TimelineCanvasView::setAnimatedTransition(const QString& id, double from, double to, double seconds) {
    if (seconds <= 0 || UiTheme::instance().reduceMotion() || from == to) {
        // Readers pass the settled value as their default.
        animations_.remove(id);
        return;
    }
    animations_.insert(id, Animation{from, to, clock_.elapsed(), seconds});
    if (!animationTimer_.isActive()) animationTimer_.start();
}

QString TimelineCanvasView::momentKey(const std::string& artistID, const ArtHistoryTimelineMomentReference& moment) {
    return QString::fromStdString(artistID) +
           (moment.kind == ArtHistoryTimelineMomentReference::Kind::event ? QStringLiteral("|e|")
                                                                          : QStringLiteral("|c|")) +
           QString::fromStdString(moment.id);
}

QString TimelineCanvasView::momentTitle(const QString& key) const {
    for (const auto& m : moments_)
        if (m.key == key) return m.title;
    return {};
}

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
    QStringList touched{hoveredMoment_, pressedMoment_, hovered, pressed};
    touched.removeAll(QString());
    touched.removeDuplicates();
    // The feedback each touched button shows now, before the change.
    std::vector<ControlPointerFeedback> before;
    for (const QString& key : touched) before.push_back(momentFeedback(key));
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
    const qint64 now = clock_.elapsed();
    bool live = false;
    // Finished entries go: readers pass the settled value as their default.
    for (auto it = animations_.begin(); it != animations_.end();) {
        if (it->seconds > 0 && now - it->start < it->seconds * 1000) {
            live = true;
            ++it;
        } else {
            it = animations_.erase(it);
        }
    }
    for (ScrollAnimation* anim : {&scrollAnimX_, &scrollAnimY_}) {
        if (!anim->active) continue;
        const double t = (now - anim->start) / (1000.0 * scrollSeconds);
        const double value =
            t >= 1 ? anim->to : anim->from + (anim->to - anim->from) * motionProgress(MotionCurve::easeOut, t);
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

bool TimelineCanvasView::isMounted(const RowPresentation& row) const {
    return !mounting_ || TimelineRowMounting::isMounted(row.startX, row.width, row.centerY, *mounting_);
}

bool TimelineCanvasView::isRowMounted(const std::string& artistID) const {
    for (const auto& row : rows_)
        if (row.artistID == artistID) return isMounted(row);
    return false;
}

QRectF TimelineCanvasView::chapterHeaderRect(const std::string& chapterID) const {
    const auto& bands = layout().chapterBands;
    const auto band = std::find_if(bands.begin(), bands.end(), [&](const auto& b) { return b.id == chapterID; });
    if (band == bands.end()) return {};
    const double dpr = displayScale();
    const double x0 = TimelineScale::snap(scrollX_, dpr);
    const PixelRange range = TimelineChapterHeader::visibleRange(horizontal_.scroller().metrics().value, band->startX,
                                                                 band->width, documentWidth(), width(), dpr);
    if (range.upper - range.lower <= 0) return {};
    return QRectF(band->startX + range.lower - x0, yearStripHeight + 4, range.upper - range.lower,
                  TimelineChapterHeader::height);
}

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
    const QPointF doc(point.x() + scrollX_, point.y() - headerHeight() + scrollY_);
    for (const auto& m : moments_) {
        if (m.button.contains(doc)) {
            const auto& label = layout().momentLabels[std::size_t(m.label)];
            hit.kind = Hit::Kind::moment;
            hit.artistID = label.artistID;
            hit.moment = label.placement.id;
            return hit;
        }
    }
    for (const auto& row : rows_) {
        if (isMounted(row) && QRectF(row.startX, row.centerY - 20, row.width, 40).contains(doc)) {
            hit.kind = Hit::Kind::row;
            hit.artistID = row.artistID;
            return hit;
        }
    }
    return hit;
}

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

std::vector<TimelineCanvasView::AccessibleItem> TimelineCanvasView::accessibleItems() const {
    std::vector<AccessibleItem> items;
    const QRectF visible = visibleDocumentRect();
    const QPointF offset(-scrollX_, headerHeight() - scrollY_);
    for (const auto& row : rows_) {
        const QRectF rect(row.startX, row.centerY - 20, row.width, 40);
        if (!rect.intersects(visible) || !isMounted(row)) continue;
        AccessibleItem item;
        ensureText(row);
        item.name = row.fullName + QStringLiteral(", ") + row.years;
        item.rect = rect.translated(offset);
        item.selected = row.focused;
        item.target.kind = Hit::Kind::row;
        item.target.artistID = row.artistID;
        items.push_back(std::move(item));
    }
    for (const auto& m : moments_) {
        if (!m.button.intersects(visible)) continue;
        const auto& label = layout().momentLabels[std::size_t(m.label)];
        AccessibleItem item;
        item.name = m.year + QStringLiteral(", ") + m.fullTitle;
        item.rect = m.button.translated(offset);
        item.selected = m.focused;
        item.target.kind = Hit::Kind::moment;
        item.target.artistID = label.artistID;
        item.target.moment = label.placement.id;
        items.push_back(std::move(item));
    }
    const QString explore = QString::fromStdString(localized(TimelineText::exploreEra, inputs_.language));
    for (const auto& band : layout().chapterBands) {
        const QRectF rect = chapterHeaderRect(band.id);
        if (rect.isEmpty()) continue;
        AccessibleItem item;
        item.name = chapterTitles_.value(QString::fromStdString(band.id)) + QStringLiteral(", ") + explore;
        item.rect = rect;
        item.selected = inputs_.selectedChapterID == band.id;
        item.target.kind = Hit::Kind::chapter;
        item.target.chapterID = band.id;
        items.push_back(std::move(item));
    }
    return items;
}

void TimelineCanvasView::wheelEvent(QWheelEvent* event) {
    QPointF delta;
    if (!event->pixelDelta().isNull()) {
        delta = event->pixelDelta();
    } else {
        const double lines = QApplication::wheelScrollLines();
        delta = QPointF(event->angleDelta()) / 120.0 * lines * wheelLinePoints;
    }
    double dx = -delta.x();
    double dy = -delta.y();
    const bool overHeader = event->position().y() < headerHeight();
    if ((event->modifiers() & Qt::ShiftModifier) || overHeader) {
        if (dx == 0) dx = dy;
        dy = 0;
    }
    scrollAnimX_.active = scrollAnimY_.active = false;
    setScroll(scrollX_ + dx, scrollY_ + dy);
    event->accept();
}

void TimelineCanvasView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressPoint_ = event->position();
    dragging_ = false;
    scrollAnimX_.active = scrollAnimY_.active = false;
    const Hit hit = hitTest(event->position());
    if (hit.kind == Hit::Kind::moment) setMomentPointer(hoveredMoment_, momentKey(hit.artistID, *hit.moment));
}

void TimelineCanvasView::mouseMoveEvent(QMouseEvent* event) {
    if (pressPoint_ && (event->buttons() & Qt::LeftButton)) {
        const QPointF moved = event->position() - *pressPoint_;
        if (!dragging_ && std::hypot(moved.x(), moved.y()) > dragThreshold) {
            dragging_ = true;
            setCursor(Qt::ClosedHandCursor);
            // A drag is no click: the pressed button lets go.
            setMomentPointer(QString(), QString());
        }
        if (dragging_) {
            horizontal_.beginTimelineDrag();
            vertical_.beginTimelineDrag();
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
    pressPoint_.reset();
    dragging_ = false;
    unsetCursor();
    setMomentPointer(wasDrag ? QString() : hoveredMoment_, QString());
    if (wasDrag) {
        horizontal_.endTimelineDrag();
        vertical_.endTimelineDrag();
        return;
    }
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
        const Hit hit = hitTest(help->pos());
        QString text;
        if (hit.kind == Hit::Kind::row) {
            for (const auto& row : rows_)
                if (row.artistID == hit.artistID) {
                    ensureText(row);
                    text = row.fullName + QStringLiteral(", ") + row.years;
                }
        } else if (hit.kind == Hit::Kind::chapter) {
            text = chapterTitles_.value(QString::fromStdString(hit.chapterID));
        } else if (hit.kind == Hit::Kind::moment) {
            for (const auto& m : moments_) {
                const auto& label = layout().momentLabels[std::size_t(m.label)];
                if (label.artistID == hit.artistID && label.placement.id == *hit.moment)
                    text = m.year + QStringLiteral("  ") + m.fullTitle;
            }
        }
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
    if (inputs_.displayScale != displayScale()) {
        // Moved to a screen of another scale: lay out for it on the next turn.
        QTimer::singleShot(0, this, [this] {
            inputs_.displayScale = displayScale();
            rebuild();
        });
    }
    QPainter painter(this);
    const UiTheme& theme = UiTheme::instance();
    // The cached drawing covers every pixel of the body itself (the chapter
    // bands are opaque, the canvas colour fills only what they leave), and
    // the header paints its own ground: no pass over the whole viewport.
    painter.fillRect(rect(), theme.canvas());
    const double dpr = displayScale();
    const QRectF body(0, headerHeight(), width(), bodyViewportHeight());
    const QRectF exposed = body.intersected(QRectF(event->rect()));
    if (!exposed.isEmpty()) {
        const QPointF origin(-TimelineScale::snap(scrollX_, dpr), headerHeight() - TimelineScale::snap(scrollY_, dpr));
        // What the exposed part of the body shows, with room for what
        // reaches past its item's bounds (glows, markers, pressed buttons),
        // so that a strip painted beside moved pixels meets them.
        const QRectF doc = exposed.translated(-origin).adjusted(-cullMargin, -cullMargin, cullMargin, cullMargin);
        painter.save();
        painter.setClipRect(body);
        painter.translate(origin);
        if (straightforward_) {
            paintStraightforward(painter, doc);
        } else {
            paintCached(painter, doc);
        }
        painter.restore();
    }
    if (event->rect().top() < headerHeight()) paintHeader(painter);
}

void TimelineCanvasView::paintCached(QPainter& painter, const QRectF& doc) {
    const UiTheme& theme = UiTheme::instance();
    const auto& lay = layout();
    const QColor canvas = theme.canvas();
    const QColor primary = theme.primary();
    const QColor secondary = theme.secondary();
    const double gridHeight = lay.bodyContentHeight;
    const double top = std::max(0.0, doc.top());
    const double bottom = std::min(gridHeight, doc.bottom());

    // Bands and rules as opaque fills of pre-mixed colours.
    const auto bandUnder = [&](double x) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < lay.chapterBands.size(); ++i) {
            const auto& band = lay.chapterBands[i];
            if (x >= band.startX && x < band.startX + band.width) return i;
        }
        return std::nullopt;
    };
    // The canvas colour where no band lies: beside the bands down to the
    // grid's end, and the whole width below it.
    std::vector<std::pair<double, double>> covered;
    for (std::size_t i = 0; i < lay.chapterBands.size(); ++i) {
        const auto& band = lay.chapterBands[i];
        if (band.startX > doc.right() || band.startX + band.width < doc.left()) continue;
        painter.fillRect(QRectF(band.startX, top, band.width, std::max(0.0, bottom - top)),
                         over(withAlpha(primary, TimelineGridStyle::bandOpacity(i)), canvas));
        covered.emplace_back(band.startX, band.startX + band.width);
    }
    for (const auto& tick : lay.tickMarks) {
        if (tick.x + 1 < doc.left() || tick.x > doc.right()) continue;
        const auto band = bandUnder(tick.x);
        const QColor ground = band ? over(withAlpha(primary, TimelineGridStyle::bandOpacity(*band)), canvas) : canvas;
        painter.fillRect(QRectF(tick.x, top, 1, std::max(0.0, bottom - top)),
                         over(withAlpha(secondary, TimelineGridStyle::ruleOpacity(tick.year)), ground));
    }
    const double timelineWidth = TimelineScale::timelineWidth(scale());
    const QColor laneRule = withAlpha(secondary, TimelineGridStyle::laneRuleOpacity);
    for (const auto& lane : lay.artistLaneRows) {
        const double y = lane.originY + lane.height;
        if (y < doc.top() || y > doc.bottom()) continue;
        painter.fillRect(
            QRectF(std::max(0.0, doc.left()), y, std::min(timelineWidth, doc.right()) - std::max(0.0, doc.left()), 1),
            laneRule);
    }
    paintMoments(painter, doc, true);
    paintRows(painter, doc, true);
}

void TimelineCanvasView::paintStraightforward(QPainter& painter, const QRectF& doc) {
    const UiTheme& theme = UiTheme::instance();
    const auto& lay = layout();
    const QColor primary = theme.primary();
    const QColor secondary = theme.secondary();
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < lay.chapterBands.size(); ++i) {
        const auto& band = lay.chapterBands[i];
        painter.fillRect(QRectF(band.startX, 0, band.width, lay.bodyContentHeight),
                         withAlpha(primary, TimelineGridStyle::bandOpacity(i)));
    }
    for (const auto& tick : lay.tickMarks) {
        painter.fillRect(QRectF(tick.x, 0, 1, lay.bodyContentHeight),
                         withAlpha(secondary, TimelineGridStyle::ruleOpacity(tick.year)));
    }
    const double timelineWidth = TimelineScale::timelineWidth(scale());
    for (const auto& lane : lay.artistLaneRows) {
        painter.fillRect(QRectF(0, lane.originY + lane.height, timelineWidth, 1),
                         withAlpha(secondary, TimelineGridStyle::laneRuleOpacity));
    }
    paintMoments(painter, doc, false);
    paintRows(painter, doc, false);
}

void TimelineCanvasView::paintRows(QPainter& painter, const QRectF& doc, bool cached) {
    const UiTheme& theme = UiTheme::instance();
    const bool dark = scheme_ == ColorScheme::dark;
    const double dpr = displayScale();
    const QColor primary = theme.primary();
    const QColor canvas = theme.canvas();
    const int discScale = ArtHistoryTimelineFaceKey::discScale(dpr);
    auto& faces = ArtistFacePool::instance();
    const auto& nameMetrics = metricsFor(nameFont);
    const double nameAscent = nameMetrics.ascent();
    const double nameHeight = nameMetrics.height();

    std::vector<int> indices;
    if (cached) {
        indices = visibleRows(doc);
    } else {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (isMounted(rows_[i])) indices.push_back(int(i));
    }
    for (const int index : indices) {
        const RowPresentation& row = rows_[std::size_t(index)];
        ensureText(row);
        const QString id = QString::fromStdString(row.artistID);
        const double hover = animatedValue(QStringLiteral("hover:") + id, row.artistID == hoveredArtist_ ? 1 : 0);
        const bool hovered = hover > 0.5;
        // Focus eases in and out (0 = plain bar, 1 = focused bar).
        const double focus = animatedValue(QStringLiteral("focus:") + id, row.focused ? 1 : 0);
        const double opacity = animatedValue(QStringLiteral("opacity:") + id, row.opacity);
        // Sprites only for settled looks: easing frames would fill the cache.
        const bool sprites = cached && (hover == 0 || hover == 1) && (focus == 0 || focus == 1);
        const QColor accent = accentColor(row.accent, scheme_);
        const QColor fill = withAlpha(accent, lerp(TimelineLifespanRowStyle::barFillOpacity(false),
                                                   TimelineLifespanRowStyle::barFillOpacity(true), focus));
        const QColor outline = withAlpha(primary, lerp(TimelineLifespanRowStyle::outlineOpacity(false, hovered),
                                                       TimelineLifespanRowStyle::outlineOpacity(true, hovered), focus));
        const double washAlpha = (1 - focus) * (dark ? 0.1 : 0.06) * hover;
        const QColor wash = washAlpha > 0 ? withAlpha(dark ? QColor(Qt::white) : QColor(Qt::black), washAlpha)
                                          : QColor(Qt::transparent);
        const QColor focusedText = dark ? withAlpha(Qt::black, 0.82) : QColor(Qt::white);
        const QColor textColor = focus >= 1 ? focusedText : focus <= 0 ? primary : mixed(primary, focusedText, focus);
        painter.setOpacity(opacity);

        const auto capsule = [&](double x, double y, double w, double h, QColor fillColor, QColor washColor,
                                 QColor outlineColor) {
            if (!sprites || w < h) {
                QPainterPath path;
                path.addRoundedRect(QRectF(x, y, w, h), std::min(h, w) / 2, std::min(h, w) / 2);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.fillPath(path, fillColor);
                if (washColor.alpha() > 0) painter.fillPath(path, washColor);
                if (outlineColor.alpha() > 0) {
                    QPainterPath inner;
                    inner.addRoundedRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1), (std::min(h, w) - 1) / 2,
                                         (std::min(h, w) - 1) / 2);
                    painter.strokePath(inner, QPen(outlineColor, 1));
                }
                return;
            }
            // Ends and fill on whole device pixels, blitted without
            // smoothing: the pieces meet on pixel edges, with no seam.
            const double left = TimelineScale::snap(x, dpr), right = TimelineScale::snap(x + w, dpr);
            const double top = TimelineScale::snap(y, dpr), bottom = TimelineScale::snap(y + h, dpr);
            const QImage& ends = paint_.capsuleEnds(bottom - top, fillColor, washColor, outlineColor, dpr);
            const int pixelHalf = ends.width() / 2;
            const double half = pixelHalf / dpr;
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(QRectF(left, top, half, bottom - top), ends, QRectF(0, 0, pixelHalf, ends.height()));
            painter.drawImage(QRectF(right - half, top, half, bottom - top), ends,
                              QRectF(pixelHalf, 0, pixelHalf, ends.height()));
            const QRectF middle(left + half, top, std::max(0.0, right - left - 2 * half), bottom - top);
            painter.fillRect(middle, fillColor);
            if (washColor.alpha() > 0) painter.fillRect(middle, washColor);
            if (outlineColor.alpha() > 0) {
                const double line = TimelineScale::snap(1, dpr);
                painter.fillRect(QRectF(middle.left(), top, middle.width(), line), outlineColor);
                painter.fillRect(QRectF(middle.left(), bottom - line, middle.width(), line), outlineColor);
            }
            painter.restore();
        };

        if (focus > 0) {
            const double gh = TimelineLifespanRowStyle::glowHeight;
            capsule(row.startX - 5, row.centerY - gh / 2, row.width + 10, gh,
                    withAlpha(accent, TimelineLifespanRowStyle::glowOpacity(dark) * focus), Qt::transparent,
                    Qt::transparent);
            capsule(row.startX, row.centerY - 11 + 2, row.width, 22, withAlpha(accent, 0.2 * focus), Qt::transparent,
                    Qt::transparent);
        }
        const double h =
            lerp(TimelineLifespanRowStyle::barHeight(false), TimelineLifespanRowStyle::barHeight(true), focus);
        capsule(row.startX, row.centerY - h / 2, row.width, h, fill, wash, outline);

        // Label.
        const double inset = TimelineLifespanRowStyle::leadingInset(row.face != nullptr, row.width);
        const double textTop = row.centerY - nameHeight / 2;
        painter.setPen(textColor);
        if (!row.name.isEmpty()) {
            if (cached) {
                // On the Latin baseline, whatever fonts the name needs.
                paint_.drawText(painter, QPointF(row.startX + inset, textTop + nameAscent), row.name, fontFor(nameFont),
                                nameFont);
            } else {
                painter.setFont(fontFor(nameFont));
                painter.drawText(QPointF(row.startX + inset, textTop + nameAscent), row.name);
            }
        }
        if (row.showsYears) {
            const double x = row.startX + inset + canvasTextAdvance(nameFont, row.name) + canvasEmSpaceAdvance();
            const double baseline = textTop + nameAscent - 0.5;
            painter.setPen(withAlpha(textColor, 0.72));
            if (cached) {
                paint_.drawText(painter, QPointF(x, baseline), row.years, fontFor(yearsFont), yearsFont);
            } else {
                painter.setFont(fontFor(yearsFont));
                painter.drawText(QPointF(x, baseline), row.years);
            }
        }

        // Face disc.
        if (row.showsFace) {
            const QRectF discRect(row.startX, row.centerY - 16, 32, 32);
            const ArtHistoryTimelineFaceKey key{row.face->artwork.id, row.face->anchor, row.accent, scheme_, discScale};
            const QImage disc = faces.disc(key, row.face->artwork, images_);
            const double fade = disc.isNull() ? 0 : animatedValue(QStringLiteral("disc:") + id, 1);
            if (fade < 1) {
                if (cached) {
                    painter.drawImage(discRect, paint_.facePlaceholder(canvas, accent, dpr));
                } else {
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(canvas);
                    painter.drawEllipse(discRect.adjusted(1, 1, -1, -1));
                    painter.setBrush(Qt::NoBrush);
                    painter.setPen(QPen(accent, 2));
                    painter.drawEllipse(discRect.adjusted(2, 2, -2, -2));
                }
            }
            if (!disc.isNull()) {
                painter.setOpacity(opacity * fade);
                painter.drawImage(discRect, disc);
                painter.setOpacity(opacity);
            }
        }
    }
    painter.setOpacity(1);
}

void TimelineCanvasView::paintMoments(QPainter& painter, const QRectF& doc, bool cached) {
    const UiTheme& theme = UiTheme::instance();
    const bool dark = scheme_ == ColorScheme::dark;
    const double dpr = displayScale();
    const QColor primary = theme.primary();
    const QColor secondary = theme.secondary();
    const QColor canvas = theme.canvas();
    const auto& lay = layout();
    const QColor guide = withAlpha(primary, 0.18);
    for (const auto& m : moments_) {
        const auto& label = lay.momentLabels[std::size_t(m.label)];
        const bool visible = m.button.intersects(doc) ||
                             (label.placement.anchorX >= doc.left() - 1 && label.placement.anchorX <= doc.right() + 1);
        if (cached && !visible) continue;
        painter.setOpacity(animatedValue(QStringLiteral("mopacity:") + m.key, m.opacity));
        for (const auto& piece : label.guide) {
            painter.fillRect(
                QRectF(label.placement.anchorX - 0.5, piece.lowerBound, 1, piece.upperBound - piece.lowerBound), guide);
        }
        // The button's pointer feedback: a wash in its rounded shape, and
        // the whole button a little smaller while pressed.
        const ControlPointerFeedback feedback = momentFeedback(m.key);
        painter.save();
        if (feedback.scale != 1) {
            const QPointF centre = m.button.center();
            painter.translate(centre);
            painter.scale(feedback.scale, feedback.scale);
            painter.translate(-centre);
        }
        if (feedback.washOpacity > 0) {
            QPainterPath shape;
            shape.addRoundedRect(m.button, 8, 8);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(
                shape, withAlpha(feedback.washIsWhite ? QColor(Qt::white) : QColor(Qt::black), feedback.washOpacity));
        }
        const QColor halo = withAlpha(primary, dark ? 0.14 : 0.09);
        const QColor fill = m.connection ? canvas : withAlpha(Qt::white, dark ? 0.88 : 0.96);
        const QColor stroke = withAlpha(primary, m.focused ? 1.0 : 0.62);
        const QRectF markerRect(label.placement.anchorX - 8, label.centerY - 8, 16, 16);
        if (cached) {
            painter.drawImage(markerRect, paint_.marker(m.connection, m.focused, halo, fill, stroke, dpr));
        } else {
            painter.setRenderHint(QPainter::Antialiasing);
            if (m.focused) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(halo);
                painter.drawEllipse(markerRect);
            }
            const double d = m.focused ? 9 : 7;
            painter.setBrush(fill);
            painter.setPen(m.connection ? QPen(stroke, m.focused ? 2 : 1.5) : QPen(Qt::NoPen));
            painter.drawEllipse(QRectF(label.placement.anchorX - d / 2, label.centerY - d / 2, d, d));
        }
        const FontKey titleKey = m.focused ? momentTitleFocusedFont : momentTitleFont;
        const auto& titleMetrics = metricsFor(titleKey);
        const double baseline = label.centerY - titleMetrics.height() / 2 + titleMetrics.ascent();
        painter.setPen(primary);
        if (cached) {
            paint_.drawText(painter, QPointF(m.textX, baseline), m.title, fontFor(titleKey), titleKey);
            painter.setPen(secondary);
            paint_.drawText(painter, QPointF(m.yearX, baseline), m.year, fontFor(momentYearFont), momentYearFont);
        } else {
            painter.setFont(fontFor(titleKey));
            painter.drawText(QPointF(m.textX, baseline), m.title);
            painter.setPen(secondary);
            painter.setFont(fontFor(momentYearFont));
            painter.drawText(QPointF(m.yearX, baseline), m.year);
        }
        painter.restore();
    }
    painter.setOpacity(1);
}

void TimelineCanvasView::paintHeader(QPainter& painter) {
    const UiTheme& theme = UiTheme::instance();
    const auto& lay = layout();
    const double dpr = displayScale();
    const double x0 = TimelineScale::snap(scrollX_, dpr);
    painter.fillRect(QRectF(0, 0, width(), headerHeight()), theme.canvas());
    painter.setPen(theme.secondary());
    const auto& tickMetrics = metricsFor(tickFont);
    for (const auto& tick : lay.tickMarks) {
        const double cx = TimelineScale::snap(tick.x, dpr) + 0.5 - x0;
        if (cx < -60 || cx > width() + 60) continue;
        const QString text = QString::number(tick.year);
        const double w = tickMetrics.horizontalAdvance(text);
        const QPointF topLeft(cx - w / 2, TimelineGridStyle::tickLabelCenterY - tickMetrics.height() / 2);
        if (straightforward_) {
            painter.setFont(fontFor(tickFont));
            painter.drawText(QPointF(topLeft.x(), topLeft.y() + tickMetrics.ascent()), text);
        } else {
            painter.setFont(fontFor(tickFont));
            painter.drawStaticText(topLeft, paint_.text(text, fontFor(tickFont), tickFont));
        }
    }
    if (lay.chapterBands.empty()) return;
    const auto& titleMetrics = metricsFor(chapterFont);
    const int iconSize = ArtHistoryFontSizes::chapterHeaderSymbol + 2;
    for (const auto& band : lay.chapterBands) {
        const QRectF frame = chapterHeaderRect(band.id);
        if (frame.isEmpty()) continue;
        // Selected while the shown panel describes the chapter.
        const bool selected = inputs_.selectedChapterID == band.id;
        const QColor foreground = selected ? theme.primary() : theme.secondary();
        painter.save();
        painter.setClipRect(frame);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(over(withAlpha(theme.primary(), selected ? 0.1 : 0.04), theme.canvas()));
        painter.drawRoundedRect(frame, 7, 7);
        double x = frame.left() + 8;
        const QPixmap icon = IconRegistry::pixmap(QStringLiteral("book.pages"), iconSize, foreground, dpr);
        painter.drawPixmap(QPointF(x, frame.center().y() - iconSize / 2.0), icon);
        x += iconSize + 4;
        painter.setPen(foreground);
        const QString title = chapterTitles_.value(QString::fromStdString(band.id));
        paint_.drawText(painter, QPointF(x, frame.center().y() - titleMetrics.height() / 2 + titleMetrics.ascent()),
                        title, fontFor(chapterFont), chapterFont);
        painter.restore();
    }
}

}  // namespace ovra
