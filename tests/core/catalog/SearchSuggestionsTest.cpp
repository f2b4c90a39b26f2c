/*
 * Tests what the gallery offers while someone types a search, and how its indexes live and die.
 * The first tests build a suggestion index from a small catalog and check matching, order, limits,
 * folding and Japanese names, then the keyboard selection within a list of identifiers. The later
 * ones go through the catalog's gallery, which builds indexes on demand, keeps them, and can
 * release them while other threads ask. Those tests collect a fixed set of answers and expect the
 * same set after each release.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "QueryFixtures.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/ArtworkGalleryQueries.hpp"
#include "catalog/ArtworkSearchSuggestionIndex.hpp"
#include "catalog/ArtworkSearchSuggestionSelection.hpp"

namespace ovra {
namespace {

using namespace fixtures;

// Keeps the order, so a comparison checks ranking and membership together. An identifier is the
// kind and the record's own identifier, as in "artist:a5".
std::vector<std::string> idsOf(const std::vector<ArtworkSearchSuggestion>& suggestions) {
    std::vector<std::string> ids;
    for (const auto& suggestion : suggestions) ids.push_back(suggestion.id);
    return ids;
}

// Six artists and six titles contain "rose"; two museums do too.
std::shared_ptr<const ArtworkCatalog> roseCatalog() {
    std::vector<Artist> artists;
    std::vector<Artwork> artworks;
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        // Names run against the identifiers: a0 is "Rose Painter F" and a5 is "Rose Painter A". A
        // list sorted by name therefore starts with a5, which neither catalog order nor identifier
        // order would give.
        artists.push_back(makeArtist("a" + n, "Rose Painter " + std::string(1, char('F' - i))));
        Artwork artwork = queryArtwork("w" + n, "a" + n, i % 2 ? "m1" : "m2");
        artwork.title = "Roses " + n;
        artworks.push_back(artwork);
    }
    // This artist and the museum m3 have no artworks but do match "rose", so they would show up if
    // the index took in unused records.
    artists.push_back(makeArtist("idle", "Rose Without Works"));
    return ArtworkCatalog::make(
        std::move(artworks), std::move(artists),
        {makeMuseum("m1", "Rosenborg"), makeMuseum("m2", "Rose Hall"), makeMuseum("m3", "Rose Museum Without Works")});
}

TEST(SearchSuggestions, FourPerGroupEightInAllArtistsFirst) {
    // The test's only hold on the catalog ends with this statement, so the queries below rely on
    // the index not needing the catalog after it is built.
    const ArtworkSearchSuggestionIndex index(*roseCatalog(), AppLanguage::english);
    // Six artists, six titles and two museums match. Four artists and four titles already make
    // eight, so no museum gets a place. Artists come by name, titles in catalog order.
    EXPECT_EQ(idsOf(index.suggestions("rose")),
              (std::vector<std::string>{"artist:a5", "artist:a4", "artist:a3", "artist:a2", "title:w0", "title:w1",
                                        "title:w2", "title:w3"}));
    // Titles match on their artist's name too; museums fill the room left.
    EXPECT_EQ(idsOf(index.suggestions("painter a")), (std::vector<std::string>{"artist:a5", "title:w5"}));
    // The query is trimmed and folded before matching. Three artworks belong to Rose Hall, yet
    // only the museum is suggested: a title is not found by the name of its museum.
    EXPECT_EQ(idsOf(index.suggestions(" HALL ")), (std::vector<std::string>{"museum:m2"}));
    EXPECT_EQ(idsOf(index.suggestions("rosen")), (std::vector<std::string>{"museum:m1"}));
    // A query of nothing but white space is empty once trimmed, and gives no suggestions instead
    // of matching every record.
    EXPECT_TRUE(index.suggestions(" \n ").empty());
    EXPECT_TRUE(index.suggestions("zzz").empty());
    // Records without artworks are never suggested.
    EXPECT_TRUE(index.suggestions("without works").empty());
}

TEST(SearchSuggestions, FieldsOfEachKind) {
    const ArtworkSearchSuggestionIndex index(*roseCatalog(), AppLanguage::english);
    ASSERT_EQ(index.titles().size(), 6u);
    const ArtworkSearchSuggestion& title = index.titles()[0];
    EXPECT_EQ(title.title, "Roses 0");
    // Choosing a title searches for the title and the artist's name together, while relatedName
    // carries the artist alone for display beside it.
    EXPECT_EQ(title.query, "Roses 0 Rose Painter F");
    EXPECT_EQ(title.relatedName, "Rose Painter F");
    EXPECT_EQ(title.kind, ArtworkSearchSuggestion::Kind::title);
    const ArtworkSearchSuggestion& artist = index.artists()[0];
    EXPECT_EQ(artist.id, "artist:a5");
    EXPECT_EQ(artist.query, "Rose Painter A");
    EXPECT_EQ(artist.relatedName, std::nullopt);
    // "Rose Hall" comes before "Rosenborg", so museums too are ordered by name and not by
    // identifier.
    EXPECT_EQ(idsOf(index.museums()), (std::vector<std::string>{"museum:m2", "museum:m1"}));
    EXPECT_TRUE(ArtworkSearchSuggestionIndex::empty().suggestions("rose").empty());
}

TEST(SearchSuggestions, FoldingAndJapaneseNames) {
    // Its artist is not in the catalog. The title must still be listed, with a query made of the
    // title alone and no related name.
    Artwork orphan = queryArtwork("orphan", "missing", "ecole");
    orphan.title = "Nameless";
    Artwork monet = queryArtwork("monet-1", "monet", "ecole");
    monet.title = "Water Lilies";
    CatalogLocalization japanese;
    japanese.artworks["monet-1"] = {std::string("睡蓮"), std::nullopt};
    japanese.artists["monet"] = {std::string("クロード・モネ"), std::nullopt, std::nullopt};
    japanese.museums["ecole"] = {"美術学校"};
    const auto catalog =
        ArtworkCatalog::make({orphan, monet}, {makeArtist("monet", "Claude Monet")},
                             {makeMuseum("ecole", "École des Beaux-Arts")}, {{AppLanguage::japanese, japanese}});

    const ArtworkSearchSuggestionIndex english(*catalog, AppLanguage::english);
    // Accents and case are folded on both sides: the plain query finds "École", and the accented
    // capitals in the next line find it as well.
    EXPECT_EQ(idsOf(english.suggestions("ecole")), (std::vector<std::string>{"museum:ecole"}));
    EXPECT_EQ(idsOf(english.suggestions("ÉCOLE des")), (std::vector<std::string>{"museum:ecole"}));
    EXPECT_EQ(english.titles()[0].query, "Nameless");
    EXPECT_EQ(english.titles()[0].relatedName, std::nullopt);

    const ArtworkSearchSuggestionIndex ja(*catalog, AppLanguage::japanese);
    const auto lilies = ja.suggestions("睡蓮");
    // Stops the test here if the list is not exactly this one, because the next lines read its
    // first element.
    ASSERT_EQ(idsOf(lilies), (std::vector<std::string>{"title:monet-1"}));
    EXPECT_EQ(lilies[0].title, "睡蓮");
    EXPECT_EQ(lilies[0].query, "睡蓮 クロード・モネ");
    EXPECT_EQ(lilies[0].relatedName, "クロード・モネ");
    // The Japanese index also matches the English title and name.
    EXPECT_EQ(idsOf(ja.suggestions("water lil")), (std::vector<std::string>{"title:monet-1"}));
    // Typing the English name finds the artist first and then the artwork, since the search text
    // of a title holds the artist's name in both languages.
    EXPECT_EQ(idsOf(ja.suggestions("claude")), (std::vector<std::string>{"artist:monet", "title:monet-1"}));
    EXPECT_EQ(ja.artists()[0].title, "クロード・モネ");
    EXPECT_EQ(ja.museums()[0].title, "美術学校");
}

TEST(SearchSuggestions, SelectionMovesWithWrapAround) {
    using Selection = ArtworkSearchSuggestionSelection;
    // The list that most cases move through; positions count from zero, so b is at 1.
    const std::vector<std::string> abc{"a", "b", "c"};
    struct Case {
        const char* name;
        Selection start;
        std::int64_t offset;
        std::vector<std::string> ids;
        Selection expected;
    };
    // With a selected identifier the offset is added to its position and wrapped to the list's
    // length: b +4 gives 5, which wraps to 2, or c; b -7 gives -6, which wraps to 0, or a. Without
    // a selection, or with one that has left the list, only the sign counts: forward gives the
    // first and backward the last, so "x" with +2 lands on a and not on b. An empty list leaves
    // the selection as it was.
    const Case cases[] = {
        {"c +1 wraps to a", {"c"}, 1, abc, {"a"}},
        {"a -1 wraps to c", {"a"}, -1, abc, {"c"}},
        {"none +1 is first", Selection::none(), 1, abc, {"a"}},
        {"none -1 is last", Selection::none(), -1, abc, {"c"}},
        {"gone +2 is first", {"x"}, 2, abc, {"a"}},
        {"b +4 wraps", {"b"}, 4, abc, {"c"}},
        {"b -7 wraps", {"b"}, -7, abc, {"a"}},
        {"zero offset", {"b"}, 0, abc, {"b"}},
        {"empty list", {"b"}, 1, {}, {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.start.moving(c.offset, c.ids), c.expected);
    }
    // When the list changes, a selection that is no longer in it is dropped and one that still is
    // stays. Selecting an identifier outside the list changes nothing.
    EXPECT_EQ(Selection{"b"}.reconciling({"a", "c"}), Selection::none());
    EXPECT_EQ(Selection{"b"}.reconciling(abc), Selection{"b"});
    EXPECT_EQ(Selection{"a"}.selecting("d", abc), Selection{"a"});
    EXPECT_EQ(Selection{"a"}.selecting("c", abc), Selection{"c"});
    EXPECT_EQ(Selection::none(), Selection{});
}

}  // namespace
}  // namespace ovra

namespace ovra {
namespace {

// The worker is joined before anything is asked, so this test covers handing over finished
// indexes, not building and reading at once.
TEST(GallerySuggestions, EachIndexIsBuiltOnceAndCanBePreparedOnAWorker) {
    const auto catalog = roseCatalog();
    const ArtworkGalleryQueries& gallery = catalog->gallery();
    std::thread worker([&] { gallery.prepare(); });
    worker.join();
    // Comparing addresses shows that the second call returns the kept object and not an equal
    // copy. Each language has its own.
    EXPECT_EQ(&gallery.suggestionIndex(AppLanguage::english), &gallery.suggestionIndex(AppLanguage::english));
    EXPECT_NE(&gallery.suggestionIndex(AppLanguage::english), &gallery.suggestionIndex(AppLanguage::japanese));
    EXPECT_EQ(idsOf(gallery.suggestions("rose", AppLanguage::english)),
              idsOf(ArtworkSearchSuggestionIndex(*catalog, AppLanguage::english).suggestions("rose")));
    EXPECT_TRUE(catalog->cachedSearchKeys().empty());  // preparing searches nothing
    // All six titles contain "roses", but only w3 has the 3 after it.
    EXPECT_EQ(catalog->gallery().browseResults("roses 3", {}, ScreenProfile{}, std::nullopt, {}).size(), 1u);
}

}  // namespace
}  // namespace ovra

namespace ovra {
namespace {

// The index folds titles and artist names one by one; the result must equal
// folding the joined "<title> <artist>\n<English title> <English artist>".
TEST(SearchSuggestions, TitleSearchTextsEqualTheFoldedJoinedText) {
    const struct {
        const char* title;
        const char* artist;
        const char* japaneseTitle;  // empty: no overlay title
        const char* japaneseArtist;
    } cases[] = {
        {"Ångström Study", "Zoë Ïsola", "", ""},
        {"ΣΊΣΥΦΟΣ", "Straße", "シーシュポス", "ストラーセ"},
        {"\u0301Accent First", "\u1100\u1161 Jamo", "ﬁre", "Ǆemal"},
        {"İstanbul", "ARTIST", "İSTANBUL", ""},
        {"Plain", "Plain Painter", "", "Plain Painter"},
    };
    std::vector<Artwork> artworks;
    std::vector<Artist> artists;
    CatalogLocalization japanese;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string n = std::to_string(i);
        Artwork artwork = queryArtwork("w" + n, "a" + n, "m");
        artwork.title = cases[i].title;
        artworks.push_back(artwork);
        artists.push_back(makeArtist("a" + n, cases[i].artist));
        // An overlay entry is made only for a text that is not empty, so some records have a
        // Japanese title without a Japanese artist or the other way round.
        if (*cases[i].japaneseTitle) japanese.artworks["w" + n] = {std::string(cases[i].japaneseTitle), std::nullopt};
        if (*cases[i].japaneseArtist) {
            japanese.artists["a" + n] = {std::string(cases[i].japaneseArtist), std::nullopt, std::nullopt};
        }
    }
    artworks.push_back(queryArtwork("orphan", "nobody", "m"));  // no artist
    const auto catalog =
        ArtworkCatalog::make(artworks, artists, {makeMuseum("m", "Museum")}, {{AppLanguage::japanese, japanese}});
    for (AppLanguage language : {AppLanguage::english, AppLanguage::japanese}) {
        const ArtworkSearchSuggestionIndex index(*catalog, language);
        // The loop below reads the titles by the artworks' positions, so a shorter list has to end
        // the test first. It also relies on the index keeping titles in catalog order.
        ASSERT_EQ(index.titles().size(), artworks.size());
        for (std::size_t i = 0; i < artworks.size(); ++i) {
            const Artwork& artwork = catalog->artworks()[i];
            const Artist* artist = catalog->artist(artwork);
            // Builds the expected text in one piece and folds it once. For the second record in
            // Japanese it is "シーシュポス ストラーセ", a line break, then "ΣΊΣΥΦΟΣ Straße". The orphan has
            // no artist, so both lines hold only the title and no trailing space.
            std::string joined = catalog->title(artwork, language);
            if (artist) joined += " " + catalog->displayName(*artist, language);
            joined += "\n" + artwork.title;
            if (artist) joined += " " + artist->name;
            SCOPED_TRACE(joined);
            EXPECT_EQ(index.titles()[i].searchText, ArtworkCatalog::normalizedSearchText(joined));
        }
    }
}

}  // namespace
}  // namespace ovra

namespace ovra {
namespace {

// Artworks are kept as identifiers, not pointers, and the defaulted comparison covers every field,
// facet counts included. A new field is therefore compared without further work.
struct GalleryAnswers {
    std::vector<std::string> suggestions;
    std::vector<std::string> japaneseSuggestions;
    std::vector<std::string> browse;
    std::vector<std::string> search;
    ArtworkFacetCounts counts;
    bool operator==(const GalleryAnswers&) const = default;
};

// Asks for suggestions in both languages, browse results, a plain search and facet counts, so that
// whatever was released has to be built again. The catalog must not be empty, as the filter takes
// the movement of its first artwork; in roseCatalog all artworks share that movement, so the
// filter excludes none.
GalleryAnswers askEverything(const ArtworkCatalog& catalog) {
    ArtworkFilter filter;
    filter.movements.insert(catalog.artworks().front().movement);
    const ArtworkGalleryQueries& gallery = catalog.gallery();
    GalleryAnswers answers;
    answers.suggestions = idsOf(gallery.suggestions("rose", AppLanguage::english));
    answers.japaneseSuggestions = idsOf(gallery.suggestions("rose", AppLanguage::japanese));
    for (const Artwork* artwork : gallery.browseResults("roses", filter, ScreenProfile{}, std::nullopt, {}))
        answers.browse.push_back(artwork->id);
    for (const Artwork* artwork : catalog.search("painter")) answers.search.push_back(artwork->id);
    answers.counts = gallery.facetCounts(filter, ScreenProfile{}, {});
    return answers;
}

TEST(GalleryIndexes, ReleasedIndexesAreBuiltAgainOnTheNextUse) {
    const auto catalog = roseCatalog();
    const ArtworkGalleryQueries& gallery = catalog->gallery();
    EXPECT_FALSE(gallery.isPrepared());
    gallery.prepare();
    EXPECT_TRUE(gallery.isPrepared());
    const GalleryAnswers before = askEverything(*catalog);
    // Equal answers would prove little if they were empty, so these lists must have content before
    // the comparisons start.
    ASSERT_FALSE(before.suggestions.empty());
    ASSERT_FALSE(before.browse.empty());
    ASSERT_FALSE(before.search.empty());
    EXPECT_FALSE(catalog->cachedSearchKeys().empty());

    gallery.releaseIndexes();
    EXPECT_FALSE(gallery.isPrepared());
    EXPECT_FALSE(catalog->isSearchPrepared());
    EXPECT_TRUE(catalog->cachedSearchKeys().empty()) << "recent results go with the search texts";
    // Nothing was prepared after the release: the questions themselves must bring the indexes
    // back, with the same answers.
    EXPECT_EQ(askEverything(*catalog), before);

    // The second round builds through prepare() on another thread instead of through a question.
    gallery.releaseIndexes();
    std::thread worker([&] { gallery.prepare(); });
    worker.join();
    EXPECT_TRUE(gallery.isPrepared());
    EXPECT_EQ(askEverything(*catalog), before);
}

TEST(GalleryIndexes, ReleasingWhileOtherThreadsQueryChangesNoAnswer) {
    const auto catalog = roseCatalog();
    // Taken before any thread starts, so the reference comes from undisturbed indexes.
    const GalleryAnswers expected = askEverything(*catalog);
    std::atomic<bool> stop = false;
    std::atomic<int> asked = 0;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                // Readers only count mismatches; the single expectation comes after they have all
                // been joined.
                if (!(askEverything(*catalog) == expected)) ++wrong;
                ++asked;
            }
        });
    }
    // A fourth thread keeps rebuilding, so releases also meet indexes that are finished or still
    // being built.
    readers.emplace_back([&] {
        while (!stop) catalog->gallery().prepare();
    });
    // Releases keep coming until the readers have asked many times over.
    for (int releases = 0; releases < 200 || asked < 300; ++releases) {
        catalog->gallery().releaseIndexes();
        std::this_thread::yield();
    }
    // The threads use the catalog, the counters and the flag by reference, so they must be stopped
    // and joined before the test returns.
    stop = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace ovra
