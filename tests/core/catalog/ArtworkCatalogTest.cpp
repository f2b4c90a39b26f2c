/*
 * Checks the lists, maps and scores a catalog derives from its records, and the way a full catalog
 * hands out a second one without sensitive artworks. Some tests load the "complete" fixture,
 * others make small catalogs in which one detail decides the result. The visible catalog is built
 * once and then kept, so many checks compare pointers and not just contents. Order matters there:
 * a catalog can take over an earlier visible catalog only before it has handed out its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "CatalogTestSupport.hpp"
#include "catalog/ArtworkCatalog.hpp"

namespace ovra {
namespace {

using fixtures::fixtureBundle;
using fixtures::idsOf;
using fixtures::makeArtist;
using fixtures::makeArtwork;
using fixtures::makeMuseum;
using Ids = std::vector<std::string>;

// The later "a" is dropped without an error and does not replace the first or move it. Artists and
// museums follow the same rule.
TEST(ArtworkCatalogLookups, RepeatedIdentifiersKeepTheFirstRecord) {
    auto second = makeArtwork("a", "Second title");
    const auto catalog = ArtworkCatalog::make({makeArtwork("a", "First title"), makeArtwork("b"), second},
                                              {makeArtist("x", "First"), makeArtist("x", "Second")},
                                              {makeMuseum("m", "First"), makeMuseum("m", "Second")});
    EXPECT_EQ(idsOf(catalog->artworks()), (Ids{"a", "b"}));
    EXPECT_EQ(catalog->artwork("a")->title, "First title");
    EXPECT_EQ(catalog->artworksById().size(), 2u);
    EXPECT_EQ(catalog->artistsById().at("x").name, "First");
    EXPECT_EQ(catalog->museumsById().at("m").name, "First");
}

TEST(ArtworkCatalogLookups, RepeatsAnywhereLeaveOnlyTheFirstRecordsInEveryDerivedList) {
    // Short and long identifiers (inline and heap-held strings), repeated
    // right after, much later and more than once.
    const std::string longId = "an-identifier-longer-than-any-inline-string";
    auto record = [](std::string id, std::string title, std::string artistId, Movement movement, Theme theme) {
        Artwork artwork = makeArtwork(std::move(id), std::move(title), std::move(artistId));
        artwork.movement = movement;
        artwork.themes = {theme};
        return artwork;
    };
    // Only A1, L1 and B1 survive. The dropped repeats carry baroque, cubism, religion and
    // mythology, and most name artist y, so a repeat that slipped into a derived list would show
    // up as an extra movement or theme or as a higher total for y.
    const auto catalog = ArtworkCatalog::make({record("a", "A1", "x", Movement::impressionism, Theme::landscape),
                                               record("a", "A2", "y", Movement::baroque, Theme::religion),
                                               record(longId, "L1", "x", Movement::impressionism, Theme::landscape),
                                               record("b", "B1", "y", Movement::impressionism, Theme::landscape),
                                               record(longId, "L2", "y", Movement::cubism, Theme::mythology),
                                               record("a", "A3", "y", Movement::cubism, Theme::mythology)},
                                              {makeArtist("x", "Xavier"), makeArtist("y", "Yvonne")}, {});
    EXPECT_EQ(idsOf(catalog->artworks()), (Ids{"a", longId, "b"}));
    EXPECT_EQ(catalog->artworksById().size(), 3u);
    // Compares addresses: the lookup must lead to the element inside artworks() itself. A lookup
    // left pointing at a position from before the repeats were removed would fail here.
    for (const Artwork& artwork : catalog->artworks()) EXPECT_EQ(catalog->artwork(artwork.id), &artwork);
    EXPECT_EQ(catalog->artwork("a")->title, "A1");
    EXPECT_EQ(catalog->artwork(longId)->title, "L1");
    EXPECT_EQ(catalog->visibleMovements(), (std::vector<Movement>{Movement::impressionism}));
    EXPECT_EQ(catalog->visibleThemes(), (std::vector<Theme>{Theme::landscape}));
    ASSERT_EQ(catalog->rankedArtists().size(), 2u);
    EXPECT_EQ(catalog->rankedArtists()[0].artist.id, "x");
    // x has "a" and the long identifier, y only "b". Counting the dropped records would give y
    // four works and put it first.
    EXPECT_EQ(catalog->rankedArtists()[0].total, 2);
    EXPECT_EQ(catalog->rankedArtists()[1].total, 1);
}

TEST(ArtworkCatalogLookups, ListsFollowCatalogOrder) {
    const auto catalog = ArtworkCatalog::load(fixtureBundle("complete"));
    EXPECT_EQ(idsOf(catalog->artworksByArtist("claude-monet")), (Ids{"impression-sunrise", "water-lilies"}));
    EXPECT_EQ(idsOf(catalog->artworksInMovement(Movement::impressionism)), (Ids{"impression-sunrise", "water-lilies"}));
    EXPECT_EQ(idsOf(catalog->artworksInTheme(Theme::landscape)),
              (Ids{"impression-sunrise", "great-wave", "water-lilies"}));
    EXPECT_TRUE(catalog->artworksByArtist("nobody").empty());

    const Artwork& cafe = *catalog->artwork("cafe-terrace-at-night");
    // A reference to a record that the catalog lacks gives null instead of an error, so callers
    // must check before using the result.
    EXPECT_EQ(catalog->artist(cafe), nullptr);  // "vincent-van-gogh" is not in the file
    const Artwork& lilies = *catalog->artwork("water-lilies");
    EXPECT_EQ(catalog->museum(lilies), nullptr);
    EXPECT_EQ(catalog->museum(cafe)->name, "Kröller-Müller Museum");
}

TEST(ArtworkCatalogLookups, ArtworksMatchingEachSelectionMode) {
    const auto catalog = ArtworkCatalog::load(fixtureBundle("complete"));
    const Ids all = idsOf(catalog->artworks());
    // The set has no order of its own and lists "water-lilies" first, so the expected likes can
    // only come from walking the catalog. The unknown identifier is passed over.
    const std::unordered_set<std::string> liked{"water-lilies", "great-wave", "not-an-artwork"};
    struct Case {
        const char* what;
        SelectionMode mode;
        Ids expected;
    };
    const Case cases[] = {
        {"recommended", SelectionMode::recommended(), all},
        {"entire catalog", SelectionMode::entireCatalog(), all},
        {"movement", SelectionMode::forMovement(Movement::baroque), {"the-milkmaid"}},
        {"theme", SelectionMode::forTheme(Theme::illustration), {"great-wave"}},
        {"artist", SelectionMode::forArtist("claude-monet"), {"impression-sunrise", "water-lilies"}},
        {"likes in catalog order", SelectionMode::likes(), {"great-wave", "water-lilies"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(idsOf(catalog->artworksMatching(c.mode, liked)), c.expected);
    }
}

TEST(ArtworkCatalogLookups, VisibleVocabulariesInDeclarationOrder) {
    const auto catalog = ArtworkCatalog::load(fixtureBundle("complete"));
    EXPECT_EQ(catalog->visibleThemes(),
              (std::vector<Theme>{Theme::figurative, Theme::illustration, Theme::landscape, Theme::plantsAndAnimals,
                                  Theme::posters, Theme::stillLife}));
    EXPECT_EQ(catalog->visibleMovements(),
              (std::vector<Movement>{Movement::baroque, Movement::impressionism, Movement::postImpressionism,
                                     Movement::artNouveau, Movement::japanesePainting}));
    EXPECT_EQ(catalog->visibleAttributes(),
              (std::vector<ArtworkAttribute>{ArtworkAttribute::ship, ArtworkAttribute::jar, ArtworkAttribute::dove,
                                             ArtworkAttribute::lilyAndIris, ArtworkAttribute::grapesAndBread,
                                             ArtworkAttribute::spring}));
    const auto& groups = catalog->visibleAttributesByCategory();
    // The six visible attributes fall into three groups of two, one and three. Joined together,
    // the groups give the same order as the flat list.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].attributes, (std::vector<ArtworkAttribute>{ArtworkAttribute::ship, ArtworkAttribute::jar}));
    EXPECT_EQ(groups[1].category, ArtworkAttributeCategory::creature);
    EXPECT_EQ(groups[2].attributes,
              (std::vector<ArtworkAttribute>{ArtworkAttribute::lilyAndIris, ArtworkAttribute::grapesAndBread,
                                             ArtworkAttribute::spring}));

    // A category without attributes is left out.
    auto plain = makeArtwork("p");
    plain.attributes = {ArtworkAttribute::rainbow};
    const auto natureOnly = ArtworkCatalog::make({plain}, {}, {});
    ASSERT_EQ(natureOnly->visibleAttributesByCategory().size(), 1u);
    EXPECT_EQ(natureOnly->visibleAttributesByCategory()[0].category, ArtworkAttributeCategory::nature);
}

TEST(ArtworkCatalogLookups, RankedArtistsByCountThenNameThenIdentifier) {
    std::vector<Artwork> artworks;
    // Numbers the works of each artist so that their identifiers differ. With repeated identifiers
    // only the first work would be kept and the counts would be wrong.
    auto add = [&](const std::string& artistId, int count) {
        for (int i = 0; i < count; ++i) artworks.push_back(makeArtwork(artistId + std::to_string(i), "T", artistId));
    };
    add("b", 5);
    add("a", 5);
    add("c", 7);
    add("twin-2", 2);
    add("twin-1", 2);
    add("missing", 9);  // counted, but names no artist
    // "Ame\u0301lie" and "Amélie" are canonically equivalent: the tie ends on the identifier.
    const auto catalog = ArtworkCatalog::make(
        artworks,
        {makeArtist("b", "B"), makeArtist("a", "A"), makeArtist("c", "C"), makeArtist("idle", "Idle"),
         makeArtist("twin-2", "Ame\u0301lie"), makeArtist("twin-1", "Am\u00e9lie")},
        {});
    std::vector<std::pair<std::string, std::int64_t>> ranked;
    for (const auto& entry : catalog->rankedArtists()) ranked.emplace_back(entry.artist.id, entry.total);
    EXPECT_EQ(ranked, (std::vector<std::pair<std::string, std::int64_t>>{
                          {"c", 7}, {"a", 5}, {"b", 5}, {"twin-1", 2}, {"twin-2", 2}}));
}

TEST(ArtworkCatalogLookups, RemovingSensitiveArtworksKeepsIdentityWhenNothingIsSensitive) {
    const auto plain = ArtworkCatalog::make({makeArtwork("a"), makeArtwork("b")}, {}, {});
    // These compare shared pointers: with nothing to remove, the catalog returns itself and makes
    // no copy.
    EXPECT_EQ(plain->removingSensitiveArtworks(), plain);
    EXPECT_EQ(plain->visible(false), plain);
    EXPECT_EQ(plain->visible(true), plain);

    const auto full = ArtworkCatalog::load(fixtureBundle("complete"));
    const auto visible = full->visible(false);
    EXPECT_NE(visible, full);
    EXPECT_EQ(full->visible(true), full);
    // Built once: asking again gives the same object with its own derived data.
    EXPECT_EQ(full->visible(false), visible);
    // Both ways of asking share the one stored result, so callers may mix them and still compare
    // catalogs by pointer.
    EXPECT_EQ(full->removingSensitiveArtworks(), visible);
    EXPECT_EQ(idsOf(visible->artworks()),
              (Ids{"impression-sunrise", "great-wave", "the-milkmaid", "cafe-terrace-at-night", "water-lilies"}));
    // The derived lists belong to the new catalog; maps and overlays are shared.
    EXPECT_NE(std::find(full->visibleThemes().begin(), full->visibleThemes().end(), Theme::posters),
              full->visibleThemes().end());
    EXPECT_EQ(std::find(visible->visibleThemes().begin(), visible->visibleThemes().end(), Theme::posters),
              visible->visibleThemes().end());
    EXPECT_EQ(visible->visibleAttributesByCategory().size(), 2u);  // the dove was only on the poster
    EXPECT_EQ(visible->artwork("moulin-rouge-la-goulue"), nullptr);
    EXPECT_EQ(&visible->artistsById(), &full->artistsById());
    EXPECT_EQ(&visible->localizations(), &full->localizations());
    // The search has to be limited to the visible works as well, or a hidden title could still be
    // found by typing it.
    EXPECT_TRUE(visible->search("goulue").empty());
    EXPECT_EQ(idsOf(full->search("goulue")), (Ids{"moulin-rouge-la-goulue"}));
    // Liked sensitive artworks drop out of the visible catalog's likes.
    const std::unordered_set<std::string> liked{"moulin-rouge-la-goulue", "great-wave"};
    EXPECT_EQ(idsOf(visible->artworksMatching(SelectionMode::likes(), liked)), (Ids{"great-wave"}));
    // With nothing sensitive left, removing again keeps the object.
    EXPECT_EQ(visible->removingSensitiveArtworks(), visible);
}

// A catalog read again takes the visible catalog of an earlier, equal one,
// so that the visible catalog in use stays the very same object; anything
// else that differs gets a visible catalog of its own.
TEST(ArtworkCatalogLookups, AdoptsTheVisibleCatalogOfAnEqualCatalogOnly) {
    // The full catalog is a temporary that is released at the end of this line. The visible one
    // has to stay usable without it.
    const auto held = ArtworkCatalog::load(fixtureBundle("complete"))->visible(false);

    const auto again = ArtworkCatalog::load(fixtureBundle("complete"));
    EXPECT_TRUE(again->adoptVisibleCatalog(held));
    EXPECT_EQ(again->removingSensitiveArtworks(), held);
    EXPECT_EQ(again->visible(false), held);
    EXPECT_EQ(again->visible(true), again);
    EXPECT_TRUE(again->adoptVisibleCatalog(held)) << "asking again changes nothing";

    // Too late once its own visible catalog was handed out.
    const auto used = ArtworkCatalog::load(fixtureBundle("complete"));
    // Asking for the visible catalog fixes it for good. Adopting another one afterwards would
    // leave two objects in use for the same catalog, so the call is refused and the first stays.
    const auto own = used->removingSensitiveArtworks();
    EXPECT_FALSE(used->adoptVisibleCatalog(held));
    EXPECT_EQ(used->removingSensitiveArtworks(), own);

    struct Case {
        const char* name;
        std::shared_ptr<const ArtworkCatalog> candidate;
    };
    // auto makes a copy of the list, so these edits leave the held catalog as it was.
    auto retitled = held->artworks();
    retitled[1].title = "Another title";
    auto fewer = held->artworks();
    fewer.pop_back();
    auto reordered = held->artworks();
    std::swap(reordered[0], reordered[1]);
    const auto full = ArtworkCatalog::load(fixtureBundle("complete"));
    // The fifth candidate has exactly the held artworks, so comparing artworks alone would wrongly
    // accept it. The last is the catalog under test itself, which still contains the sensitive
    // work.
    const std::vector<Case> cases{
        {"null", nullptr},
        {"an artwork differs", ArtworkCatalog::make(retitled, {}, {})},
        {"an artwork is missing", ArtworkCatalog::make(fewer, {}, {})},
        {"another order", ArtworkCatalog::make(reordered, {}, {})},
        {"other artists and museums", ArtworkCatalog::make(held->artworks(), {}, {})},
        {"the full catalog itself", full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh catalog is needed for each case because the loop goes on to ask for its visible
        // catalog, after which adoption would be refused for that reason alone.
        const auto loaded = c.candidate == full ? full : ArtworkCatalog::load(fixtureBundle("complete"));
        EXPECT_FALSE(loaded->adoptVisibleCatalog(c.candidate));
        const auto visible = loaded->removingSensitiveArtworks();
        EXPECT_NE(visible, c.candidate);
        EXPECT_NE(visible, loaded);
        // A refused adoption does no harm: the catalog builds its own visible catalog, a different
        // object with the same artworks.
        EXPECT_EQ(visible->artworks(), held->artworks());
    }

    // Without sensitive artworks a catalog is its own visible catalog.
    const auto plain = ArtworkCatalog::make(held->artworks(), {}, {});
    // The candidate has equal contents, but there is no separate visible catalog here to replace,
    // so even this one is refused.
    EXPECT_FALSE(plain->adoptVisibleCatalog(ArtworkCatalog::make(held->artworks(), {}, {})));
    EXPECT_EQ(plain->visible(false), plain);
}

TEST(ArtworkCatalogLookups, WallpaperCandidateScoreExample) {
    auto artwork = makeArtwork("a");
    artwork.imageWidth = 3000;
    artwork.imageHeight = 2000;
    const ScreenProfile screen{1.6, 3024};
    // The expected factors are worked out here independently. The ratio 3000/2000 = 1.5 against
    // 1.6 costs |ln 0.9375|, about 0.06454, and the width falls just short of 3024. Their product,
    // 0.93546 × 0.99365, is the 0.92952 used below.
    const double aspect = 1.0 - std::fabs(std::log(1.5 / 1.6));
    const double width = std::pow(3000.0 / 3024.0, 0.8);
    EXPECT_NEAR(aspect, 0.93546, 1e-5);
    EXPECT_NEAR(width, 0.99365, 1e-5);
    EXPECT_NEAR(ArtworkCatalog::wallpaperCandidateScore(artwork, screen), 0.92952, 1e-5);

    // Plainness 1 takes 0.45 off; a negative plainness changes nothing.
    artwork.visual = VisualStats{1.0, 0.5, 0.5, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_NEAR(ArtworkCatalog::wallpaperCandidateScore(artwork, screen), 0.92952 * 0.55, 1e-5);
    artwork.visual->borderPlainness = -0.2;
    EXPECT_NEAR(ArtworkCatalog::wallpaperCandidateScore(artwork, screen), 0.92952, 1e-5);
    // A generic description lowers the metadata factor.
    artwork.visual.reset();
    artwork.description = "A painting, a work by someone.";
    EXPECT_NEAR(ArtworkCatalog::wallpaperCandidateScore(artwork, screen), 0.92952 * std::pow(0.95, 0.2), 1e-5);
}

TEST(ArtworkCatalogLookups, WallpaperCandidatesFilterAndOrder) {
    auto sized = [](std::string id, std::int64_t w, std::int64_t h) {
        auto artwork = makeArtwork(std::move(id));
        artwork.imageWidth = w;
        artwork.imageHeight = h;
        return artwork;
    };
    // The ratio may differ from the screen's by at most 0.35 and the width must reach 1920. The
    // two edge cases sit a rounding error on either side of that limit, so even a harmless-looking
    // change to the arithmetic can move one across.
    const auto catalog = ArtworkCatalog::make(
        {
            sized("too-narrow", 1919, 1200),                           // fits, but below 1920 pixels
            sized("edge-inside", 3900, 2000),                          // 1.95 - 1.6 = 0.34999999999999987
            sized("edge-outside", 2500, 2000),                         // 1.6 - 1.25 = 0.3500000000000001
            sized("exact", 3200, 2000),                                // ratio 1.6, best aspect factor
            sized("no-height", 2400, 0),                               // ratio taken as 1.0: too far from 1.6
            sized("twin-a", 3000, 2000), sized("twin-b", 3000, 2000),  // equal scores keep catalog order
        },
        {}, {});
    // "edge-inside" comes last although it is the widest, with an aspect factor of 1 -
    // ln(1.95/1.6), about 0.802. Width beyond the screen's must not raise the score: 3900/3024 to
    // the power 0.8 is about 1.226, which would lift it to 0.983, ahead of the twins at 0.9295.
    EXPECT_EQ(idsOf(catalog->wallpaperCandidates({1.6, 3024})), (Ids{"exact", "twin-a", "twin-b", "edge-inside"}));
    // On a square screen the artwork without a height qualifies, with the aspect factor of ratio 1.
    const auto square = catalog->wallpaperCandidates({1.0, 0});
    ASSERT_FALSE(square.empty());
    EXPECT_NE(std::find_if(square.begin(), square.end(), [](const Artwork* a) { return a->id == "no-height"; }),
              square.end());
}

TEST(ArtworkCatalogLookups, EmptyCatalogIsSharedAndEmpty) {
    // Compares pointers, so every call must hand out the same object and not a new empty catalog.
    EXPECT_EQ(ArtworkCatalog::empty(), ArtworkCatalog::empty());
    EXPECT_TRUE(ArtworkCatalog::empty()->artworks().empty());
    EXPECT_TRUE(ArtworkCatalog::empty()->rankedArtists().empty());
    EXPECT_TRUE(ArtworkCatalog::empty()->wallpaperCandidates({1.6, 3024}).empty());
}

}  // namespace
}  // namespace ovra
