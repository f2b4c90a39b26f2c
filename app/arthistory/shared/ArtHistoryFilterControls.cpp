/*
 * Implements filter and zoom controls: a pill that opens a popover, a list with its rows and empty
 * line, a round clear button and a zoom stepper. A pill builds new content from its factory each
 * time it opens and hands it to the popover host found in its window. A row or the stepper does
 * not change its own state on a click; it calls the function it was given, and the new state comes
 * back through setSelected or setState. Pill and row are painted by hand, so their painters and
 * their width sums must change together.
 */
#include "arthistory/shared/ArtHistoryFilterControls.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "ui/ZoomShortcuts.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {

QFont mediumFont(int size) {
    QFont f = UiTheme::font(size);
    f.setWeight(QFont::Medium);
    return f;
}

// DejaVu's digits share one width already.
QFont monoDigits(int size) { return UiTheme::font(size); }

// Between a row's title and its detail or checkmark: the stack's spacing of
// 8, a spacer of at least 8, and the spacing again.
constexpr double kTitleClearance = 8 + 8 + 8;

// The stepper reads as a group with the percentage as its value. Other texts, such as the name set
// in refresh(), come from the base class.
class StepperAccessible final : public QAccessibleWidget {
public:
    explicit StepperAccessible(ArtHistoryZoomStepper* stepper) : QAccessibleWidget(stepper, QAccessible::Grouping) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return static_cast<ArtHistoryZoomStepper*>(widget())->percentageText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* stepperFactory(const QString&, QObject* object) {
    // Null leaves widgets of other types to Qt's remaining factories, and the cast guarantees the
    // type that StepperAccessible casts to.
    if (auto* stepper = qobject_cast<ArtHistoryZoomStepper*>(object)) return new StepperAccessible(stepper);
    return nullptr;
}

}  // namespace

// Pill -----------------------------------------------------------------------

ArtHistoryFilterPill::ArtHistoryFilterPill(const QString& title, bool isActive, ContentFactory content, QWidget* parent)
    : HoverButton(parent), title_(title), active_(isActive), factory_(std::move(content)) {
    setShape(ControlHighlightShape::capsule());
    setTreatment(ControlHighlightTreatment::wash);
    setScalesOnPress(true);
    setFixedHeight(28);
    setContentPainter([this](QPainter& p, const QRectF& r, const HoverButton&) {
        QPainterPath border;
        // Half a pixel in on each side keeps the 1-wide stroke wholly inside the pill. At 28 high
        // the inner rectangle is 27 high and the radius 13.5.
        const QRectF inner = r.adjusted(0.5, 0.5, -0.5, -0.5);
        border.addRoundedRect(inner, inner.height() / 2, inner.height() / 2);
        p.strokePath(border, QPen(borderColor(active_), 1));
        const QFont font = mediumFont(12);
        const QFontMetricsF metrics(font);
        const double titleWidth = metrics.horizontalAdvance(title_);
        const double x = r.left() + 12;
        p.setFont(font);
        p.setPen(textColor(active_));
        p.drawText(QRectF(x, r.top(), titleWidth + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, title_);
        // The pixmap is made for the screen's pixel ratio and drawn into 8 × 8 logical units, so
        // the source rectangle is the pixmap's own size in pixels.
        const QPixmap chevron = IconRegistry::pixmap(QStringLiteral("chevron.down"), 8, UiTheme::instance().secondary(),
                                                     devicePixelRatioF());
        p.drawPixmap(QRectF(x + titleWidth + 4, r.center().y() - 4, 8, 8), chevron, QRectF(chevron.rect()));
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Set when the press behind this click has just closed the popover. The click is used up
        // here; otherwise it would open the popover again.
        if (ignoreClick_) {
            ignoreClick_ = false;
            return;
        }
        setPresented(!presented_);
    });
    // A repaint is enough on a theme change, because the painter reads the colours each time it
    // runs.
    connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

ArtHistoryFilterPill::~ArtHistoryFilterPill() {
    // The window may be half torn down (its children going one by one), and
    // so may whoever listens: close through the host the popover opened in,
    // without a signal.
    presented_ = false;
    // With presented_ already false, the callback passed to open() returns at its first check, so
    // closing here emits nothing.
    if (content_ && openedIn_) openedIn_->close(content_);
}

QColor ArtHistoryFilterPill::textColor(bool active) {
    const UiTheme& theme = UiTheme::instance();
    if (active) return theme.primary();
    return theme.isDark() ? QColor::fromRgbF(1, 1, 1, 0.88) : QColor::fromRgbF(0, 0, 0, 0.8);
}

QColor ArtHistoryFilterPill::borderColor(bool active) {
    const bool dark = UiTheme::instance().isDark();
    if (active) return dark ? QColor::fromRgbF(1, 1, 1, 0.45) : QColor::fromRgbF(0, 0, 0, 0.3);
    return dark ? QColor::fromRgbF(1, 1, 1, 0.13) : QColor::fromRgbF(0, 0, 0, 0.09);
}

// Looked up on each call, since the pill may be moved to another window. Without a host the result
// is null, and setPresented(true) then leaves the pill closed.
PopoverHost* ArtHistoryFilterPill::host() const { return window() ? window()->findChild<PopoverHost*>() : nullptr; }

void ArtHistoryFilterPill::mousePressEvent(QMouseEvent* event) {
    // The popover closes on the press, but the click comes only on release, after the zero timer
    // has cleared closedByThisPress_. The flag is therefore moved to ignoreClick_, which lasts
    // until the click. A press that closed nothing resets ignoreClick_ to false.
    ignoreClick_ = closedByThisPress_;
    closedByThisPress_ = false;
    HoverButton::mousePressEvent(event);
}

void ArtHistoryFilterPill::setTitle(const QString& title) {
    title_ = title;
    refresh();
}

void ArtHistoryFilterPill::setActive(bool active) {
    active_ = active;
    refresh();
}

void ArtHistoryFilterPill::refresh() {
    const QFontMetricsF metrics(mediumFont(12));
    // The same sum as in the painter: 12 before the title, 4 to the chevron, 8 for it and 12
    // after. A title 50.3 wide gives 86.3, rounded up to 87 so that the text is not cut.
    setFixedWidth(int(std::ceil(12 + metrics.horizontalAdvance(title_) + 4 + 8 + 12)));
    setText(title_);
    setAccessibleName(title_);
    setCheckable(true);
    setChecked(active_);  // read as selected while active
    update();
}

void ArtHistoryFilterPill::setPresented(bool presented) {
    // Asking for the present state does nothing, so presentedChanged is emitted only on a real
    // change.
    if (presented == presented_) return;
    PopoverHost* popovers = host();
    if (presented) {
        if (!popovers || !factory_) return;
        presented_ = true;
        content_ = factory_();
        openedIn_ = popovers;
        popovers->open(content_, this, [this, guard = QPointer<ArtHistoryFilterPill>(this)] {
            // This callback deals with closings that did not start in setPresented(false). That
            // path and the destructor clear presented_ first, which stops it here; the guard
            // covers a pill that is already gone.
            if (!guard || !presented_) return;
            presented_ = false;
            content_ = nullptr;
            // Closed by a press that may be on the pill itself: that press
            // must not open it again. Forgotten once the event is handled.
            closedByThisPress_ = true;
            QTimer::singleShot(0, this, [this] { closedByThisPress_ = false; });
            emit presentedChanged(false);
        });
        emit presentedChanged(true);
    } else {
        // Cleared before close(), so that the callback returns early and presentedChanged(false)
        // goes out once, from below.
        presented_ = false;
        if (popovers && content_) popovers->close(content_);
        content_ = nullptr;
        emit presentedChanged(false);
    }
    // A click has already flipped the checkable button. Checked stands for the filter being
    // active, not for the popover being open, so it is put back.
    setChecked(active_);
}

// Row ---------------------------------------------------------------------------

ArtHistoryFilterRow::ArtHistoryFilterRow(const QString& title, std::optional<QString> systemImage,
                                         std::optional<QString> detail, bool isSelected, std::function<void()> action,
                                         QWidget* parent)
    : HoverButton(parent),
      title_(title),
      systemImage_(std::move(systemImage)),
      detail_(std::move(detail)),
      selected_(isSelected) {
    setShape(ControlHighlightShape::roundedRectangle(6));
    setTreatment(ControlHighlightTreatment::wash);
    setScalesOnPress(true);
    setMinimumHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCheckable(true);
    setChecked(selected_);
    setText(title_);
    setAccessibleName(title_);
    selection_.setDuration(140);
    selection_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&selection_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setContentPainter([this](QPainter& p, const QRectF& r, const HoverButton&) {
        const UiTheme& theme = UiTheme::instance();
        const double amount = selectionAmount();
        if (amount > 0) {
            QPainterPath background;
            background.addRoundedRect(r, 6, 6);
            // The wash follows the selection fade: halfway through, the opacity is 0.075 × 0.5 =
            // 0.0375.
            p.fillPath(background, theme.primary(0.075 * amount));
        }
        double x = r.left() + 8;
        const double right = r.right() - 8;
        if (systemImage_) {
            const QPixmap icon = IconRegistry::pixmap(*systemImage_, 12, theme.secondary(), devicePixelRatioF());
            p.drawPixmap(QRectF(x + 1, r.center().y() - 6, 12, 12), icon, QRectF(icon.rect()));
            x += 14 + 8;
        }
        const QPixmap check =
            IconRegistry::pixmap(QStringLiteral("checkmark"), 10, theme.primary(), devicePixelRatioF());
        // The checkmark's 10 are kept free even when the row is not selected, so detail and title
        // stay in place when the selection changes.
        double trailing = right - 10;
        if (amount > 0) {
            p.save();
            p.setOpacity(amount);
            p.drawPixmap(QRectF(trailing, r.center().y() - 5, 10, 10), check, QRectF(check.rect()));
            p.restore();
        }
        if (detail_) {
            const QFont font = monoDigits(11);
            const double w = QFontMetricsF(font).horizontalAdvance(*detail_);
            // The detail ends 8 before the checkmark's place. From here on trailing is the left
            // edge of whatever follows the title, with or without a detail.
            trailing -= 8 + w;
            p.setFont(font);
            p.setPen(theme.secondary());
            p.drawText(QRectF(trailing, r.top(), w + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, *detail_);
        }
        const QFont font = mediumFont(12);
        p.setFont(font);
        p.setPen(theme.primary());
        // The title keeps the stack's spacing, the spacer's least length and
        // the spacing again clear of what follows it.
        const double room = std::max(0.0, trailing - kTitleClearance - x);
        p.drawText(QRectF(x, r.top(), room, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(font).elidedText(title_, Qt::ElideRight, room));
    });
    connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        // The click has toggled the button by itself. The row goes back to selected_ before the
        // action runs, so only setSelected() changes what is shown and an action may refuse the
        // choice.
        setChecked(selected_);
        if (action) action();
    });
}

void ArtHistoryFilterRow::setSelected(bool selected) {
    if (selected == selected_) return;
    // Read before selected_ changes and the animation stops, since selectionAmount() would then
    // give only 0 or 1. A row deselected at 0.4 of its fade thus runs from 0.4 down to 0 without a
    // jump.
    const double from = selectionAmount();
    selected_ = selected;
    setChecked(selected);
    selection_.stop();
    // Under reduce motion or while hidden no animation starts, and selectionAmount() gives the end
    // value at once.
    if (!UiTheme::instance().reduceMotion() && isVisible()) {
        selection_.setStartValue(from);
        selection_.setEndValue(selected ? 1.0 : 0.0);
        selection_.start();
    }
    update();
}

double ArtHistoryFilterRow::selectionAmount() const {
    if (selection_.state() == QAbstractAnimation::Running) return selection_.currentValue().toDouble();
    return selected_ ? 1 : 0;
}

QSize ArtHistoryFilterRow::sizeHint() const {
    const double title = QFontMetricsF(mediumFont(12)).horizontalAdvance(title_);
    const double detail = detail_ ? QFontMetricsF(monoDigits(11)).horizontalAdvance(*detail_) + 8 : 0;
    // Mirrors the painter. With a symbol, a title of 60 and a detail of 20 this is 8 + 22 + 60 +
    // 24 + 28 + 10 + 8 = 160. Painted at that width, the title starts at 30, the detail at 114,
    // and 114 - 24 - 30 leaves exactly 60.
    return {int(std::ceil(8 + (systemImage_ ? 22 : 0) + title + kTitleClearance + detail + 10 + 8)), 32};
}

// List ----------------------------------------------------------------------------

ArtHistoryFilterList::ArtHistoryFilterList(bool isLazy, RowsFactory rows, QWidget* parent)
    : QWidget(parent), rows_(std::move(rows)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // A lazy list calls its factory only when it is first shown or asked for its size.
    if (!isLazy) build();
}

void ArtHistoryFilterList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    build();
}

QSize ArtHistoryFilterList::sizeHint() const {
    // The size depends on the rows, so they must exist before the layout is measured. Otherwise a
    // popover sized before showing would take the list for empty. The const_cast is needed because
    // hints are const.
    const_cast<ArtHistoryFilterList*>(this)->build();
    return QWidget::sizeHint();
}

QSize ArtHistoryFilterList::minimumSizeHint() const {
    const_cast<ArtHistoryFilterList*>(this)->build();
    return QWidget::minimumSizeHint();
}

void ArtHistoryFilterList::setRows(RowsFactory rows) {
    rows_ = std::move(rows);
    // Nothing has been built yet, so storing the factory is enough; the first build uses the new
    // one.
    if (!built_) return;
    // The keyboard stays on the row at the same place, so the focus never
    // leaves the list while the old rows go.
    const QWidget* focus = QApplication::focusWidget();
    std::vector<QWidget*> old;
    std::optional<int> focusedAt;
    while (QLayoutItem* item = layout()->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            // The focus may be on the row or on something inside it. Either way the row's position
            // is kept, as the row itself is about to go.
            if (focus && (row == focus || row->isAncestorOf(focus))) focusedAt = int(old.size());
            old.push_back(row);
        }
        // takeAt() hands over the layout item. Deleting it leaves the widget alive, still a child
        // of the list.
        delete item;
    }
    built_ = false;
    build();
    for (int i = 0; i < layout()->count(); ++i) {
        QWidget* row = layout()->itemAt(i)->widget();
        if (!row) continue;
        // Widgets added to a parent already on screen start hidden, and a hidden row could not
        // take the focus right away.
        row->show();
        // A shorter list gives the focus to its last row: from position 4 with three new rows,
        // min(4, 2) = 2. With no new rows the loop does not run and no focus is set.
        if (focusedAt && i == std::min(*focusedAt, layout()->count() - 1)) row->setFocus(Qt::OtherFocusReason);
    }
    for (QWidget* row : old) {
        // Later: the row may be the one whose click got us here.
        row->hide();
        // The old rows live on until the event loop deletes them. Without a name they cannot be
        // found in place of a new row that carries the same one.
        row->setObjectName(QString());
        row->deleteLater();
    }
}

void ArtHistoryFilterList::build() {
    if (built_) return;
    // Set before the factory runs, so a size request or show event arriving meanwhile does not
    // build the rows twice. setRows() clears it to build again.
    built_ = true;
    if (!rows_) return;
    for (QWidget* row : rows_()) layout()->addWidget(row);
}

// Empty row ------------------------------------------------------------------------

ArtHistoryFilterEmptyRow::ArtHistoryFilterEmptyRow(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFont(UiTheme::font(12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, UiTheme::instance().secondary());
    setPalette(palette);
    // The same least height and size policy as a filter row, so the line takes up a row's place in
    // a list.
    setMinimumHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
}

// Clear button ---------------------------------------------------------------------

ArtHistoryFilterClearButton::ArtHistoryFilterClearButton(const QString& label, std::function<void()> action,
                                                         QWidget* parent)
    : HoverButton(parent) {
    setShape(ControlHighlightShape::circle());
    setTreatment(ControlHighlightTreatment::wash);
    setScalesOnPress(true);
    setSymbol(QStringLiteral("xmark"), 10);
    setIconColor(UiTheme::instance().secondary());
    setFixedSize(28, 28);
    setLabel(label);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

void ArtHistoryFilterClearButton::setLabel(const QString& label) {
    // The button shows only a symbol, so its label appears as the tooltip and is read as the
    // accessible name.
    setToolTip(label);
    setAccessibleName(label);
}

// Zoom stepper ---------------------------------------------------------------------

ArtHistoryZoomStepper::ArtHistoryZoomStepper(Labels labels, std::function<void(ZoomShortcutDirection)> zoom,
                                             QWidget* parent)
    : QWidget(parent), labels_(std::move(labels)), zoom_(std::move(zoom)) {
    static const bool installed = [] {
        QAccessible::installFactory(&stepperFactory);
        return true;
    }();
    (void)installed;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto makeButton = [this](const QString& symbol, ZoomShortcutDirection direction) {
        auto* button = new HoverButton(this);
        button->setShape(ControlHighlightShape::circle());
        button->setTreatment(ControlHighlightTreatment::wash);
        button->setScalesOnPress(true);
        button->setSymbol(symbol, 11);
        button->setFixedSize(28, 28);
        connect(button, &QAbstractButton::clicked, this, [this, direction] {
            // Checked at the time of the click through the members, so the button follows the
            // latest setState() and not the limits at construction.
            const bool allowed = direction == ZoomShortcutDirection::zoomIn ? canZoomIn_ : canZoomOut_;
            if (allowed && zoom_) zoom_(direction);
        });
        return button;
    };
    minus_ = makeButton(QStringLiteral("minus"), ZoomShortcutDirection::zoomOut);
    minus_->setObjectName(QStringLiteral("artHistory.zoom.out"));
    value_ = new QLabel(this);
    // A fixed width keeps the plus button still as the number of digits changes. The whole stepper
    // is 28 + 46 + 28 = 102 wide.
    value_->setFixedWidth(46);
    value_->setAlignment(Qt::AlignCenter);
    value_->setFont(monoDigits(11));
    plus_ = makeButton(QStringLiteral("plus"), ZoomShortcutDirection::zoomIn);
    plus_->setObjectName(QStringLiteral("artHistory.zoom.in"));
    layout->addWidget(minus_);
    layout->addWidget(value_);
    layout->addWidget(plus_);
    setFixedHeight(28);
    // The limits are not tested here; refresh() passes them to the shortcuts. The object has to
    // exist before the first refresh() below, which uses it.
    shortcuts_ = new ZoomShortcuts(this, [this](ZoomShortcutDirection direction) {
        if (zoom_) zoom_(direction);
    });
    shortcuts_->setSuspended(false);
    // Unlike the pill, the stepper stores theme colours in its buttons and in the label's palette,
    // so a repaint alone would keep the old ones.
    connect(&UiTheme::instance(), &UiTheme::changed, this, [this] { refresh(); });
    refresh();
}

// The only place where the percentage changes. A zoom request leaves the display as it is until
// the owner calls this with the result.
void ArtHistoryZoomStepper::setState(std::int64_t percentage, bool canZoomIn, bool canZoomOut) {
    percentage_ = percentage;
    canZoomIn_ = canZoomIn;
    canZoomOut_ = canZoomOut;
    refresh();
}

void ArtHistoryZoomStepper::setLabels(Labels labels) {
    labels_ = std::move(labels);
    refresh();
}

void ArtHistoryZoomStepper::setShortcutsSuspended(bool suspended) { shortcuts_->setSuspended(suspended); }

QString ArtHistoryZoomStepper::percentageText() const { return QString::number(percentage_) + u'%'; }

void ArtHistoryZoomStepper::refresh() {
    const UiTheme& theme = UiTheme::instance();
    const QColor disabled = [&] {
        QColor c = theme.secondary();
        // Scales the colour's own alpha instead of replacing it: a secondary colour at 0.6 becomes
        // 0.27.
        c.setAlphaF(0.45 * c.alphaF());
        return c;
    }();
    minus_->setEnabled(canZoomOut_);
    plus_->setEnabled(canZoomIn_);
    minus_->setIconColor(canZoomOut_ ? theme.primary() : disabled);
    plus_->setIconColor(canZoomIn_ ? theme.primary() : disabled);
    minus_->setToolTip(labels_.zoomOutLabel + QStringLiteral(" (Ctrl+-)"));
    plus_->setToolTip(labels_.zoomInLabel + QStringLiteral(" (Ctrl++)"));
    minus_->setAccessibleName(labels_.zoomOutLabel);
    plus_->setAccessibleName(labels_.zoomInLabel);
    value_->setText(percentageText());
    QPalette palette = value_->palette();
    palette.setColor(QPalette::WindowText, theme.secondary());
    value_->setPalette(palette);
    setAccessibleName(labels_.label);
    // Keeps the keyboard's limits in step with the two buttons; without this call the shortcuts
    // would not learn of a new limit.
    shortcuts_->setCanZoom(canZoomIn_, canZoomOut_);
    update();
}

void ArtHistoryZoomStepper::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    const QRectF r(rect());
    // Half the height as the radius, 14 at the fixed height of 28, makes the ends full half
    // circles.
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, UiTheme::instance().primary(0.055));
}

}  // namespace ovra
