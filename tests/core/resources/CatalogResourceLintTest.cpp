// The catalog that ships: every file loads with the real loaders, every record
// has its Japanese texts and vocabulary renderings, every image address is
// a Commons upload address whose hash directories match its file name, and
// every artist has a lifespan or is listed, with the reason, in the catalog
// notes beside the bundle.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <functional>
#include <stdexcept>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/CatalogLocalization.hpp"
#include "catalog/CatalogLocalizationJson.hpp"
#include "catalog/CatalogVocabulary.hpp"
#include "catalog/DayDate.hpp"
#include "images/Digest.hpp"
#include "images/WikimediaThumbnailURL.hpp"
#include "support/File.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"
#include "support/OvraCoreResources.hpp"
#include "support/StringMap.hpp"
#include "CatalogNotes.hpp"
#include "CommonsUpload.hpp"
#include "ShippedBundle.hpp"

namespace ovra {
namespace {

namespace fs = std::filesystem;

using fixtures::shippedBundle;

// Problems with one artwork's image address; the decoded file name goes to
// `fileName`.
void checkImageAddress(const std::string& artworkId, const Url& url, std::string& fileName,
                       std::vector<std::string>& problems) {
    // The prefix carries the artwork's identifier and its address as text, so a reported problem
    // can be traced back to the record.
    fixtures::checkCommonsUploadAddress("artwork " + artworkId + ": imageURL " + url.text(), url, fileName, problems);
}

// Works for any record type with a string id. Each insertion after the first fails and is
// reported, so an identifier used three times gives two problems.
template <class Record>
void checkUniqueIds(const std::vector<Record>& records, const std::string& kind, std::vector<std::string>& problems) {
    std::set<std::string> seen;
    for (const Record& record : records) {
        if (!seen.insert(record.id).second) problems.push_back(kind + " " + record.id + " appears twice");
    }
}

// An absent text and an empty one count the same, so a key that is present with "" does not pass
// as translated.
bool filled(const std::optional<std::string>& text) { return text && !text->empty(); }

using fixtures::notesOf;
using fixtures::notesTable;

// The table of artists without a lifespan in the notes: identifier -> reason.
std::map<std::string, std::string> artistsListedWithoutLifespan(const std::string& notes) {
    // The second argument is searched for inside heading lines, and the third is the header cell
    // to skip. Notes without such a heading give an empty map, so artists without a lifespan then
    // count as unlisted.
    return notesTable(notes, "Artists without a lifespan", "Artist");
}

// A life date is either a real day of the year or a year alone, written with
// month 0 and day 0; anything else would show or match a day that is none.
bool isDayOrYearOnly(const DayDate& date) {
    // The year is not consulted, so February allows 29 days in any year. The month range has to be
    // tested before the day, because month - 1 is the index into the table: month 13 stops at the
    // range test and never reaches element 12.
    static constexpr std::int64_t longest[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool realDay = date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= longest[date.month - 1];
    // Both parts must be 0 for a year alone. 1483-0-6 fails both halves: month 0 is no calendar
    // month, and day 6 is not 0.
    return realDay || (date.month == 0 && date.day == 0);
}

// Every artist has a lifespan, or the notes say why not; the notes list no
// artist that has one and none the catalog lacks.
void checkLifespans(const std::vector<Artist>& artists, const fs::path& notesFile, std::vector<std::string>& problems) {
    // Stays empty when the notes are missing. The loop below still runs then, so the missing file
    // is reported together with each artist that needed an entry in it.
    std::map<std::string, std::string> listed;
    if (fs::is_regular_file(notesFile)) {
        listed = artistsListedWithoutLifespan(readFile(notesFile));
    } else {
        problems.push_back("the catalog notes " + notesFile.filename().string() + " are missing");
    }
    std::set<std::string> known;
    for (const Artist& artist : artists) {
        known.insert(artist.id);
        // Each date is checked apart from the lifespan, so a malformed date is reported even for
        // an artist who is correctly listed. An absent date is skipped here and left to the
        // lifespan rule.
        for (const auto& [label, date] :
             {std::pair{"birthDate", artist.birthDate}, std::pair{"deathDate", artist.deathDate}}) {
            if (date && !isDayOrYearOnly(*date)) {
                problems.push_back("artist " + artist.id + ": " + label + " " + std::to_string(date->year) + "-" +
                                   std::to_string(date->month) + "-" + std::to_string(date->day) +
                                   " is neither a calendar day nor a year alone (month 0, day 0)");
            }
        }
        // Two states pass: a lifespan with no entry, and no lifespan with an entry that gives a
        // reason. The other combinations get one problem each, which keeps the notes from going
        // stale when a date is added to the catalog.
        const auto entry = listed.find(artist.id);
        if (artist.lifespanYears()) {
            if (entry != listed.end()) {
                problems.push_back("artist " + artist.id +
                                   " has a lifespan but is listed without one in the catalog notes");
            }
        } else if (entry == listed.end()) {
            problems.push_back("artist " + artist.id + " has no lifespan and the catalog notes do not say why");
        } else if (entry->second.empty()) {
            // A row such as "| bichitr | |" ends up here: the text after the second bar trims to
            // "|", notesTable removes that closing bar, and an empty reason is stored under the
            // identifier.
            problems.push_back("artist " + artist.id + " is listed without a lifespan but with no reason");
        }
    }
    // The reverse direction, from notes to catalog. It has to follow the loop above, which fills
    // the set of known identifiers.
    for (const auto& [id, reason] : listed) {
        if (!known.contains(id)) problems.push_back("the catalog notes list unknown artist " + id);
    }
}

// The catalog keeps only works that are free in the United States, where a
// work is in the public domain once published before 1931. A work dated
// later may stay only when the notes give the reason; the notes list no
// artwork the catalog lacks.
constexpr std::int64_t kLastUSPublicDomainYear = 1930;

// Compares the end of an artwork's documented year range with the limit, so a range that begins
// before 1931 but ends later still needs an entry in the notes.
void checkWorksAfter1930(const std::vector<Artwork>& artworks, const fs::path& notesFile,
                         std::vector<std::string>& problems) {
    // Missing notes give an empty map without a problem of their own, since checkLifespans reports
    // the missing file for the same bundle. Works dated after the limit are then reported as
    // unexplained.
    const std::map<std::string, std::string> listed =
        fs::is_regular_file(notesFile) ? notesTable(readFile(notesFile), "Works dated after 1930", "Artwork")
                                       : std::map<std::string, std::string>();
    std::set<std::string> known;
    for (const Artwork& artwork : artworks) {
        known.insert(artwork.id);
        const auto years = artwork.documentedCreationYearRange();
        // A work with no documented range is skipped, and one whose range ends in 1930 itself
        // passes. The identifier is recorded as known before this line, so an entry for a skipped
        // work is not called unknown.
        if (!years || years->upperBound <= kLastUSPublicDomainYear) continue;
        const auto entry = listed.find(artwork.id);
        if (entry == listed.end()) {
            problems.push_back("artwork " + artwork.id + " is dated \"" + artwork.displayYear +
                               "\", after 1930, and the catalog notes do not say why it is free in the United States");
        } else if (entry->second.empty()) {
            problems.push_back("artwork " + artwork.id + " is listed as dated after 1930 but with no reason");
        }
    }
    for (const auto& [id, reason] : listed) {
        if (!known.contains(id)) problems.push_back("the catalog notes list unknown artwork " + id + " after 1930");
    }
}

// One title per work: a Japanese title is written with the full-width space
// between its parts, and two works share a Japanese title only when they
// share their English one (two Births of Venus), never two different works.
void checkJapaneseTitles(const std::vector<Artwork>& artworks, const CatalogLocalization& japanese,
                         std::vector<std::string>& problems) {
    // Holds pointers into the caller's vector, which must not change while the map is in use.
    std::map<std::string, const Artwork*> byJapaneseTitle;
    for (const Artwork& artwork : artworks) {
        const auto* strings = findIn(japanese.artworks, artwork.id);
        // A missing title is passed over because lintBundle already reports it. Without the test,
        // two untranslated works would also seem to share the empty title.
        if (!strings || !filled(strings->title)) continue;
        const std::string& title = *strings->title;
        if (title.find(' ') != std::string::npos) {
            problems.push_back("artwork " + artwork.id + ": Japanese title \"" + title +
                               "\" has an ASCII space where titles use the full-width space");
        }
        // emplace keeps the first work with a title and leaves it in place on a clash, so later
        // works are compared with that first one. Equal English titles make the clash acceptable.
        const auto [entry, inserted] = byJapaneseTitle.emplace(title, &artwork);
        if (!inserted && entry->second->title != artwork.title) {
            problems.push_back("artworks " + entry->second->id + " and " + artwork.id + " are different works (" +
                               entry->second->title + ", " + artwork.title + ") with one Japanese title " + title);
        }
    }
}

// Every problem of the bundle in `directory`; empty when it may ship.
std::vector<std::string> lintBundle(const fs::path& directory) {
    // A catalog that cannot be read or loaded ends the lint with that single problem, because the
    // later checks need its records. From then on problems are collected, so one run can report
    // many of them.
    std::vector<std::string> problems;
    const ResourceBundle bundle(directory);

    // The catalog file, decoded strictly and then through the loader.
    ArtworkCatalog::SeedFile seed;
    try {
        const auto file = bundle.url("catalog", "json");
        if (!file) return {"catalog.json is missing"};
        // The decoded file is kept beside the loaded catalog because its lists still show each
        // record as written. A repeated identifier could not be seen in a map keyed by identifier.
        seed = ArtworkCatalog::SeedFile::decode(readFile(*file));
    } catch (const std::exception& error) {
        return {std::string("catalog.json does not decode: ") + error.what()};
    }
    std::shared_ptr<const ArtworkCatalog> catalog;
    try {
        // Decoding alone is not enough: this runs the loader over the whole bundle, and its result
        // serves the lookups and the overlay checks below.
        catalog = ArtworkCatalog::load(bundle);
    } catch (const std::exception& error) {
        return {std::string("the catalog loader fails: ") + error.what()};
    }
    checkUniqueIds(seed.artworks, "artwork", problems);
    checkUniqueIds(seed.artists, "artist", problems);
    checkUniqueIds(seed.museums, "museum", problems);
    // The notes are looked up beside the bundle through parent_path, so the directory must be
    // passed without a trailing separator. For "x/" the parent is "x", and the notes would be
    // sought inside the bundle.
    checkLifespans(seed.artists, notesOf(directory), problems);
    checkWorksAfter1930(seed.artworks, notesOf(directory), problems);
    for (const Artwork& artwork : seed.artworks) {
        if (!artwork.medium || artwork.medium->empty()) problems.push_back("artwork " + artwork.id + " has no medium");
    }

    // The Japanese overlay: it decodes, and the loader keeps it.
    const std::string overlayName = CatalogLocalization::resourceName(AppLanguage::japanese);
    const auto overlayFile = bundle.url(overlayName, "json");
    if (!overlayFile) {
        problems.push_back(overlayName + ".json is missing");
        // Returns what has been collected so far, unlike the early returns above, since the
        // catalog checks have already run. Without the overlay the remaining checks do not run,
        // including those of identifiers and images.
        return problems;
    }
    // The decoded value is thrown away; the call is made for its error text. A failure does not
    // return, so the check that the loader kept the overlay still follows.
    try {
        json::decode(readFile(*overlayFile),
                     [](const json::Value& root) { return fromJson<CatalogLocalization>(root); });
    } catch (const std::exception& error) {
        problems.push_back(overlayName + ".json does not decode: " + error.what());
    }
    // The overlay can be left out of the loaded catalog without load throwing, so its presence has
    // to be checked explicitly. The case that erases "museums" from the overlay expects this
    // problem.
    const auto kept = catalog->localizations().find(AppLanguage::japanese);
    if (kept == catalog->localizations().end()) {
        problems.push_back("the catalog loader drops " + overlayName + ".json");
        return problems;
    }
    const CatalogLocalization& japanese = kept->second;

    // Japanese texts for every record, and no overlay entry without a record.
    for (const Artwork& artwork : seed.artworks) {
        const auto* strings = findIn(japanese.artworks, artwork.id);
        // Any one of the three gaps, no entry, no title or no description, gives the same single
        // problem for the artwork.
        if (!strings || !filled(strings->title) || !filled(strings->description)) {
            problems.push_back("artwork " + artwork.id + " has no Japanese title and description");
        }
    }
    for (const Artist& artist : seed.artists) {
        const auto* strings = findIn(japanese.artists, artist.id);
        if (!strings || !filled(strings->name) || !filled(strings->bio)) {
            problems.push_back("artist " + artist.id + " has no Japanese name and biography");
        }
    }
    for (const Museum& museum : seed.museums) {
        const auto* name = findIn(japanese.museums, museum.id);
        // The museum's name is a plain string rather than an optional one, so emptiness is the
        // only gap left to test once the entry exists.
        if (!name || name->name.empty()) problems.push_back("museum " + museum.id + " has no Japanese name");
    }
    checkJapaneseTitles(seed.artworks, japanese, problems);
    // The three loops below go the other way, from overlay to catalog. They catch an entry left
    // behind when a record is removed or its identifier is changed.
    for (const auto& [id, strings] : japanese.artworks) {
        if (!catalog->artwork(id)) problems.push_back(overlayName + " names unknown artwork " + id);
    }
    for (const auto& [id, strings] : japanese.artists) {
        if (!findIn(catalog->artistsById(), id)) problems.push_back(overlayName + " names unknown artist " + id);
    }
    for (const auto& [id, name] : japanese.museums) {
        if (!findIn(catalog->museumsById(), id)) problems.push_back(overlayName + " names unknown museum " + id);
    }

    // Identifiers the artworks point at.
    for (const Artwork& artwork : seed.artworks) {
        // A reference is followed through the loaded catalog, so it counts as resolved only when
        // the lookup gives a record. One artwork can be reported for both its artist and its
        // museum.
        if (!catalog->artist(artwork))
            problems.push_back("artwork " + artwork.id + " names unknown artist " + artwork.artistId);
        if (!catalog->museum(artwork))
            problems.push_back("artwork " + artwork.id + " names unknown museum " + artwork.museumId);
    }

    // Vocabulary renderings.
    for (const std::string& medium : CatalogVocabulary::untranslatedMediums(*catalog)) {
        problems.push_back("medium \"" + medium + "\" has no Japanese rendering");
    }
    for (const std::string& nationality : CatalogVocabulary::untranslatedNationalities(*catalog)) {
        problems.push_back("nationality \"" + nationality + "\" has no Japanese rendering");
    }
    for (const std::string& country : CatalogVocabulary::untranslatedCountries(*catalog)) {
        problems.push_back("country \"" + country + "\" has no Japanese rendering");
    }

    // Image addresses, and one artwork per image file.
    std::map<std::string, std::string> artworkOfFile;
    // The key is the decoded file name, not the address, so two spellings of one file collide. An
    // address ending in Great_wave.jpg and one ending in great%20wave.jpg are expected to count as
    // the same image.
    for (const Artwork& artwork : seed.artworks) {
        std::string fileName;
        checkImageAddress(artwork.id, artwork.imageURL, fileName, problems);
        // No name came out of the address, so there is nothing to compare. Without this skip, all
        // such artworks would appear to share one image with an empty name.
        if (fileName.empty()) continue;
        // The first artwork keeps the entry, so a third one with the same image is also reported
        // against the first.
        const auto [entry, inserted] = artworkOfFile.emplace(fileName, artwork.id);
        if (!inserted)
            problems.push_back("artworks " + entry->second + " and " + artwork.id + " share the image " + fileName);
    }
    return problems;
}

TEST(CatalogResourceLint, TheShippedBundlePassesEveryCheck) {
    // Stops the test with the path in the message when the directory is absent, before the lint
    // can report the less direct problem of a missing catalog.
    ASSERT_TRUE(fs::is_directory(shippedBundle())) << shippedBundle();
    EXPECT_THAT(lintBundle(shippedBundle()), ::testing::IsEmpty());
}

TEST(CatalogResourceLint, TheShippedBundleIsTheOneTheLocatorFinds) {
    // The locator is given the parent folder and has to find the bundle directory in it by itself.
    // Both paths are made canonical before comparing, so a symbolic link or a different spelling
    // does not matter.
    const ResourceBundle found = OvraCoreResources::resolve({shippedBundle().parent_path()});
    ASSERT_TRUE(found.isPresent());
    EXPECT_EQ(fs::canonical(*found.directory()), fs::canonical(shippedBundle()));
}

// A copy of the shipped bundle in a fresh temporary directory, with its two
// files as editable JSON.
class BundleCopy {
public:
    // The case name keeps the copies of one run apart, and the process number does so for test
    // processes running at the same time. The bundle sits one level below the root, so the notes
    // beside it also fall inside the copy's own directory.
    explicit BundleCopy(const std::string& name)
        : root_(fs::temp_directory_path() / ("ovra-catalog-lint-" + name + "-" + std::to_string(::getpid()))),
          directory_(root_ / std::string(ResourceBundle::directoryName)) {
        // Clears what an earlier process with the same number may have left behind, so no old
        // overlay file survives into a case that expects none.
        fs::remove_all(root_);
        fs::create_directories(directory_);
        catalog = json::OrderedJson::parse(readFile(shippedBundle() / "catalog.json"));
        overlay = json::OrderedJson::parse(readFile(shippedBundle() / "catalog.ja.json"));
        notes = readFile(notesOf(shippedBundle()));
    }
    ~BundleCopy() { fs::remove_all(root_); }
    // Two objects with the same root would each delete it, the first while the other may still
    // need its files.
    BundleCopy(const BundleCopy&) = delete;
    BundleCopy& operator=(const BundleCopy&) = delete;

    // Writes both files (or the raw texts when set) and returns the bundle.
    fs::path write() const {
        // An empty raw text means "not set", so the edited JSON is written instead. An empty file
        // therefore cannot be produced through the raw fields.
        writeText(directory_ / "catalog.json", rawCatalog.empty() ? json::dump(catalog, 1) : rawCatalog);
        // Dropping the file takes precedence over both forms of the overlay. Nothing is deleted
        // here, so the flag must be set before the first write.
        if (!dropOverlayFile) {
            writeText(directory_ / "catalog.ja.json", rawOverlay.empty() ? json::dump(overlay, 1) : rawOverlay);
        }
        writeText(notesOf(directory_), notes);
        return directory_;
    }

    // Edits to these fields reach the disk only through write(), so a case must make its changes
    // before that call.
    json::OrderedJson catalog;
    json::OrderedJson overlay;
    std::string notes;
    // Holds text that is not valid JSON, such as a file cut off in the middle, which the editable
    // form above could not produce.
    std::string rawCatalog;
    std::string rawOverlay;
    bool dropOverlayFile = false;

private:
    static void writeText(const fs::path& path, const std::string& text) {
        // The stream closes at the end of the function, so the text is flushed before the lint
        // opens the file. Binary mode keeps line ends as they are.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    // Must stay declared before directory_, which is built from it: members are initialized in the
    // order of their declarations.
    fs::path root_;
    fs::path directory_;
};

// Returns a reference into the copy's JSON, so assigning through it, or erasing a key, edits the
// catalog that write() will save.
json::OrderedJson& firstArtwork(BundleCopy& copy) { return copy.catalog["artworks"][0]; }

json::OrderedJson& artistNamed(BundleCopy& copy, const std::string& id) {
    for (auto& artist : copy.catalog["artists"]) {
        if (artist["id"] == id) return artist;
    }
    // Throwing makes a case fail visibly when the shipped catalog no longer has the artist, rather
    // than letting it go on with nothing changed.
    throw std::runtime_error("no artist " + id + " in the shipped catalog");
}

// Replaces the first occurrence of `from` in `text`.
void replaceIn(std::string& text, const std::string& from, const std::string& to) {
    // A pattern that is no longer in the notes throws for the same reason. Patterns should be long
    // enough to be unique, since only the first match is replaced.
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("\"" + from + "\" is not in the text");
    text.replace(at, from.size(), to);
}

// Replaces the file name of the first artwork's image, keeping its directories.
void renameFirstImage(BundleCopy& copy, const std::string& directories, const std::string& name) {
    // The name goes into the address as given, so a space must already be written as %20. The
    // directories need their closing slash, or must be empty for an address without any.
    firstArtwork(copy)["imageURL"] = "https://upload.wikimedia.org/wikipedia/commons/" + directories + name;
}

// The hash directories Commons uses for `name`.
std::string hashDirectories(const std::string& name) {
    // The second directory repeats the first digit: a digest beginning with a1 gives "a/a1/". The
    // name is hashed exactly as passed, which lets cases build directories from a wrongly spelled
    // name.
    const std::string digest = MD5::hexDigest(name);
    return digest.substr(0, 1) + "/" + digest.substr(0, 2) + "/";
}

// The name also becomes part of the temporary directory and of the test's name, so it must be
// unique and usable in a path.
struct BrokenCopy {
    std::string name;
    std::function<void(BundleCopy&)> breakIt;
    std::string expectedProblem;  // a part of one reported problem
};

// GoogleTest finds this overload through the type's namespace and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const BrokenCopy& broken, std::ostream* out) { *out << broken.name; }

class CatalogResourceLintOnABrokenCopy : public ::testing::TestWithParam<BrokenCopy> {};

TEST_P(CatalogResourceLintOnABrokenCopy, ReportsTheBrokenEntry) {
    const BrokenCopy& broken = GetParam();
    BundleCopy copy(broken.name);
    // The break has to come before write(), and the copy must outlive the lint because its
    // destructor deletes the files.
    broken.breakIt(copy);
    const std::vector<std::string> problems = lintBundle(copy.write());
    // Other problems are allowed beside the expected one, since one edit can break several rules.
    // Emptying the notes, for example, affects every artist listed there.
    EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr(broken.expectedProblem)));
}

// The control for the broken cases: parsing and writing the files again adds no problem by itself,
// so what those cases report comes from their edits.
TEST(CatalogResourceLintOnACopy, AnUnchangedCopyPasses) {
    BundleCopy copy("unchanged");
    EXPECT_THAT(lintBundle(copy.write()), ::testing::IsEmpty());
}

// A work dated after 1930 may stay when the notes say why it is free in the
// United States (published before 1931, say, though painted later).
TEST(CatalogResourceLintOnACopy, AWorkAfter1930NamedInTheNotesWithItsReasonPasses) {
    BundleCopy copy("named-after-1930");
    firstArtwork(copy)["displayYear"] = "1932";
    // The pattern is the rule of an empty table followed directly by the "Names" heading, so this
    // works only while the shipped table has no rows. The identifier is written in backticks,
    // which notesTable strips before the lookup.
    replaceIn(copy.notes, "|---|---|\n\n## Names",
              "|---|---|\n| `" + firstArtwork(copy)["id"].get<std::string>() + "` | Published in 1930. |\n\n## Names");
    EXPECT_THAT(lintBundle(copy.write()), ::testing::IsEmpty());
}

// A new case needs only a row here. The expected text is part of a message from the lint, so
// rewording that message means changing the rows that quote it.
const std::vector<BrokenCopy> kBrokenCopies = {
    {"catalog-not-json", [](BundleCopy& c) { c.rawCatalog = "{\"artists\": ["; }, "catalog.json does not decode"},
    {"unknown-movement", [](BundleCopy& c) { firstArtwork(c)["movement"] = "vorticism"; },
     "catalog.json does not decode"},
    {"artwork-without-title", [](BundleCopy& c) { firstArtwork(c).erase("title"); }, "catalog.json does not decode"},
    {"unparsable-image-address",
     [](BundleCopy& c) { firstArtwork(c)["imageURL"] = "https://upload.wikimedia.org/a b.jpg"; },
     "catalog.json does not decode"},
    {"overlay-not-json", [](BundleCopy& c) { c.rawOverlay = "{\"artworks\": {"; }, "catalog.ja.json does not decode"},
    {"overlay-without-museums", [](BundleCopy& c) { c.overlay.erase("museums"); }, "drops catalog.ja.json"},
    {"overlay-missing", [](BundleCopy& c) { c.dropOverlayFile = true; }, "catalog.ja.json is missing"},
    {"artwork-without-japanese-entry",
     [](BundleCopy& c) { c.overlay["artworks"].erase(firstArtwork(c)["id"].get<std::string>()); },
     "has no Japanese title and description"},
    {"artwork-with-empty-japanese-description",
     [](BundleCopy& c) { c.overlay["artworks"][firstArtwork(c)["id"].get<std::string>()]["description"] = ""; },
     "has no Japanese title and description"},
    {"artist-without-japanese-bio",
     [](BundleCopy& c) { c.overlay["artists"][c.catalog["artists"][0]["id"].get<std::string>()].erase("bio"); },
     "has no Japanese name and biography"},
    {"museum-without-japanese-entry",
     [](BundleCopy& c) { c.overlay["museums"].erase(c.catalog["museums"][0]["id"].get<std::string>()); },
     "has no Japanese name"},
    {"overlay-names-unknown-artwork",
     [](BundleCopy& c) {
         // The entry gets both texts, so it is complete in itself and only its identifier is at
         // fault.
         c.overlay["artworks"]["no-such-artwork"] = {{"title", "題"}, {"description", "説明"}};
     },
     "names unknown artwork no-such-artwork"},
    {"overlay-names-unknown-museum",
     [](BundleCopy& c) {
         c.overlay["museums"]["no-such-museum"] = {{"name", "美術館"}};
     },
     "names unknown museum no-such-museum"},
    {"artwork-names-unknown-artist", [](BundleCopy& c) { firstArtwork(c)["artistId"] = "no-such-artist"; },
     "names unknown artist no-such-artist"},
    {"artwork-names-unknown-museum", [](BundleCopy& c) { firstArtwork(c)["museumId"] = "no-such-museum"; },
     "names unknown museum no-such-museum"},
    {"repeated-artwork-id", [](BundleCopy& c) { c.catalog["artworks"][1]["id"] = firstArtwork(c)["id"]; },
     "appears twice"},
    {"medium-without-japanese", [](BundleCopy& c) { firstArtwork(c)["medium"] = "Oil on driftwood"; },
     "medium \"Oil on driftwood\" has no Japanese rendering"},
    {"nationality-without-japanese", [](BundleCopy& c) { c.catalog["artists"][0]["nationality"] = "Atlantean"; },
     "nationality \"Atlantean\" has no Japanese rendering"},
    {"country-without-japanese", [](BundleCopy& c) { c.catalog["museums"][0]["country"] = "Atlantis"; },
     "country \"Atlantis\" has no Japanese rendering"},
    {"plain-http-image",
     [](BundleCopy& c) {
         // The hash directories are the right ones for the name, which leaves the plain http
         // scheme as the only difference from an accepted address.
         firstArtwork(c)["imageURL"] =
             "http://upload.wikimedia.org/wikipedia/commons/" + hashDirectories("Wave.jpg") + "Wave.jpg";
     },
     "is not an https Commons upload address"},
    {"image-on-another-host",
     [](BundleCopy& c) { firstArtwork(c)["imageURL"] = "https://example.org/wikipedia/commons/a/ab/Wave.jpg"; },
     "is not an https Commons upload address"},
    {"image-outside-commons",
     [](BundleCopy& c) { firstArtwork(c)["imageURL"] = "https://upload.wikimedia.org/wikipedia/en/a/ab/Wave.jpg"; },
     "is not under /wikipedia/commons/x/xy/"},
    {"image-without-hash-directories", [](BundleCopy& c) { renameFirstImage(c, "", "Wave.jpg"); },
     "has no hash directories x/xy/"},
    {"image-with-inconsistent-hash-directories", [](BundleCopy& c) { renameFirstImage(c, "a/bc/", "Wave.jpg"); },
     "has no hash directories x/xy/"},
    {"thumbnail-address-as-image",
     [](BundleCopy& c) { renameFirstImage(c, "thumb/" + hashDirectories("Wave.jpg"), "Wave.jpg/640px-Wave.jpg"); },
     "has no hash directories x/xy/"},
    {"image-with-wrong-hash-directories",
     [](BundleCopy& c) {
         // The directories must have the right shape, x/xy with the first digit repeated, or the
         // case would stop at the shape check. The second choice covers a name whose real
         // directories are 0/00.
         const std::string wrong = hashDirectories("Wave.jpg") == "0/00/" ? "1/11/" : "0/00/";
         renameFirstImage(c, wrong, "Wave.jpg");
     },
     "but the MD5 of the file name starts"},
    {"image-hashed-without-underscores",
     [](BundleCopy& c) { renameFirstImage(c, hashDirectories("Great wave.jpg"), "Great%20wave.jpg"); },
     "but the MD5 of the file name starts"},
    {"image-hashed-with-lower-case-initial",
     [](BundleCopy& c) { renameFirstImage(c, hashDirectories("great_wave.jpg"), "great_wave.jpg"); },
     "but the MD5 of the file name starts"},
    {"artist-loses-a-death-date", [](BundleCopy& c) { artistNamed(c, "raphael").erase("deathDate"); },
     "artist raphael has no lifespan and the catalog notes do not say why"},
    {"artist-with-only-a-birth-year-unlisted", [](BundleCopy& c) { artistNamed(c, "titian")["deathDate"] = nullptr; },
     "artist titian has no lifespan"},
    {"listed-artist-gains-a-lifespan",
     [](BundleCopy& c) {
         // Month 0 and day 0 mark years alone, so the dates themselves pass and the remaining
         // conflict is with the artist's row in the notes.
         artistNamed(c, "fan-kuan")["birthDate"] = {{"year", 960}, {"month", 0}, {"day", 0}};
         artistNamed(c, "fan-kuan")["deathDate"] = {{"year", 1030}, {"month", 0}, {"day", 0}};
     },
     "artist fan-kuan has a lifespan but is listed without one"},
    {"listed-without-a-reason",
     [](BundleCopy& c) {
         // The length runs up to the line end but leaves it out, so the next row stays on its own
         // line. If the row is gone, find gives npos and replace throws, which fails the case.
         const auto row = c.notes.find("| bichitr |");
         c.notes.replace(row, c.notes.find('\n', row) - row, "| bichitr | |");
     },
     "artist bichitr is listed without a lifespan but with no reason"},
    {"notes-list-an-unknown-artist",
     [](BundleCopy& c) { replaceIn(c.notes, "| bichitr |", "| no-such-painter | Unknown. |\n| bichitr |"); },
     "the catalog notes list unknown artist no-such-painter"},
    {"notes-emptied", [](BundleCopy& c) { c.notes.clear(); }, "has no lifespan and the catalog notes do not say why"},
    {"life-date-with-a-day-but-no-month",
     [](BundleCopy& c) {
         // The rest of the catalog keeps its dates; only the day without a month makes this one
         // invalid.
         artistNamed(c, "raphael")["birthDate"] = {{"year", 1483}, {"month", 0}, {"day", 6}};
     },
     "artist raphael: birthDate 1483-0-6 is neither a calendar day nor a year alone"},
    {"life-date-in-month-13", [](BundleCopy& c) { artistNamed(c, "titian")["deathDate"]["month"] = 13; },
     "artist titian: deathDate 1576-13-27 is neither a calendar day nor a year alone"},
    {"artwork-without-a-medium", [](BundleCopy& c) { firstArtwork(c).erase("medium"); }, "has no medium"},
    {"artwork-with-an-empty-medium", [](BundleCopy& c) { firstArtwork(c)["medium"] = ""; }, "has no medium"},
    {"artwork-dated-after-1930", [](BundleCopy& c) { firstArtwork(c)["displayYear"] = "1932"; },
     "is dated \"1932\", after 1930, and the catalog notes do not say why"},
    {"artwork-dated-across-1930", [](BundleCopy& c) { firstArtwork(c)["displayYear"] = "c. 1928–1933"; },
     "after 1930, and the catalog notes do not say why"},
    {"work-after-1930-listed-without-a-reason",
     [](BundleCopy& c) {
         // Both edits are needed: the late year makes the artwork require an entry, and the row
         // supplies one with an empty reason. The identifier stands here without backticks, which
         // notesTable accepts as well.
         firstArtwork(c)["displayYear"] = "1932";
         replaceIn(c.notes, "|---|---|\n\n## Names",
                   "|---|---|\n| " + firstArtwork(c)["id"].get<std::string>() + " | |\n\n## Names");
     },
     "is listed as dated after 1930 but with no reason"},
    {"notes-list-an-unknown-work-after-1930",
     [](BundleCopy& c) {
         // No artwork is changed, so the unknown row is found by the pass from the notes back to
         // the catalog.
         replaceIn(c.notes, "|---|---|\n\n## Names", "|---|---|\n| no-such-work | Unpublished. |\n\n## Names");
     },
     "the catalog notes list unknown artwork no-such-work after 1930"},
    {"japanese-title-with-an-ascii-space",
     [](BundleCopy& c) { c.overlay["artworks"]["the-great-wave-off-kanagawa"]["title"] = "冨嶽三十六景 神奈川沖浪裏"; },
     "has an ASCII space where titles use the full-width space"},
    {"two-works-with-one-japanese-title",
     [](BundleCopy& c) {
         // The expected message names the triptych first, which holds only while it comes before
         // The Hay Wain in the catalog's list, because the first work with a title is the one
         // remembered.
         c.overlay["artworks"]["the-haywain-triptych"]["title"] = c.overlay["artworks"]["the-hay-wain"]["title"];
     },
     "are different works (The Haywain Triptych, The Hay Wain) with one Japanese title"},
    {"two-artworks-share-an-image",
     [](BundleCopy& c) { c.catalog["artworks"][1]["imageURL"] = firstArtwork(c)["imageURL"]; }, "share the image"},
    {"two-artworks-share-an-image-written-differently",
     [](BundleCopy& c) {
         // Both addresses use the directories of Great_wave.jpg, so each passes the hash check,
         // and the clash is found only if the two spellings decode to one file name.
         renameFirstImage(c, hashDirectories("Great_wave.jpg"), "Great_wave.jpg");
         c.catalog["artworks"][1]["imageURL"] =
             "https://upload.wikimedia.org/wikipedia/commons/" + hashDirectories("Great_wave.jpg") + "great%20wave.jpg";
     },
     "share the image"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CatalogResourceLintOnABrokenCopy, ::testing::ValuesIn(kBrokenCopies),
                         [](const ::testing::TestParamInfo<BrokenCopy>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs distinct names, so "life-date-in-month-13" becomes
                             // "life_date_in_month_13". Two case names that differ only in
                             // punctuation would collide.
                             std::string name;
                             // The cast below matters because std::isalnum is undefined for
                             // negative values other than EOF, which a plain char can hold.
                             for (char c : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace ovra
