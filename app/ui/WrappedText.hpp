#pragma once
// Text wrapped to a width and kept to a number of lines: the last line takes
// the rest of the text, cut with an ellipsis when it does not fit.

#include <QFont>
#include <QString>
#include <QStringList>

namespace ovra {

class WrappedText {
public:
    // The lines of `text` at `width`, at most `maxLines`; `cut` tells whether
    // text was left out.
    static QStringList lines(const QString& text, const QFont& font, int width, int maxLines, bool* cut = nullptr);
    // Those lines joined by line breaks when text was left out; the text
    // itself when it fits.
    static QString firstLines(const QString& text, const QFont& font, int width, int maxLines);
    // A person's name whose words stay whole when it wraps. Japanese text may
    // otherwise break between any two kana of a transcribed name; word
    // joiners between the characters of each word leave breaks only after
    // the separators (the katakana middle dot, equals signs, hyphens) and
    // spaces. A word wider than the whole line still breaks in `lines`,
    // which also drops the joiners again.
    static QString keepingNameWordsTogether(const QString& name);
};

}  // namespace ovra
