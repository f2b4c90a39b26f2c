/*
 * Paints a gradient from a starting colour into the theme's canvas colour, looking up an accent or
 * the secondary colour at paint time rather than storing it.
 */
#include "arthistory/shared/ArtHistoryHeroBackdrop.hpp"

#include <QLinearGradient>
#include <QPainter>

#include "arthistory/shared/ArtHistoryColors.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

ArtHistoryHeroBackdrop::ArtHistoryHeroBackdrop(QColor from, Direction direction, QWidget* parent)
    : QWidget(parent), from_(from), direction_(direction) {}

ArtHistoryHeroBackdrop::ArtHistoryHeroBackdrop(std::optional<ArtHistoryTimelineAccent> accent, QWidget* parent)
    : QWidget(parent), accent_(accent) {}

// A fixed colour wins over an accent; a backdrop built with an empty accent has neither and ends
// at the secondary colour.
QColor ArtHistoryHeroBackdrop::from() const {
    if (from_) return *from_;
    if (accent_) return ArtHistoryColors::withAlpha(ArtHistoryColors::accent(*accent_), 0.3);
    QColor secondary = UiTheme::instance().secondary();
    secondary.setAlphaF(0.2f);
    return secondary;
}

void ArtHistoryHeroBackdrop::paintEvent(QPaintEvent*) {
    const QColor canvas = UiTheme::instance().canvas();
    QPainter p(this);
    QLinearGradient gradient(0, 0, direction_ == Direction::diagonal ? width() : 0, height());
    gradient.setColorAt(0, from());
    gradient.setColorAt(1, canvas);
    // The canvas goes down first because the starting colour can be translucent: an accent at 0.3
    // blends with the canvas beneath it.
    p.fillRect(rect(), canvas);
    p.fillRect(rect(), gradient);
}

}  // namespace ovra
