/*
 * Paints a thin vertical line down a fixed-width column that ignores the mouse, with a stronger
 * opacity on dark themes.
 */
#include "arthistory/graph/ArtistGraphPathConnector.hpp"

#include <QPainter>

#include "ui/UiTheme.hpp"

namespace ovra {

ArtistGraphPathConnector::ArtistGraphPathConnector(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("graph.detail.path.connector"));
    setFixedWidth(columnWidth);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor ArtistGraphPathConnector::lineColor() const {
    const UiTheme& theme = UiTheme::instance();
    return theme.primary(theme.isDark() ? 0.3 : 0.2);
}

void ArtistGraphPathConnector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // In the 32-wide column the strip runs from 15.5 to 16.5, centred on 16.
    p.fillRect(QRectF(width() / 2.0 - 0.5, 0, 1, height()), lineColor());
}

// Path rows.

}  // namespace ovra
