#include "ui/HoverButton.hpp"

#include <QEnterEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

HoverButton::HoverButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    animation_.setDuration(120);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    animation_.setEasingCurve(QEasingCurve::OutQuad);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const double t = v.toDouble();
        const ControlPointerFeedback to = targetFeedback();
        shown_.washOpacity = from_.washOpacity + (to.washOpacity - from_.washOpacity) * t;
        shown_.brightness = from_.brightness + (to.brightness - from_.brightness) * t;
        shown_.scale = from_.scale + (to.scale - from_.scale) * t;
        shown_.washIsWhite = to.washIsWhite;
        update();
    });
    connect(this, &QAbstractButton::pressed, this, &HoverButton::refresh);
    connect(this, &QAbstractButton::released, this, &HoverButton::refresh);
    connect(&UiTheme::instance(), &UiTheme::changed, this, &HoverButton::refresh);
}

void HoverButton::setShape(ControlHighlightShape shape) {
    shape_ = shape;
    update();
}

void HoverButton::setTreatment(ControlHighlightTreatment treatment) {
    treatment_ = treatment;
    refresh();
}

void HoverButton::setScalesOnPress(bool scales) {
    scalesOnPress_ = scales;
    refresh();
}

void HoverButton::setContentPainter(ContentPainter painter) {
    contentPainter_ = std::move(painter);
    update();
}

void HoverButton::setSymbol(const QString& name, int size) {
    symbol_ = name;
    symbolSize_ = size;
    update();
}

void HoverButton::setIconColor(const QColor& color) {
    iconColor_ = color;
    update();
}

void HoverButton::setFixedContentSize(const QSize& size) {
    contentSize_ = size;
    setFixedSize(size);
}

QSize HoverButton::sizeHint() const {
    if (contentSize_.isValid()) return contentSize_;
    if (layout()) return layout()->totalSizeHint().expandedTo(minimumSize());
    const QFontMetrics fm(font());
    return QSize(std::max(symbolSize_, fm.horizontalAdvance(text())) + 16, std::max(symbolSize_, fm.height()) + 8);
}

bool HoverButton::hasHeightForWidth() const {
    if (!contentSize_.isValid() && layout()) return layout()->hasHeightForWidth();
    return QAbstractButton::hasHeightForWidth();
}

int HoverButton::heightForWidth(int width) const {
    if (!contentSize_.isValid() && layout() && layout()->hasHeightForWidth())
        return std::max(minimumHeight(), layout()->totalHeightForWidth(width));
    return QAbstractButton::heightForWidth(width);
}

ControlPointerFeedback HoverButton::targetFeedback() const {
    const UiTheme& theme = UiTheme::instance();
    ControlPointerInput input;
    input.enabled = isEnabled();
    input.pressed = isDown();
    input.hovered = hovered_;
    input.darkScheme = theme.isDark();
    input.reduceMotion = theme.reduceMotion();
    input.scalesOnPress = scalesOnPress_;
    return pointerFeedback(treatment_, input);
}

void HoverButton::refresh() {
    const ControlPointerFeedback target = targetFeedback();
    if (target == shown_) return;
    animation_.stop();
    if (UiTheme::instance().reduceMotion() || !isVisible()) {
        shown_ = target;
        update();
        return;
    }
    from_ = shown_;
    animation_.start();
}

void HoverButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    refresh();
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    refresh();
    QAbstractButton::leaveEvent(event);
}

void HoverButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) refresh();
    QAbstractButton::changeEvent(event);
}

QPainterPath HoverButton::shapePath(const ControlHighlightShape& shape, const QRectF& r) {
    QPainterPath path;
    switch (shape.kind) {
    case ControlHighlightShapeKind::roundedRectangle:
        path.addRoundedRect(r, shape.cornerRadius, shape.cornerRadius);
        break;
    case ControlHighlightShapeKind::capsule: {
        const double radius = std::min(r.width(), r.height()) / 2;
        path.addRoundedRect(r, radius, radius);
        break;
    }
    case ControlHighlightShapeKind::circle: {
        const double d = std::min(r.width(), r.height());
        path.addEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
        break;
    }
    }
    return path;
}

bool HoverButton::hitButton(const QPoint& pos) const {
    return shapePath(shape_, QRectF(rect())).contains(QPointF(pos));
}

void HoverButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    if (shown_.scale != 1) {
        p.translate(r.center());
        p.scale(shown_.scale, shown_.scale);
        p.translate(-r.center());
    }
    const QPainterPath outline = shapePath(shape_, r);
    if (shown_.washOpacity > 0) {
        QColor wash = shown_.washIsWhite ? QColor(255, 255, 255) : QColor(0, 0, 0);
        wash.setAlphaF(static_cast<float>(shown_.washOpacity));
        p.fillPath(outline, wash);
    }
    if (contentPainter_) {
        contentPainter_(p, r, *this);
    } else if (!symbol_.isEmpty()) {
        const QColor color = iconColor_.isValid() ? iconColor_ : UiTheme::instance().primary();
        const QPixmap pm = IconRegistry::pixmap(symbol_, symbolSize_, color, devicePixelRatioF());
        const QSizeF size(symbolSize_, symbolSize_);
        p.drawPixmap(QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size), pm, QRectF(pm.rect()));
    } else {
        p.setPen(iconColor_.isValid() ? iconColor_ : UiTheme::instance().primary());
        p.drawText(r, Qt::AlignCenter, text());
    }
    if (shown_.brightness != 0) {
        QColor tint = shown_.brightness > 0 ? QColor(255, 255, 255) : QColor(0, 0, 0);
        tint.setAlphaF(static_cast<float>(std::abs(shown_.brightness)));
        p.fillPath(outline, tint);
    }
    if (showsFocusRing()) {
        // Keyboard focus: a ring in the accent colour just inside the shape.
        p.resetTransform();
        p.setPen(QPen(UiTheme::instance().accent(), focusRingWidth));
        p.setBrush(Qt::NoBrush);
        const double inset = focusRingWidth / 2.0;
        p.drawPath(shapePath(shape_, r.adjusted(inset, inset, -inset, -inset)));
    }
}

bool HoverButton::showsFocusRing() const {
    // Only when the keyboard moved the focus here, not after a click.
    return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void HoverButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    update();
}

void HoverButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

}  // namespace ovra
