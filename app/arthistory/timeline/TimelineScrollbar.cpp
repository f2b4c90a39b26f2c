/*
 * Draws a horizontal scrollbar and turns mouse, keyboard and accessibility input into scroll
 * fractions for a controller. The position is not stored here: input goes to the controller, its
 * observer callback calls metricsChanged, and the repaint reads the new metrics. Painting also
 * saves the layout it drew, which drag then uses to map the pointer. Hover, focus and grab feed
 * the appearance, and shownLook eases between appearances while a timer requests repaints. The
 * controller may be destroyed first, so access to it after construction is guarded by a weak
 * lifetime token.
 */
#include "arthistory/timeline/TimelineScrollbar.hpp"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "arthistory/timeline/model/TimelineScrollControllers.hpp"
#include "localization/TimelineText.hpp"
#include "ui/QtStrings.hpp"
#include "ui/UiTheme.hpp"
#include "ui/model/Motion.hpp"

namespace ovra {

namespace {

// The radius is half the shorter side, so the ends are full half circles whichever way the shape
// lies: a 1 by 4 rectangle gets a radius of 0.5.
void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& color) {
    QPainterPath path;
    const double r = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    painter.fillPath(path, color);
}

// Keeps no value of its own. Reads go to the bar's current metrics and changes go through adjust,
// so they obey the same checks as the arrow keys.
class ScrollbarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScrollbarAccessible(TimelineScrollbar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}
    // The cast holds because the constructor accepts nothing but a TimelineScrollbar.
    TimelineScrollbar* bar() const { return static_cast<TimelineScrollbar*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return QString::fromStdString(TimelineScrollbarText::valueText(bar()->metrics().value));
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Taken from the metrics because updateFocusPolicy keeps the widget itself enabled even
        // when there is nothing to scroll.
        s.disabled = !bar()->metrics().isEnabled;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast to the value interface must come before the conversion to void*: it is the
        // second base class, so its address can differ from that of this object.
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return bar()->metrics().value; }
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const double v = value.toDouble(&ok);
        // Assistive tools send an absolute value but adjust takes a change, so the current value
        // is subtracted here and added back there. A request for 0.7 at 0.5 becomes a delta of
        // 0.2.
        if (ok && std::isfinite(v)) bar()->adjust(v - bar()->metrics().value);
    }
    QVariant maximumValue() const override { return 1.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return TimelineScrollbarLayout::accessibilityStep; }
    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << increaseAction() << decreaseAction();
    }
    void doAction(const QString& name) override {
        if (name == increaseAction()) {
            bar()->adjust(TimelineScrollbarLayout::accessibilityStep);
        } else if (name == decreaseAction()) {
            bar()->adjust(-TimelineScrollbarLayout::accessibilityStep);
        } else {
            QAccessibleWidget::doAction(name);
        }
    }
};

// Returning null for other objects lets Qt go on to its other accessibility factories. Qt takes
// ownership of the interface returned.
QAccessibleInterface* scrollbarFactory(const QString&, QObject* object) {
    if (auto* bar = qobject_cast<TimelineScrollbar*>(object)) return new ScrollbarAccessible(bar);
    return nullptr;
}

}  // namespace

TimelineScrollbar::TimelineScrollbar(TimelineHorizontalScrollController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller), controllerLifetime_(controller.lifetime()) {
    // The static initializer runs once per process, so further scrollbars do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&scrollbarFactory);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("timeline.horizontal-scrollbar"));
    setFixedHeight(int(TimelineScrollbarLayout::bandHeight));
    setMouseTracking(true);
    setAccessibleLabel(qs(localized(TimelineText::timelinePosition, AppLanguage::english)));
    // About 60 repaints a second while a look is easing. shownLook starts and stops the timer.
    lookTimer_.setInterval(16);
    connect(&lookTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // The callback captures this, so the destructor must remove the observer while the controller
    // still exists.
    observer_ =
        controller_.scroller().addObserver([this](const TimelineHorizontalScrollerMetrics&) { metricsChanged(); });
    connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
    updateFocusPolicy();
}

TimelineScrollbar::~TimelineScrollbar() {
    if (!controllerLifetime_.expired()) controller_.scroller().removeObserver(observer_);
}

void TimelineScrollbar::setAccessibleLabel(const QString& label) {
    if (label == label_) return;
    label_ = label;
    setAccessibleName(label);
    setToolTip(label);
}

// The reference points into the scroller while the controller lives, and to a default set of
// metrics afterwards. Callers need no lifetime check just to read.
const TimelineHorizontalScrollerMetrics& TimelineScrollbar::metrics() const {
    static const TimelineHorizontalScrollerMetrics none;
    return controllerLifetime_.expired() ? none : controller_.scroller().metrics();
}

TimelineScrollbarLayout TimelineScrollbar::barLayout() const {
    return TimelineScrollbarLayout::make(width(), metrics());
}

TimelineScrollbarAppearance TimelineScrollbar::appearance() const {
    TimelineScrollbarAppearance look;
    look.enabled = metrics().isEnabled;
    look.engaged = hovered_ || hasFocus() || grab_.has_value();
    look.dragging = grab_.has_value();
    look.increasedContrast = UiTheme::instance().increaseContrast();
    return look;
}

// Suspending drops a drag in progress without emitting positionChosen. The flag is set before
// updateFocusPolicy runs, because that method reads it.
void TimelineScrollbar::setShortcutsSuspended(bool suspended) {
    if (suspended_ == suspended) return;
    suspended_ = suspended;
    if (suspended) {
        hovered_ = false;
        grab_.reset();
        if (hasFocus()) clearFocus();
    }
    updateFocusPolicy();
    update();
}

void TimelineScrollbar::updateFocusPolicy() {
    const bool focusable = metrics().isEnabled && !suspended_;
    setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
    if (!focusable && hasFocus()) clearFocus();
    setEnabled(true);
}

void TimelineScrollbar::metricsChanged() {
    updateFocusPolicy();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, metrics().value);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void TimelineScrollbar::adjust(double delta) {
    if (controllerLifetime_.expired() || !metrics().isEnabled || suspended_ || !std::isfinite(delta)) return;
    controller_.scrollToFraction(metrics().value + delta);
}

// Works with the layout saved by the last press or paint, so the pointer is mapped against the
// thumb as drawn.
void TimelineScrollbar::drag(double x) {
    const TimelineScrollbarLayout& layout = drawnLayout_;
    if (!layout.isEnabled || controllerLifetime_.expired()) return;
    if (!hasFocus() && focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    // setFocus runs focus handlers at once, so the grab is tested after it and just before it is
    // dereferenced.
    if (!grab_) return;
    controller_.scrollToFraction(layout.dragFraction(x, *grab_));
}

void TimelineScrollbar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Recomputed at the press, since the metrics may have changed after the last paint.
    drawnLayout_ = barLayout();
    if (!drawnLayout_.isEnabled) return;
    grab_ = drawnLayout_.grabFraction(event->position().x());
    // Dragging starts at the press itself, so a click without any movement also scrolls.
    drag(event->position().x());
    update();
}

void TimelineScrollbar::mouseMoveEvent(QMouseEvent* event) {
    // During a drag the hover flag is left alone, so leaving the thin band vertically does not end
    // the drag.
    if (grab_ && (event->buttons() & Qt::LeftButton)) {
        drag(event->position().x());
        return;
    }
    const bool hovered = rect().contains(event->position().toPoint()) && barLayout().isEnabled && !suspended_;
    if (hovered != hovered_) {
        hovered_ = hovered;
        update();
    }
}

void TimelineScrollbar::mouseReleaseEvent(QMouseEvent*) {
    if (!grab_) return;
    // Cleared before the signal, so a slot that asks for grabFraction finds the drag finished.
    grab_.reset();
    update();
    emit positionChosen();
}

void TimelineScrollbar::enterEvent(QEnterEvent*) {
    hovered_ = barLayout().isEnabled && !suspended_;
    update();
}

void TimelineScrollbar::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void TimelineScrollbar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left) {
        adjust(-TimelineScrollbarLayout::keyStep);
        emit positionChosen();
    } else if (event->key() == Qt::Key_Right) {
        adjust(TimelineScrollbarLayout::keyStep);
        emit positionChosen();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TimelineScrollbar::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TimelineScrollbar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

TimelineScrollbar::Look TimelineScrollbar::Look::of(const TimelineScrollbarAppearance& look, bool enabledLayout) {
    return {look.trackThickness(), look.trackOpacity(), look.thumbThickness(), look.thumbOpacity(),
            look.engaged && enabledLayout ? 1.0 : 0.0};
}

// Called from paintEvent, and it advances the animation state as well as returning a look. When
// the target changes midway, the blend shown at that moment becomes the new start, so a quick
// enter and leave reverses without a jump. For instance, a thickness going from 4 to 8 at progress
// 0.25 is drawn as 5, and a reversal then starts from 5.
TimelineScrollbar::Look TimelineScrollbar::shownLook(const TimelineScrollbarAppearance& look, bool enabledLayout) {
    const Look target = Look::of(look, enabledLayout);
    const auto blend = [](const Look& a, const Look& b, double t) {
        const auto mix = [t](double x, double y) { return x + (y - x) * t; };
        return Look{mix(a.trackThickness, b.trackThickness), mix(a.trackOpacity, b.trackOpacity),
                    mix(a.thumbThickness, b.thumbThickness), mix(a.thumbOpacity, b.thumbOpacity),
                    mix(a.gripOpacity, b.gripOpacity)};
    };
    // A clock that was never started counts as a finished animation, giving t = 1.
    const double elapsed = lookClock_.isValid() ? lookClock_.elapsed() / 1000.0 : lookSeconds;
    const double t = std::clamp(elapsed / lookSeconds, 0.0, 1.0);
    const Look current = lookTo_ ? blend(lookFrom_, *lookTo_, motionProgress(MotionCurve::easeOut, t)) : target;
    if (!lookTo_ || !(*lookTo_ == target)) {
        // Engagement and the thumb's opacity ease over 0.14 s, at once
        // under reduce motion (and on the first drawing).
        const bool animate = lookTo_ && !UiTheme::instance().reduceMotion();
        // Without animation both ends equal the target, so later blends return it whatever the
        // progress.
        lookFrom_ = animate ? current : target;
        lookTo_ = target;
        lookClock_.start();
        if (animate) {
            lookTimer_.start();
            return lookFrom_;
        }
        return target;
    }
    // Stopped only after a paint has reached t = 1, so the final look is drawn before the ticks
    // end.
    if (t >= 1) lookTimer_.stop();
    return current;
}

void TimelineScrollbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const UiTheme& theme = UiTheme::instance();
    painter.fillRect(rect(), theme.canvas());
    painter.setRenderHint(QPainter::Antialiasing);
    const TimelineScrollbarLayout layout = barLayout();
    // Saved for drag, which must use the geometry the reader sees.
    drawnLayout_ = layout;
    const TimelineScrollbarAppearance look = appearance();
    const Look shown = shownLook(look, layout.isEnabled);
    const double cy = height() / 2.0;

    const double track = shown.trackThickness;
    fillCapsule(painter, QRectF(layout.trackInset, cy - track / 2, layout.trackWidth, track),
                theme.primary(shown.trackOpacity));

    const PixelRange span = layout.thumbSpan(devicePixelRatioF());
    const double thumb = shown.thumbThickness;
    const QRectF thumbRect(span.lower, cy - thumb / 2, span.upper - span.lower, thumb);
    fillCapsule(painter, thumbRect, theme.primary(shown.thumbOpacity));

    if (shown.gripOpacity > 0) {
        QColor grip = theme.canvas();
        grip.setAlphaF(0.8 * shown.gripOpacity);
        // Three bars 1 wide and 4 high, spaced 4 apart. With the thumb's centre at x = 100, their
        // left edges are 95.5, 99.5 and 103.5.
        for (int i = -1; i <= 1; ++i) {
            fillCapsule(painter, QRectF(thumbRect.center().x() - 0.5 + i * 4, cy - 2, 1, 4), grip);
        }
    }
    if (hasFocus()) {
        QPainterPath ring;
        // A pen of width 2 is centred on its path, so the path is inset by 1 to keep the stroke
        // within the outer rectangle. The ring covers 2 to 4 units outside the thumb, leaving a
        // gap of 2. For a thumb 6 high, the outer radius is 7 and the path's is 6.
        const QRectF outer = thumbRect.adjusted(-4, -4, 4, 4);
        const double r = outer.height() / 2;
        ring.addRoundedRect(outer.adjusted(1, 1, -1, -1), r - 1, r - 1);
        painter.strokePath(ring, QPen(theme.accent(), 2));
    }
}

}  // namespace ovra
