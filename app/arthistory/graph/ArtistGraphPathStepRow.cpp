/*
 * Lays out and paints one step of a traced path, with its connector, summary, optional title and
 * chevron. geometryFor is the single source of positions: the height asked for by layouts, the
 * public rectangles and the painting all compute it anew from a width, so nothing cached can go
 * stale. The connector is a child widget and is placed on resize instead of being painted here.
 */
#include "arthistory/graph/ArtistGraphPathStepRow.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WrappedText.hpp"

namespace ovra {

namespace {

// A text that wraps onto as many lines as it needs.
constexpr int everyLine = 1000;

}  // namespace

ArtistGraphPathStepRow::ArtistGraphPathStepRow(const QString& summary, const std::optional<QString>& title,
                                               std::function<void()> action, QWidget* parent)
    : ArtistGraphPathRow(std::move(action), parent),
      connector_(new ArtistGraphPathConnector(this)),
      summary_(summary),
      title_(title) {
    // The title joins the summary after a comma, so a screen reader gets both texts as one name;
    // without a title the summary stands alone.
    setAccessibleName(title_ ? summary_ + QStringLiteral(", ") + *title_ : summary_);
    setContentPainter([this](QPainter& p, const QRectF&, const HoverButton&) { paintLabel(p); });
}

QFont ArtistGraphPathStepRow::summaryFont() { return weightedFont(9.5, QFont::DemiBold); }

QFont ArtistGraphPathStepRow::titleFont() { return weightedFont(11, QFont::Medium); }

ArtistGraphPathStepRow::Geometry ArtistGraphPathStepRow::geometryFor(int width) const {
    Geometry g;
    // Connector column, spacing, the texts, spacing, the spacer, spacing and
    // the chevron.
    const double textLeft = horizontalPadding + ArtistGraphPathConnector::columnWidth + spacing;
    const double chevronLeft = width - horizontalPadding - chevronSize;
    // What remains is the width less 41 and the connector column: 4 and 9 at the chevron's side,
    // two gaps of 8, then 4 and 8 around the connector. The floor of 1 keeps the wrapping width
    // positive in a very narrow row.
    const int textWidth = std::max(1, static_cast<int>(chevronLeft - 2 * spacing - textLeft));
    const QFontMetricsF summaryMetrics(summaryFont());
    const QFontMetricsF titleMetrics(titleFont());
    g.summary = WrappedText::lines(summary_, summaryFont(), textWidth, everyLine);
    double textHeight = g.summary.size() * summaryMetrics.lineSpacing();
    if (title_) {
        g.title = WrappedText::lines(*title_, titleFont(), textWidth, titleMaximumLines);
        textHeight += textSpacing + g.title.size() * titleMetrics.lineSpacing();
    }
    const double stack = textHeight + 2 * textPadding;
    // Texts 20 high give a stack of 36, so the row stays 44 high and the texts start at 4 + 8 =
    // 12. Texts 40.2 high give 56.2, rounded up to 57 so that the last line is not cut, and start
    // at 8.
    g.height = static_cast<int>(std::ceil(std::max<double>(minimumHeight, stack)));
    // A short stack stands in the middle of the row's 44 points; a taller
    // one sets the row's height, its texts 8 from the top.
    const double top = (stack < minimumHeight ? (minimumHeight - stack) / 2 : 0) + textPadding;
    g.summaryRect = QRectF(textLeft, top, textWidth, g.summary.size() * summaryMetrics.lineSpacing());
    if (title_)
        g.titleRect = QRectF(textLeft, g.summaryRect.bottom() + textSpacing, textWidth,
                             g.title.size() * titleMetrics.lineSpacing());
    g.chevron = QRectF(chevronLeft, (g.height - chevronSize) / 2.0, chevronSize, chevronSize);
    return g;
}

int ArtistGraphPathStepRow::heightForWidth(int width) const { return geometryFor(width).height; }

void ArtistGraphPathStepRow::resizeEvent(QResizeEvent* event) {
    // The connector spans the full height from 0.
    connector_->setGeometry(horizontalPadding, 0, ArtistGraphPathConnector::columnWidth, height());
    ArtistGraphPathRow::resizeEvent(event);
}

void ArtistGraphPathStepRow::paintLabel(QPainter& p) {
    const UiTheme& theme = UiTheme::instance();
    const Geometry g = geometryFor(width());
    drawLines(p, g.summary, summaryFont(), theme.secondary(), g.summaryRect.topLeft());
    if (title_) drawLines(p, g.title, titleFont(), theme.primary(), g.titleRect.topLeft());
    const QPixmap chevron = IconRegistry::pixmap(QStringLiteral("chevron.right"), chevronSize,
                                                 theme.primary(ThemeColors::tertiaryOpacity), devicePixelRatioF());
    p.drawPixmap(g.chevron, chevron, QRectF(chevron.rect()));
}

// The walk bar.

}  // namespace ovra
