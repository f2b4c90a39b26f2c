/*
 * Checks how Japanese overlay strings are laid over the English catalog. Lookups take the
 * overlay's value for a field when there is one and otherwise the catalog's own, while English
 * bypasses the overlay. The remaining tests cover overlay entries without a matching record,
 * overlays that cannot be decoded, and a round trip through JSON. Most use fixture bundles; the
 * search test builds its overlay in code to control which records are missing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CatalogTestSupport.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/CatalogLocalization.hpp"
#include "catalog/CatalogLocalizationJson.hpp"

namespace ovra {
namespace {

using fixtures::fixtureBundle;

constexpr auto ja = AppLanguage::japanese;
constexpr auto en = AppLanguage::english;

TEST(CatalogOverlay, LookupsFallBackFieldByFieldAndAnEmptyStringWins) {
    const auto catalog = ArtworkCatalog::load(fixtureBundle("complete"));
    // These references point into the catalog, which the local shared pointer keeps alive for the
    // whole test.
    const Artwork& sunrise = *catalog->artwork("impression-sunrise");
    const Artwork& wave = *catalog->artwork("great-wave");
    const Artwork& milkmaid = *catalog->artwork("the-milkmaid");
    const Artwork& cafe = *catalog->artwork("cafe-terrace-at-night");
    const Artwork& lilies = *catalog->artwork("water-lilies");

    struct Case {
        const char* what;
        std::string actual;
        std::string expected;
    };
    // Presence decides, not content. A missing entry, a missing field and a null field all fall
    // back to the catalog, while an empty string is a value and is returned: the-milkmaid gives ""
    // but cafe-terrace-at-night, with a null title, gives its English title.
    const Case cases[] = {
        {"title with overlay", catalog->title(sunrise, ja), "印象・日の出"},
        {"description missing from the entry", catalog->description(sunrise, ja), sunrise.description},
        {"English ignores the overlay", catalog->title(sunrise, en), "Impression, Sunrise"},
        {"both fields", catalog->description(wave, ja), "大きな波が舟を襲う木版画。"},
        {"empty title wins", catalog->title(milkmaid, ja), ""},
        {"null title is absent", catalog->title(cafe, ja), "Café Terrace at Night"},
        {"no entry", catalog->title(lilies, ja), "Water Lilies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.actual, c.expected);
    }

    // Dereferencing needs an artist record in the catalog, since artist and museum are looked up
    // by the artwork's ids.
    const Artist& monet = *catalog->artist(sunrise);
    const Artist& hokusai = *catalog->artist(wave);
    const Artist& vermeer = *catalog->artist(milkmaid);
    EXPECT_EQ(catalog->displayName(monet, ja), "クロード・モネ");
    // The host tells the two links apart: the overlay's replaces the catalog's in Japanese alone.
    EXPECT_EQ(catalog->bioSourceURL(monet, ja)->host(), "ja.wikipedia.org");
    EXPECT_EQ(catalog->bioSourceURL(monet, en)->host(), "en.wikipedia.org");
    // An entry with only "bio" leaves the name and the source link in English.
    EXPECT_EQ(catalog->bio(hokusai, ja), "江戸時代の浮世絵師。");
    EXPECT_EQ(catalog->displayName(hokusai, ja), "Katsushika Hokusai");
    // Neither the overlay nor the catalog has a link for this artist, so the fallback itself is
    // empty.
    EXPECT_EQ(catalog->bioSourceURL(hokusai, ja), std::nullopt);
    EXPECT_EQ(catalog->bioSourceURL(vermeer, ja), vermeer.bioSourceURL);

    EXPECT_EQ(catalog->displayName(*catalog->museum(sunrise), ja), "マルモッタン・モネ美術館");
    EXPECT_EQ(catalog->displayName(*catalog->museum(wave), ja), "The Metropolitan Museum of Art");
}

TEST(CatalogOverlay, EntriesForUnknownIdentifiersStayUnused) {
    const auto catalog = ArtworkCatalog::load(fixtureBundle("complete"));
    const auto& overlay = catalog->localizations().at(ja);
    // The entry is kept in the loaded overlay, but titles are searched through catalog artworks,
    // so it produces neither an artwork nor a search hit.
    EXPECT_EQ(*overlay.artworks.at("not-in-catalog").title, "存在しない作品");
    EXPECT_EQ(catalog->artwork("not-in-catalog"), nullptr);
    EXPECT_TRUE(catalog->search("存在しない").empty());
}

// An artwork may name an artist or museum the catalog lacks; an overlay entry
// under that identifier must not make the artwork searchable by its name.
TEST(CatalogOverlay, NamesOfArtistsAndMuseumsMissingFromTheCatalogAreNotSearched) {
    // Each kind of name comes as a pair, one for an id with a record and one without, so the
    // searches below can show that the record makes the difference.
    CatalogLocalization overlay;
    overlay.artists.emplace("absent-artist",
                            CatalogLocalization::ArtistStrings{"幻の画家", std::nullopt, std::nullopt});
    overlay.artists.emplace("present-artist",
                            CatalogLocalization::ArtistStrings{"実在の画家", std::nullopt, std::nullopt});
    overlay.museums.emplace("absent-museum", CatalogLocalization::LocalizedName{"幻の美術館"});
    overlay.museums.emplace("present-museum", CatalogLocalization::LocalizedName{"実在の美術館"});
    const auto catalog =
        ArtworkCatalog::make({fixtures::makeArtwork("orphan", "Orphan", "absent-artist", "absent-museum"),
                              fixtures::makeArtwork("housed", "Housed", "present-artist", "present-museum")},
                             {fixtures::makeArtist("present-artist", "Present Artist")},
                             {fixtures::makeMuseum("present-museum", "Present Museum")}, {{ja, overlay}});
    // Both absent names contain this character, so a single query covers the artist and the
    // museum.
    EXPECT_TRUE(catalog->search("幻").empty());
    EXPECT_EQ(fixtures::idsOf(catalog->search("実在の画家")), (std::vector<std::string>{"housed"}));
    EXPECT_EQ(fixtures::idsOf(catalog->search("実在の美術館")), (std::vector<std::string>{"housed"}));
    // The artwork itself stays searchable by title; just the names without records are left out.
    EXPECT_EQ(fixtures::idsOf(catalog->search("orphan")), (std::vector<std::string>{"orphan"}));
}

// One bad part discards the whole overlay, including entries that would decode.
// CatalogLocalization::load reports this as std::nullopt instead of throwing, which is why the
// catalog can still load and answer Japanese lookups in English. A bundle holding just an English
// overlay ends the same way, with no localizations.
TEST(CatalogOverlay, ABrokenOverlayIsDroppedWholeAndTheCatalogStillLoads) {
    for (const char* variant :
         {"malformed-overlay", "overlay-without-museums", "overlay-bad-url", "english-overlay-only"}) {
        SCOPED_TRACE(variant);
        const ResourceBundle bundle = fixtureBundle(variant);
        EXPECT_EQ(CatalogLocalization::load(ja, bundle), std::nullopt);
        const auto catalog = ArtworkCatalog::load(bundle);
        EXPECT_TRUE(catalog->localizations().empty());
        // Takes the artwork by position, and at() throws if the list is unexpectedly empty.
        const Artwork& sunrise = catalog->artworks().at(0);
        EXPECT_EQ(catalog->title(sunrise, ja), "Impression, Sunrise");
        EXPECT_EQ(catalog->displayName(*catalog->artist(sunrise), ja), "Claude Monet");
    }
}

TEST(CatalogOverlay, EnglishNeverHasAnOverlay) {
    EXPECT_EQ(CatalogLocalization::load(en, fixtureBundle("complete")), std::nullopt);
    // Even a bundle that supplies an English overlay yields none, because the catalog's own
    // strings are the English text.
    EXPECT_EQ(CatalogLocalization::load(en, fixtureBundle("english-overlay-only")), std::nullopt);
    EXPECT_EQ(CatalogLocalization::resourceName(ja), "catalog.ja");
}

TEST(CatalogOverlay, WritesAndReadsBackEqual) {
    const auto overlay = CatalogLocalization::load(ja, fixtureBundle("complete"));
    // Must pass before the overlay is dereferenced below.
    ASSERT_TRUE(overlay);
    const json::OrderedJson written = toJson(*overlay);
    // An absent title is written by omitting its key, and an empty one as "". Writing both the
    // same way would lose the difference between falling back and showing nothing.
    EXPECT_FALSE(written["artworks"]["cafe-terrace-at-night"].contains("title"));
    EXPECT_EQ(written["artworks"]["the-milkmaid"]["title"], "");
    const auto decoded =
        json::decode(json::dump(written), [](const json::Value& root) { return fromJson<CatalogLocalization>(root); });
    EXPECT_EQ(decoded, *overlay);
}

}  // namespace
}  // namespace ovra
