/*
 * Draws the legend's plate, strokes and words, and sizes the widget to fit them. The order and
 * wording come from entries() alone, which refresh(), sizeHint() and paintEvent() each walk, so
 * the accessible description, the width and the drawing agree. A change of language passes through
 * refresh(), which renews all three.
 */
#include "arthistory/graph/ArtistGraphLegend.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "localization/GraphText.hpp"
#include "ui/QtStrings.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {
constexpr double kHeight = 24;
constexpr double kPadding = 8;
constexpr double kSpacing = 16;
constexpr double kSampleWidth = 22;
constexpr double kSampleGap = 8;

QFont legendFont() { return UiTheme::font(TextStyle::metadata); }
}  // namespace

ArtistGraphLegend::ArtistGraphLegend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("graph.legend"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // A theme change needs only a repaint, since paintEvent() reads the colours afresh.
    connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

void ArtistGraphLegend::setLanguage(AppLanguage language) {
    if (language == language_) return;
    language_ = language;
    refresh();
}

std::vector<std::pair<ArtistGraphLineStyle, QString>> ArtistGraphLegend::entries() const {
    return {{ArtistGraphLineStyle::solid, qs(localized(GraphText::legendSolid, language_))},
            {ArtistGraphLineStyle::dashed, qs(localized(GraphText::legendDashed, language_))},
            {ArtistGraphLineStyle::dotted, qs(localized(GraphText::legendDotted, language_))}};
}

void ArtistGraphLegend::refresh() {
    QStringList texts;
    for (const auto& [style, text] : entries()) texts << text;
    setAccessibleName(qs(localized(GraphText::legendName, language_)));
    setAccessibleDescription(texts.join(QStringLiteral(", ")));
    // updateGeometry() tells a surrounding layout, adjustSize() resizes the widget itself, and
    // update() repaints even when the new words leave the size as it was.
    updateGeometry();
    adjustSize();
    update();
}

// Has to add up the same steps as paintEvent(). Three entries take 2 × 8 + 3 × (22 + 8) + 2 × 16 =
// 138 points plus the widths of the words, rounded up so the last one fits.
QSize ArtistGraphLegend::sizeHint() const {
    QFontMetricsF metrics(legendFont());
    double width = 2 * kPadding;
    bool first = true;
    for (const auto& [style, text] : entries()) {
        if (!first) width += kSpacing;
        first = false;
        width += kSampleWidth + kSampleGap + metrics.horizontalAdvance(text);
    }
    return {static_cast<int>(std::ceil(width)), static_cast<int>(kHeight)};
}

void ArtistGraphLegend::paintEvent(QPaintEvent*) {
    const auto& theme = UiTheme::instance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // In a taller widget the capsule stays 24 points high, at the top.
    QRectF capsule(0, 0, width(), std::min<double>(height(), kHeight));
    QColor plate = theme.canvas();
    plate.setAlphaF(0.86f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);

    const QFont font = legendFont();
    QFontMetricsF metrics(font);
    painter.setFont(font);
    double x = kPadding;
    const double middle = capsule.center().y();
    for (const auto& [style, text] : entries()) {
        // Round caps add half the pen's width, 0.65, at each end, so a dot of 1 point shows 2.3
        // long with 2.7 clear before the next.
        QPen pen(theme.primary(0.5), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // Dash lengths are in pen widths: the map's [1, 4] and [5, 4] points.
        if (style == ArtistGraphLineStyle::dotted) pen.setDashPattern({1 / 1.3, 4 / 1.3});
        if (style == ArtistGraphLineStyle::dashed) pen.setDashPattern({5 / 1.3, 4 / 1.3});
        painter.setPen(pen);
        painter.drawLine(QPointF(x, middle), QPointF(x + kSampleWidth, middle));
        x += kSampleWidth + kSampleGap;
        painter.setPen(theme.secondary());
        const double advance = metrics.horizontalAdvance(text);
        // The extra point keeps rounding from cutting the last letter; `x` moves on by the bare
        // advance, as sizeHint() counts it.
        painter.drawText(QRectF(x, 0, advance + 1, capsule.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += advance + kSpacing;
    }
}

}  // namespace ovra
