// The key of the map's line styles: its words in both languages, how it reads
// to a screen reader, that clicks pass through it, and the three samples
// stroked solid, dashed and dotted.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include "arthistory/graph/ArtistGraphLegend.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {
namespace {

TEST(ArtistGraphLegend, WordsAndWhatAScreenReaderHears) {
    struct Case {
        AppLanguage language;
        QStringList words;
        QString name;
    };
    const std::vector<Case> cases{
        {AppLanguage::english, {"Crossed paths", "Influence", "Parallel paths"}, "Line styles"},
        {AppLanguage::japanese, {"直接の交流", "影響", "対比"}, "線の種類"},
    };
    ArtistGraphLegend legend;
    for (const auto& c : cases) {
        legend.setLanguage(c.language);
        QStringList words;
        std::vector<ArtistGraphLineStyle> styles;
        for (const auto& [style, text] : legend.entries()) {
            styles.push_back(style);
            words << text;
        }
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(styles, (std::vector<ArtistGraphLineStyle>{ArtistGraphLineStyle::solid, ArtistGraphLineStyle::dashed,
                                                             ArtistGraphLineStyle::dotted}));
        EXPECT_EQ(legend.accessibleName(), c.name);
        EXPECT_EQ(legend.accessibleDescription(), c.words.join(QStringLiteral(", ")));
    }
    EXPECT_TRUE(legend.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(legend.sizeHint().height(), 24);
}

TEST(ArtistGraphLegend, SamplesAreSolidDashedAndDotted) {
    ArtistGraphLegend legend;
    legend.resize(legend.sizeHint());
    QImage image(legend.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    legend.render(&image, {}, {}, QWidget::DrawChildren);
    const QColor plate = image.pixelColor(legend.width() / 2, 2);
    // Ink along the middle row of a sample, one flag per point.
    auto inked = [&](double left) {
        std::vector<bool> ink;
        for (int x = static_cast<int>(left) + 1; x < static_cast<int>(left) + 21; ++x) {
            const QColor c = image.pixelColor(x, 12);
            ink.push_back(std::abs(c.lightness() - plate.lightness()) > 12);
        }
        return ink;
    };
    QFontMetricsF metrics(UiTheme::font(TextStyle::metadata));
    double x = 8;
    std::vector<int> gaps;
    for (const auto& [style, text] : legend.entries()) {
        auto ink = inked(x);
        gaps.push_back(static_cast<int>(std::count(ink.begin(), ink.end(), false)));
        x += 22 + 8 + metrics.horizontalAdvance(text) + 16;
    }
    ASSERT_EQ(gaps.size(), 3u);
    EXPECT_EQ(gaps[0], 0);        // solid
    EXPECT_GE(gaps[1], 4);        // 5 on, 4 off
    EXPECT_GT(gaps[2], gaps[1]);  // 1 on, 4 off
}

}  // namespace
}  // namespace ovra
