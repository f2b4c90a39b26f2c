#include "gallery/CardTextMeasurer.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <map>

#include "gallery/model/ArtworkCardText.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WrappedText.hpp"

namespace ovra {

QFont CardTextMeasurer::titleFont() { return UiTheme::font(TextStyle::artworkCaption); }
QFont CardTextMeasurer::captionFont() { return UiTheme::font(TextStyle::metadata); }

double CardTextMeasurer::width(const QString& text, const QFont& font) {
    if (text.isEmpty()) return 0;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    const double result = line.naturalTextWidth();
    layout.endLayout();
    return result;
}

ArtworkCardTextWidths CardTextMeasurer::widths(const ArtworkCardText& text) {
    return {width(QString::fromStdString(text.title), titleFont()),
            width(QString::fromStdString(text.caption), captionFont())};
}

namespace {

double lineHeight(const QString& probe, const QFont& font) {
    QTextLayout layout(probe, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1000);
    const double height = line.height();
    layout.endLayout();
    return std::ceil(height);
}

}  // namespace

ArtworkCardMetrics CardTextMeasurer::metrics(AppLanguage language) {
    static std::map<AppLanguage, ArtworkCardMetrics> measured;
    auto found = measured.find(language);
    if (found != measured.end()) return found->second;
    // Japanese cards mix Latin and CJK glyphs; the taller fallback font sets the line.
    // A font probe, not user-visible: the tallest Latin and kana shapes.
    const QString probe = language == AppLanguage::japanese ? QStringLiteral("Ag\u3042") : QStringLiteral("Ag");
    const ArtworkCardMetrics result{lineHeight(probe, titleFont()), lineHeight(probe, captionFont())};
    measured.emplace(language, result);
    return result;
}

CardTextMeasurer::Prepared CardTextMeasurer::prepare(const QString& text, const QFont& font, double width) {
    Prepared prepared;
    prepared.font = font;
    prepared.width = width;
    if (text.isEmpty() || width <= 0) return prepared;
    // Titles and captions carry people's names: their words stay whole.
    const QString wrapped = WrappedText::keepingNameWordsTogether(text);
    prepared.layout = std::make_unique<QTextLayout>(wrapped, font);
    QTextLayout& layout = *prepared.layout;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    QTextLine second = layout.createLine();
    if (second.isValid()) second.setLineWidth(width);
    const bool more = second.isValid() && layout.createLine().isValid();
    layout.endLayout();
    if (second.isValid() && (more || second.naturalTextWidth() > width))
        prepared.elidedSecondLine = QFontMetricsF(font).elidedText(
            wrapped.mid(second.textStart()).remove(QChar(0x2060)), Qt::ElideRight, width);
    return prepared;
}

void CardTextMeasurer::draw(QPainter& painter, const Prepared& text, const QRectF& rect, double lineHeight,
                            const QColor& color) {
    if (!text.layout || rect.width() <= 0) return;
    const QTextLayout& layout = *text.layout;
    painter.save();
    painter.setClipRect(rect);
    painter.setPen(color);
    painter.setFont(text.font);
    const QFontMetricsF fm(text.font);
    // Each line sits in its reserved slot; the baseline is centred for the
    // slot's height so taller fallback glyphs stay inside.
    auto baseline = [&](int index) {
        return rect.top() + index * lineHeight + (lineHeight - (fm.ascent() + fm.descent())) / 2 + fm.ascent();
    };
    const QTextLine first = layout.lineAt(0);
    if (first.isValid()) first.draw(&painter, QPointF(rect.left(), baseline(0) - first.ascent()));
    if (layout.lineCount() >= 2) {
        const QTextLine second = layout.lineAt(1);
        if (!text.elidedSecondLine.isNull()) {
            painter.drawText(QPointF(rect.left(), baseline(1)), text.elidedSecondLine);
        } else {
            second.draw(&painter, QPointF(rect.left(), baseline(1) - second.ascent() - second.y()));
        }
    }
    painter.restore();
}

}  // namespace ovra
