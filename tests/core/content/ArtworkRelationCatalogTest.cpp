/*
 * Checks a catalog of relations between pairs of artworks, from loading through lookup to writing
 * back. A relation is stored once and found from either end. Asking for related artworks also
 * takes an artwork catalog, and entries whose other artwork is missing from it are left out. The
 * loaded relations therefore stay the same while the answer follows the catalog passed in. Most
 * expectations compare ids in order, so the order of the relations file matters throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/CatalogError.hpp"
#include "content/ArtworkRelationCatalog.hpp"
#include "core/catalog/CatalogTestSupport.hpp"
#include "core/content/ContentTestSupport.hpp"
#include "support/Json.hpp"
#include "core/support/JsonErrorPath.hpp"
#include "content/ArtworkRelationJson.hpp"

namespace {

using namespace ovra;
using ovra::fixtures::contentBundle;
using ovra::fixtures::makeArtwork;

std::vector<std::string> relationIDs(const std::vector<ArtworkRelation>& relations) {
    std::vector<std::string> ids;
    for (const auto& relation : relations) ids.push_back(relation.id);
    return ids;
}

// The lookup by artwork returns pointers into the catalog while the full list holds the relations
// themselves, hence this second overload.
std::vector<std::string> relationIDs(const std::vector<const ArtworkRelation*>& relations) {
    std::vector<std::string> ids;
    for (const auto* relation : relations) ids.push_back(relation->id);
    return ids;
}

// "relation id -> other artwork id" for each entry.
std::vector<std::string> pairs(const std::vector<RelatedArtwork>& related) {
    std::vector<std::string> out;
    for (const auto& entry : related) out.push_back(entry.id() + "->" + entry.artwork.id);
    return out;
}

// The test framework builds a new object of this class for each test, so both catalogs are made
// afresh every time. The artwork catalog holds only a, b, c and d, so a relation naming another id
// has no artwork to show.
class ArtworkRelationCatalogFile : public ::testing::Test {
protected:
    std::shared_ptr<const ArtworkRelationCatalog> relations =
        ArtworkRelationCatalog::load(contentBundle("relations-valid"));
    std::shared_ptr<const ArtworkCatalog> artworks =
        ArtworkCatalog::make({makeArtwork("a"), makeArtwork("b"), makeArtwork("c"), makeArtwork("d")}, {}, {});
};

TEST_F(ArtworkRelationCatalogFile, KeepsTheFirstRelationOfEachIdentifier) {
    EXPECT_EQ(relationIDs(relations->allRelations()), (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5"}));
    // Of two relations with the id "r1" the first, which leads to "b", is the one kept.
    EXPECT_EQ(relations->allRelations()[0].secondArtworkID, "b");
    EXPECT_EQ(relations->allRelations()[0].kind, ArtworkRelationKind::companionPiece);
    EXPECT_TRUE(relations->allRelations()[1].sources.empty());
    // A relation of an artwork with itself is listed once under it.
    EXPECT_EQ(relationIDs(relations->relations("a")), (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5"}));
    EXPECT_EQ(relationIDs(relations->relations("b")), (std::vector<std::string>{"r1", "r5"}));
    EXPECT_TRUE(relations->relations("d").empty());
    // An empty id is treated like any unknown one and gives an empty list.
    EXPECT_TRUE(relations->relations("").empty());
    // Each artwork's list names the catalog's own relations, not copies.
    EXPECT_EQ(relations->relations("b")[1], &relations->allRelations()[4]);
}

TEST_F(ArtworkRelationCatalogFile, RelatedArtworksInTheShownCatalog) {
    // "hidden" is not in the catalog and "a" is never related to itself.
    EXPECT_EQ(pairs(relations->relatedArtworks("a", *artworks)), (std::vector<std::string>{"r1->b", "r2->c", "r5->b"}));
    // Seen from "b", the same two relations lead back to "a": the other end is worked out for each
    // question, not stored with a direction.
    EXPECT_EQ(pairs(relations->relatedArtworks("b", *artworks)), (std::vector<std::string>{"r1->a", "r5->a"}));
    EXPECT_EQ(relations->relatedArtworks("a", *artworks)[0].relation,
              relations->relatedArtworks("b", *artworks)[0].relation);
    EXPECT_TRUE(relations->relatedArtworks("", *artworks).empty());
    // The second "r1" named "d": it was dropped.
    EXPECT_TRUE(relations->relatedArtworks("d", *artworks).empty());

    // With "c" gone from the artworks, r2 drops out while r1 and r5 keep their order. The
    // relations were not reloaded, so the filtering happens at the time of the question.
    const auto withoutC = ArtworkCatalog::make({makeArtwork("a"), makeArtwork("b")}, {}, {});
    EXPECT_EQ(pairs(relations->relatedArtworks("a", *withoutC)), (std::vector<std::string>{"r1->b", "r5->b"}));
}

TEST(ArtworkRelation, OtherArtwork) {
    ArtworkRelation relation;
    relation.firstArtworkID = "a";
    relation.secondArtworkID = "b";
    EXPECT_EQ(relation.otherArtworkID("a"), "b");
    EXPECT_EQ(relation.otherArtworkID("b"), "a");
    // An id at neither end gives no value, rather than one of the two ends.
    EXPECT_FALSE(relation.otherArtworkID("c"));
}

TEST(ArtworkRelationCatalog, LoadFailures) {
    // The paths count from zero and go down into nested lists: relations[0].sources[0].url is the
    // link of the first source of the first relation.
    const struct {
        const char* fixture;
        const char* path;
    } decodeFailures[] = {
        {"relations-bad-kind", "relations[1].kind"},
        {"relations-missing-key", "relations"},
        {"relations-bad-url", "relations[0].sources[0].url"},
    };
    for (const auto& c : decodeFailures) {
        SCOPED_TRACE(c.fixture);
        EXPECT_TRUE(
            ovra::fixtures::failsAtKeyPath([&] { ArtworkRelationCatalog::load(contentBundle(c.fixture)); }, c.path));
    }
    // A bundle without usable relations gives the catalog's own error, and an unreadable file
    // gives a system error, so the two stay distinct.
    EXPECT_THROW(ArtworkRelationCatalog::load(contentBundle("highlights-valid")), CatalogError);
    ovra::fixtures::UnreadableBundle unreadable({"artwork-relations.json"});
    EXPECT_THROW(ArtworkRelationCatalog::load(unreadable.bundle()), std::system_error);

    EXPECT_TRUE(ArtworkRelationCatalog::decode(R"({"relations":[]})")->allRelations().empty());
    EXPECT_TRUE(ArtworkRelationCatalog::empty()->allRelations().empty());
    // This compares pointers, not contents, so both calls must return the same shared empty
    // catalog.
    EXPECT_EQ(ArtworkRelationCatalog::empty(), ArtworkRelationCatalog::empty());
}

TEST(ArtworkRelationKind, RawValuesAreExact) {
    // Adding a relation kind means raising this count.
    EXPECT_EQ(allCases<ArtworkRelationKind>().size(), 13u);
    EXPECT_EQ(enumFromRaw<ArtworkRelationKind>("shared-place-and-period"), ArtworkRelationKind::sharedPlaceAndPeriod);
    // Raw values are lower-case words joined by hyphens. Capitals, underscores, camel case and
    // spaces are each refused rather than converted.
    for (const char* raw : {"Same-Subject", "same_subject", "sameSubject", "same subject"}) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(enumFromRaw<ArtworkRelationKind>(raw));
    }
}

TEST(ArtworkRelation, WritesBackEveryKey) {
    const auto relations = ArtworkRelationCatalog::load(contentBundle("relations-valid"));
    for (const ArtworkRelation& relation : relations->allRelations()) {
        const json::OrderedJson written = toJson(relation);
        // The key must be written even for an empty list, as for the second relation of this
        // fixture, which has no sources.
        EXPECT_TRUE(written.contains("sources"));
        // Reading the written text back must give an equal relation, so a field lost by either the
        // writer or the reader shows up here when it holds a value.
        EXPECT_EQ(json::decode(json::dump(written), fromJson<ArtworkRelation>), relation);
    }
}

}  // namespace
