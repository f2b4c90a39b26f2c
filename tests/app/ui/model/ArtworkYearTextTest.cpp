// The year text an artwork shows, and the card and the detail showing the same.
#include "ui/model/ArtworkYearText.hpp"

#include <gtest/gtest.h>

#include "catalog/Artwork.hpp"
#include "detail/model/DetailInfoText.hpp"
#include "gallery/model/ArtworkCardText.hpp"

namespace ovra {
namespace {

TEST(ArtworkYearText, StoredInEnglishPhrasedInJapaneseUnknownOnlyWhenUndated) {
    struct Case {
        const char* stored;
        AppLanguage language;
        const char* shown;
    };
    const Case cases[] = {
        {"1889", AppLanguage::english, "1889"},
        {"Date unknown", AppLanguage::english, "Date unknown"},
        {"", AppLanguage::english, ""},
        {"1889", AppLanguage::japanese, "1889年"},
        {"c. 1665", AppLanguage::japanese, "1665年頃"},
        {"Date unknown", AppLanguage::japanese, "制作年不明"},
        {"n.d.", AppLanguage::japanese, "制作年不明"},
        // Texts the phrase rules do not know stand as stored: the empty one
        // stays empty, as in English.
        {"", AppLanguage::japanese, ""},
        {"the year of the flood", AppLanguage::japanese, "the year of the flood"},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.stored) + (c.language == AppLanguage::japanese ? " (ja)" : " (en)");
        EXPECT_EQ(artworkYearText(c.stored, c.language), c.shown) << where;
        Artwork artwork;
        artwork.displayYear = c.stored;
        // The card's caption and the detail's metadata line say the same.
        EXPECT_EQ(cardtext::yearText(artwork, c.language), c.shown) << where;
        EXPECT_EQ(DetailInfoText::metadataDetail(artwork, c.language).value_or(""), c.shown) << where;
    }
}

TEST(ArtworkYearText, RangesAndApproximationsAreHeldTogether) {
    const std::string nbsp = "\u00A0", wj = "\u2060", dash = "\u2013";
    const std::pair<std::string, std::string> cases[] = {
        {"1889", "1889"},
        {"c. 1665", "c." + nbsp + "1665"},
        {"1666" + dash + "1668", "1666" + wj + dash + wj + "1668"},
        {"c. 1666" + dash + "1668", "c." + nbsp + "1666" + wj + dash + wj + "1668"},
        {"1520" + dash + "c. 1525", "1520" + wj + dash + wj + "c." + nbsp + "1525"},
        {"late 15th " + dash + " early 16th century", "late 15th " + wj + dash + wj + " early 16th century"},
        {"1666" + dash + "1668年頃", "1666" + wj + dash + wj + "1668年頃"},
        {"Song-dynasty copy", "Song-dynasty copy"},
        {"etc. 12", "etc. 12"},
        {"", ""},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(unbrokenYearText(stored), shown) << stored;
}

}  // namespace
}  // namespace ovra
