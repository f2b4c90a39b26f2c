/*
 * Checks the catalog of guides that explain attributes seen in artworks, such as a skull or a
 * book. Fixture bundles are loaded into a catalog, which is then asked for the guide of one
 * attribute or for all guides that apply to an artwork. Loading has separate kinds of failure, and
 * the tests keep them apart: a decoding error with a key path, a CatalogError, and a
 * std::system_error for a file that cannot be read. The last test writes a guide back to JSON and
 * reads it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "catalog/CatalogError.hpp"
#include "content/ArtworkAttributeGuideCatalog.hpp"
#include "core/catalog/CatalogTestSupport.hpp"
#include "core/content/ContentTestSupport.hpp"
#include "support/Json.hpp"
#include "core/support/JsonErrorPath.hpp"
#include "content/ArtworkAttributeGuideJson.hpp"

namespace {

using namespace ovra;
using ovra::fixtures::contentBundle;

TEST(ArtworkAttributeGuideCatalog, FirstGuideOfAnAttributeWins) {
    const auto catalog = ArtworkAttributeGuideCatalog::load(contentBundle("guides-valid"));
    EXPECT_EQ(catalog->attributesWithGuides(),
              (std::set<ArtworkAttribute>{ArtworkAttribute::skull, ArtworkAttribute::book, ArtworkAttribute::dove}));
    // The guide comes back as a pointer, null when the attribute has none, so it is checked before
    // use.
    const ArtworkAttributeGuide* skull = catalog->guide(ArtworkAttribute::skull);
    ASSERT_NE(skull, nullptr);
    EXPECT_EQ(skull->look.en, "Look for it");
    EXPECT_EQ(skull->id(), "skull");
    EXPECT_TRUE(skull->isSourceReviewed());
    ASSERT_EQ(skull->bearers.size(), 1u);
    EXPECT_EQ(skull->bearers[0].name.ja, "聖ヒエロニムス");
    // Null and missing lists are empty.
    const ArtworkAttributeGuide* dove = catalog->guide(ArtworkAttribute::dove);
    ASSERT_NE(dove, nullptr);
    EXPECT_TRUE(dove->bearers.empty());
    EXPECT_FALSE(dove->isSourceReviewed());
    EXPECT_FALSE(catalog->guide(ArtworkAttribute::book)->isSourceReviewed());
    EXPECT_EQ(catalog->guide(ArtworkAttribute::key), nullptr);
}

TEST(ArtworkAttributeGuideCatalog, GuidesForAnArtworkFollowDeclarationOrder) {
    const auto catalog = ArtworkAttributeGuideCatalog::load(contentBundle("guides-valid"));
    Artwork artwork = ovra::fixtures::makeArtwork("vanitas");
    // The list names "skull" twice and includes "key", which has no guide. The result holds each
    // guide once and leaves "key" out.
    artwork.attributes = {ArtworkAttribute::skull, ArtworkAttribute::key, ArtworkAttribute::book,
                          ArtworkAttribute::skull};
    std::vector<ArtworkAttribute> found;
    for (const auto& guide : catalog->guides(artwork)) found.push_back(guide.attribute);
    // "book" is declared before "skull".
    ASSERT_LT(caseIndex(ArtworkAttribute::book), caseIndex(ArtworkAttribute::skull));
    EXPECT_EQ(found, (std::vector<ArtworkAttribute>{ArtworkAttribute::book, ArtworkAttribute::skull}));
    // The empty catalog gives empty results or null for the same questions, so callers need no
    // special case for it.
    EXPECT_TRUE(ArtworkAttributeGuideCatalog::empty()->guides(artwork).empty());
    EXPECT_EQ(ArtworkAttributeGuideCatalog::empty()->guide(ArtworkAttribute::skull), nullptr);
    EXPECT_TRUE(ArtworkAttributeGuideCatalog::empty()->attributesWithGuides().empty());
}

TEST(ArtworkAttributeGuideCatalog, LoadFailures) {
    // A file without guides is valid and gives an empty catalog; the failures below come from a
    // missing list or from a bad entry in it.
    EXPECT_TRUE(ArtworkAttributeGuideCatalog::load(contentBundle("guides-empty"))->guidesByAttribute().empty());
    const struct {
        const char* fixture;
        const char* path;
    } decodeFailures[] = {
        {"guides-missing-key", "attributes"},
        {"guides-capitalised", "attributes[1].attribute"},
    };
    for (const auto& c : decodeFailures) {
        SCOPED_TRACE(c.fixture);
        EXPECT_TRUE(ovra::fixtures::failsAtKeyPath(
            [&] { ArtworkAttributeGuideCatalog::load(contentBundle(c.fixture)); }, c.path));
    }
    EXPECT_THROW(ArtworkAttributeGuideCatalog::load(contentBundle("highlights-valid")), CatalogError);
    ovra::fixtures::UnreadableBundle unreadable({"attribute-guides.json"});
    // A read error surfaces as std::system_error, so it can be told apart from the CatalogError
    // above.
    EXPECT_THROW(ArtworkAttributeGuideCatalog::load(unreadable.bundle()), std::system_error);
}

TEST(ArtworkAttributeGuide, WritesAllSevenKeys) {
    const auto catalog = ArtworkAttributeGuideCatalog::load(contentBundle("guides-valid"));
    // The dove guide has no bearers and no reviewed source, which makes it the one to show that
    // empty lists are still written as keys.
    const ArtworkAttributeGuide& dove = *catalog->guide(ArtworkAttribute::dove);
    const json::OrderedJson written = toJson(dove);
    std::vector<std::string> keys;
    for (const auto& item : written.items()) keys.push_back(item.key());
    // The expected keys are not in alphabetical order, so this also fixes the order in which they
    // are written.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"attribute", "look", "meaning", "history", "bearers", "question", "sources"}));
    EXPECT_EQ(json::decode(json::dump(written), fromJson<ArtworkAttributeGuide>), dove);
}

}  // namespace
