#include "ui/OverlayScrollArea.hpp"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "ui/UiTheme.hpp"
#include "ui/model/ScrollerMetrics.hpp"

namespace ovra {

namespace {
constexpr int capsuleBreadth = 14;
constexpr int capsuleInset = 2;
}  // namespace

CapsuleScrollBar::CapsuleScrollBar(QAbstractScrollArea* area, Qt::Orientation orientation)
    : QWidget(area), area_(area), orientation_(orientation) {
    setObjectName(orientation == Qt::Vertical ? QStringLiteral("scroll.capsule.vertical")
                                              : QStringLiteral("scroll.capsule.horizontal"));
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_NoSystemBackground);
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    QScrollBar* b = bar();
    connect(b, &QScrollBar::rangeChanged, this, &CapsuleScrollBar::sync);
    connect(b, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
    reposition();
    sync();
}

QScrollBar* CapsuleScrollBar::bar() const {
    return orientation_ == Qt::Vertical ? area_->verticalScrollBar() : area_->horizontalScrollBar();
}

void CapsuleScrollBar::sync() {
    setVisible(area_ && bar()->maximum() > bar()->minimum());
    reposition();
    update();
}

void CapsuleScrollBar::reposition() {
    if (!area_) return;
    const QRect vp = area_->viewport()->geometry();
    if (orientation_ == Qt::Vertical) {
        setGeometry(vp.right() + 1 - capsuleBreadth, vp.top(), capsuleBreadth, vp.height());
    } else {
        setGeometry(vp.left(), vp.bottom() + 1 - capsuleBreadth, vp.width(), capsuleBreadth);
    }
    raise();
}

bool CapsuleScrollBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::LayoutRequest) {
        reposition();
    }
    return QObject::eventFilter(watched, event);
}

QRectF CapsuleScrollBar::knobRect() const {
    QScrollBar* b = bar();
    const double range = b->maximum() - b->minimum();
    if (range <= 0) return {};
    const double total = range + b->pageStep();
    const bool vertical = orientation_ == Qt::Vertical;
    const double length = (vertical ? height() : width()) - 2 * capsuleInset;
    const double knob = std::max(24.0, length * b->pageStep() / total);
    const double offset = (length - knob) * (b->value() - b->minimum()) / range;
    return vertical ? QRectF(0, capsuleInset + offset, width(), knob)
                    : QRectF(capsuleInset + offset, 0, knob, height());
}

void CapsuleScrollBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const UiTheme& theme = UiTheme::instance();
    ScrollerInput input{isEnabled() && bar()->isEnabled(), hovered_, pressed_, theme.increaseContrast()};
    const bool vertical = orientation_ == Qt::Vertical;
    const double dpr = devicePixelRatioF();
    const auto draw = [&](const QRectF& part, ScrollerPaint paint) {
        const auto capsule =
            ScrollerMetrics::capsule({part.x(), part.y(), part.width(), part.height()}, paint.thickness, vertical, dpr);
        if (!capsule) return;
        const QRectF r(capsule->x, capsule->y, capsule->width, capsule->height);
        const double radius = std::min(r.width(), r.height()) / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(theme.primary(paint.opacity));
        p.drawRoundedRect(r, radius, radius);
    };
    const QRectF track = vertical ? QRectF(0, capsuleInset, width(), height() - 2 * capsuleInset)
                                  : QRectF(capsuleInset, 0, width() - 2 * capsuleInset, height());
    draw(track, ScrollerMetrics::track(input));
    draw(knobRect(), ScrollerMetrics::knob(input));
}

void CapsuleScrollBar::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void CapsuleScrollBar::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void CapsuleScrollBar::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    const QRectF knob = knobRect();
    const double pos = orientation_ == Qt::Vertical ? event->position().y() : event->position().x();
    const double start = orientation_ == Qt::Vertical ? knob.top() : knob.left();
    const double length = orientation_ == Qt::Vertical ? knob.height() : knob.width();
    if (pos < start || pos > start + length) {
        // A click on the track pages towards it.
        bar()->triggerAction(pos < start ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
        dragOffset_ = length / 2;
    } else {
        dragOffset_ = pos - start;
    }
    update();
}

void CapsuleScrollBar::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return;
    QScrollBar* b = bar();
    const QRectF knob = knobRect();
    const bool vertical = orientation_ == Qt::Vertical;
    const double length = (vertical ? height() : width()) - 2 * capsuleInset;
    const double knobLength = vertical ? knob.height() : knob.width();
    const double travel = length - knobLength;
    if (travel <= 0) return;
    const double pos = (vertical ? event->position().y() : event->position().x()) - capsuleInset - dragOffset_;
    b->setValue(b->minimum() + qRound(std::clamp(pos / travel, 0.0, 1.0) * (b->maximum() - b->minimum())));
}

void CapsuleScrollBar::mouseReleaseEvent(QMouseEvent*) {
    pressed_ = false;
    update();
}

void installCapsuleScroller(QAbstractScrollArea* area) {
    if (!area) return;
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
        const QString name =
            o == Qt::Vertical ? QStringLiteral("scroll.capsule.vertical") : QStringLiteral("scroll.capsule.horizontal");
        if (!area->findChild<CapsuleScrollBar*>(name, Qt::FindDirectChildrenOnly)) new CapsuleScrollBar(area, o);
    }
}

OverlayScrollArea::OverlayScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    installCapsuleScroller(this);
}

CapsuleScrollBar* OverlayScrollArea::verticalCapsule() const {
    return findChild<CapsuleScrollBar*>(QStringLiteral("scroll.capsule.vertical"), Qt::FindDirectChildrenOnly);
}

}  // namespace ovra
