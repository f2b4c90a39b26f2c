// Wrapped text: a person's name wraps between its words, in Japanese too,
// and a word wider than the whole line still breaks rather than overflows.
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>

#include <gtest/gtest.h>

#include "ui/UiTheme.hpp"
#include "ui/WrappedText.hpp"

namespace ovra {
namespace {

int widthOf(const QString& text, const QFont& font) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

TEST(WrappedText, ANameWrapsBetweenItsWords) {
    const QFont font = UiTheme::font(TextStyle::editorialTitle);
    struct Case {
        QString name;
        QString fitting;  // what the first line has room for
        QStringList lines;
    };
    const Case cases[] = {
        // Room for all but the last two characters: the whole last word moves.
        {QStringLiteral("レンブラント・ファン・レイン"),
         QStringLiteral("レンブラント・ファン・レ"),
         {QStringLiteral("レンブラント・ファン・"), QStringLiteral("レイン")}},
        {QStringLiteral("ピエール＝オーギュスト・ルノワール"),
         QStringLiteral("ピエール＝オーギュ"),
         {QStringLiteral("ピエール＝"), QStringLiteral("オーギュスト・"), QStringLiteral("ルノワール")}},
        // A bracket opens a new word: the bracketed part moves whole.
        {QStringLiteral("ピーテル・ブリューゲル（父）"),
         QStringLiteral("ピーテル・ブリューゲル（"),
         {QStringLiteral("ピーテル・ブリューゲル"), QStringLiteral("（父）")}},
        {QStringLiteral("最後の晩餐（ティントレット）"),
         QStringLiteral("最後の晩餐（ティントレッ"),
         {QStringLiteral("最後の晩餐"), QStringLiteral("（ティントレット）")}},
        {QStringLiteral("「睡蓮」のモネ"),
         QStringLiteral("「睡蓮」の"),
         {QStringLiteral("「睡蓮」"), QStringLiteral("のモネ")}},
        {QStringLiteral("Rembrandt van Rijn"),
         QStringLiteral("Rembrandt van Ri"),
         {QStringLiteral("Rembrandt van"), QStringLiteral("Rijn")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const int width = widthOf(c.fitting, font);
        EXPECT_EQ(WrappedText::lines(WrappedText::keepingNameWordsTogether(c.name), font, width, 3), c.lines);
        // Cut to one line, the joiners never reach the text shown.
        const QStringList cut = WrappedText::lines(WrappedText::keepingNameWordsTogether(c.name), font, width, 1);
        ASSERT_EQ(cut.size(), 1);
        EXPECT_FALSE(cut.front().contains(QChar(0x2060)));
        EXPECT_TRUE(cut.front().endsWith(QChar(0x2026)));
    }
    // Latin names have no breaks inside words to begin with: nothing is added.
    EXPECT_EQ(WrappedText::keepingNameWordsTogether(QStringLiteral("Élisabeth Vigée Le Brun")),
              QStringLiteral("Élisabeth Vigée Le Brun"));
}

TEST(WrappedText, AWordWiderThanTheLineStillBreaks) {
    const QFont font = UiTheme::font(TextStyle::editorialTitle);
    const QString name = QStringLiteral("アイヴァゾフスキー");
    const QStringList lines = WrappedText::lines(WrappedText::keepingNameWordsTogether(name), font,
                                                 widthOf(QStringLiteral("アイヴァ"), font), 5);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), name);
    for (const QString& line : lines) EXPECT_LE(QFontMetricsF(font).horizontalAdvance(line), widthOf("アイヴァ", font));
}

}  // namespace
}  // namespace ovra
