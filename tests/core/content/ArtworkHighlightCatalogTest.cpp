/*
 * Loads highlight catalogs from fixture bundles and checks lookups by artwork, the narrowing of
 * sources to one highlight, and the ways a load can fail. Loading takes only the bundle, so
 * nothing is compared with the list of known artworks. Lookups that find nothing give empty lists
 * rather than errors. The last test writes loaded highlights and a source back to JSON and reads
 * them again, so reader and writer must agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "catalog/CatalogError.hpp"
#include "content/ArtworkHighlightCatalog.hpp"
#include "core/content/ContentTestSupport.hpp"
#include "support/Json.hpp"
#include "core/support/JsonErrorPath.hpp"
#include "content/ArtworkHighlightJson.hpp"
#include "content/ArtworkHighlightSourceJson.hpp"
#include "content/LocalizedTextJson.hpp"

namespace {

using namespace ovra;
using ovra::fixtures::contentBundle;

// The order of the sources is kept, so comparisons on the result check order as well as content.
std::vector<std::string> idsOf(const std::vector<ArtworkHighlightSource>& sources) {
    std::vector<std::string> ids;
    for (const auto& source : sources) ids.push_back(source.id);
    return ids;
}

TEST(ArtworkHighlightCatalog, LoadsHighlightsAndSources) {
    const auto catalog = ArtworkHighlightCatalog::load(contentBundle("highlights-valid"));
    const auto& highlights = catalog->highlights("sunday");
    ASSERT_EQ(highlights.size(), 3u);
    // Positions outside the picture are kept as written; repeated identifiers are both kept, in order.
    EXPECT_EQ(highlights[0].x, 1.5);
    EXPECT_EQ(highlights[0].y, -0.25);
    EXPECT_EQ(highlights[0].observation, (LocalizedText{"Look", "見て"}));
    EXPECT_EQ(highlights[0].region, "left");
    // One condition covers three optionals: the check fails if even one of them holds a value.
    EXPECT_FALSE(highlights[1].observation || highlights[1].question || highlights[1].region);
    EXPECT_EQ(highlights[2].id, "hat");
    EXPECT_EQ(highlights[2].title.en, "Second hat");

    EXPECT_TRUE(catalog->highlights("empty").empty());
    EXPECT_TRUE(catalog->highlights("unknown").empty());
    // The set has no order, so this compares membership only. It includes an id that belongs to no
    // catalog artwork, and leaves out "empty", whose lookup above gives no highlights.
    EXPECT_EQ(catalog->artworkIDsWithHighlights(), (std::unordered_set<std::string>{"not-in-catalog", "sunday"}));

    EXPECT_EQ(idsOf(catalog->sources("sunday")), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(catalog->sources("sunday")[1].basis, ArtworkHighlightSourceBasis::scholarlyReference);
    // With a second argument the artwork's sources are narrowed to those for that highlight id,
    // still in their original order: "monkey" keeps a and b out of a, b and c, and "hat" keeps
    // only a.
    EXPECT_EQ(idsOf(catalog->sources("sunday", "monkey")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(idsOf(catalog->sources("sunday", "hat")), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(catalog->sources("sunday", "boat").empty());
    EXPECT_TRUE(catalog->sources("empty", "hat").empty());
}

TEST(ArtworkHighlightCatalog, NullSourcesMeanNone) {
    const auto catalog = ArtworkHighlightCatalog::load(contentBundle("highlights-without-sources"));
    EXPECT_EQ(catalog->highlights("sunday").size(), 1u);
    EXPECT_TRUE(catalog->sourcesByArtworkId().empty());
    EXPECT_TRUE(catalog->sources("sunday").empty());

    // The sources key may be missing altogether, while a missing artworks key is an error, as the
    // load failures below show.
    const auto emptyFile = ArtworkHighlightCatalog::decode(R"({"artworks":{}})");
    EXPECT_EQ(emptyFile->highlightsByArtworkId(), ArtworkHighlightCatalog::empty()->highlightsByArtworkId());
    EXPECT_TRUE(emptyFile->artworkIDsWithHighlights().empty());
}

TEST(ArtworkHighlightCatalog, LoadFailures) {
    const struct {
        // Each path is the exact place the decoder must report. Indexes start at zero, so
        // artworks.sunday[1].detail is the second highlight of "sunday".
        const char* fixture;
        const char* path;
    } decodeFailures[] = {
        {"highlights-missing-detail", "artworks.sunday[1].detail"},
        {"highlights-bad-basis", "sources.sunday[0].basis"},
        {"highlights-missing-artworks", "artworks"},
    };
    for (const auto& c : decodeFailures) {
        SCOPED_TRACE(c.fixture);
        EXPECT_TRUE(
            ovra::fixtures::failsAtKeyPath([&] { ArtworkHighlightCatalog::load(contentBundle(c.fixture)); }, c.path));
    }
    // A space in place of the hyphen and a capital first letter are both refused, since raw values
    // match exactly.
    for (const char* basis : {"verified institutional", "Official-record"}) {
        SCOPED_TRACE(basis);
        EXPECT_FALSE(enumFromRaw<ArtworkHighlightSourceBasis>(basis));
    }
    // A bundle made for another catalog gives the catalog's own error, while a file that cannot be
    // read gives a system error. Callers can tell the two apart by type.
    EXPECT_THROW(ArtworkHighlightCatalog::load(contentBundle("contexts-valid")), CatalogError);
    ovra::fixtures::UnreadableBundle unreadable({"highlights.json"});
    EXPECT_THROW(ArtworkHighlightCatalog::load(unreadable.bundle()), std::system_error);
}

TEST(ArtworkHighlight, WritesOnlyPresentOptionals) {
    const auto catalog = ArtworkHighlightCatalog::load(contentBundle("highlights-valid"));
    for (const ArtworkHighlight& highlight : catalog->highlights("sunday")) {
        EXPECT_EQ(json::decode(json::dump(toJson(highlight)), fromJson<ArtworkHighlight>), highlight);
    }
    // The second highlight was loaded without an observation, and the writer must leave the key
    // out rather than write a null.
    EXPECT_FALSE(toJson(catalog->highlights("sunday")[1]).contains("observation"));
    const ArtworkHighlightSource& source = catalog->sources("sunday")[0];
    EXPECT_EQ(toJson(source)["basis"], "verified-institutional");
    EXPECT_EQ(json::decode(json::dump(toJson(source)), fromJson<ArtworkHighlightSource>), source);
}

}  // namespace
