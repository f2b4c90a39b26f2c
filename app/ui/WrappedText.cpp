#include "ui/WrappedText.hpp"

#include <QFontMetrics>
#include <QTextLayout>

namespace ovra {

namespace {

constexpr char32_t kWordJoiner = 0x2060;

// Where a name's words end: spaces and the separators Japanese writes
// between the parts of a foreign name.
bool endsNameWord(char32_t c) {
    constexpr char32_t katakanaMiddleDot = 0x30FB, fullWidthEquals = 0xFF1D, hyphen = 0x2010, fullWidthSolidus = 0xFF0F;
    return QChar::isSpace(c) || c == katakanaMiddleDot || c == fullWidthEquals || c == U'=' || c == U'-' ||
           c == hyphen || c == fullWidthSolidus;
}

// Brackets around a name (a Japanese title followed by its artist in
// full-width brackets) leave a break before them and after them, so the
// bracketed name moves to the next line whole.
bool opensGroup(char32_t c) {
    return c == U'(' || c == 0xFF08 || c == 0x300C || c == 0x300E || c == 0x3010 || c == 0x3014 || c == 0xFF3B ||
           c == 0x3008 || c == 0x300A;
}
bool closesGroup(char32_t c) {
    return c == U')' || c == 0xFF09 || c == 0x300D || c == 0x300F || c == 0x3011 || c == 0x3015 || c == 0xFF3D ||
           c == 0x3009 || c == 0x300B;
}

// Characters that Qt's line breaker may part from their neighbours inside a
// word: kana, CJK ideographs and punctuation, full-width forms.
bool breaksInsideWords(char32_t c) {
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

QString withoutJoiners(QString text) { return text.remove(QChar(static_cast<char16_t>(kWordJoiner))); }

}  // namespace

QString WrappedText::keepingNameWordsTogether(const QString& name) {
    const QList<uint> points = name.toUcs4();
    QString joined;
    joined.reserve(name.size() * 2);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const auto c = static_cast<char32_t>(points[i]);
        if (i > 0) {
            const auto previous = static_cast<char32_t>(points[i - 1]);
            if (!endsNameWord(previous) && !endsNameWord(c) && !opensGroup(c) && !closesGroup(previous) &&
                (breaksInsideWords(previous) || breaksInsideWords(c)))
                joined += QChar(static_cast<char16_t>(kWordJoiner));
        }
        joined += QString::fromUcs4(&c, 1);
    }
    return joined;
}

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
            lines << QFontMetrics(font).elidedText(withoutJoiners(text.mid(line.textStart()).simplified()),
                                                   Qt::ElideRight, width);
            break;
        }
        lines << withoutJoiners(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QString WrappedText::firstLines(const QString& text, const QFont& font, int width, int maxLines) {
    bool cut = false;
    const QStringList shown = lines(text, font, width, maxLines, &cut);
    return cut ? shown.join(QLatin1Char('\n')) : withoutJoiners(text);
}

}  // namespace ovra
