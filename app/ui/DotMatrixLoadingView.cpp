/*
 * Paints a dot field computed afresh from the clock, the widget's size, the palette and the theme.
 * Showing, hiding and the reduce-motion setting all go through syncTimer, which decides whether
 * the timer runs; each tick merely requests a repaint, and paintEvent reads the time itself. A
 * late or dropped tick therefore never slows the animation.
 */
#include "ui/DotMatrixLoadingView.hpp"

#include <QDateTime>
#include <QPainter>

#include "ui/Accessibility.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

double DotMatrixLoadingView::secondsSinceReferenceDate() {
    // 2001-01-01T00:00:00Z in Unix milliseconds.
    constexpr qint64 reference = 978307200000LL;
    // Dividing by 1000.0 keeps the milliseconds: 1500 ms past the reference gives 1.5.
    return double(QDateTime::currentMSecsSinceEpoch() - reference) / 1000.0;
}

DotMatrixLoadingView::DotMatrixLoadingView(std::vector<PaletteColor> palette, double spacing, double baseDotRadius,
                                           QWidget* parent)
    : QWidget(parent),
      palette_(std::move(palette)),
      spacing_(spacing),
      baseDotRadius_(baseDotRadius),
      clock_(&DotMatrixLoadingView::secondsSinceReferenceDate) {
    setObjectName(QStringLiteral("artwork.detail.placeholder"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    AccessibilityHidden::setHidden(this, true);
    timer_.setInterval(33);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // The theme's setting is read only here; later changes have to come through setReduceMotion.
    reduceMotion_ = UiTheme::instance().reduceMotion();
}

void DotMatrixLoadingView::setPalette(std::vector<PaletteColor> palette) {
    palette_ = std::move(palette);
    update();
}

void DotMatrixLoadingView::setClock(Clock clock) {
    clock_ = std::move(clock);
    update();
}

void DotMatrixLoadingView::setReduceMotion(bool reduce) {
    reduceMotion_ = reduce;
    syncTimer();
    update();
}

void DotMatrixLoadingView::syncTimer() {
    const bool run = isVisible() && !reduceMotion_;
    // Starting an active QTimer restarts its interval, so a running one is left alone.
    if (run && !timer_.isActive()) timer_.start();
    if (!run) timer_.stop();
}

void DotMatrixLoadingView::showEvent(QShowEvent*) { syncTimer(); }
void DotMatrixLoadingView::hideEvent(QHideEvent*) { syncTimer(); }

void DotMatrixLoadingView::paintEvent(QPaintEvent*) {
    // A fixed time of 0 makes repaints at the same size, palette and theme ask for the same frame.
    const double t = reduceMotion_ ? 0.0 : clock_();
    const UiTheme& theme = UiTheme::instance();
    DotMatrixFrame::make(frame_, width(), height(), spacing_, baseDotRadius_, t, palette_,
                         theme.isDark() ? DotMatrixScheme::dark : DotMatrixScheme::light);
    if (frame_.dots.empty()) return;
    QPainter p(this);
    painter_.paint(p, frame_, theme.primary(), devicePixelRatioF());
}

}  // namespace ovra
