/*
 * Checks the fixed Japanese wording for mediums, nationalities and countries, and how an artwork
 * title is marked in each language. The vocabulary functions differ on unknown input: medium and
 * nationality hand the text back, while japaneseCountry returns std::nullopt so that the caller
 * can tell. ArtworkTitleLabel keeps the bare title apart from the text to display.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalog/ArtworkTitleLabel.hpp"
#include "catalog/CatalogVocabulary.hpp"

namespace ovra {
namespace {

TEST(CatalogVocabulary, MediumRenderings) {
    struct Case {
        const char* input;
        const char* japanese;
    };
    // Case, outer spaces and a trailing comma do not matter, and a comma or semicolon after
    // "hanging scroll" gives the same result. The rest must be understood in full: "oil on
    // canvases" and "oil on canvas." come back unchanged instead of being partly translated.
    // Numbers are carried over, so "oil on 250 plywood panels" keeps its 250.
    const Case cases[] = {
        {"Oil on Canvas", "油彩・カンヴァス"},
        {"  pastel \n", "パステル"},
        {"Oil on canvas ", "油彩・カンヴァス"},
        {"oil on canvas.", "oil on canvas."},
        {"oil on canvases", "oil on canvases"},
        {"Hanging scroll, ink and color on silk", "掛軸・絹本著色"},
        {"hanging scroll; ink and color on silk", "掛軸・絹本著色"},
        {"Color woodblock print; Ōban", "多色摺木版画・大判"},
        {"pair of six-fold screens, mineral pigments and gold leaf on paper,", "六曲一双屏風・紙本著色金箔"},
        {"oil on paper, mounted on canvas", "油彩・紙(カンヴァスに貼付)"},
        {"Oil on canvas, transferred from wood", "油彩・カンヴァス(板より移設)"},
        {"fresco transferred to canvas", "フレスコ(カンヴァスに移設)"},
        {"gum tempera, ink, and gold on paper", "不透明水彩・墨・金・紙"},
        {"one of a pair of six-panel folding screens; ink, color, and gold on paper",
         "六曲一双屏風のうち一隻・紙本著色金泥"},
        {"oil on 250 plywood panels", "油彩・合板(250枚のパネル)"},
        {"Tempera on panel", "テンペラ・板"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(CatalogVocabulary::medium(c.input, AppLanguage::japanese), c.japanese);
        // English returns the input exactly, including the spaces and line break around "pastel".
        EXPECT_EQ(CatalogVocabulary::medium(c.input, AppLanguage::english), c.input);
    }
}

TEST(CatalogVocabulary, NationalityRenderings) {
    EXPECT_EQ(CatalogVocabulary::nationality("Dutch", AppLanguage::japanese), "オランダ");
    EXPECT_EQ(CatalogVocabulary::nationality("Flemish", AppLanguage::japanese), "フランドル");
    // Trimmed and matched without regard to case, as mediums are.
    EXPECT_EQ(CatalogVocabulary::nationality(" japanese ", AppLanguage::japanese), "日本");
    EXPECT_EQ(CatalogVocabulary::nationality("Greek", AppLanguage::japanese), "ギリシア");
    EXPECT_EQ(CatalogVocabulary::nationality("Byzantine", AppLanguage::japanese), "Byzantine");
    EXPECT_EQ(CatalogVocabulary::nationality("Dutch", AppLanguage::english), "Dutch");
}

TEST(CatalogVocabulary, CountryRenderings) {
    EXPECT_EQ(CatalogVocabulary::japaneseCountry("United States"), "アメリカ");
    EXPECT_EQ(CatalogVocabulary::japaneseCountry("Kingdom of the Netherlands"), "オランダ");
    EXPECT_EQ(CatalogVocabulary::japaneseCountry("Netherlands"), "オランダ");
    EXPECT_EQ(CatalogVocabulary::japaneseCountry("Türkiye"), "トルコ");
    // Case folding has to reach beyond ASCII here, since Ü must match ü.
    EXPECT_EQ(CatalogVocabulary::japaneseCountry("TÜRKIYE"), "トルコ");
    EXPECT_EQ(CatalogVocabulary::japaneseCountry("Atlantis"), std::nullopt);
    EXPECT_EQ(CatalogVocabulary::japaneseCountry(""), std::nullopt);
}

TEST(ArtworkTitleLabel, MarksInJapaneseItalicsInEnglish) {
    const auto japanese = ArtworkTitleLabel::resolved("星月夜", AppLanguage::japanese);
    // The marks are added by text(); title stays bare, so code that needs the plain title should
    // read that field.
    EXPECT_EQ(japanese.text(), "《星月夜》");
    EXPECT_EQ(japanese.emphasis, ArtworkTitleLabel::Emphasis::plain);
    EXPECT_EQ(japanese.title, "星月夜");
    const auto english = ArtworkTitleLabel::resolved("The Starry Night", AppLanguage::english);
    EXPECT_EQ(english.text(), "The Starry Night");
    EXPECT_EQ(english.emphasis, ArtworkTitleLabel::Emphasis::italic);
    // An empty title still gets its marks in Japanese, whereas English gives an empty string.
    EXPECT_EQ(ArtworkTitleLabel::resolved("", AppLanguage::japanese).text(), "《》");
    EXPECT_EQ(ArtworkTitleLabel::resolved("", AppLanguage::english).text(), "");
}

}  // namespace
}  // namespace ovra
