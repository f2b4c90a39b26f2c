/*
 * Paints the artists as rows in one scrolling viewport, with no widget per row, and answers
 * pointer, keyboard and screen readers itself. shown_ holds positions in the choices, and
 * rowRect() and rowAt() convert between row numbers and viewport points for painting, hit tests
 * and accessibility alike. A click, a key or an accessible press ends in activate(), which calls
 * the toggle callback and then asks the selection callback for the outcome. Hover, press and
 * current row are row numbers, so setShown() has to reset them, whereas fades are keyed by artist
 * id and outlast a query.
 */
#include "arthistory/timeline/TimelineArtistFilterRows.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "ui/IconRegistry.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/UiTheme.hpp"
#include "ui/model/PointerFeedback.hpp"
#include "ui/CanvasAccessibility.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

// Distance from one row's top to the next. The gap is part of the pitch but not of the row, which
// rowAt() relies on.
constexpr int rowPitch = TimelineArtistFilterRows::rowHeight + TimelineArtistFilterRows::rowSpacing;
constexpr double focusRingWidth = 2;

QFont titleFont() {
    QFont f = UiTheme::font(12);
    f.setWeight(QFont::Medium);
    return f;
}

// One shown row for screen readers: a checkable button named after the
// artist, found again by the artist's id while the query changes.
class RowAccessible final : public CanvasAccessibleItem {
public:
    RowAccessible(TimelineArtistFilterRows* rows, std::string artistID, QAccessibleInterface* parent)
        : CanvasAccessibleItem(parent), rows_(rows), artistID_(std::move(artistID)) {}

    // Searched afresh on each call, since the artist's row number shifts with the query. Empty
    // when the query hides the artist or the list is gone.
    std::optional<int> row() const {
        if (!rows_) return std::nullopt;
        for (int i = 0; i < rows_->shownCount(); ++i)
            if (rows_->shownChoice(i).artistID == artistID_) return i;
        return std::nullopt;
    }
    // The guarded pointer turns null when the list is destroyed. An artist hidden by the query
    // stays valid and is reported as invisible instead.
    bool isValid() const override { return rows_ != nullptr; }
    QString text(QAccessible::Text t) const override {
        const auto found = row();
        if (!found) return {};
        if (t == QAccessible::Name) return qs(rows_->shownChoice(*found).name);
        // The identifier the rows had as widgets.
        if (t == QAccessible::UserText) return qs("timeline.filter.artist." + artistID_);
        return {};
    }
    QRect rect() const override {
        const auto found = row();
        if (!found) return {};
        const QRect local = rows_->rowRect(*found);
        return QRect(rows_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const auto found = row();
        s.invisible = !found;
        if (!found) return s;
        s.offscreen = !rows_->viewport()->rect().intersects(rows_->rowRect(*found));
        s.focusable = true;
        s.focused = rows_->hasFocus() && rows_->currentRow() == found;
        s.checkable = true;
        s.checked = rows_->selectionAmount(*found) >= 0.5;
        s.selectable = true;
        s.selected = s.checked;
        return s;
    }
    // A row is pressed or toggled alike.
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction()) press();
    }

protected:
    void press() override {
        if (const auto found = row()) rows_->activate(*found);
    }

private:
    QPointer<TimelineArtistFilterRows> rows_;
    std::string artistID_;
};

// The list as screen readers see it. Children are made on request and kept by artist id, so one
// item follows its artist from query to query.
class RowsAccessible final : public QAccessibleWidget {
public:
    explicit RowsAccessible(TimelineArtistFilterRows* rows) : QAccessibleWidget(rows, QAccessible::List) {}
    TimelineArtistFilterRows* rows() const { return static_cast<TimelineArtistFilterRows*>(widget()); }
    int childCount() const override { return rows()->shownCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= rows()->shownCount()) return nullptr;
        const std::string& id = rows()->shownChoice(index).artistID;
        return children_.get(id, [&] { return new RowAccessible(rows(), id, const_cast<RowsAccessible*>(this)); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Checked before the cast, which would be undefined for an interface that is not one of
        // these rows.
        if (!children_.holds(child)) return -1;
        if (const auto row = static_cast<const RowAccessible*>(child)->row()) return *row;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Accessibility asks in screen coordinates. A point in a gap or the padding hits no row
        // and yields no child.
        const QPoint local = rows()->viewport()->mapFromGlobal(QPoint(x, y));
        if (const auto row = rows()->rowAt(local)) return child(*row);
        return nullptr;
    }

private:
    mutable CanvasAccessibleChildren<std::string> children_;
};

QAccessibleInterface* rowsAccessibleFactory(const QString&, QObject* object) {
    // Qt offers the factory objects of other classes too; null leaves those to other factories.
    if (auto* rows = qobject_cast<TimelineArtistFilterRows*>(object)) return new RowsAccessible(rows);
    return nullptr;
}

}  // namespace

TimelineArtistFilterRows::TimelineArtistFilterRows(const TimelineArtistChoices& choices, IsSelected isSelected,
                                                   Toggle toggle, QWidget* parent)
    : QAbstractScrollArea(parent), choices_(choices), isSelected_(std::move(isSelected)), toggle_(std::move(toggle)) {
    // A static initialiser runs once, so the factory is installed a single time however many lists
    // are made.
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(&rowsAccessibleFactory);
        return true;
    }();
    (void)accessibilityInstalled;
    setFrameShape(QFrame::NoFrame);
    // Focus comes by Tab and not by clicking, so a click on a row leaves it in the search field.
    setFocusPolicy(Qt::TabFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves arrive only while a button is down and hover would not show.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAttribute(Qt::WA_TranslucentBackground);
    installCapsuleScroller(this);
    verticalScrollBar()->setSingleStep(rowPitch);
    connect(&UiTheme::instance(), &UiTheme::changed, viewport(), qOverload<>(&QWidget::update));
}

TimelineArtistFilterRows::~TimelineArtistFilterRows() = default;

int TimelineArtistFilterRows::heightFor(int count) {
    // An empty list counts as one row. Three rows need three heights, two gaps and the padding at
    // both ends, up to the maximum, beyond which the list scrolls.
    const int n = std::max(1, count);
    return std::min(maximumHeight, rowHeight * n + rowSpacing * (n - 1) + 2 * padding);
}

void TimelineArtistFilterRows::setShown(std::vector<std::uint32_t> shown) {
    shown_ = std::move(shown);
    // The old row numbers would now point at other artists. Clearing the press also stops a
    // release after the change from toggling the wrong one.
    hovered_.reset();
    pressed_.reset();
    // A list that had a current row starts again at the first; one that had none stays without.
    if (current_) current_ = shown_.empty() ? std::nullopt : std::optional<int>(0);
    syncRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

// The row must lie between 0 and shownCount() - 1; nothing checks it here.
const TimelineArtistChoices::Choice& TimelineArtistFilterRows::shownChoice(int row) const {
    return choices_.all()[shown_[static_cast<std::size_t>(row)]];
}

void TimelineArtistFilterRows::syncRange() {
    // Each row brings a full pitch, so the gap after the last one is taken off again. Depends on
    // the row count and the viewport height, hence the calls from setShown() and resizeEvent().
    const int content = shown_.empty() ? 0 : rowPitch * shownCount() - rowSpacing + 2 * padding;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

// In viewport coordinates, so a row scrolled above the top has a negative y.
QRect TimelineArtistFilterRows::rowRect(int row) const {
    return QRect(padding, padding + row * rowPitch - verticalScrollBar()->value(), viewport()->width() - 2 * padding,
                 rowHeight);
}

std::optional<int> TimelineArtistFilterRows::rowAt(QPoint point) const {
    const int y = point.y() + verticalScrollBar()->value() - padding;
    // A negative y has to be turned away before the division, which rounds toward zero and would
    // make a point in the top padding row 0.
    if (y < 0 || point.x() < padding || point.x() >= viewport()->width() - padding) return std::nullopt;
    const int row = y / rowPitch;
    // A remainder of at least the row height means the point is in the gap below the row.
    if (row >= shownCount() || y % rowPitch >= rowHeight) return std::nullopt;
    return row;
}

void TimelineArtistFilterRows::reveal(int row) {
    if (row < 0 || row >= shownCount()) return;
    const int top = padding + row * rowPitch;
    QScrollBar* bar = verticalScrollBar();
    // The padding above the first row and below the last comes with them.
    const int wantedTop = row == 0 ? 0 : top;
    const int wantedBottom = row == shownCount() - 1 ? top + rowHeight + padding : top + rowHeight;
    // Scrolls by the least that shows the row, and not at all if it is already in full view.
    if (wantedTop < bar->value())
        bar->setValue(wantedTop);
    else if (wantedBottom > bar->value() + viewport()->height())
        bar->setValue(wantedBottom - viewport()->height());
}

// How far the row's selected look is shown, from 0 to 1. A running fade wins over the callback's
// answer; a finished one may remain in the map and is ignored.
double TimelineArtistFilterRows::selectionAmount(int row) const {
    if (row < 0 || row >= shownCount()) return 0;
    const std::string& id = shownChoice(row).artistID;
    if (auto fade = fades_.find(id); fade != fades_.end() && fade->second->state() == QAbstractAnimation::Running)
        return fade->second->currentValue().toDouble();
    return isSelected_ && isSelected_(id) ? 1 : 0;
}

void TimelineArtistFilterRows::activate(int row) {
    if (row < 0 || row >= shownCount()) return;
    // A copy, because toggle_ runs the caller's code and a reference would depend on the choices
    // staying untouched.
    const std::string id = shownChoice(row).artistID;
    // Taken before the toggle and before the old fade goes, so a second click in mid-fade carries
    // on from what is on screen: at 0.4 on the way in, it runs from 0.4 back to 0.
    const double from = selectionAmount(row);
    if (toggle_) toggle_(id);
    const double to = isSelected_ && isSelected_(id) ? 1 : 0;
    // Erased even if no new fade follows, so selectionAmount() reads the callback at once.
    // emplace() below would also not replace an entry still present.
    fades_.erase(id);
    if (from != to && !UiTheme::instance().reduceMotion() && isVisible()) {
        auto fade = std::make_unique<QVariantAnimation>();
        fade->setDuration(140);
        fade->setEasingCurve(QEasingCurve::OutCubic);
        fade->setStartValue(from);
        fade->setEndValue(to);
        connect(fade.get(), &QVariantAnimation::valueChanged, viewport(), qOverload<>(&QWidget::update));
        fade->start();
        // The map takes ownership; otherwise the animation would be destroyed at the end of this
        // block.
        fades_.emplace(id, std::move(fade));
    }
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // The bit says which state changed, not its new value.
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    viewport()->update();
}

void TimelineArtistFilterRows::setCurrent(std::optional<int> row) {
    // Asking for the row that is already current does nothing, not even scroll it back into view.
    if (row == current_) return;
    current_ = row;
    if (current_) reveal(*current_);
    viewport()->update();
}

void TimelineArtistFilterRows::setHovered(std::optional<int> row) {
    if (row == hovered_) return;
    hovered_ = row;
    viewport()->update();
}

bool TimelineArtistFilterRows::showsFocusRing() const {
    // Qt sets this attribute on the window when focus last moved by keyboard, so focus gained
    // another way draws no ring.
    return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void TimelineArtistFilterRows::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const QRect exposed = event->rect();
    const int scroll = verticalScrollBar()->value();
    // Only rows touching the exposed strip are painted. With no rows, last is -1 and the loop does
    // not run.
    const int first = std::max(0, (exposed.top() + scroll - padding) / rowPitch);
    const int last = std::min(shownCount() - 1, (exposed.bottom() + scroll - padding) / rowPitch);
    for (int row = first; row <= last; ++row) {
        const QRect r = rowRect(row);
        if (r.intersects(exposed)) paintRow(p, row, QRectF(r));
    }
}

void TimelineArtistFilterRows::paintRow(QPainter& p, int row, const QRectF& rect) const {
    const UiTheme& theme = UiTheme::instance();
    ControlPointerInput input;
    input.hovered = hovered_ == row;
    // The pressed look needs the pointer still on the row. It goes when the pointer is dragged
    // off, where a release would not toggle either.
    input.pressed = pressed_ == row && hovered_ == row;
    input.darkScheme = theme.isDark();
    input.reduceMotion = theme.reduceMotion();
    const ControlPointerFeedback feedback = pointerFeedback(ControlHighlightTreatment::wash, input);
    p.save();
    if (feedback.scale != 1) {
        // Moves the origin to the row's centre and back, so the row shrinks or grows in place.
        p.translate(rect.center());
        p.scale(feedback.scale, feedback.scale);
        p.translate(-rect.center());
    }
    QPainterPath outline;
    outline.addRoundedRect(rect, 6, 6);
    if (feedback.washOpacity > 0) {
        QColor wash = feedback.washIsWhite ? QColor(255, 255, 255) : QColor(0, 0, 0);
        wash.setAlphaF(static_cast<float>(feedback.washOpacity));
        p.fillPath(outline, wash);
    }
    const double amount = selectionAmount(row);
    if (amount > 0) p.fillPath(outline, theme.primary(0.075 * amount));
    const double x = rect.left() + 8;
    // Left edge of the 10 point checkmark, 8 from the right. Its space is kept on unselected rows
    // too, so a title does not shift when toggled: a row 200 wide leaves 200 - 18 - 8 - 8 = 166
    // for text.
    const double trailing = rect.right() - 8 - 10;
    if (amount > 0) {
        const qreal dpr = viewport()->devicePixelRatioF();
        const QPixmap check = IconRegistry::pixmap(QStringLiteral("checkmark"), 10, theme.primary(), dpr);
        p.setOpacity(amount);
        p.drawPixmap(QRectF(trailing, rect.center().y() - 5, 10, 10), check, QRectF(check.rect()));
        p.setOpacity(1);
    }
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const double room = std::max(0.0, trailing - 8 - x);
    const QString title = qs(shownChoice(row).name);
    p.setFont(font);
    p.setPen(theme.primary());
    p.drawText(QRectF(x, rect.top(), room, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
               metrics.horizontalAdvance(title) <= room ? title : metrics.elidedText(title, Qt::ElideRight, room));
    p.restore();
    // Drawn after restore(), so the ring is not scaled along with a pressed row.
    if (current_ == row && showsFocusRing()) {
        // Keyboard focus: a ring in the accent colour just inside the row.
        p.setPen(QPen(theme.accent(), focusRingWidth));
        p.setBrush(Qt::NoBrush);
        // A stroke is centred on its path; half its width inward keeps the ring inside the row,
        // with the corner radius going from 6 to 5.
        const double inset = focusRingWidth / 2.0;
        p.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), 6 - inset, 6 - inset);
    }
}

void TimelineArtistFilterRows::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The page step and the range both depend on the viewport's height.
    syncRange();
}

void TimelineArtistFilterRows::scrollContentsBy(int, int dy) {
    // Shifts the pixels already painted, so only the strip that comes into view needs painting.
    viewport()->scroll(0, dy);
    // What the pointer is over moved with the rows.
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    setHovered(viewport()->underMouse() ? rowAt(pointer) : std::nullopt);
}

bool TimelineArtistFilterRows::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) setHovered(std::nullopt);
    return QAbstractScrollArea::viewportEvent(event);
}

void TimelineArtistFilterRows::mouseMoveEvent(QMouseEvent* event) { setHovered(rowAt(event->position().toPoint())); }

void TimelineArtistFilterRows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    pressed_ = rowAt(event->position().toPoint());
    // Set here as well, since a press can come without a move before it, as after setShown()
    // cleared the hover.
    hovered_ = pressed_;
    viewport()->update();
}

void TimelineArtistFilterRows::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
    // Kept in a local so the press is over before activate() runs the caller's code. A press and a
    // release that both miss the rows are equal but empty, which the extra test below excludes.
    const std::optional<int> pressed = pressed_;
    pressed_.reset();
    const std::optional<int> released = rowAt(event->position().toPoint());
    hovered_ = released;
    viewport()->update();
    // A click is a press and a release on the same row.
    if (pressed && pressed == released) activate(*pressed);
}

void TimelineArtistFilterRows::keyPressEvent(QKeyEvent* event) {
    const int count = shownCount();
    const int page = std::max(1, viewport()->height() / rowPitch);
    // With no current row this is -1, so Down lands on row 0, and so does Up through its lower
    // bound.
    const int at = current_.value_or(-1);
    // The keys handled here return without reaching the base class, even when the list is empty.
    // Moves stop at the ends: from row 7 of 10 with a page of 4, Page Down goes to min(9, 11) = 9.
    switch (event->key()) {
    case Qt::Key_Down:
        if (count > 0) setCurrent(std::min(count - 1, at + 1));
        return;
    case Qt::Key_Up:
        if (count > 0) setCurrent(std::max(0, at - 1));
        return;
    case Qt::Key_PageDown:
        if (count > 0) setCurrent(std::min(count - 1, std::max(0, at) + page));
        return;
    case Qt::Key_PageUp:
        if (count > 0) setCurrent(std::max(0, at - page));
        return;
    case Qt::Key_Home:
        if (count > 0) setCurrent(0);
        return;
    case Qt::Key_End:
        if (count > 0) setCurrent(count - 1);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current_) activate(*current_);
        return;
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void TimelineArtistFilterRows::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Focus starts on the first row, but coming back returns to the row that was current, since
    // focusOutEvent() keeps it.
    if (!current_ && shownCount() > 0) current_ = 0;
    if (current_) reveal(*current_);
    viewport()->update();
}

void TimelineArtistFilterRows::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Repaints to take the focus ring away.
    viewport()->update();
}

}  // namespace ovra
