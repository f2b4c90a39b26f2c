/*
 * Checks the built-in table of places where artworks were made and the museums that hold them. A
 * lookup takes an artwork id and a museum id and joins the two results, creation place first,
 * after turning a museum alias into its table key. Some tests pin chosen rows to exact values, and
 * one walks every row of the raw tables to enforce their common shape. The totals are written out
 * as numbers, so adding or removing a row means changing them here, both in the table test and in
 * the sorted list test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "content/ArtworkPlaceCatalog.hpp"
#include "content/ArtworkPlaceTables.hpp"

namespace {

using namespace ovra;

// Keeps the order of the places, which lets the lookup test check that the creation place comes
// before the museum.
std::vector<std::string> idsOf(const std::vector<ArtworkPlace>& places) {
    std::vector<std::string> ids;
    for (const auto& place : places) ids.push_back(place.id);
    return ids;
}

TEST(ArtworkPlaceCatalog, PlacesOfAnArtworkAndItsMuseum) {
    // Each half of the lookup stands alone: an unknown artwork with a known museum gives just the
    // museum, and the reverse gives just the creation place. The ids expected are those of the
    // places, not of the arguments, so "museum-of-modern-art" comes back as "moma" and
    // "the-night-watch" as "night-watch-creation".
    const struct {
        const char* artworkID;
        const char* museumID;
        std::vector<std::string> ids;
    } cases[] = {
        {"cafe-terrace-at-night", "kroller-muller-museum", {"cafe-terrace-at-night-creation", "kroller-muller-museum"}},
        {"girl-with-a-pearl-earring", "mauritshuis", {"pearl-earring-creation", "mauritshuis"}},
        {"unknown-artwork", "museum-of-modern-art", {"moma"}},
        {"unknown-artwork", "mus-e-d-orsay", {"musee-dorsay"}},
        {"the-night-watch", "unknown-museum", {"night-watch-creation"}},
        {"", "", {}},
        {"unknown-artwork", "unknown-museum", {}},
        // Keys match exactly.
        {"The-Night-Watch", "MoMA", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.artworkID) + " / " + c.museumID);
        EXPECT_EQ(idsOf(ArtworkPlaceCatalog::places(c.artworkID, c.museumID)), c.ids);
    }
}

TEST(ArtworkPlaceCatalog, FixedRows) {
    // An empty museum id matches nothing, so the creation row comes back by itself.
    const auto arles = ArtworkPlaceCatalog::places("the-bedroom", "");
    ASSERT_EQ(arles.size(), 1u);
    EXPECT_EQ(arles[0].kind, ArtworkPlace::Kind::creation);
    EXPECT_EQ(arles[0].precision, ArtworkPlace::Precision::city);
    EXPECT_EQ(arles[0].name, (LocalizedText{"Arles", "アルル"}));
    EXPECT_EQ(arles[0].locality, (LocalizedText{"France · City area", "フランス · 都市単位の位置"}));
    // Coordinates are compared exactly, with no tolerance, so a changed digit in the table fails
    // here.
    EXPECT_EQ(arles[0].latitude, 43.676944);
    EXPECT_EQ(arles[0].longitude, 4.628611);

    const struct {
        const char* key;
        LocalizedText name;
        LocalizedText locality;
        double latitude;
        double longitude;
    } museums[] = {
        {"moma",
         {"Museum of Modern Art", "ニューヨーク近代美術館"},
         {"New York, United States", "ニューヨーク、アメリカ"},
         40.761667,
         -73.9775},
        {"louvre", {"Musée du Louvre", "ルーヴル美術館"}, {"Paris, France", "パリ、フランス"}, 48.861111, 2.335833},
        {"national-museum-of-western-art",
         {"National Museum of Western Art", "国立西洋美術館"},
         {"Tokyo, Japan", "東京、日本"},
         35.715357,
         139.77585},
    };
    for (const auto& m : museums) {
        SCOPED_TRACE(m.key);
        // The empty artwork id leaves only the museum half of the lookup.
        const auto places = ArtworkPlaceCatalog::places("", m.key);
        ASSERT_EQ(places.size(), 1u);
        const ArtworkPlace& place = places[0];
        EXPECT_EQ(place.id, m.key);
        EXPECT_EQ(place.kind, ArtworkPlace::Kind::collection);
        EXPECT_EQ(place.precision, ArtworkPlace::Precision::building);
        EXPECT_EQ(place.name, m.name);
        EXPECT_EQ(place.locality, m.locality);
        EXPECT_EQ(place.latitude, m.latitude);
        EXPECT_EQ(place.longitude, m.longitude);
        // For a museum placed at its building, one page documents both the museum and its point.
        EXPECT_EQ(place.sourceURL, place.coordinateSourceURL);
    }
    // A museum's page is its Wikidata entity, or the Wikidata page that
    // resolves its article on one Wikipedia to that entity.
    const struct {
        const char* key;
        const char* page;
    } pages[] = {
        {"louvre", "https://www.wikidata.org/wiki/Q19675"},
        {"phillips-collection", "https://www.wikidata.org/wiki/Special:ItemByTitle/enwiki/The_Phillips_Collection"},
        {"santa-felicita", "https://www.wikidata.org/wiki/Special:ItemByTitle/enwiki/Santa_Felicita,_Florence"},
        {"university-of-oslo-aula",
         "https://www.wikidata.org/wiki/Special:ItemByTitle/nnwiki/Universitetsbygningane_ved_Karl_Johans_gate"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.key);
        const auto places = ArtworkPlaceCatalog::places("", p.key);
        ASSERT_EQ(places.size(), 1u);
        EXPECT_EQ(places[0].sourceURL.text(), p.page);
        EXPECT_EQ(places[0].coordinateSourceURL.text(), p.page);
    }
    // A museum that cannot be placed in one of its buildings stands at its
    // town's centre: its own page documents it, the town's page the point.
    const auto hangzhou = ArtworkPlaceCatalog::places("dwelling-in-the-fuchun-mountains", "zhejiang-provincial-museum");
    // The artwork id adds nothing here, as it has no creation row, so the museum is the only
    // result.
    ASSERT_EQ(hangzhou.size(), 1u);
    EXPECT_EQ(hangzhou[0].id, "zhejiang-provincial-museum");
    EXPECT_EQ(hangzhou[0].kind, ArtworkPlace::Kind::collection);
    EXPECT_EQ(hangzhou[0].precision, ArtworkPlace::Precision::city);
    EXPECT_EQ(hangzhou[0].name, (LocalizedText{"Zhejiang Provincial Museum", "浙江省博物館"}));
    EXPECT_EQ(hangzhou[0].locality, (LocalizedText{"Hangzhou, China", "杭州、中国"}));
    EXPECT_EQ(hangzhou[0].latitude, 30.2741);
    EXPECT_EQ(hangzhou[0].longitude, 120.1551);
    // The two links differ on purpose: the first page is about the museum, the second about the
    // town whose point is used.
    EXPECT_EQ(hangzhou[0].sourceURL.text(),
              "https://www.wikidata.org/wiki/Special:ItemByTitle/enwiki/Zhejiang_Provincial_Museum");
    EXPECT_EQ(hangzhou[0].coordinateSourceURL.text(),
              "https://www.wikidata.org/wiki/Special:ItemByTitle/enwiki/Hangzhou");

    const struct {
        const char* alias;
        const char* key;
    } aliases[] = {{"museum-of-modern-art", "moma"},
                   {"metropolitan-museum-of-art", "met"},
                   {"national-gallery", "national-gallery-london"},
                   {"museo-del-prado", "prado"},
                   {"uffizi-gallery", "uffizi"},
                   {"mus-e-d-orsay", "musee-dorsay"}};
    const auto& tables = content::artworkPlaceTables();
    for (const auto& a : aliases) {
        SCOPED_TRACE(a.alias);
        // This has to stop the test on failure, since reading a missing key with at() on the next
        // line would throw.
        ASSERT_TRUE(tables.museumAliases.contains(a.alias));
        EXPECT_EQ(tables.museumAliases.at(a.alias), a.key);
    }
}

// The tables are curated data: this checks every row, so that rows added
// later keep to the same shape.
TEST(ArtworkPlaceCatalog, TablesAreWellFormed) {
    const auto& tables = content::artworkPlaceTables();
    // Together the first two counts give 8 + 146 = 154, the total expected of the full sorted list
    // in the next test. Aliases are not places and add nothing to it.
    EXPECT_EQ(tables.creationPlaces.size(), 8u);
    EXPECT_EQ(tables.collectionPlaces.size(), 146u);
    EXPECT_EQ(tables.museumAliases.size(), 13u);

    const auto isWikidataPage = [](const Url& url) {
        const std::string text = url.text();
        const std::string prefix = "https://www.wikidata.org/wiki/Q";
        // After the Q there must be at least one character, and digits only to the end. The length
        // check is needed because an address ending at the Q has no non-digit to find and would
        // otherwise pass.
        return text.starts_with(prefix) && text.size() > prefix.size() &&
               text.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
    };
    // A museum's item may also be reached through its article on a Wikipedia
    // ("enwiki", "dewiki", …).
    const auto isWikidataItemPage = [&](const Url& url) {
        if (isWikidataPage(url)) return true;
        const std::string text = url.text();
        const std::string prefix = "https://www.wikidata.org/wiki/Special:ItemByTitle/";
        if (!text.starts_with(prefix)) return false;
        // This slash separates the site from the article title: in
        // ".../ItemByTitle/enwiki/Hangzhou" the site is "enwiki" and the title "Hangzhou". Without
        // it there is no title, and the page is refused.
        const auto slash = text.find('/', prefix.size());
        if (slash == std::string::npos) return false;
        const std::string site = text.substr(prefix.size(), slash - prefix.size());
        // The site must be longer than "wiki" itself, so some language code comes before it, and
        // only lower-case letters and underscores are allowed. The title must not be empty or
        // carry a query, a fragment or a space.
        return site.size() > 4 && site.ends_with("wiki") &&
               site.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos && text.size() > slash + 1 &&
               text.find_first_of("?# ", slash + 1) == std::string::npos;
    };
    // Museums placed at their town's centre because the building holding
    // their works is not known; every other museum marks its building.
    const std::set<std::string> cityMuseums = {
        "liaoning-provincial-museum",
        "museum-oskar-reinhart",
        "sri-chitra-art-gallery",
        "zhejiang-provincial-museum",
    };
    // A text counts only when both the English and the Japanese are filled in.
    const auto hasText = [](const LocalizedText& text) { return !text.en.empty() && !text.ja.empty(); };

    // This set is shared by both loops below, so an id must be unique across creation places and
    // museums together, not just within its own table.
    std::set<std::string> ids;
    std::set<std::string> towns;
    std::set<std::string> countries;
    for (const auto& [artworkID, place] : tables.creationPlaces) {
        SCOPED_TRACE(artworkID);
        // The insert reports false when the id is already in the set, which is how a repeat is
        // caught.
        EXPECT_TRUE(ids.insert(place.id).second) << "repeated place " << place.id;
        EXPECT_TRUE(place.id.ends_with("-creation"));
        EXPECT_EQ(place.kind, ArtworkPlace::Kind::creation);
        EXPECT_EQ(place.precision, ArtworkPlace::Precision::city);
        EXPECT_TRUE(place.isValid());
        EXPECT_TRUE(hasText(place.name));
        EXPECT_TRUE(place.locality.en.ends_with(" · City area"));
        EXPECT_TRUE(place.locality.ja.ends_with(" · 都市単位の位置"));
        EXPECT_EQ(place.sourceURL.scheme(), "https");
        EXPECT_TRUE(isWikidataPage(place.coordinateSourceURL));
        towns.insert(place.name.en);
    }
    // Eight rows share four towns, told apart by their English names. A second spelling of a town
    // would raise this count.
    EXPECT_EQ(towns.size(), 4u);
    std::size_t fullIdentifierRows = 0;
    for (const auto& [artworkID, place] : tables.creationPlaces) {
        // An id is usually the full artwork id plus "-creation", but may be shortened:
        // "the-night-watch" has "night-watch-creation" and "girl-with-a-pearl-earring" has
        // "pearl-earring-creation". Those two leave six of the eight rows.
        if (place.id == artworkID + "-creation") ++fullIdentifierRows;
    }
    EXPECT_EQ(fullIdentifierRows, 6u);

    std::size_t cityRows = 0;
    for (const auto& [key, place] : tables.collectionPlaces) {
        SCOPED_TRACE(key);
        EXPECT_EQ(place.id, key);
        EXPECT_TRUE(ids.insert(place.id).second) << "repeated place " << place.id;
        EXPECT_EQ(place.kind, ArtworkPlace::Kind::collection);
        EXPECT_TRUE(place.isValid());
        EXPECT_TRUE(hasText(place.name));
        // The last comma is used so that only the country follows it: "New York, United States"
        // gives "United States". The check after it must stop the test, because adding 2 to npos
        // wraps round to 1 and the cut would return a meaningless piece of text.
        const auto comma = place.locality.en.rfind(", ");
        ASSERT_NE(comma, std::string::npos);
        EXPECT_NE(place.locality.ja.find("、"), std::string::npos);
        countries.insert(place.locality.en.substr(comma + 2));
        EXPECT_TRUE(isWikidataItemPage(place.sourceURL)) << place.sourceURL.text();
        EXPECT_TRUE(isWikidataItemPage(place.coordinateSourceURL)) << place.coordinateSourceURL.text();
        // The exception works both ways: a listed museum must have city precision and two
        // different links, and an unlisted one must have building precision and a single shared
        // link.
        if (cityMuseums.contains(key)) {
            EXPECT_EQ(place.precision, ArtworkPlace::Precision::city);
            EXPECT_NE(place.sourceURL, place.coordinateSourceURL);
            ++cityRows;
        } else {
            EXPECT_EQ(place.precision, ArtworkPlace::Precision::building);
            EXPECT_EQ(place.sourceURL, place.coordinateSourceURL);
        }
    }
    // Equal numbers show that every name in the exception list is a real key in the table, so a
    // museum that is removed or renamed must be updated there too.
    EXPECT_EQ(cityRows, cityMuseums.size());
    EXPECT_EQ(countries.size(), 26u);

    for (const auto& [alias, key] : tables.museumAliases) {
        SCOPED_TRACE(alias);
        // An alias may not be a museum key, and its target must be one. It follows that no target
        // is itself an alias, so a single lookup step is enough to resolve it.
        EXPECT_FALSE(tables.collectionPlaces.contains(alias));
        EXPECT_TRUE(tables.collectionPlaces.contains(key));
    }
}

TEST(ArtworkPlaceCatalog, AllPlacesSortedByIdentifier) {
    const auto& all = ArtworkPlaceCatalog::allPlaces();
    EXPECT_EQ(all.size(), 154u);
    // The comparison accepts equal neighbours, so sorting alone would not reveal a repeated id.
    // The set built below does that.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](const ArtworkPlace& a, const ArtworkPlace& b) { return a.id < b.id; }));
    const std::vector<std::string> ids = idsOf(all);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 154u);
    // Comparing addresses shows that a second call returns the same list rather than a new one.
    EXPECT_EQ(&ArtworkPlaceCatalog::allPlaces(), &all);
}

TEST(ArtworkPlace, ValidCoordinates) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The limits themselves are valid, 90 for latitude and 180 for longitude on either side, and
    // half a degree beyond is not. NaN needs its own rows because every ordered comparison with it
    // is false, so a check that only looked for values above or below a limit would let it
    // through.
    const struct {
        double latitude;
        double longitude;
        bool valid;
    } cases[] = {
        {90, 0, true},   {-90, 180, true}, {0, -180, true}, {90.5, 0, false}, {0, 180.5, false},
        {nan, 0, false}, {0, nan, false},  {inf, 0, false}, {0, -inf, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.latitude) + ", " + std::to_string(c.longitude));
        // Only the coordinates are set, so a place without id, name or links can still be valid.
        ArtworkPlace place;
        place.latitude = c.latitude;
        place.longitude = c.longitude;
        EXPECT_EQ(place.isValid(), c.valid);
    }
}

TEST(ArtworkPlace, KindTitles) {
    EXPECT_EQ(ArtworkPlace::title(ArtworkPlace::Kind::collection, AppLanguage::japanese), "所蔵先");
    EXPECT_EQ(ArtworkPlace::title(ArtworkPlace::Kind::collection, AppLanguage::english), "Collection");
    EXPECT_EQ(ArtworkPlace::title(ArtworkPlace::Kind::creation, AppLanguage::english), "Made in");
    EXPECT_EQ(ArtworkPlace::title(ArtworkPlace::Kind::creation, AppLanguage::japanese), "制作地");
    EXPECT_EQ(enumFromRaw<ArtworkPlace::Kind>("collection"), ArtworkPlace::Kind::collection);
    // The raw values are lower case, so a capital letter gives no kind at all.
    EXPECT_FALSE(enumFromRaw<ArtworkPlace::Kind>("Creation"));
}

}  // namespace
