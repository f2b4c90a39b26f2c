#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "QueryFixtures.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/DailyShuffle.hpp"

namespace ovra {
namespace {

using namespace fixtures;

// Red is hue bin 0, gold 1, blue 14.
std::shared_ptr<const ArtworkCatalog> facetCatalog() {
    std::vector<Artwork> artworks;
    auto add = [&](std::string id, std::string artist, Movement movement, std::vector<Theme> themes,
                   std::vector<ArtworkAttribute> attributes, std::optional<std::vector<int>> hues, std::string year) {
        Artwork artwork = queryArtwork(std::move(id), std::move(artist), "museum", movement, std::move(themes), year);
        artwork.attributes = std::move(attributes);
        if (hues) artwork.visual = statsWithHues(*hues);
        artworks.push_back(std::move(artwork));
    };
    add("a", "rembrandt", Movement::baroque, {Theme::religion, Theme::figurative}, {ArtworkAttribute::skull}, {{0}},
        "1650");
    add("b", "rembrandt", Movement::baroque, {Theme::religion, Theme::religion},
        {ArtworkAttribute::book, ArtworkAttribute::book}, {{0, 14}}, "1655");
    add("c", "vermeer", Movement::baroque, {Theme::figurative}, {}, {{14}}, "1660");
    add("d", "monet", Movement::impressionism, {Theme::landscape}, {}, {{1, 14}}, "1872");
    add("e", "monet", Movement::impressionism, {Theme::landscape, Theme::stillLife}, {ArtworkAttribute::book},
        std::nullopt, "1880s");
    add("f", "boucher", Movement::rococo, {Theme::mythology}, {ArtworkAttribute::skull}, {{}}, "1750");
    add("g", "nobody", Movement::rococo, {}, {}, {{0}}, "Date unknown");
    artworks[0].imageWidth = 3200;  // fits a 1.6 screen
    artworks[0].imageHeight = 2000;
    artworks[3].imageWidth = 3900;  // 0.34999999999999987 off: fits
    artworks[3].imageHeight = 2000;
    artworks[4].imageWidth = 2500;  // 0.3500000000000001 off: does not fit
    artworks[4].imageHeight = 2000;
    artworks[5].imageWidth = 800;  // portrait
    return ArtworkCatalog::make(std::move(artworks),
                                {makeArtist("rembrandt", "Rembrandt"), makeArtist("vermeer", "Vermeer"),
                                 makeArtist("monet", "Monet"), makeArtist("boucher", "Boucher")},
                                {makeMuseum("museum", "Museum")});
}

std::int64_t valueOr0(const auto& map, const auto& key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

// Each value's count must be the size of the result when that value alone
// replaces its facet's selection (which is "add it and count" when nothing
// of that facet is selected).
void expectCountsAgreeWithFiltering(const ArtworkCatalog& catalog, const ArtworkFilter& filter,
                                    const GuideArtworkIDs& guides) {
    const ArtworkFacetCounts counts = catalog.gallery().facetCounts(filter, kScreen, guides);
    for (Theme theme : allCases<Theme>()) {
        SCOPED_TRACE(rawValue(theme));
        EXPECT_EQ(valueOr0(counts.themes, theme),
                  catalog.gallery().facetCount(filter.withThemes({theme}), kScreen, guides));
    }
    for (ArtworkAttribute attribute : allCases<ArtworkAttribute>()) {
        SCOPED_TRACE(rawValue(attribute));
        EXPECT_EQ(valueOr0(counts.attributes, attribute),
                  catalog.gallery().facetCount(filter.withAttributes({attribute}), kScreen, guides));
    }
    for (Movement movement : allCases<Movement>()) {
        SCOPED_TRACE(rawValue(movement));
        EXPECT_EQ(valueOr0(counts.movements, movement),
                  catalog.gallery().facetCount(filter.withMovements({movement}), kScreen, guides));
    }
    for (ArtColor color : allCases<ArtColor>()) {
        SCOPED_TRACE(rawValue(color));
        EXPECT_EQ(valueOr0(counts.colors, color),
                  catalog.gallery().facetCount(filter.withColors({color}), kScreen, guides));
    }
    for (const char* artist : {"rembrandt", "vermeer", "monet", "boucher", "nobody", "unknown"}) {
        SCOPED_TRACE(artist);
        EXPECT_EQ(valueOr0(counts.artists, artist),
                  catalog.gallery().facetCount(filter.withArtistIds({std::string(artist)}), kScreen, guides));
    }
    for (const auto& [key, value] : counts.artists) EXPECT_GT(value, 0) << key;
    // Browsing filters the same way as matching each artwork.
    ArtworkCatalog::ArtworkList all;
    for (const Artwork& artwork : catalog.artworks()) all.push_back(&artwork);
    EXPECT_EQ(catalog.gallery().browseResults("", filter, kScreen, std::nullopt, guides),
              filter.apply(all, kScreen, guides));
    EXPECT_EQ(catalog.gallery().browseResults("", filter, kScreen, 7, guides),
              filter.apply(DailyShuffle::shuffled(all, 7), kScreen, guides));
}

TEST(FacetCounts, AgreeWithFilteringForEveryValue) {
    const auto catalog = facetCatalog();
    const ArtworkFilter filters[] = {
        ArtworkFilter{},
        ArtworkFilter{}.toggling(Movement::impressionism),
        ArtworkFilter{}.toggling(Movement::baroque).toggling(Theme::religion),
        ArtworkFilter{}.toggling(ArtColor::red).toggling(ArtColor::blue),
        ArtworkFilter{}.toggling(ArtworkAttribute::skull).togglingArtist("rembrandt"),
        ArtworkFilter{}.withPeriod(ArtworkPeriod::seventeenthCentury).toggling(Theme::figurative),
        ArtworkFilter{}.withOrientation(ArtworkOrientation::portrait),
        ArtworkFilter{}.withOrientation(ArtworkOrientation::landscape).toggling(Theme::landscape),
        ArtworkFilter{}.withFitsScreenOnly(true),
        ArtworkFilter{}.withFitsScreenOnly(true).toggling(Movement::impressionism).toggling(ArtColor::gold),
        ArtworkFilter{}.withHasGuideOnly(true).toggling(Theme::landscape),
        ArtworkFilter{}.togglingArtist("unknown").toggling(Movement::rococo),
        ArtworkFilter{}.togglingArtist("nobody").withPeriod(ArtworkPeriod::nineteenthCentury),
    };
    const GuideArtworkIDs guides{"a", "d", "g", "not-an-artwork"};
    for (std::size_t i = 0; i < std::size(filters); ++i) {
        SCOPED_TRACE("filter #" + std::to_string(i));
        expectCountsAgreeWithFiltering(*catalog, filters[i], kNoGuides);
        expectCountsAgreeWithFiltering(*catalog, filters[i], guides);
    }
}

TEST(FacetCounts, OwnSelectionIsClearedForItsFacet) {
    const auto catalog = facetCatalog();
    const auto counts =
        catalog->gallery().facetCounts(ArtworkFilter{}.toggling(Movement::impressionism), kScreen, kNoGuides);
    EXPECT_EQ(counts.movements, (std::map<Movement, std::int64_t>{
                                    {Movement::baroque, 3}, {Movement::impressionism, 2}, {Movement::rococo, 2}}));
    EXPECT_EQ(counts.themes, (std::map<Theme, std::int64_t>{{Theme::landscape, 2}, {Theme::stillLife, 1}}));
    EXPECT_EQ(counts.artists, (std::map<std::string, std::int64_t>{{"monet", 2}}));
    EXPECT_EQ(counts.colors, (std::map<ArtColor, std::int64_t>{{ArtColor::gold, 1}, {ArtColor::blue, 1}}));
    EXPECT_EQ(counts.attributes, (std::map<ArtworkAttribute, std::int64_t>{{ArtworkAttribute::book, 1}}));
}

TEST(FacetCounts, NoFilterCountsWholeCatalog) {
    const auto catalog = facetCatalog();
    const auto counts = catalog->gallery().facetCounts({}, kScreen, kNoGuides);
    std::int64_t movements = 0;
    for (const auto& [movement, count] : counts.movements) movements += count;
    EXPECT_EQ(movements, static_cast<std::int64_t>(catalog->artworks().size()));
    EXPECT_EQ(counts.artists, ArtworkCatalog::artistCounts(catalog->artworks()));
    EXPECT_EQ(counts.artists.at("nobody"), 1);
    // A theme or attribute listed twice by one artwork counts once.
    EXPECT_EQ(counts.themes.at(Theme::religion), 2);
    EXPECT_EQ(counts.attributes.at(ArtworkAttribute::book), 2);
    // Without statistics (e) or with no family reaching a threshold (f) an
    // artwork adds nothing to the colours.
    EXPECT_EQ(counts.colors,
              (std::map<ArtColor, std::int64_t>{{ArtColor::red, 3}, {ArtColor::gold, 1}, {ArtColor::blue, 3}}));
    EXPECT_FALSE(counts.movements.contains(Movement::cubism));
}

// Hundreds of artists, some identifiers prefixes of others, one empty, one
// with accents, one with a byte of zero: each is counted and selected on its
// own, whatever the order in which they first appear.
TEST(FacetCounts, ManyArtistsAreToldApart) {
    std::vector<std::string> ids = {"", "a", "ab", "abc", "abd", "Jérôme", std::string("nul\0l", 5), "nul"};
    for (int i = 0; i < 700; ++i) ids.push_back("artist-" + std::to_string(i));
    std::vector<Artwork> artworks;
    for (std::size_t i = 0; i < 3000; ++i) {
        // Every artist once, last first, then in a scattered order.
        const std::size_t k = i < ids.size() ? ids.size() - 1 - i : (i * 7919 + i / 3) % ids.size();
        artworks.push_back(queryArtwork("w" + std::to_string(i), ids[k]));
    }
    const auto catalog = ArtworkCatalog::make(std::move(artworks), {}, {});
    const auto counts = catalog->gallery().facetCounts({}, kScreen, kNoGuides);
    const auto expected = ArtworkCatalog::artistCounts(catalog->artworks());
    EXPECT_EQ(counts.artists, expected);
    ASSERT_TRUE(expected.contains(""));
    for (const std::string& id : {std::string(), std::string("ab"), std::string("abd"), std::string("Jérôme"),
                                  std::string("nul\0l", 5), std::string("nul"), std::string("artist-699")}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(catalog->gallery().facetCount(ArtworkFilter{}.withArtistIds({id}), kScreen, kNoGuides),
                  expected.at(id));
    }
    for (const char* missing : {"abe", "artist-700", "Jerome", "nul\1"}) {
        EXPECT_EQ(catalog->gallery().facetCount(ArtworkFilter{}.withArtistIds({missing}), kScreen, kNoGuides), 0)
            << missing;
    }
    EXPECT_EQ(catalog->gallery().facetCount(ArtworkFilter{}.withArtistIds({"a", "abc", "missing"}), kScreen, kNoGuides),
              expected.at("a") + expected.at("abc"));
}

TEST(FacetCounts, EmptyCatalog) {
    const auto catalog = ArtworkCatalog::make({}, {}, {});
    EXPECT_EQ(catalog->gallery().facetCounts(ArtworkFilter{}.toggling(Theme::religion), kScreen, kNoGuides),
              ArtworkFacetCounts::empty());
    EXPECT_EQ(catalog->gallery().facetCount({}, kScreen, kNoGuides), 0);
    EXPECT_TRUE(catalog->visibleThemes().empty());
    EXPECT_TRUE(catalog->rankedArtists().empty());
}

TEST(FacetCounts, ArtistCountsOfAList) {
    const auto catalog = facetCatalog();
    const auto monet = catalog->artworksByArtist("monet");
    EXPECT_EQ(ArtworkCatalog::artistCounts(monet), (std::map<std::string, std::int64_t>{{"monet", 2}}));
    EXPECT_TRUE(ArtworkCatalog::artistCounts(ArtworkCatalog::ArtworkList{}).empty());
}

}  // namespace
}  // namespace ovra
