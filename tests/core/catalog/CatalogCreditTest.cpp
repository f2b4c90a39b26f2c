/*
 * Checks how the catalog words an artwork's credit line, how it recognises the holding museum
 * inside that credit, and which mediums, nationalities and countries are reported as lacking a
 * Japanese rendering. The credit tests share creditCatalog, whose Japanese overlay supplies the
 * translated museum name. The audit test builds its own catalogs, one with gaps and one fully
 * covered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QueryFixtures.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/CatalogVocabulary.hpp"

namespace ovra {
namespace {

using namespace fixtures;

// "orphan" names a museum id with no record, which gives the lookup tests an artwork whose museum
// cannot be resolved.
std::shared_ptr<const ArtworkCatalog> creditCatalog() {
    CatalogLocalization japanese;
    japanese.museums["rijks"] = {"アムステルダム国立美術館"};
    return ArtworkCatalog::make({queryArtwork("w", "artist", "rijks"), queryArtwork("orphan", "artist", "missing")},
                                {makeArtist("artist", "Artist")}, {makeMuseum("rijks", "Rijksmuseum Amsterdam")},
                                {{AppLanguage::japanese, japanese}});
}

TEST(CreditLine, DisplayAttributionOfTheCatalog) {
    const auto catalog = creditCatalog();
    const Artwork& artwork = *catalog->artwork("w");
    struct Case {
        const char* attribution;
        const char* japanese;
    };
    // A recognised licence is translated and what follows goes into full-width brackets: "CC0,
    // Rijksmuseum Amsterdam, via Wikimedia Commons" keeps CC0, swaps in the overlay's museum name
    // and appends the Commons credit. A place after the museum name is dropped, an unrelated
    // museum stays as written, and an empty remainder gives no brackets. Other capitals, a closing
    // full stop or an unknown licence leave the whole text untouched.
    const Case cases[] = {
        {"Public domain", "パブリックドメイン"},
        {"CC0", "CC0"},
        {"Public domain, via Wikimedia Commons", "パブリックドメイン（Wikimedia Commons提供）"},
        {"CC0, Rijksmuseum Amsterdam, via Wikimedia Commons", "CC0（アムステルダム国立美術館、Wikimedia Commons提供）"},
        {"Public domain, Rijksmuseum", "パブリックドメイン（アムステルダム国立美術館）"},
        {"Public domain, Rijksmuseum Amsterdam, Netherlands", "パブリックドメイン（アムステルダム国立美術館）"},
        {"Public domain, Louvre Museum, via Wikimedia Commons",
         "パブリックドメイン（Louvre Museum、Wikimedia Commons提供）"},
        {"Public domain, ", "パブリックドメイン"},
        {"public domain", "public domain"},
        {"Public domain.", "Public domain."},
        {"Creative Commons Attribution 4.0", "Creative Commons Attribution 4.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribution);
        // The catalog's artwork is const, so each case edits a copy. The copy keeps its museum id,
        // which is what ties "Rijksmuseum" to the rijks record.
        Artwork credited = artwork;
        credited.attribution = c.attribution;
        EXPECT_EQ(catalog->displayAttribution(credited, AppLanguage::japanese), c.japanese);
        EXPECT_EQ(catalog->displayAttribution(credited, AppLanguage::english), c.attribution);
    }
}

TEST(CreditLine, HoldingMuseumIsOnlyTheArtworksOwn) {
    const auto catalog = creditCatalog();
    const Artwork& artwork = *catalog->artwork("w");
    EXPECT_NE(catalog->holdingMuseum("Rijksmuseum Amsterdam", artwork), nullptr);
    // A shorter form of the recorded name matches, and so does a longer text containing it, as in
    // the next check. Case still counts: "rijksmuseum" finds nothing.
    EXPECT_NE(catalog->holdingMuseum("Rijksmuseum", artwork), nullptr);
    EXPECT_NE(catalog->holdingMuseum("The Rijksmuseum Amsterdam, Netherlands", artwork), nullptr);
    EXPECT_EQ(catalog->holdingMuseum("rijksmuseum", artwork), nullptr);
    EXPECT_EQ(catalog->holdingMuseum("Louvre", artwork), nullptr);
    EXPECT_EQ(catalog->holdingMuseum("Rijksmuseum", *catalog->artwork("orphan")), nullptr);
}

TEST(CatalogVocabulary, AuditsListUntranslatedWords) {
    Artwork covered = queryArtwork("a", "dutch", "rijks");
    covered.medium = "Oil on canvas";
    Artwork emptyMedium = queryArtwork("b", "greek", "rijks");
    emptyMedium.medium = "";
    Artwork odd = queryArtwork("c", "greek", "athens");
    odd.medium = "Oil on canvases";
    // Repeats the medium of the previous artwork so that the audit has a duplicate to merge.
    Artwork odd2 = queryArtwork("d", "greek", "athens");
    odd2.medium = "Oil on canvases";
    Artist dutch = makeArtist("dutch", "A");
    dutch.nationality = "Dutch";
    Artist greek = makeArtist("greek", "B");
    greek.nationality = "Byzantine";
    Artist blank = makeArtist("blank", "C");
    blank.nationality = "";
    // No artwork names this artist, yet the nationality audit still reports "Atlantean".
    Artist idle = makeArtist("idle", "D");
    idle.nationality = "Atlantean";
    const auto catalog = ArtworkCatalog::make(
        {covered, emptyMedium, odd, odd2}, {dutch, greek, blank, idle},
        {museumIn("rijks", "Rijksmuseum", "Amsterdam", "Netherlands"),
         museumIn("athens", "National Gallery", "Athens", "Greece"), museumIn("empty", "Empty", std::nullopt, ""),
         museumIn("unused", "Unused", std::nullopt, "Atlantis")});
    // The empty medium is listed as a gap, whereas the blank artist's empty nationality is not.
    // Results come sorted and without repeats.
    EXPECT_EQ(CatalogVocabulary::untranslatedMediums(*catalog), (std::vector<std::string>{"", "Oil on canvases"}));
    EXPECT_EQ(CatalogVocabulary::untranslatedNationalities(*catalog),
              (std::vector<std::string>{"Atlantean", "Byzantine"}));
    // "Atlantis" has no rendering either, but no artwork hangs in that museum, so it is left out;
    // "Greece" is reported because two artworks are in athens.
    EXPECT_EQ(CatalogVocabulary::untranslatedCountries(*catalog), (std::vector<std::string>{"Greece"}));

    const auto clean =
        ArtworkCatalog::make({covered}, {dutch}, {museumIn("rijks", "Rijksmuseum", std::nullopt, "Netherlands")});
    EXPECT_TRUE(CatalogVocabulary::untranslatedMediums(*clean).empty());
    EXPECT_TRUE(CatalogVocabulary::untranslatedNationalities(*clean).empty());
    EXPECT_TRUE(CatalogVocabulary::untranslatedCountries(*clean).empty());
}

}  // namespace
}  // namespace ovra
