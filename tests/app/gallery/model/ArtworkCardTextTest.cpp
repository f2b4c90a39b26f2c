// What a card says: caption joining, years per language, title line and label.
#include "gallery/model/ArtworkCardText.hpp"

#include <gtest/gtest.h>

#include "catalog/Artwork.hpp"
#include "catalog/ArtworkCatalog.hpp"

namespace ovra {
namespace {

// An empty string counts as missing, just like nullopt, so the separator appears only when both
// parts have text.
TEST(ArtworkCardText, CaptionJoinsWhatIsPresent) {
    using O = std::optional<std::string>;
    struct Case {
        O artist, year;
        const char* caption;
    };
    // The year is also made unbreakable for wrapping: the space after "c." becomes a no-break
    // space, and word joiners go on both sides of the range dash. "c. 1666–1668" therefore stays
    // on one line of the card.
    const Case cases[] = {
        {"Vermeer", "c. 1665", "Vermeer \u00B7 c.\u00A01665"},
        {"Vermeer", "c. 1666\u20131668", "Vermeer \u00B7 c.\u00A01666\u2060\u2013\u20601668"},
        {std::nullopt, "1889", "1889"},
        {"", "1889", "1889"},
        {"Hokusai", std::nullopt, "Hokusai"},
        {"Hokusai", "", "Hokusai"},
        {std::nullopt, "", ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto text = ArtworkCardText::make("Title", c.artist, c.year);
        EXPECT_EQ(text.title, "Title");
        // The "-" in the failure message tells a missing part from an empty one, which would print
        // as nothing.
        EXPECT_EQ(text.caption, c.caption) << c.artist.value_or("-") << "/" << c.year.value_or("-");
    }
}

TEST(ArtworkCardText, YearTextPerLanguage) {
    Artwork artwork;
    artwork.displayYear = "";
    EXPECT_EQ(cardtext::yearText(artwork, AppLanguage::english), "");
    EXPECT_EQ(cardtext::yearText(artwork, AppLanguage::japanese), "") << "no year to phrase";
    artwork.displayYear = "undated";
    EXPECT_EQ(cardtext::yearText(artwork, AppLanguage::japanese), "制作年不明");
    artwork.displayYear = "1889";
    EXPECT_EQ(cardtext::yearText(artwork, AppLanguage::english), "1889");
    // The exact Japanese phrase is left open: it must keep the digits 1889 and differ from the
    // text for undated works.
    const auto japanese = cardtext::yearText(artwork, AppLanguage::japanese);
    EXPECT_NE(japanese, "制作年不明");
    EXPECT_NE(japanese.find("1889"), std::string::npos);
}

TEST(ArtworkCardText, AccessibleLabelLeavesOutAMissingYear) {
    Artwork artwork;
    artwork.id = "starry-night";
    artwork.title = "The Starry Night";
    // The catalog is built while the artwork has no year and is not rebuilt below. The second
    // label still shows 1889, so the year is read from the artwork passed in, not from the
    // catalog's entry.
    const auto catalog = ArtworkCatalog::make({artwork}, {}, {});
    EXPECT_EQ(cardtext::accessibleLabel(artwork, *catalog, AppLanguage::english), "The Starry Night");
    artwork.displayYear = "1889";
    EXPECT_EQ(cardtext::accessibleLabel(artwork, *catalog, AppLanguage::english), "The Starry Night, 1889");
}

}  // namespace
}  // namespace ovra
