/*
 * Pins the exact text of the CSV export for saved artworks, down to the byte order mark and line
 * endings. A small catalog with one complete record and one that lacks its artist, museum and link
 * goes through the whole document in English and Japanese. The rules for a single cell are then
 * checked one by one through the line function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QueryFixtures.hpp"
#include "catalog/ArtworkCSVExport.hpp"
#include "catalog/ArtworkCatalog.hpp"

namespace ovra {
namespace {

using namespace fixtures;

// The three bytes of the UTF-8 byte order mark, which the document starts with, before the header.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kHeader = "id,title,artist,year,movement,museum,sourceURL";

// The orphan names an artist and a museum that the catalog does not hold, and its title begins
// like a formula. It has no Japanese title either, so it also shows what the export falls back to.
std::shared_ptr<const ArtworkCatalog> csvCatalog() {
    Artwork night = queryArtwork("night", "rembrandt", "rijks", Movement::baroque, {}, "1642");
    night.title = "Militia Company, called \"The Night Watch\"";
    night.sourcePageURL = Url::parse("https://www.rijksmuseum.nl/en/collection/SK-C-5");
    Artwork orphan = queryArtwork("orphan", "missing", "nowhere", Movement::rococo, {}, "c. 1750");
    orphan.title = "=HYPERLINK(\"x\")";
    CatalogLocalization japanese;
    japanese.artworks["night"] = {std::string("夜警"), std::nullopt};
    japanese.artists["rembrandt"] = {std::string("レンブラント"), std::nullopt, std::nullopt};
    japanese.museums["rijks"] = {"アムステルダム国立美術館"};
    return ArtworkCatalog::make({night, orphan}, {makeArtist("rembrandt", "Rembrandt van Rijn")},
                                {makeMuseum("rijks", "Rijksmuseum")}, {{AppLanguage::japanese, japanese}});
}

TEST(SavedArtworkCSV, DocumentBytes) {
    const auto catalog = csvCatalog();
    // The orphan comes first here although the catalog lists it second: rows follow the given
    // list.
    const ArtworkCatalog::ArtworkList rows{catalog->artwork("orphan"), catalog->artwork("night")};
    EXPECT_EQ(ArtworkCSVExport::csv(rows, *catalog, AppLanguage::english),
              kBom + kHeader + "\r\n" + "orphan,\"'=HYPERLINK(\"\"x\"\")\",,c. 1750,Rococo,,\r\n" +
                  "night,\"Militia Company, called \"\"The Night Watch\"\"\",Rembrandt van Rijn,1642,Baroque,"
                  "Rijksmuseum,https://www.rijksmuseum.nl/en/collection/SK-C-5\r\n");
    EXPECT_EQ(ArtworkCSVExport::csv(rows, *catalog, AppLanguage::japanese),
              kBom + kHeader + "\r\n" + "orphan,\"'=HYPERLINK(\"\"x\"\")\",,c. 1750,ロココ,,\r\n" +
                  "night,夜警,レンブラント,1642,バロック,アムステルダム国立美術館,"
                  "https://www.rijksmuseum.nl/en/collection/SK-C-5\r\n");
    // An empty list still gives the mark, the header and its line ending.
    EXPECT_EQ(ArtworkCSVExport::csv({}, *catalog, AppLanguage::english), kBom + kHeader + "\r\n");
}

// The apostrophe goes in before the quoting is decided. A leading carriage return shows both
// steps: the cell becomes an apostrophe, the return and x, and is then quoted because of the
// return. A leading tab gets the apostrophe alone. In " +1" the space is skipped when looking for
// the sign, yet the apostrophe stands before the space.
TEST(SavedArtworkCSV, CellEscaping) {
    struct Case {
        const char* name;
        std::string cell;
        std::string written;
    };
    const Case cases[] = {
        {"plain", "Sunflowers", "Sunflowers"},
        {"comma", "Still Life, with Fruit", "\"Still Life, with Fruit\""},
        {"quote", "The \"Blue\" Boy", "\"The \"\"Blue\"\" Boy\""},
        {"line feed", "a\nb", "\"a\nb\""},
        {"formula", "=SUM(A1)", "'=SUM(A1)"},
        {"plus after space", " +1", "' +1"},
        {"lone minus", "-", "'-"},
        {"at sign", "@cmd", "'@cmd"},
        {"full-width equals", "\uFF1D1", "'\uFF1D1"},
        {"full-width plus", "\uFF0B1", "'\uFF0B1"},
        {"full-width minus", "\uFF0D1", "'\uFF0D1"},
        {"full-width at", "\uFF20x", "'\uFF20x"},
        {"combining mark after equals", "=\u0301SUM(A1)", "'=\u0301SUM(A1)"},
        {"tab first", "\tx", "'\tx"},
        {"carriage return first", "\rx", "\"'\rx\""},
        {"minus inside", "1885-1890", "1885-1890"},
        {"empty", "", ""},
        {"apostrophe already", "'=x", "'=x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A line is returned without its line ending, which the document adds after each row.
        EXPECT_EQ(ArtworkCSVExport::line({c.cell}), c.written);
    }
    EXPECT_EQ(ArtworkCSVExport::line({"a", "", "=b", "c,d"}), "a,,'=b,\"c,d\"");
}

}  // namespace
}  // namespace ovra
