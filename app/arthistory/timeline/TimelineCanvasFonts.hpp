#pragma once
// The fonts and colour arithmetic the timeline canvas draws with: one fixed
// font per kind of text, metrics and advances remembered for the process.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include "arthistory/ArtHistoryTimelineVocabulary.hpp"
#include "ui/model/ThemeColors.hpp"

namespace ovra::TimelineCanvasFonts {

enum FontKey {
    nameFont = 1,
    yearsFont,
    gapFont,
    momentTitleFont,
    momentTitleFocusedFont,
    momentYearFont,
    tickFont,
    chapterFont
};

const QFont& font(FontKey key);
const QFontMetricsF& metrics(FontKey key);
// The em space between a row's name and years.
double emSpaceAdvance();
// The advance of a text in one of the canvas's fonts, remembered: the fonts
// are fixed for the process, and zoom steps and frames measure the same
// names, titles and years again.
double advance(FontKey key, const QString& text);

// `top` composed over an opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom);
QColor mixed(const QColor& a, const QColor& b, double t);

}  // namespace ovra::TimelineCanvasFonts
