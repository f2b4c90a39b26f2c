// A card's caption wraps between the artist and the year, never inside a
// year range or after "c.".

#include <QTextLayout>

#include <gtest/gtest.h>

#include "gallery/CardTextMeasurer.hpp"
#include "gallery/model/ArtworkCardText.hpp"

namespace ovra {
namespace {

TEST(CardCaptionWrap, NoLineEndsInsideAYearRange) {
    const auto text =
        ArtworkCardText::make("View of Delft", std::string("Johannes Vermeer"), std::string("c. 1666\u20131668"));
    const QString caption = QString::fromStdString(text.caption);
    const QFont font = CardTextMeasurer::captionFont();
    int wrapped = 0;
    // Every width from where the caption needs two lines to where it fits one.
    for (int width = 110; width <= 260; ++width) {
        const auto prepared = CardTextMeasurer::prepare(caption, font, width);
        ASSERT_TRUE(prepared.layout);
        if (prepared.layout->lineCount() < 2) continue;
        ++wrapped;
        const QTextLine first = prepared.layout->lineAt(0);
        const QString firstLine = caption.mid(first.textStart(), first.textLength()).trimmed();
        EXPECT_FALSE(firstLine.endsWith(QChar(0x2060)) || firstLine.endsWith(QChar(0x2013)))
            << width << ": " << firstLine.toStdString();
        EXPECT_FALSE(firstLine.endsWith(QStringLiteral("c."))) << width;
        EXPECT_FALSE(firstLine.endsWith(QStringLiteral("1666"))) << width;
    }
    EXPECT_GT(wrapped, 0) << "the caption never wrapped: the widths do not test anything";
}

}  // namespace
}  // namespace ovra
