/*
 * Gives the rows of a traced path their press behaviour, their size rules and the helpers that
 * draw their text. The height follows from the width: sizeHint asks the virtual heightForWidth for
 * the column's width, and a derived row answers from its wrapped texts. A derived row's painter
 * then calls drawLines with the fonts it measured with.
 */
#include "arthistory/graph/ArtistGraphPathRow.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include "arthistory/shared/model/ArtHistoryDetailStyle.hpp"
#include "arthistory/shared/model/ArtHistoryFontSizes.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

ArtistGraphPathRow::ArtistGraphPathRow(std::function<void()> action, QWidget* parent) : HoverButton(parent) {
    setShape(ControlHighlightShape::roundedRectangle(cornerRadius));
    setTreatment(ControlHighlightTreatment::wash);
    setScalesOnPress(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        // An empty std::function throws when called, so a row without an action just ignores the
        // click.
        if (action) action();
    });
}

QSize ArtistGraphPathRow::sizeHint() const {
    // The panel's column: its width less the body's padding.
    const int width = static_cast<int>(ArtHistoryDetailStyle::panelWidth) - 32;
    return QSize(width, heightForWidth(width));
}

QSize ArtistGraphPathRow::minimumSizeHint() const { return QSize(80, minimumHeight); }

QFont ArtistGraphPathRow::weightedFont(double size, QFont::Weight weight) {
    QFont font = UiTheme::font(ArtHistoryFontSizes::forPointSize(size));
    font.setWeight(weight);
    return font;
}

void ArtistGraphPathRow::drawLines(QPainter& p, const QStringList& lines, const QFont& font, const QColor& color,
                                   const QPointF& at) {
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(color);
    double y = at.y();
    for (const QString& line : lines) {
        // drawText takes the baseline, so the ascent is added to make the given point the text's
        // top-left corner.
        p.drawText(QPointF(at.x(), y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
}

}  // namespace ovra
