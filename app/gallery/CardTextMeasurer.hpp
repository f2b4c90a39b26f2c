#pragma once
// Measures and draws a gallery card's two texts with the fonts that draw
// them: one-line natural widths for the layout, line heights per language
// (Japanese lines in the fallback CJK fonts are taller than Latin ones), and
// the wrapped, elided lines the card paints inside its reserved frame.

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>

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

    // A text laid out once for a width: at most two lines, the second
    // elided when the text goes on. Kept by the card between paints.
    struct Prepared {
        std::unique_ptr<QTextLayout> layout;
        QFont font;
        double width = 0;
        QString elidedSecondLine;  // set when the second line is elided
    };
    static Prepared prepare(const QString& text, const QFont& font, double width);
    // Draws a prepared text in its reserved slots of `lineHeight`; nothing
    // is drawn below the rect.
    static void draw(QPainter& painter, const Prepared& text, const QRectF& rect, double lineHeight,
                     const QColor& color);
};

}  // namespace ovra
