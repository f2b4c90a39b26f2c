/*
 * Pins what the gallery's browseResults returns for a ten-artwork catalog. A blank query lists the
 * whole catalog, in catalog order without a seed and in a repeatable shuffled order with one; a
 * query with text searches instead and leaves the seed out of account. Filters and guide ids then
 * narrow the list without reordering it. The tests build their catalog through digitCatalog, so
 * the expected id lists depend on how that function spreads artists, movements and titles.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QueryFixtures.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/DailyShuffle.hpp"

namespace ovra {
namespace {

using namespace fixtures;

// Ids are the digits 0 to 9. Artists alternate by parity while movements split at 5, so the two
// filters cut the set differently, and the sunset titles on 3 and 7 fall one in each movement.
std::shared_ptr<const ArtworkCatalog> digitCatalog() {
    std::vector<Artwork> artworks;
    for (int i = 0; i < 10; ++i) {
        Artwork artwork = queryArtwork(std::to_string(i), i % 2 ? "odd" : "even", "museum",
                                       i < 5 ? Movement::baroque : Movement::rococo);
        // The || binds tighter than ?:, so both 3 and 7 take the sunset title and the rest become
        // "Portrait 0", "Portrait 1" and so on.
        artwork.title = i == 3 || i == 7 ? "Sunset over the harbour" : "Portrait " + std::to_string(i);
        artworks.push_back(artwork);
    }
    return ArtworkCatalog::make(std::move(artworks), {makeArtist("odd", "Odd"), makeArtist("even", "Even")},
                                {makeMuseum("museum", "Harbour Museum")});
}

TEST(BrowseResults, BlankQueryWithoutSeedIsCatalogOrder) {
    const auto catalog = digitCatalog();
    const std::vector<std::string> inOrder{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (const char* blank : {"", "   ", " \n\t "}) {
        SCOPED_TRACE(std::string("query '") + blank + "'");
        EXPECT_EQ(idsOf(catalog->gallery().browseResults(blank, {}, kScreen, std::nullopt, kNoGuides)), inOrder);
    }
}

TEST(BrowseResults, DailySeedShufflesWholeCatalog) {
    const auto catalog = digitCatalog();
    const std::uint64_t seed = DailyShuffle::seed(std::chrono::year_month_day(std::chrono::year(2025) / 1 / 1));
    // A literal order, so a change to the seed derivation or to the shuffle itself fails here.
    const std::vector<std::string> expected{"5", "6", "0", "9", "8", "4", "1", "2", "3", "7"};
    EXPECT_EQ(idsOf(catalog->gallery().browseResults("", {}, kScreen, seed, kNoGuides)), expected);
    EXPECT_EQ(idsOf(catalog->gallery().browseResults(" ", {}, kScreen, seed, kNoGuides)), expected);
    // Zero is a seed like another and still shuffles; std::nullopt is what asks for catalog order.
    EXPECT_EQ(idsOf(catalog->gallery().browseResults("", {}, kScreen, 0, kNoGuides)),
              (std::vector<std::string>{"8", "4", "2", "9", "1", "6", "5", "3", "0", "7"}));
    // The filter keeps the shuffled order.
    const ArtworkFilter rococo = ArtworkFilter{}.toggling(Movement::rococo);
    // Dropping the baroque ids 0 to 4 from 5, 6, 0, 9, 8, 4, 1, 2, 3, 7 leaves 5, 6, 9, 8, 7.
    EXPECT_EQ(idsOf(catalog->gallery().browseResults("", rococo, kScreen, seed, kNoGuides)),
              (std::vector<std::string>{"5", "6", "9", "8", "7"}));
}

TEST(BrowseResults, QuerySearchesAndIgnoresSeed) {
    const auto catalog = digitCatalog();
    EXPECT_EQ(idsOf(catalog->gallery().browseResults("  sunset ", {}, kScreen, 2025001, kNoGuides)),
              (std::vector<std::string>{"3", "7"}));
    EXPECT_EQ(idsOf(catalog->gallery().browseResults("sunset", ArtworkFilter{}.toggling(Movement::baroque), kScreen,
                                                     std::nullopt, kNoGuides)),
              (std::vector<std::string>{"3"}));
    // The even artworks have "Portrait" titles, so they match through the name "Harbour Museum";
    // the artist filter then removes 3 and 7, whose titles match too.
    EXPECT_EQ(idsOf(catalog->gallery().browseResults("harbour", ArtworkFilter{}.togglingArtist("even"), kScreen,
                                                     std::nullopt, kNoGuides)),
              (std::vector<std::string>{"0", "2", "4", "6", "8"}));
    EXPECT_TRUE(catalog->gallery().browseResults("nothing-like-this", {}, kScreen, std::nullopt, kNoGuides).empty());
}

TEST(BrowseResults, GuideIdsPassThrough) {
    const auto catalog = digitCatalog();
    // "missing" names no artwork, so it adds nothing to the results and the facet count is 2, not
    // 3.
    const GuideArtworkIDs guides{"2", "9", "missing"};
    EXPECT_EQ(idsOf(catalog->gallery().browseResults("", ArtworkFilter{}.withHasGuideOnly(true), kScreen, std::nullopt,
                                                     guides)),
              (std::vector<std::string>{"2", "9"}));
    EXPECT_EQ(catalog->gallery().facetCount(ArtworkFilter{}.withHasGuideOnly(true), kScreen, guides), 2);
}

}  // namespace
}  // namespace ovra
