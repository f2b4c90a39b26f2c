#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CatalogTestSupport.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/RecentQueryCache.hpp"

namespace ovra {
namespace {

using fixtures::fixtureBundle;
using fixtures::idsOf;
using fixtures::makeArtwork;
using fixtures::makeMuseum;
using Ids = std::vector<std::string>;

class CatalogSearch : public ::testing::Test {
protected:
    std::shared_ptr<const ArtworkCatalog> catalog = ArtworkCatalog::load(fixtureBundle("complete"));
};

TEST_F(CatalogSearch, BlankQueryGivesEveryArtworkAndLeavesTheCacheAlone) {
    EXPECT_EQ(idsOf(catalog->search(" \n\t\u3000")), idsOf(catalog->artworks()));
    EXPECT_EQ(idsOf(catalog->search("")), idsOf(catalog->artworks()));
    EXPECT_TRUE(catalog->cachedSearchKeys().empty());
}

TEST_F(CatalogSearch, QueriesMatchIgnoringCaseAndDiacritics) {
    struct Case {
        const char* query;
        Ids expected;
    };
    const Case cases[] = {
        {"cafe", {"cafe-terrace-at-night"}},
        {"  CAFÉ \n", {"cafe-terrace-at-night"}},
        {"Café", {"cafe-terrace-at-night"}},
        {"sun", {"impression-sunrise"}},                    // inside a longer word
        {"sunrise marmottan", {"impression-sunrise"}},      // title word and museum word
        {"marmottan   sunrise", {"impression-sunrise"}},    // order and runs of spaces do not matter
        {"monet", {"impression-sunrise", "water-lilies"}},  // artist and museum names
        {"kroller terrace", {"cafe-terrace-at-night"}},     // its artist is missing from the catalog
        {"神奈川", {"great-wave"}},                         // through the Japanese overlay title
        {"モネ", {"impression-sunrise", "water-lilies"}},   // overlay artist name
        {"アムステルダム", {"the-milkmaid"}},               // overlay museum name
        {"ｓｕｎｒｉｓｅ", {}},                             // width is not folded
        {"harbour", {}},                                    // descriptions are not searched
        {"van gogh", {}},                                   // no artist record, no artist name
        {"1872", {}},                                       // nor years
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(idsOf(catalog->search(c.query)), c.expected);
    }
}

TEST_F(CatalogSearch, EquivalentQueriesShareOneCacheKey) {
    catalog->search("cafe");
    catalog->search("  CAFÉ \n");
    catalog->search("Cafe\u0301");
    EXPECT_EQ(catalog->cachedSearchKeys(), (Ids{"cafe"}));
    catalog->search("sunrise marmottan");
    catalog->search("marmottan sunrise");
    EXPECT_EQ(catalog->cachedSearchKeys(), (Ids{"cafe", "sunrise marmottan", "marmottan sunrise"}));
    EXPECT_EQ(ArtworkCatalog::normalizedSearchText("  École  "), "  ecole  ");
}

TEST(CatalogSearchCache, KeepsTheThirtyTwoMostRecentlyUsedQueries) {
    const auto catalog = ArtworkCatalog::make({makeArtwork("a", "Query 7 title")}, {}, {makeMuseum("museum", "M")});
    auto query = [](int i) { return "q" + std::to_string(i); };
    for (int i = 0; i < 33; ++i) catalog->search(query(i));
    auto keys = catalog->cachedSearchKeys();
    ASSERT_EQ(keys.size(), 32u);
    EXPECT_EQ(keys.front(), "q1");  // the first query was evicted
    EXPECT_EQ(keys.back(), "q32");
    EXPECT_TRUE(catalog->search("q0").empty());  // recomputed, same result
    EXPECT_EQ(catalog->cachedSearchKeys().back(), "q0");
    EXPECT_EQ(catalog->cachedSearchKeys().front(), "q2");

    // Repeating the first query before the 33rd keeps it and evicts the second.
    const auto fresh = ArtworkCatalog::make({makeArtwork("a", "Query 7 title")}, {}, {});
    for (int i = 0; i < 32; ++i) fresh->search(query(i));
    fresh->search(query(0));
    fresh->search(query(32));
    keys = fresh->cachedSearchKeys();
    ASSERT_EQ(keys.size(), 32u);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "q0"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "q1"), 0);
    EXPECT_EQ(keys.front(), "q2");
}

TEST(CatalogSearchCache, ConcurrentSearchesAgreeAndKeepTheCacheBounded) {
    // Artwork i has the title "w<i>", so the query "w<i>" finds artwork i and
    // every artwork whose number starts with the same digits.
    std::vector<Artwork> artworks;
    for (int i = 0; i < 200; ++i)
        artworks.push_back(makeArtwork("a" + std::to_string(i), "w" + std::to_string(i) + "x"));
    const auto catalog = ArtworkCatalog::make(artworks, {}, {});
    auto expected = [](int i) { return Ids{"a" + std::to_string(i)}; };

    constexpr int threadCount = 8;
    constexpr int rounds = 300;
    std::atomic<int> mismatches{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int r = 0; r < rounds; ++r) {
                // 60 distinct keys overall, so the cache keeps evicting while
                // several threads hit and miss on the same keys.
                const int i = (t * 7 + r) % 60;
                if (idsOf(catalog->search("W" + std::to_string(i) + "X")) != expected(i)) ++mismatches;
            }
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    const auto keys = catalog->cachedSearchKeys();
    EXPECT_LE(keys.size(), 32u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
}

TEST(RecentQueryCacheRecord, InsertingEvictsTheLeastRecentKey) {
    RecentQueryCache<int> cache(2);
    cache = cache.inserting(1, "a").inserting(2, "b");
    EXPECT_EQ(cache.recency, (Ids{"a", "b"}));
    const auto replaced = cache.inserting(10, "a");  // present: value replaced, made most recent
    EXPECT_EQ(replaced.recency, (Ids{"b", "a"}));
    EXPECT_EQ(replaced.values.at("a"), 10);
    EXPECT_EQ(cache.values.at("a"), 1);  // inserting works on a copy
    const auto evicted = replaced.inserting(3, "c");
    EXPECT_EQ(evicted.recency, (Ids{"a", "c"}));
    EXPECT_EQ(evicted.values.count("b"), 0u);
    ASSERT_NE(cache.lookup("a"), nullptr);  // a lookup refreshes the key
    EXPECT_EQ(cache.recency, (Ids{"b", "a"}));
    EXPECT_EQ(cache.lookup("zzz"), nullptr);
}

}  // namespace
}  // namespace ovra

namespace ovra {
namespace {

// Search texts are folded part by part; that must equal folding the joined text.
TEST(CatalogSearchFolding, FoldingDistributesOverSpaceJoins) {
    const char* parts[] = {"Café", "École", "\u0301Accent first", "ﾓﾈ", "ガ", "Straße", "ΣΊΣΥΦΟΣ", "क\u0903", "", "ǅ"};
    for (const char* a : parts) {
        for (const char* b : parts) {
            SCOPED_TRACE(std::string(a) + " | " + b);
            EXPECT_EQ(ArtworkCatalog::normalizedSearchText(std::string(a) + " " + b),
                      ArtworkCatalog::normalizedSearchText(a) + " " + ArtworkCatalog::normalizedSearchText(b));
        }
    }
}

}  // namespace
}  // namespace ovra
