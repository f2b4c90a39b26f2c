/*
 * Lays out a portrait widget beside a wrapped name and an optional caption. geometryFor derives
 * everything from the width and caches nothing, so the reported height, the portrait's place and
 * the painted text agree for a given width. A change to spacing or fonts belongs there.
 */
#include "arthistory/graph/ArtistGraphPathArtistRow.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/UiTheme.hpp"
#include "ui/WrappedText.hpp"

namespace ovra {

ArtistGraphPathArtistRow::ArtistGraphPathArtistRow(QWidget* portrait, const QString& name,
                                                   const std::optional<QString>& caption, std::function<void()> action,
                                                   QWidget* parent)
    : ArtistGraphPathRow(std::move(action), parent), portrait_(portrait), name_(name), caption_(caption) {
    // The portrait must not be null. Parenting it here gives the row ownership, and letting mouse
    // events through keeps the whole row clickable.
    portrait_->setParent(this);
    portrait_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(caption_ ? name_ + QStringLiteral(", ") + *caption_ : name_);
    setContentPainter([this](QPainter& p, const QRectF&, const HoverButton&) { paintLabel(p); });
}

QFont ArtistGraphPathArtistRow::nameFont() { return UiTheme::font(TextStyle::artworkCaption); }

// DejaVu Sans draws its digits at one width: the dates line up.
QFont ArtistGraphPathArtistRow::captionFont() { return weightedFont(9.5, QFont::Medium); }

ArtistGraphPathArtistRow::Geometry ArtistGraphPathArtistRow::geometryFor(int width) const {
    Geometry g;
    // Face, spacing, the texts, spacing and the spacer that takes the rest.
    const double textLeft = horizontalPadding + portraitDiameter + spacing;
    // Takes off both side paddings, the portrait and two spacings; the floor of 1 keeps a very
    // narrow row from passing a zero or negative width to the text layout.
    const int textWidth = std::max(1, static_cast<int>(width - horizontalPadding - spacing - textLeft));
    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF captionMetrics(captionFont());
    g.name = WrappedText::lines(WrappedText::keepingNameWordsTogether(name_), nameFont(), textWidth, nameMaximumLines);
    // Uses the lines actually produced, so a one-line name takes less height than a two-line one.
    double textHeight = g.name.size() * nameMetrics.lineSpacing();
    if (caption_) {
        g.caption = QFontMetrics(captionFont()).elidedText(*caption_, Qt::ElideRight, textWidth);
        textHeight += textSpacing + captionMetrics.lineSpacing();
    }
    const double stack = std::max<double>(portraitDiameter, textHeight);
    // Rounds up so that fractional font heights still fit the integer row height.
    g.height = static_cast<int>(std::ceil(std::max<double>(minimumHeight, stack)));
    // The stack is centred in the row, the face and the texts on each other.
    const double middle = g.height / 2.0;
    // Widget geometry needs whole pixels: in a row 45 high the middle is 22.5, so the portrait's
    // top goes from 6.5 to 7. The text rectangles keep their fractions.
    g.portrait = QRect(horizontalPadding, static_cast<int>(std::lround(middle - portraitDiameter / 2.0)),
                       portraitDiameter, portraitDiameter);
    g.nameRect = QRectF(textLeft, middle - textHeight / 2, textWidth, g.name.size() * nameMetrics.lineSpacing());
    if (caption_)
        g.captionRect = QRectF(textLeft, g.nameRect.bottom() + textSpacing, textWidth, captionMetrics.lineSpacing());
    return g;
}

int ArtistGraphPathArtistRow::heightForWidth(int width) const { return geometryFor(width).height; }

void ArtistGraphPathArtistRow::resizeEvent(QResizeEvent* event) {
    // The portrait is a child widget, so it is moved on resize, whereas the texts are placed at
    // each paint.
    portrait_->setGeometry(geometryFor(width()).portrait);
    ArtistGraphPathRow::resizeEvent(event);
}

void ArtistGraphPathArtistRow::paintLabel(QPainter& p) {
    const UiTheme& theme = UiTheme::instance();
    const Geometry g = geometryFor(width());
    drawLines(p, g.name, nameFont(), theme.primary(), g.nameRect.topLeft());
    if (caption_) drawLines(p, {g.caption}, captionFont(), theme.secondary(), g.captionRect.topLeft());
}

}  // namespace ovra
