#pragma once
// Measures and draws a gallery card's two texts with the fonts that draw
// them: one-line natural widths for the layout, line heights per language
// (Japanese lines in the fallback CJK fonts are taller than Latin ones), and
// the wrapped, elided lines the card paints inside its reserved frame.

#include <QFont>
#include <QString>

#include "catalog/AppLanguage.hpp"
#include "gallery/model/MasonryGrid.hpp"

class QPainter;
class QRectF;
class QColor;

namespace ovra {

struct ArtworkCardText;

class CardTextMeasurer {
public:
    static QFont titleFont();
    static QFont captionFont();

    // Width of the text laid out as one unwrapped line.
    static double width(const QString& text, const QFont& font);
    static ArtworkCardTextWidths widths(const ArtworkCardText& text);
    // Line heights of the two styles for a language, measured once each.
    static ArtworkCardMetrics metrics(AppLanguage language);

    // Draws `text` wrapped at the rect's width in at most two lines of
    // `lineHeight`, the second elided; nothing is drawn below the rect.
    static void draw(QPainter& painter, const QString& text, const QFont& font, const QRectF& rect,
                     double lineHeight, const QColor& color);
};

}  // namespace ovra
