// What loading, the facet index and the suggestion index give on the
// benchmarks' synthetic catalogs, pinned as fingerprints of the complete
// results: the indexes may be built differently, the answers may not change.

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <string>
#include <vector>

#include "SyntheticCatalogFingerprint.hpp"
#include "catalog/ArtworkCatalogSeedFileJson.hpp"
#include "catalog/ArtworkSearchSuggestionIndex.hpp"
#include "catalog/CatalogLocalizationJson.hpp"

namespace ovra {
namespace {

using fixtures::Fingerprint;
using fixtures::syntheticCatalog;

// Pads to sixteen lowercase digits, so that the text compares equal to a golden string whose
// leading digit is zero: 0x1d46c895fa46280 has fifteen digits and is written "01d46c895fa46280".
// Sixteen digits and the terminator fit the 24 bytes.
std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// One catalog size and the hash expected for it, in the form that hex() writes.
struct Golden {
    std::size_t artworks;
    const char* fingerprint;
};

// The hash depends on the order of the add calls as well as on their content, so moving or
// inserting a step here changes both golden values even when the catalog is the same.
std::uint64_t catalogFingerprint(const ArtworkCatalog& catalog) {
    // Every record as the catalog file writes it, artists and museums by
    // identifier, then the overlays and what the catalog derives at load.
    ArtworkCatalog::SeedFile seed;
    // Artworks keep the catalog's own order, so a loader that reorders them changes the
    // fingerprint.
    seed.artworks = catalog.artworks();
    for (const auto& [id, artist] : catalog.artistsById()) seed.artists.push_back(artist);
    for (const auto& [id, museum] : catalog.museumsById()) seed.museums.push_back(museum);
    // Sorting by identifier keeps the hash free of the order in which the two lookup tables happen
    // to be walked.
    std::sort(seed.artists.begin(), seed.artists.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    std::sort(seed.museums.begin(), seed.museums.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    Fingerprint print;
    print.add(toJson(seed).dump());
    for (const auto& [language, overlay] : catalog.localizations()) {
        print.add(rawValue(language)).add(toJson(overlay).dump());
    }
    for (Theme theme : catalog.visibleThemes()) print.add(rawValue(theme));
    for (ArtworkAttribute attribute : catalog.visibleAttributes()) print.add(rawValue(attribute));
    // A group adds its category and its number of attributes, not the attributes themselves; the
    // flat list of visible attributes is hashed in the step before.
    for (const auto& group : catalog.visibleAttributesByCategory()) {
        print.add(rawValue(group.category)).add(static_cast<std::int64_t>(group.attributes.size()));
    }
    for (Movement movement : catalog.visibleMovements()) print.add(rawValue(movement));
    for (const auto& ranked : catalog.rankedArtists()) print.add(ranked.artist.id).add(ranked.total);
    // The lookup has to return the address of the very element in artworks(). A copy with equal
    // fields would be hashed as "lost".
    for (const Artwork& artwork : catalog.artworks()) {
        print.add(catalog.artwork(artwork.id) == &artwork ? "found" : "lost");
    }
    print.add(static_cast<std::int64_t>(catalog.removingSensitiveArtworks()->artworks().size()));
    return print.value();
}

// syntheticCatalog keeps each size once loaded, so the tests of this file that run in the same
// process share one 3000 and one 30000 catalog.
TEST(LargeCatalogResults, LoadingGivesTheSameCatalog) {
    for (const Golden& golden : {Golden{3000, "fdefcf86e0d6cd7a"}, Golden{30000, "8ebf227af7b329cb"}}) {
        SCOPED_TRACE(golden.artworks);
        EXPECT_EQ(hex(catalogFingerprint(*syntheticCatalog(golden.artworks))), golden.fingerprint);
    }
}

// Each value is followed by its count, in the order the container yields them, so the fingerprint
// needs containers whose iteration order is repeatable. Artists are keyed by identifier and need
// no rawValue.
void addCounts(Fingerprint& print, const ArtworkFacetCounts& counts) {
    for (const auto& [value, count] : counts.themes) print.add(rawValue(value)).add(count);
    for (const auto& [value, count] : counts.attributes) print.add(rawValue(value)).add(count);
    for (const auto& [value, count] : counts.movements) print.add(rawValue(value)).add(count);
    for (const auto& [value, count] : counts.colors) print.add(rawValue(value)).add(count);
    for (const auto& [value, count] : counts.artists) print.add(value).add(count);
}

// The length goes in first, so that neighbouring lists cannot run into each other: [a] then [b, c]
// gives 1 a 2 b c, while [a, b] then [c] gives 2 a b 1 c.
void addList(Fingerprint& print, const ArtworkCatalog::ArtworkList& list) {
    print.add(static_cast<std::int64_t>(list.size()));
    for (const Artwork* artwork : list) print.add(artwork->id);
}

// Filters from empty to one with a condition in every facet, on a wide and
// a tall screen, with and without a query and the daily order.
std::uint64_t galleryFingerprint(const ArtworkCatalog& catalog) {
    // Every seventh artwork has a guide, starting with the first: for 3000 artworks the positions
    // 0, 7, ... 2996, which makes 429. The extra identifier checks that a guide without an artwork
    // is accepted.
    GuideArtworkIDs guides;
    for (std::size_t i = 0; i < catalog.artworks().size(); i += 7) guides.insert(catalog.artworks()[i].id);
    guides.insert("no-such-artwork");
    // Each entry starts from its own empty filter, and the chained calls add one condition at a
    // time. Two values of one facet, conditions across facets and an artist called "nobody" are
    // all covered. The position in this list is part of the hash, so a new filter needs new golden
    // values wherever it is put.
    const std::vector<ArtworkFilter> filters = {
        ArtworkFilter{},
        ArtworkFilter{}.toggling(Theme::landscape),
        ArtworkFilter{}.toggling(Movement::impressionism).toggling(Movement::baroque),
        ArtworkFilter{}.toggling(ArtworkAttribute::book).toggling(ArtworkAttribute::olive),
        ArtworkFilter{}.toggling(ArtColor::blue),
        ArtworkFilter{}.withOrientation(ArtworkOrientation::portrait),
        ArtworkFilter{}.withPeriod(ArtworkPeriod::nineteenthCentury),
        ArtworkFilter{}.togglingArtist("artist-3").togglingArtist("artist-40").togglingArtist("nobody"),
        ArtworkFilter{}.withFitsScreenOnly(true),
        ArtworkFilter{}.withHasGuideOnly(true),
        ArtworkFilter{}
            .toggling(Movement::baroque)
            .toggling(Movement::impressionism)
            .toggling(Movement::romanticism)
            .toggling(Theme::landscape)
            .toggling(Theme::figurative)
            .toggling(Theme::religion)
            .toggling(ArtworkAttribute::book)
            .toggling(ArtworkAttribute::ship)
            .toggling(ArtColor::blue)
            .toggling(ArtColor::gold)
            .withPeriod(ArtworkPeriod::nineteenthCentury)
            .withOrientation(ArtworkOrientation::landscape),
        ArtworkFilter{}
            .toggling(Theme::mythology)
            .toggling(ArtColor::red)
            .togglingArtist("artist-7")
            .withFitsScreenOnly(true)
            .withHasGuideOnly(true),
    };
    // The first number is width divided by height: 0.5625 is 9:16. Both screens run through all
    // twelve filters, which makes 24 rounds with three browse lists each.
    const ScreenProfile screens[] = {{1.6, 3024}, {0.5625, 1080}};
    Fingerprint print;
    for (const ScreenProfile& screen : screens) {
        for (const ArtworkFilter& filter : filters) {
            addCounts(print, catalog.gallery().facetCounts(filter, screen, guides));
            print.add(catalog.gallery().facetCount(filter, screen, guides));
            // The three lists differ in one step at a time: no query and no daily order, then the
            // same with a daily order, then that order with a query. All of them are hashed in the
            // order returned, so a change in sorting shows as well as a change in membership.
            addList(print, catalog.gallery().browseResults("", filter, screen, std::nullopt, guides));
            addList(print, catalog.gallery().browseResults("", filter, screen, 2025001, guides));
            addList(print, catalog.gallery().browseResults("garden", filter, screen, 2025001, guides));
        }
    }
    return print.value();
}

// A mismatch tells only that some answer changed, not which one. The trace names the catalog size,
// and comparing the two sizes shows whether the difference needs a large catalog.
TEST(LargeCatalogResults, FacetCountsAndBrowseResultsStayTheSame) {
    for (const Golden& golden : {Golden{3000, "01d46c895fa46280"}, Golden{30000, "7dfff83779c81d6d"}}) {
        SCOPED_TRACE(golden.artworks);
        EXPECT_EQ(hex(galleryFingerprint(*syntheticCatalog(golden.artworks))), golden.fingerprint);
    }
}

// Every suggestion adds six fields after the list's length, with "-" standing in for an absent
// related name so that the number of fields stays fixed. The kind is hashed as its number, so
// reordering that enum changes the fingerprint. The search text is included, so a difference in
// folding shows even when no query below meets it.
void addSuggestions(Fingerprint& print, const std::vector<ArtworkSearchSuggestion>& suggestions) {
    print.add(static_cast<std::int64_t>(suggestions.size()));
    for (const ArtworkSearchSuggestion& s : suggestions) {
        print.add(s.id).add(s.title).add(s.query).add(static_cast<std::int64_t>(s.kind));
        print.add(s.relatedName ? *s.relatedName : "-").add(s.searchText);
    }
}

// Builds an index of its own instead of taking the gallery's kept one. The three full lists are
// hashed before the queries, which pins their order and also the entries that no query reaches.
std::uint64_t suggestionFingerprint(const ArtworkCatalog& catalog, AppLanguage language) {
    const ArtworkSearchSuggestionIndex index(catalog, language);
    Fingerprint print;
    addSuggestions(print, index.artists());
    addSuggestions(print, index.titles());
    addSuggestions(print, index.museums());
    // The queries mix word beginnings, spaces and capitals, accented and plain spellings, very
    // short texts that may match widely, and Japanese. A query without matches still adds its zero
    // length, so the answers stay apart.
    for (const char* query : {"gar", "garden", "  Garden  ", "jero", "Jérôme", "van", "van gogh", "musee", "paris",
                              "of", "e", "庭", "聖母", "美術館", "zyzzogeton", "artist"}) {
        addSuggestions(print, index.suggestions(query));
    }
    return print.value();
}

TEST(LargeCatalogResults, SuggestionIndexesStayTheSameInEveryLanguage) {
    // Both sizes are checked in both languages, since the language changes the names and the
    // search texts that the index is built from.
    struct Case {
        std::size_t artworks;
        AppLanguage language;
        const char* fingerprint;
    };
    for (const Case& c :
         {Case{3000, AppLanguage::english, "a31096be1396f102"}, Case{3000, AppLanguage::japanese, "653dd93c707d53c1"},
          Case{30000, AppLanguage::english, "970d4d21cc40dd44"},
          Case{30000, AppLanguage::japanese, "139398a57964a5c6"}}) {
        SCOPED_TRACE(std::to_string(c.artworks) + " " + std::string(rawValue(c.language)));
        EXPECT_EQ(hex(suggestionFingerprint(*syntheticCatalog(c.artworks), c.language)), c.fingerprint);
    }
}

}  // namespace
}  // namespace ovra
