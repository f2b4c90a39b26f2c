// The detail's metadata line flows as one wrapped paragraph: the movement
// link follows the last word of the date and medium, on its baseline, with
// no more room between them than the separator (", " or "、").
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "detail/DetailMetadataLine.hpp"
#include "ui/UiTheme.hpp"
#include "ui/UnderlineLink.hpp"

namespace ovra {
namespace {

struct MetadataCase {
    const char* name;
    const char* text;  // the date and medium with the link's lead
    const char* link;
    const char* lead;  // the separator that ends the text: its own blank is allowed
};

const MetadataCase metadataCases[] = {
    {"english", "c. 1833–1834, Color woodblock print; ōban, ", "Japanese Painting", ", "},
    {"english, long", "c. 1495–1498, painted over many seasons on the refectory wall, Tempera on gesso, ",
     "Renaissance", ", "},
    {"japanese", "1833〜1834年頃、多色木版画・大判、", "日本画", "、"},
};

bool metadataInk(QRgb pixel) { return qGray(pixel) < 160; }

// The columns of `row` (a band of `shot`) that hold ink.
std::vector<bool> inkColumns(const QImage& shot, int top, int bottom) {
    std::vector<bool> columns(size_t(shot.width()), false);
    for (int x = 0; x < shot.width(); ++x)
        for (int y = std::max(0, top); y <= std::min(bottom, shot.height() - 1); ++y)
            if (metadataInk(shot.pixel(x, y))) {
                columns[size_t(x)] = true;
                break;
            }
    return columns;
}

TEST(DetailMetadataLine, TheLinkFollowsTheTextWithNoGapAtAnyWidth) {
    QFont font = UiTheme::font(TextStyle::caption);
    for (const MetadataCase& c : metadataCases) {
        for (int width : {120, 160, 200, 240, 272, 600}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            QWidget host;
            host.setAutoFillBackground(true);
            QPalette palette = host.palette();
            palette.setColor(QPalette::Window, Qt::white);
            palette.setColor(QPalette::WindowText, Qt::black);
            palette.setColor(QPalette::ButtonText, Qt::black);
            host.setPalette(palette);
            auto* text = new QLabel(QString::fromUtf8(c.text));
            text->setTextFormat(Qt::PlainText);
            text->setFont(font);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            auto* link = new UnderlineLink(QString::fromUtf8(c.link));
            link->setFont(font);
            auto* line = new DetailMetadataLine(text, link, &host);
            const int height = line->heightForWidth(width);
            line->setGeometry(0, 0, width, height);
            host.resize(width, height);
            host.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

            const QRect linkBox = link->geometry();
            const QRect textBox = text->geometry();
            EXPECT_GE(linkBox.width(), link->sizeHint().width()) << "the link is whole";
            EXPECT_LE(linkBox.right(), width - 1) << "the link stays in the column";
            EXPECT_GE(height, textBox.bottom() + 1);
            EXPECT_GE(height, linkBox.bottom() + 1);
            EXPECT_GE(textBox.height(), text->heightForWidth(textBox.width())) << "no text is cut";

            const QImage shot = host.grab().toImage();
            // The link's line: from the first ink to the end of the link,
            // no run of empty columns wider than the separator before the
            // link (a comma and a space, or the full-width "、", whose
            // blank half is part of the letter).
            const std::vector<bool> columns = inkColumns(shot, linkBox.top() + 2, linkBox.bottom() - 2);
            const int separator = QFontMetrics(font).horizontalAdvance(QString::fromUtf8(c.lead));
            int first = 0;
            while (first < width && !columns[size_t(first)]) ++first;
            int widest = 0;
            int run = 0;
            for (int x = first; x <= std::min(linkBox.right(), width - 1); ++x) {
                run = columns[size_t(x)] ? 0 : run + 1;
                if (x < linkBox.left() + QFontMetrics(font).horizontalAdvance(QString::fromUtf8(c.link)))
                    widest = std::max(widest, run);
            }
            EXPECT_LE(widest, separator + 2) << "a gap of " << widest << " px";
            EXPECT_LT(first, linkBox.left() + 4) << "the link's line starts at the column's edge";
            // The link shares a line with the text whenever the rest of the
            // text's last line holds it; the text's last line ends where it
            // starts.
            if (linkBox.top() < textBox.bottom()) {
                int end = linkBox.left() - 1;
                while (end > 0 && !columns[size_t(end)]) --end;
                EXPECT_LE(linkBox.left() - end, separator + 2) << "the text ends right before the link";
            } else {
                // On a line of its own only when the text's last line has no
                // room left for it.
                EXPECT_EQ(linkBox.left(), 0);
                const int lineSpacing = QFontMetrics(font).lineSpacing();
                const std::vector<bool> above = inkColumns(shot, linkBox.top() - lineSpacing + 2, linkBox.top() - 3);
                int end = width - 1;
                while (end > 0 && !above[size_t(end)]) --end;
                EXPECT_GT(end + link->sizeHint().width(), width - separator) << "it would have fitted after the text";
            }
        }
    }
}

// Without a date or medium the line is the link alone, at the left.
TEST(DetailMetadataLine, WithoutTextTheLinkStandsAlone) {
    QWidget host;
    auto* link = new UnderlineLink(QStringLiteral("Impressionism"));
    auto* line = new DetailMetadataLine(nullptr, link, &host);
    line->setGeometry(0, 0, 272, line->heightForWidth(272));
    EXPECT_EQ(link->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(line->heightForWidth(272), link->sizeHint().height());
}

}  // namespace
}  // namespace ovra
