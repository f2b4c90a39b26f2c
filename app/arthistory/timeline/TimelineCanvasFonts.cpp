/*
 * Supplies the canvas's text measuring and colour mixing. Fonts are built once, metrics are made
 * from them on first use, and advances are measured through those metrics and remembered per font
 * and text, so a repeated measurement is a lookup.
 */
#include "arthistory/timeline/TimelineCanvasFonts.hpp"

#include <QHash>

#include <algorithm>
#include <map>

#include "arthistory/shared/model/ArtHistoryFontSizes.hpp"
#include "ui/UiTheme.hpp"

namespace ovra::TimelineCanvasFonts {

namespace {

QFont monoFont(int pixelSize) {
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono CJK JP")});
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Medium);
    return f;
}

QFont systemFont(int pixelSize, QFont::Weight weight) {
    QFont f = UiTheme::font(pixelSize);
    f.setWeight(weight);
    return f;
}

}  // namespace

const QFont& font(FontKey key) {
    // Indexed straight by FontKey, so the order must match the enum. The enum starts at 1, which
    // is why a default font fills place 0.
    static const QFont fonts[] = {
        QFont(),
        systemFont(ArtHistoryFontSizes::rowName, QFont::DemiBold),
        monoFont(ArtHistoryFontSizes::rowYears),
        systemFont(ArtHistoryFontSizes::rowYearsGap, QFont::Normal),
        systemFont(ArtHistoryFontSizes::momentTitle, QFont::Medium),
        systemFont(ArtHistoryFontSizes::momentTitle, QFont::DemiBold),
        monoFont(ArtHistoryFontSizes::momentYear),
        monoFont(ArtHistoryFontSizes::tickLabel),
        systemFont(ArtHistoryFontSizes::chapterHeaderTitle, QFont::DemiBold),
    };
    return fonts[key];
}

const QFontMetricsF& metrics(FontKey key) {
    // A std::map leaves its elements where they are as others are added, so references handed out
    // earlier stay good.
    static std::map<int, QFontMetricsF> known;
    auto found = known.find(key);
    if (found == known.end()) found = known.emplace(key, QFontMetricsF(font(key))).first;
    return found->second;
}

double emSpaceAdvance() {
    static const double value = metrics(gapFont).horizontalAdvance(QChar(0x2003));
    return value;
}

double advance(FontKey key, const QString& text) {
    static std::map<int, QHash<QString, double>> advances;
    auto& known = advances[key];
    if (const auto found = known.constFind(text); found != known.constEnd()) return *found;
    // Bounds the memory: a font that has 8192 texts remembered starts again from none. Results are
    // returned by value, so clearing harms no caller.
    if (known.size() >= 8192) known.clear();
    const double value = metrics(key).horizontalAdvance(text);
    known.insert(text, value);
    return value;
}

// The result is opaque, as the alpha of `bottom` is not read. White at alpha 0.25 over black gives
// 0.25 in each channel.
QColor over(const QColor& top, const QColor& bottom) {
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

// Straight interpolation, alpha included: t 0 gives `a` and t 1 gives `b`. `t` is not clamped
// here.
QColor mixed(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

}  // namespace ovra::TimelineCanvasFonts
