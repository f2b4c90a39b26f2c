/*
 * Loads catalogs from fixture bundles and checks what survives loading, which failures are raised
 * and how precisely they are located. Most tests go through ArtworkCatalog::load, which merges
 * repeated identifiers and attaches the Japanese overlay. The last test works a level lower, on
 * SeedFile, where the records are still as the file lists them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogTestSupport.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/ArtworkCatalogSeedFileJson.hpp"
#include "support/File.hpp"
#include "core/support/JsonErrorPath.hpp"

namespace ovra {
namespace {

using fixtures::fixtureBundle;
using fixtures::idsOf;

// The fixture file holds seven artwork records and the catalog six: a later record with an
// identifier already seen is dropped, and the order of first appearance is kept.
TEST(CatalogLoading, LoadsTheCompleteFixtureWithFirstOccurrencesWinning) {
    const auto catalog = ArtworkCatalog::load(fixtureBundle("complete"));
    EXPECT_EQ(idsOf(catalog->artworks()),
              (std::vector<std::string>{"impression-sunrise", "great-wave", "the-milkmaid", "cafe-terrace-at-night",
                                        "moulin-rouge-la-goulue", "water-lilies"}));
    EXPECT_EQ(catalog->artwork("impression-sunrise")->title, "Impression, Sunrise");
    EXPECT_EQ(catalog->artistsById().size(), 5u);
    EXPECT_EQ(catalog->artistsById().at("claude-monet").name, "Claude Monet");
    EXPECT_EQ(catalog->museumsById().size(), 4u);
    EXPECT_EQ(catalog->museumsById().at("rijksmuseum").name, "Rijksmuseum");
    // Only the Japanese overlay is read; "catalog.en.json" never is.
    ASSERT_EQ(catalog->localizations().size(), 1u);
    EXPECT_EQ(catalog->localizations().begin()->first, AppLanguage::japanese);
    EXPECT_EQ(catalog->title(*catalog->artwork("impression-sunrise"), AppLanguage::english), "Impression, Sunrise");
}

// A null value counts as not sensitive, and a true value under the different key "isSensitive" has
// no effect.
TEST(CatalogLoading, ReadsSensitivityOnlyFromTheSensitiveKey) {
    const auto catalog = ArtworkCatalog::load(fixtureBundle("complete"));
    EXPECT_TRUE(catalog->artwork("moulin-rouge-la-goulue")->isSensitive);
    EXPECT_FALSE(catalog->artwork("the-milkmaid")->isSensitive);           // "sensitive": null
    EXPECT_FALSE(catalog->artwork("cafe-terrace-at-night")->isSensitive);  // "isSensitive": true
}

// A file without records loads normally, unlike a missing file, which throws.
TEST(CatalogLoading, AnEmptyCatalogFileIsAnEmptyCatalog) {
    const auto catalog = ArtworkCatalog::load(fixtureBundle("empty-catalog"));
    EXPECT_TRUE(catalog->artworks().empty());
    EXPECT_TRUE(catalog->artistsById().empty());
    EXPECT_TRUE(catalog->localizations().empty());
    EXPECT_TRUE(catalog->search("anything").empty());
}

TEST(CatalogLoading, AMissingCatalogFileIsResourceNotFound) {
    EXPECT_THROW(ArtworkCatalog::load(fixtureBundle("no-catalog-file")), CatalogError);
    // A bundle that is absent altogether raises the same error type as a bundle lacking the
    // catalog file.
    EXPECT_THROW(ArtworkCatalog::load(ResourceBundle::absent("none")), CatalogError);
}

TEST(CatalogLoading, OneBadRecordFailsTheWholeCatalogNamingItsKeyPath) {
    struct Case {
        const char* variant;
        const char* path;
    };
    // Indexes in the path count from zero, so artworks[1].license points at the second artwork. A
    // missing top-level key is reported by its bare name.
    for (const Case& c : {Case{"bad-record", "artworks[1].license"}, Case{"missing-museums-key", "museums"}}) {
        SCOPED_TRACE(c.variant);
        const auto error = ovra::fixtures::jsonErrorOf([&] { ArtworkCatalog::load(fixtureBundle(c.variant)); });
        // Stops here when nothing was thrown, since the next lines dereference error.
        ASSERT_TRUE(error) << "expected a decoding error";
        EXPECT_EQ(error->path(), c.path);
        // The path must also appear in the message text, so that a log showing just what() still
        // locates the record.
        EXPECT_NE(std::string(error->what()).find(c.path), std::string::npos);
    }
}

TEST(CatalogLoading, SeedFileWritesAndReadsBackEqual) {
    // Reads the raw file rather than loading a catalog, because loading would already have merged
    // the repeated identifiers.
    const std::string bytes = readFile(fixtures::catalogFixtureBundle("complete") / "catalog.json");
    const auto seed = ArtworkCatalog::SeedFile::decode(bytes);
    EXPECT_EQ(seed.artworks.size(), 7u);  // the decoded file keeps repeated identifiers
    EXPECT_EQ(ArtworkCatalog::SeedFile::decode(json::dump(toJson(seed))), seed);
}

}  // namespace
}  // namespace ovra
