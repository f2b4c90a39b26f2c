#include "ui/WrappedText.hpp"

#include <QFontMetrics>
#include <QTextLayout>

namespace ovra {

QStringList WrappedText::lines(const QString& text, const QFont& font, int width, int maxLines, bool* cut) {
    // Laid out with the font's fallbacks: Japanese glyphs are wider and
    // taller than the Latin metrics say.
    QStringList lines;
    if (cut) *cut = false;
    if (width <= 0 || maxLines <= 0) return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            if (cut) *cut = line.textStart() + line.textLength() < text.size();
            lines << QFontMetrics(font).elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QString WrappedText::firstLines(const QString& text, const QFont& font, int width, int maxLines) {
    bool cut = false;
    const QStringList shown = lines(text, font, width, maxLines, &cut);
    return cut ? shown.join(QLatin1Char('\n')) : text;
}

}  // namespace ovra
