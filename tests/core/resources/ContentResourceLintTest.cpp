// The curated content shipped in the core resource bundle, checked with the
// real loaders against the shipped artwork catalog: every file loads and
// validates, every artwork, artist and museum it names exists, every text is
// written in both languages and every source is an https page. Across the
// files a painter has one Japanese name, a work's year in the timeline falls
// within the catalog's dates, and catalog titles stand in 《》. A table of
// broken copies shows that each check catches what it is meant to catch.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "arthistory/ArtHistoryTimelineDocument.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "support/OvraCoreResources.hpp"
#include "content/ArtworkAttributeGuideCatalog.hpp"
#include "content/ArtworkContextCatalog.hpp"
#include "content/ArtworkHighlightCatalog.hpp"
#include "content/ArtworkPlaceCatalog.hpp"
#include "content/ArtworkPlaceTables.hpp"
#include "content/ArtworkRelationCatalog.hpp"
#include "support/Enum.hpp"
#include "support/File.hpp"
#include "support/Text.hpp"
#include "CatalogNotes.hpp"
#include "CommonsUpload.hpp"
#include "ShippedBundle.hpp"

namespace ovra {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

using fixtures::shippedBundle;

// Japanese prose always holds kana or kanji; a copied English string does not.
// Every character from U+3000 to U+9FFF starts with a lead byte E3 to E9.
bool hasJapaneseText(std::string_view text) {
    // Continuation bytes of UTF-8 lie between 0x80 and 0xBF, so a byte from E3 to E9 can only be
    // the start of a character. One such character is enough, and Japanese punctuation counts too:
    // 《 is E3 80 8A. An empty text gives false, which is why the callers need no separate check
    // for a missing translation.
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Plain char may be signed; without the cast a byte such as 0xE3 would be negative and the
        // range test would fail.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xE3 && byte <= 0xE9;
    });
}

bool isHttpsPage(const Url& url) { return url.scheme() == "https" && url.hasHost(); }

// A title copied from an address keeps its escapes ("D%C3%BCrer"); a reader
// should see the decoded text.
bool isPercentEncoded(std::string_view text) {
    // The bound is written as `i + 2 < size` because `size - 2` would wrap around for texts
    // shorter than two bytes. A percent sign that is not followed by two hex digits, as in "100%
    // silk", is ordinary text; a single real escape marks the whole title.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == '%' && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            return true;
        }
    }
    return false;
}

// `lintPlaces` reports with this sentence and `ShippedContentIsSound` recognises its awaited
// museums by it, so both must keep building it here.
std::string museumWithoutPlace(std::string_view museum) {
    return "museum " + std::string(museum) + " has no collection place";
}

// Katakana words that sit one or two letters from a painter's name in the
// texts but are other words: places, a title, Durand-Ruel's gallery and the
// Pre-Raphaelites (ラファエル前派).
const std::set<std::u32string> kNotPainterNames = {
    U"ブリュッセル", U"ヴェローナ", U"ローマ", U"マハ", U"ラホール", U"デュラン", U"ポントルメ", U"ラファエル",
};

// The middle dot U+30FB lies inside the katakana block but separates names, so it is taken out.
// The long vowel mark U+30FC stays in, which keeps ゴーギャン one word.
bool isKatakana(char32_t c) { return c >= U'\u30A0' && c <= U'\u30FF' && c != U'\u30FB'; }
bool isNameSeparator(char32_t c) { return c == U'\u30FB' || c == U'\uFF1D' || c == U'='; }

// The katakana words of a text, split at the name separators ・ and ＝.
std::vector<std::u32string> katakanaWords(std::string_view utf8) {
    // Any character that is not katakana ends the current word, not just a separator: "ゴーギャンの絵"
    // gives ゴーギャン alone. Working on UTF-32 makes one element one character, as `editDistance`
    // needs.
    std::vector<std::u32string> words;
    std::u32string word;
    for (const char32_t c : text::toUtf32(utf8)) {
        if (isKatakana(c)) {
            word += c;
            continue;
        }
        // Two breaks in a row leave `word` empty, and an empty word would be within two edits of
        // any short name.
        if (!word.empty()) words.push_back(word);
        word.clear();
    }
    // A word that runs to the end of the text meets no breaking character, so it is stored here.
    if (!word.empty()) words.push_back(word);
    return words;
}

// Cuts a painter's name into its parts: "ポール・ゴーガン" gives ポール and ゴーガン. Unlike `katakanaWords` it
// keeps kanji and other letters inside a part and cuts just at separators, full-width parentheses
// and the ASCII space, so a name without katakana still yields parts.
std::vector<std::u32string> nameParts(std::string_view utf8) {
    std::vector<std::u32string> parts;
    std::u32string part;
    for (const char32_t c : text::toUtf32(utf8)) {
        if (isNameSeparator(c) || c == U'\uFF08' || c == U'\uFF09' || c == U' ') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// Levenshtein distance, counted in characters, with just two rows of the table kept. セーラ against
// スーラ is 1, one replaced kana; イーキンズ against エイキンズ is 2. `lintJapaneseNames` sets its limits in
// these units, so the arguments must be UTF-32 and not bytes, where one kana would count as three.
std::size_t editDistance(const std::u32string& a, const std::u32string& b) {
    std::vector<std::size_t> previous(b.size() + 1);
    // Row zero: building the first j characters of `b` from nothing takes j insertions. When `a`
    // is empty the loop below does not run and the result is the length of `b`.
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::vector<std::size_t> current(b.size() + 1);
        // Column zero: reducing the first i characters of `a` to nothing takes i deletions.
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The three ways to reach this cell are dropping a character of `a`, adding one of
            // `b`, or pairing the two, which is free when they are equal.
            current[j] =
                std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] != b[j - 1] ? 1 : 0)});
        }
        previous = std::move(current);
    }
    return previous[b.size()];
}

// Finds `word` standing by itself: "Monet" is found in "Monet's garden" but not in "Monets". Bytes
// with the high bit set count as letters, so a match that touches an accented letter is taken for
// part of a longer word. The comparison is case-sensitive.
bool containsWord(std::string_view text, std::string_view word) {
    const auto isWordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80); };
    // A match inside a longer word does not end the search, since the word may stand alone further
    // on.
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !isWordByte(text[at - 1]);
        const std::size_t end = at + word.size();
        if (startsWord && (end == text.size() || !isWordByte(text[end]))) return true;
    }
    return false;
}

// Under the default "C" locale this changes A to Z and leaves the bytes of accented letters alone,
// so two names compare equal only if their accents are written alike. The cast is needed because
// `std::tolower` is undefined for negative values.
std::string lowercasedAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Collects the problems of one bundle, each as "<file>: <sentence>".
class ContentLint {
public:
    // The bundle is kept by reference and read again during `run`, so it has to outlive the lint.
    explicit ContentLint(const ResourceBundle& bundle) : bundle_(bundle) {}

    // The contexts (work, movement or force) that show historical images,
    // filled by `run`.
    const std::set<std::string>& contextsWithHistoricalImages() const { return contextsWithImages_; }

    // The catalog comes first because the later checks look up artworks and artists in it; without
    // it there is one problem and nothing else to say. The remaining checks add to the same list
    // and go on after one another's findings. Results pile up in members that are not cleared, so
    // an object is meant for one run.
    std::vector<std::string> run() {
        try {
            catalog_ = ArtworkCatalog::load(bundle_);
        } catch (const std::exception& error) {
            report("catalog.json", std::string("does not load: ") + error.what());
            return problems_;
        }
        // The identifiers are gathered before the first check, since `knownArtwork` and the
        // loading of the contexts both rely on the full set.
        for (const Artwork& artwork : catalog_->artworks()) artworkIDs_.insert(artwork.id);
        lintPlaces();
        lintContexts();
        lintHighlights();
        lintRelations();
        lintGuides();
        lintTimeline();
        lintSourceTitles();
        lintJapaneseNames();
        lintTitleBrackets();
        lintTitlesInTexts();
        lintSpellings();
        lintYearRanges();
        lintLifespansInBiographies();
        // This must follow `lintContexts` and `lintTimeline`, which record the images shown. Run
        // earlier, it would see no used file and report the whole attested table as unused.
        lintAttestedImages();
        return problems_;
    }

private:
    // The tests search the finished lines for fixed phrases, so rewording a sentence means
    // adjusting the expectations in the tests as well.
    void report(std::string_view file, std::string sentence) {
        problems_.push_back(std::string(file) + ": " + std::move(sentence));
    }

    // The set is keyed by std::string without a transparent hash, so looking up a view takes a
    // temporary string.
    bool knownArtwork(std::string_view id) const { return artworkIDs_.contains(std::string(id)); }
    bool knownArtist(std::string_view id) const { return catalog_->artistsById().contains(id); }

    // The two languages are reported apart, so a text missing in both gives two problems. The
    // Japanese side asks for Japanese characters and not just for content, which also catches an
    // English sentence pasted into it.
    void text(std::string_view file, const std::string& where, std::string_view en, std::string_view ja) {
        if (en.empty()) report(file, where + " has no English text");
        if (!hasJapaneseText(ja)) report(file, where + " has no Japanese text");
    }
    void text(std::string_view file, const std::string& where, const LocalizedText& value) {
        text(file, where, value.en, value.ja);
    }
    // The timeline names its fields `english` and `japanese`, the other files `en` and `ja`; the
    // overloads bring both to the same check.
    void text(std::string_view file, const std::string& where, const ArtHistoryTimelineText& value) {
        text(file, where, value.english, value.japanese);
    }
    void link(std::string_view file, const std::string& where, const Url& url) {
        if (!isHttpsPage(url)) report(file, where + " links to " + url.text() + ", not an https page");
    }

    // What `load` returns, or null after reporting why the file does not load.
    template <class Load>
    auto loadOrReport(std::string_view file, Load load) -> decltype(load()) {
        // Each caller stops its own check on null, so one file that fails to load costs one line
        // and the other files are still examined. The loader must return something that can be
        // built from nullptr.
        try {
            return load();
        } catch (const std::exception& error) {
            report(file, std::string("does not load: ") + error.what());
            return nullptr;
        }
    }

    // The raw JSON of a file, for the repeats that the loaders drop silently.
    Json raw(std::string_view name) const {
        // A missing file gives a null value, which loops pass over and whose size is 0. A const
        // result may be indexed only by keys that exist, because the library does not create them
        // there; callers that are unsure ask `contains` first.
        const auto file = bundle_.url(name, "json");
        return file ? Json::parse(readFile(*file)) : Json();
    }

    // Checks places in both directions: every catalog artwork must get a collection place through
    // its museum, and every entry of the creation table must name a catalog artwork. Missing
    // places are counted by museum, so a museum with forty works makes one line and not forty.
    void lintPlaces() {
        std::map<std::string, int> unplaced;  // museum -> artworks it holds
        for (const Artwork& artwork : catalog_->artworks()) {
            const auto places = ArtworkPlaceCatalog::places(artwork.id, artwork.museumId);
            // An artwork can have places of other kinds as well; those say nothing about where its
            // museum stands.
            const bool collected = std::any_of(places.begin(), places.end(), [](const ArtworkPlace& place) {
                return place.kind == ArtworkPlace::Kind::collection;
            });
            if (!collected) ++unplaced[artwork.museumId];
        }
        for (const auto& [museum, count] : unplaced) {
            report("places", museumWithoutPlace(museum) + " (" + std::to_string(count) + " artworks)");
        }
        // The table is read directly because the loop above asks only for artworks the catalog
        // has, and would never come upon an entry for another one.
        for (const auto& [artworkID, place] : content::artworkPlaceTables().creationPlaces) {
            if (!knownArtwork(artworkID))
                report("places", "creation place " + place.id + " names unknown artwork " + artworkID);
        }
    }

    // Loads the contexts strictly first, so that references to missing artworks are reported one
    // by one. If that fails validation, a second load with a wider set of accepted identifiers
    // lets the language checks run anyway. Any other failure ends the check with a single line.
    void lintContexts() {
        std::shared_ptr<const ArtworkContextCatalog> contexts;
        try {
            contexts = ArtworkContextCatalog::load(bundle_, artworkIDs_);
        } catch (const ValidationError& error) {
            for (const std::string& issue : error.issues()) report("contexts", issue);
            // The texts are still worth checking when only the references
            // to artworks failed: load again accepting every referenced id.
            std::unordered_set<std::string> referenced = artworkIDs_;
            // The raw file is read because the failed load gave no object to take the identifiers
            // from.
            const Json forces = raw("historical-forces");
            for (const auto& force : forces["forces"]) {
                for (const auto& id : force["artworkIDs"]) referenced.insert(id.get<std::string>());
            }
            try {
                contexts = ArtworkContextCatalog::load(bundle_, referenced);
            } catch (const std::exception&) {
                // The file has faults beyond its artwork references, so there are no contexts
                // whose texts could be checked.
                return;  // already reported above
            }
        } catch (const std::exception& error) {
            report("contexts", std::string("do not load: ") + error.what());
            return;
        }
        for (const std::string& id : contexts->artworkIDsWithContext()) {
            // There is no early exit here: a context for an unknown artwork still has its texts
            // checked.
            if (!knownArtwork(id)) report("artwork-contexts.json", "context for unknown artwork " + id);
            contextTexts("artwork-contexts.json", "artwork " + id, *contexts->context(id));
        }
        // The loop runs over the enumeration and not over the file, so a movement added to the
        // enumeration without a context is noticed.
        for (const Movement movement : allCases<Movement>()) {
            const ArtworkContext* context = contexts->context(movement);
            const std::string where = "movement " + std::string(rawValue(movement));
            if (!context) {
                report("movement-contexts.json", where + " has no context");
                continue;
            }
            contextTexts("movement-contexts.json", where, *context);
        }
        for (const ArtworkHistoricalForce& force : contexts->historicalForces()) {
            // `contextTexts` covers the context alone; the title belongs to the force around it.
            text("historical-forces.json", "force " + force.id + " title", force.title);
            contextTexts("historical-forces.json", "force " + force.id, force.context);
        }
    }

    // The validator asks for non-empty texts; this asks for Japanese ones too.
    void contextTexts(std::string_view file, const std::string& where, const ArtworkContext& context) {
        // `where` grows with each level, so that a problem reads like "movement cubism lens <id>
        // body has no Japanese text" and can be found without a search.
        text(file, where + " period", context.period);
        text(file, where + " overview", context.overview);
        for (const auto& lens : context.lenses) {
            text(file, where + " lens " + lens.id + " title", lens.title);
            text(file, where + " lens " + lens.id + " body", lens.body);
            text(file, where + " lens " + lens.id + " connection", lens.connection);
            for (const HistoricalSourceImage& image : lens.historicalImages) {
                historicalImage(file, where + " lens " + lens.id, image);
                // The owner is stored and not the lens, and the set drops repeats: a context with
                // five images counts once towards the minimum that the shipped-content test asks
                // for.
                contextsWithImages_.insert(where);
            }
        }
    }

    // A historical image: texts in both languages, and an address on Commons
    // whose file the notes list as attested, with the file's own page as its
    // source.
    void historicalImage(std::string_view file, const std::string& owner, const HistoricalSourceImage& image) {
        // `ShippedContextsShowAttestedHistoricalImages` picks out its problems by the words
        // "historical image" in this label.
        const std::string where = owner + " historical image " + image.id;
        text(file, where + " title", image.title);
        text(file, where + " caption", image.caption);
        // The address check sets `fileName` once the path has the right shape, even when the hash
        // directories turn out wrong. A wrong hash therefore still leaves the page check and the
        // attestation check to run.
        std::vector<std::string> addressProblems;
        std::string fileName;
        fixtures::checkCommonsUploadAddress(where + " imageURL " + image.imageURL.text(), image.imageURL, fileName,
                                            addressProblems);
        for (std::string& problem : addressProblems) report(file, std::move(problem));
        // Without a file name there is nothing to compare the source page with, and nothing to
        // look up in the notes later.
        if (fileName.empty()) return;
        imageFiles_.push_back({std::string(file), where, fileName});
        constexpr std::string_view filePage = "/wiki/File:";
        // The page address may carry escapes and spaces where the upload address has underscores.
        // Decoding the path and passing the rest through `commonsFileName` brings both to the
        // stored form before they are compared.
        const std::string pagePath = percentDecode(image.sourcePageURL.path());
        // The order matters: `starts_with` comes before `substr`, so the cut cannot begin past the
        // end of a shorter path.
        const bool ownPage = image.sourcePageURL.lowercasedScheme() == "https" &&
                             image.sourcePageURL.lowercasedHost() == "commons.wikimedia.org" &&
                             pagePath.starts_with(filePage) &&
                             fixtures::commonsFileName(pagePath.substr(filePage.size())) == fileName;
        if (!ownPage) {
            report(file, where + " has the source page " + image.sourcePageURL.text() + ", not the Commons page of " +
                             fileName);
        }
    }

    // Every historical image's file is in the notes' table of attested
    // Commons files, and the table lists no file that no image uses.
    void lintAttestedImages() {
        // The table stays empty when the bundle has no directory or no notes file, and then each
        // recorded image is reported as not attested; missing notes cannot pass unnoticed while
        // images are shown.
        std::map<std::string, std::string> attested;
        const auto directory = bundle_.directory();
        if (directory && fs::is_regular_file(fixtures::notesOf(*directory))) {
            attested = fixtures::notesTable(readFile(fixtures::notesOf(*directory)), "Historical source images",
                                            "Commons file");
        }
        // Collected on the way so that the second loop can find table rows that outlived their
        // image.
        std::set<std::string> used;
        for (const ImageFile& image : imageFiles_) {
            used.insert(image.fileName);
            if (!attested.contains(image.fileName)) {
                report(image.file, image.where + " shows " + image.fileName +
                                       ", which the catalog notes do not list as an attested Commons file");
            }
        }
        for (const auto& [name, where] : attested) {
            if (!used.contains(name))
                report("catalog-notes.md", "attested Commons file " + name + " is used by no image");
        }
    }

    // Highlights and their sources are two maps keyed by artwork and are checked against each
    // other: a highlight needs at least one source that cites it, and a source may cite only
    // highlights of the same artwork.
    void lintHighlights() {
        constexpr std::string_view file = "highlights.json";
        const auto highlights = loadOrReport(file, [&] { return ArtworkHighlightCatalog::load(bundle_); });
        if (!highlights) return;
        for (const auto& [artworkID, list] : highlights->highlightsByArtworkId()) {
            if (!knownArtwork(artworkID)) report(file, "highlights for unknown artwork " + artworkID);
            std::set<std::string> ids;
            // The union of what all sources of this artwork cite, built before the highlights are
            // visited so that each needs one lookup.
            std::set<std::string> cited;
            for (const ArtworkHighlightSource& source : highlights->sources(artworkID)) {
                cited.insert(source.highlightIDs.begin(), source.highlightIDs.end());
            }
            for (const ArtworkHighlight& highlight : list) {
                const std::string where = "highlight " + artworkID + "/" + highlight.id;
                if (!ids.insert(highlight.id).second) report(file, where + " repeats its identifier");
                // Positions are fractions of the picture's width and height. The edges 0 and 1
                // belong to the picture.
                if (highlight.x < 0 || highlight.x > 1 || highlight.y < 0 || highlight.y > 1) {
                    report(file, where + " lies outside the picture");
                }
                text(file, where + " title", highlight.title);
                text(file, where + " detail", highlight.detail);
                // An observation or a question may be left out, but one that is present must be
                // written in both languages.
                if (highlight.observation) text(file, where + " observation", *highlight.observation);
                if (highlight.question) text(file, where + " question", *highlight.question);
                if (!cited.contains(highlight.id)) report(file, where + " is cited by no source");
            }
        }
        // A second pass over the source map is needed because sources filed under an artwork that
        // has no highlights do not turn up in the loop above.
        for (const auto& [artworkID, sources] : highlights->sourcesByArtworkId()) {
            if (!knownArtwork(artworkID)) report(file, "sources for unknown artwork " + artworkID);
            const auto& list = highlights->highlights(artworkID);
            for (const ArtworkHighlightSource& source : sources) {
                const std::string where = "source " + artworkID + "/" + source.id;
                link(file, where, source.url);
                if (source.title.empty() || source.publisher.empty())
                    report(file, where + " lacks a title or publisher");
                for (const std::string& id : source.highlightIDs) {
                    // An identifier is looked for in this artwork's list alone, so citing a
                    // highlight of another artwork is reported as unknown.
                    const bool exists = std::any_of(list.begin(), list.end(), [&](const ArtworkHighlight& highlight) {
                        return highlight.id == id;
                    });
                    if (!exists) report(file, where + " cites unknown highlight " + id);
                }
            }
        }
    }

    void lintRelations() {
        constexpr std::string_view file = "artwork-relations.json";
        const auto relations = loadOrReport(file, [&] { return ArtworkRelationCatalog::load(bundle_); });
        if (!relations) return;
        // The loaded relations hold one entry for each identifier, so a repeat shows only as a
        // difference in size: ten entries in the file with one identifier used twice load as nine.
        if (raw("artwork-relations")["relations"].size() != relations->allRelations().size()) {
            report(file, "relation identifiers repeat");
        }
        std::set<std::pair<std::string, std::string>> pairs;
        for (const ArtworkRelation& relation : relations->allRelations()) {
            const std::string where = "relation " + relation.id;
            // Pointers let one loop serve both ends of the relation without copying the strings.
            for (const std::string* id : {&relation.firstArtworkID, &relation.secondArtworkID}) {
                if (!knownArtwork(*id)) report(file, where + " names unknown artwork " + *id);
            }
            if (relation.firstArtworkID == relation.secondArtworkID)
                report(file, where + " relates an artwork to itself");
            // `std::minmax` puts the two identifiers in order, so a relation from A to B and one
            // from B to A give the same key. The pair of references it returns is copied into the
            // set at once.
            if (!pairs.insert(std::minmax(relation.firstArtworkID, relation.secondArtworkID)).second) {
                report(file, where + " repeats the pair of another relation");
            }
            text(file, where + " summary", relation.summary);
            if (relation.sources.empty()) report(file, where + " has no source");
            for (const ArtworkRelation::Source& source : relation.sources) {
                link(file, where + " source " + source.id, source.url);
                if (source.accessedOn.empty()) report(file, where + " source " + source.id + " has no access date");
            }
        }
    }

    // Besides the texts and links of the guides that exist, this looks for guides that ought to
    // exist, by counting how many catalog works show each attribute.
    void lintGuides() {
        constexpr std::string_view file = "attribute-guides.json";
        const auto guides = loadOrReport(file, [&] { return ArtworkAttributeGuideCatalog::load(bundle_); });
        if (!guides) return;
        // The guides are keyed by attribute, so a second guide for the same attribute makes the
        // file's list longer than the map.
        if (raw("attribute-guides")["attributes"].size() != guides->guidesByAttribute().size()) {
            report(file, "an attribute has more than one guide");
        }
        for (const auto& [attribute, guide] : guides->guidesByAttribute()) {
            const std::string where = "guide " + std::string(rawValue(attribute));
            text(file, where + " look", guide.look);
            text(file, where + " meaning", guide.meaning);
            text(file, where + " history", guide.history);
            text(file, where + " question", guide.question);
            for (const auto& bearer : guide.bearers) {
                text(file, where + " bearer " + bearer.id + " name", bearer.name);
                text(file, where + " bearer " + bearer.id + " note", bearer.note);
            }
            if (guide.sources.empty()) report(file, where + " has no source");
            for (const SourceLink& source : guide.sources) link(file, where + " source " + source.id, source.url);
        }
        std::map<ArtworkAttribute, int> shownBy;
        for (const Artwork& artwork : catalog_->artworks()) {
            // The set keeps an attribute that is listed twice on one artwork from counting twice.
            const std::set<ArtworkAttribute> distinct(artwork.attributes.begin(), artwork.attributes.end());
            for (const ArtworkAttribute attribute : distinct) ++shownBy[attribute];
        }
        for (const auto& [attribute, count] : shownBy) {
            // An attribute shown by two works may go without a guide; from the third work on it
            // needs one. A guide for a rarer attribute is allowed.
            if (count >= 3 && !guides->guide(attribute)) {
                report(file, "no guide for " + std::string(rawValue(attribute)) + ", shown by " +
                                 std::to_string(count) + " artworks");
            }
        }
    }

    // The loader's own validation runs first and its issues are passed on one by one; a document
    // that fails it is not examined further. What follows compares the document with the catalog,
    // which the document cannot do by itself: artists, artworks, movements, titles and years.
    void lintTimeline() {
        constexpr std::string_view file = "art-history-timeline.json";
        ArtHistoryTimelineDocument document;
        try {
            document = ArtHistoryTimelineDocument::load(bundle_);
        } catch (const ValidationError& error) {
            for (const std::string& issue : error.issues()) report(file, issue);
            return;
        } catch (const std::exception& error) {
            report(file, std::string("does not load: ") + error.what());
            return;
        }
        // An unknown artwork gives an empty string, so a caller must check that the artwork is
        // known before it reads a difference as "by another artist".
        const auto artistOf = [&](std::string_view artworkID) -> std::string {
            const Artwork* artwork = catalog_->artwork(artworkID);
            return artwork ? artwork->artistId : std::string();
        };
        // Passing an empty `artist` asks only that the artwork exists, as for portraits, which may
        // be another painter's work. An unknown artwork is reported once, without a second line
        // about its artist.
        const auto artwork = [&](const std::string& where, const std::string& id, const std::string& artist) {
            if (!knownArtwork(id)) {
                report(file, where + " names unknown artwork " + id);
            } else if (!artist.empty() && artistOf(id) != artist) {
                report(file, where + " names artwork " + id + " by another artist");
            }
        };
        // Filled while the profiles are read, then used to find catalog artists who have none.
        std::set<std::string> profiled;
        for (const auto& profile : document.profiles) {
            const std::string where = "profile " + profile.artistID;
            profiled.insert(profile.artistID);
            if (!knownArtist(profile.artistID)) report(file, where + " is not a catalog artist");
            artwork(where, profile.featuredArtworkID, profile.artistID);
            if (profile.portrait.kind() == ArtHistoryPortrait::Kind::catalogArtwork) {
                artwork(where + " portrait", profile.portrait.artworkID(), "");
            }
            // One work in the profile's movement is enough, since a painter's works may belong to
            // several. An artist without catalog works has nothing to compare with and is passed
            // over.
            const auto works = catalog_->artworksByArtist(profile.artistID);
            const bool movementShown = std::any_of(
                works.begin(), works.end(), [&](const auto& work) { return work->movement == profile.movement; });
            if (!works.empty() && !movementShown) {
                report(file, where + " has movement " + std::string(rawValue(profile.movement)) +
                                 ", which none of the artist's catalog works has");
            }
            text(file, where + " summary", profile.summary);
            if (profile.shortName) text(file, where + " short name", *profile.shortName);
        }
        for (const auto& [id, artist] : catalog_->artistsById()) {
            // An artist who is in the catalog but has no work there needs no profile.
            if (!catalog_->artworksByArtist(id).empty() && !profiled.contains(std::string(id))) {
                report(file, "catalog artist " + std::string(id) + " has no profile");
            }
        }
        for (const auto& event : document.events) {
            const std::string where = "event " + event.id;
            if (event.artworkID) {
                artwork(where, *event.artworkID, event.artistID);
                // Null for an artwork the catalog lacks, which the call above has already
                // reported; the title and year checks are then skipped.
                const Artwork* work = catalog_->artwork(*event.artworkID);
                if (work) {
                    const std::string japanese = catalog_->title(*work, AppLanguage::japanese);
                    // Both titles must match to the letter. One line shows the two pairs side by
                    // side, so it is plain which language differs.
                    if (event.title.english != work->title || event.title.japanese != japanese) {
                        report(file, where + " titles artwork " + work->id + " \"" + event.title.english + "\" / \"" +
                                         event.title.japanese + "\", not the catalog's \"" + work->title + "\" / \"" +
                                         japanese + "\"");
                    }
                }
                // Works without a documented range are skipped. Both ends of the range are
                // allowed: for a work dated 1538 an event in 1538 passes and one in 1534 is
                // reported.
                if (const auto years = work ? work->documentedCreationYearRange() : std::nullopt;
                    years && (event.year < years->lowerBound || event.year > years->upperBound)) {
                    report(file, where + " dates artwork " + *event.artworkID + " " + std::to_string(event.year) +
                                     ", outside the catalog's \"" + work->displayYear + "\"");
                }
            }
            // The source of an event is optional in its type but required here, so absence is a
            // problem of its own and the address is checked only when there is one.
            if (!event.sourceURL) report(file, where + " has no source");
            if (event.sourceURL) link(file, where, *event.sourceURL);
            text(file, where + " title", event.title);
            text(file, where + " summary", event.summary);
        }
        for (const auto& connection : document.connections) {
            const std::string where = "connection " + connection.id;
            artwork(where, connection.featuredArtworkID, "");
            // The first condition keeps an unknown artwork from being reported twice, as its
            // artist would be the empty string and match none of the listed ones.
            if (knownArtwork(connection.featuredArtworkID) &&
                std::find(connection.artistIDs.begin(), connection.artistIDs.end(),
                          artistOf(connection.featuredArtworkID)) == connection.artistIDs.end()) {
                report(file, where + " features a work by none of its artists");
            }
            link(file, where, connection.sourceURL);
            text(file, where + " title", connection.title);
            text(file, where + " summary", connection.summary);
        }
        for (const auto& chapter : document.editorial.chapters) {
            const std::string where = "chapter " + chapter.id;
            // Images in chapters go through the same checks and count as used for the notes'
            // table, but they do not enter the set of contexts with images.
            for (const auto& entry : chapter.historicalImages) historicalImage(file, where, entry.image);
            text(file, where + " title", chapter.title);
            text(file, where + " summary", chapter.summary);
            text(file, where + " change", chapter.change);
            text(file, where + " look-for", chapter.lookFor);
            text(file, where + " reading", chapter.furtherReading.title);
            link(file, where + " reading", chapter.furtherReading.url);
        }
    }

    // Source titles are shown as they stand, so they must read as text.
    void lintSourceTitles() {
        // A name without a file yields a null value that is walked without a word, so a renamed
        // file has to be renamed here too. The lists in `textPairs` and `japaneseStrings` need the
        // same care.
        const std::vector<std::string> files = {"artwork-contexts",     "movement-contexts", "historical-forces",
                                                "highlights",           "artwork-relations", "attribute-guides",
                                                "art-history-timeline", "guided-looks",      "seeing-paths"};
        for (const std::string& name : files) {
            // `isSource` says whether the node was reached as a source. Lists hand it on to their
            // items, while the members of an object start afresh from their key, so a "title"
            // elsewhere in the file is left alone. It is a std::function because the lambda calls
            // itself.
            const std::function<void(const Json&, bool)> walk = [&](const Json& node, bool isSource) {
                if (isSource && node.is_object() && node.contains("title") && node["title"].is_string() &&
                    isPercentEncoded(node["title"].get<std::string>())) {
                    report(name + ".json",
                           "source title \"" + node["title"].get<std::string>() + "\" is percent-encoded");
                }
                if (node.is_object()) {
                    for (const auto& [key, value] : node.items()) {
                        // "sources" comes in two shapes: a list of sources, or an object that maps
                        // an artwork to its list. The second shape is not itself a source, so it
                        // is passed on as false here and its lists are walked as sources below.
                        walk(value, key == "furtherReading" || (key == "sources" && !value.is_object()));
                        if (key == "sources" && value.is_object()) {
                            for (const auto& [artwork, list] : value.items()) walk(list, true);
                        }
                    }
                } else if (node.is_array()) {
                    for (const auto& item : node) walk(item, isSource);
                }
            };
            walk(raw(name), false);
        }
    }

    // Every English text with its Japanese counterpart, across the catalog,
    // its overlay and the curated files, with where it stands.
    struct TextPair {
        std::string where;
        std::string english;
        std::string japanese;
    };
    const std::vector<TextPair>& textPairs() {
        // Built on the first call and reused, because several checks go through the same texts and
        // parsing the files each time would be wasted work. `pairs` is the member itself, so
        // filling it fills the cache.
        if (!textPairs_.empty()) return textPairs_;
        std::vector<TextPair>& pairs = textPairs_;
        const Json catalog = raw("catalog");
        const Json overlay = raw("catalog.ja");
        // Whatever is missing on the way, be it the kind, the identifier or the key, gives an
        // empty string. The pair is still stored, and checks that search its Japanese side then
        // find nothing.
        const auto japanese = [&](const char* kind, const std::string& id, const char* key) -> std::string {
            if (!overlay.contains(kind) || !overlay[kind].contains(id)) return {};
            const Json& entry = overlay[kind][id];
            return entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>() : std::string();
        };
        for (const auto& artwork : catalog["artworks"]) {
            const std::string id = artwork["id"];
            pairs.push_back({"catalog.ja.json: artwork " + id + " description", artwork["description"],
                             japanese("artworks", id, "description")});
        }
        for (const auto& artist : catalog["artists"]) {
            const std::string id = artist["id"];
            pairs.push_back(
                {"catalog.ja.json: artist " + id + " biography", artist["bio"], japanese("artists", id, "bio")});
        }
        const std::vector<std::string> files = {"art-history-timeline", "artwork-contexts", "movement-contexts",
                                                "historical-forces",    "highlights",       "artwork-relations",
                                                "attribute-guides",     "guided-looks",     "seeing-paths"};
        for (const std::string& name : files) {
            const std::function<void(const Json&, const std::string&)> walk = [&](const Json& node,
                                                                                  const std::string& path) {
                if (node.is_object()) {
                    // Both spellings of the language keys are tried. An object that holds two such
                    // strings is a finished text, so the walk stops there; other objects are
                    // descended into, and the path grows to something like
                    // "/movements/cubism/lenses[0]/body".
                    for (const auto& [en, ja] : {std::pair{"en", "ja"}, std::pair{"english", "japanese"}}) {
                        if (node.contains(en) && node.contains(ja) && node[en].is_string() && node[ja].is_string()) {
                            pairs.push_back({name + ".json: " + path, node[en], node[ja]});
                            return;
                        }
                    }
                    for (const auto& [key, value] : node.items()) walk(value, path + "/" + key);
                } else if (node.is_array()) {
                    for (std::size_t i = 0; i < node.size(); ++i) walk(node[i], path + "[" + std::to_string(i) + "]");
                }
            };
            walk(raw(name), "");
        }
        return pairs;
    }

    // One Japanese rendering per painter: the timeline's short name is the
    // one in the overlay's full name, and a text whose English names the
    // painter does not spell the name another way in Japanese (a katakana
    // word one or two letters from the short name that is no painter's name).
    void lintJapaneseNames() {
        // Works in two steps. The overlay and the profiles give the accepted name parts and the
        // painters to look for; then each text whose English names a painter has its katakana
        // words measured against that painter's Japanese name. The raw files are used because the
        // overlay's names and the profiles' short names are compared as written.
        const Json catalog = raw("catalog");
        const Json overlay = raw("catalog.ja");
        const Json timeline = raw("art-history-timeline");
        std::map<std::string, std::string> englishNames;
        for (const auto& artist : catalog["artists"]) englishNames[artist["id"]] = artist["name"];
        struct Painter {
            std::string id;
            std::string englishShortName;
            std::vector<std::u32string> japaneseParts;
        };
        std::vector<Painter> painters;
        // Parts of all painters' names, given names included. The set must be complete before the
        // texts are read, or a correctly written painter whose name resembles another's would be
        // reported as a misspelling.
        std::set<std::u32string> everyNamePart;
        for (const auto& [id, strings] : overlay["artists"].items()) {
            if (!strings.contains("name")) continue;
            for (auto& part : nameParts(strings["name"].get<std::string>())) everyNamePart.insert(part);
        }
        for (const auto& profile : timeline["profiles"]) {
            // Without a short name there is no agreed form to search the texts for, so the painter
            // is left out of the second step.
            if (!profile.contains("shortName")) continue;
            const std::string id = profile["artistID"];
            const std::string english = profile["shortName"]["english"];
            const std::string japanese = profile["shortName"]["japanese"];
            for (auto& part : nameParts(japanese)) everyNamePart.insert(part);
            painters.push_back({id, english, nameParts(japanese)});
            const std::string fullName =
                overlay["artists"].contains(id) ? overlay["artists"][id].value("name", std::string()) : std::string();
            const auto englishName = englishNames.find(id);
            // The comparison makes sense only if the English short name is itself part of the
            // English full name; a painter known by a different name may have a Japanese short
            // name that the full one does not contain. An artist missing from the overlay has an
            // empty full name and is reported with empty parentheses.
            if (englishName != englishNames.end() &&
                lowercasedAscii(englishName->second).find(lowercasedAscii(english)) != std::string::npos &&
                fullName.find(japanese) == std::string::npos) {
                report("art-history-timeline.json", "profile " + id + " short name " + japanese +
                                                        " is not the rendering in catalog.ja.json (" + fullName + ")");
            }
        }
        for (const TextPair& pair : textPairs()) {
            const std::vector<std::u32string> words = katakanaWords(pair.japanese);
            for (const Painter& painter : painters) {
                // Texts that do not mention the painter in English are skipped, since a similar
                // katakana word there has no reason to be the name.
                if (!containsWord(pair.english, painter.englishShortName)) continue;
                for (const std::u32string& word : words) {
                    // A single kana is too short to compare: it would be close to many names.
                    if (word.size() < 2 || everyNamePart.contains(word) || kNotPainterNames.contains(word)) continue;
                    for (const std::u32string& part : painter.japaneseParts) {
                        const std::size_t distance = editDistance(word, part);
                        // Short parts allow one edit and longer ones two. セーラ is one edit from スーラ
                        // and is reported, while ソーダ is two edits away and, with three kana in the
                        // name, passes. For the five kana of エイキンズ two edits still count, which
                        // catches イーキンズ.
                        if (distance > 0 && distance <= (part.size() <= 3 ? 1u : 2u)) {
                            // `where` already begins with the file name, so the line goes straight
                            // into the list; `report` would put a second name before it.
                            problems_.push_back(pair.where + " writes " + text::fromUtf32(word) + " where " +
                                                painter.id + " is " + text::fromUtf32(part));
                        }
                    }
                }
            }
        }
    }

    // Painting titles stand in 《》 in Japanese; 『』 is for books and
    // journals. A 『』 that holds a catalog title, or the series that begins
    // one, is a slip.
    void lintTitleBrackets() {
        // The titles come from the overlay, since the brackets stand in Japanese text and hold
        // Japanese titles.
        const Json overlay = raw("catalog.ja");
        std::vector<std::string> titles;
        for (const auto& [id, strings] : overlay["artworks"].items()) {
            if (strings.contains("title") && strings["title"].is_string()) titles.push_back(strings["title"]);
        }
        const std::string open = "\u300E";
        const std::string close = "\u300F";
        for (const TextPair& pair : textPairs()) {
            for (std::size_t at = pair.japanese.find(open); at != std::string::npos;
                 at = pair.japanese.find(open, at + 1)) {
                // If no closing bracket follows this opening one, none can follow a later one
                // either, so the search ends.
                const std::size_t end = pair.japanese.find(close, at);
                if (end == std::string::npos) break;
                const std::string inner = pair.japanese.substr(at + open.size(), end - at - open.size());
                const bool isTitle =
                    !inner.empty() && std::any_of(titles.begin(), titles.end(),
                                                  [&](const std::string& title) { return title.starts_with(inner); });
                if (isTitle)
                    problems_.push_back(pair.where + " puts the catalog title " + open + inner + close +
                                        " in 『』, not 《》");
            }
        }
    }

    // A text names a work by its catalog title. When the English names a
    // catalog work and the Japanese never writes that work's Japanese title
    // but puts some other title in 《》, it calls the work by another name
    // (《同類の魂》 for the catalog's 《心の友》).
    void lintTitlesInTexts() {
        const Json catalog = raw("catalog");
        const Json overlay = raw("catalog.ja");
        // One English title may belong to several works, so it leads to a set of Japanese titles,
        // and a text that writes any of them is accepted.
        std::map<std::string, std::set<std::string>> japaneseByEnglish;
        std::set<std::string> catalogForms;
        for (const auto& artwork : catalog["artworks"]) {
            const std::string id = artwork["id"];
            if (!overlay["artworks"].contains(id)) continue;
            const std::string japanese = overlay["artworks"][id].value("title", std::string());
            japaneseByEnglish[artwork["title"]].insert(japanese);
            // Adding the shorter forms keeps a title written without its note or its series from
            // being taken for a stranger.
            for (const std::string& form : titleForms(japanese)) catalogForms.insert(form);
        }
        const std::string open = "\u300A";
        const std::string close = "\u300B";
        for (const TextPair& pair : textPairs()) {
            // Titles in 《》 that are no form of a catalog title. They are not wrong in themselves,
            // as a text may mention works outside the catalog; they matter only when a catalog
            // work named in the English has no Japanese title in the same text.
            std::vector<std::string> strangers;
            for (std::size_t at = pair.japanese.find(open); at != std::string::npos;
                 at = pair.japanese.find(open, at + 1)) {
                const std::size_t end = pair.japanese.find(close, at);
                if (end == std::string::npos) break;
                const std::string inner = pair.japanese.substr(at + open.size(), end - at - open.size());
                if (!catalogForms.contains(inner)) strangers.push_back(inner);
            }
            if (strangers.empty()) continue;
            for (const auto& [english, japaneseTitles] : japaneseByEnglish) {
                // Short titles ("Autumn", "The Kiss") are also plain words.
                if (english.size() < 8 || !containsWord(pair.english, english)) continue;
                // The title is searched in the whole text and not just inside 《》, so a work named
                // without brackets counts as written.
                const bool written =
                    std::any_of(japaneseTitles.begin(), japaneseTitles.end(), [&](const std::string& t) {
                        const auto forms = titleForms(t);
                        return std::any_of(forms.begin(), forms.end(), [&](const std::string& form) {
                            return pair.japanese.find(form) != std::string::npos;
                        });
                    });
                if (written) continue;
                // All the strangers are listed, because nothing in the text tells which of them
                // stands for the missing work.
                std::string names;
                for (const std::string& stranger : strangers) names += open + stranger + close;
                // With 《同類の魂》 in the Japanese, "Kindred Spirits" in the English and 心の友 nowhere,
                // the line names the stranger and offers 《心の友》. Where several works share the
                // English title, the first in the set's order is offered.
                problems_.push_back(pair.where + " names " + english + " as " + names + ", not by its catalog title " +
                                    open + *japaneseTitles.begin() + close);
            }
        }
    }

    // The forms in which a catalog title stands in a text: whole, without a
    // closing note in parentheses ("最後の審判（メムリンク）"), and the print's
    // own title after its series ("冨嶽三十六景　神奈川沖浪裏").
    static std::vector<std::string> titleForms(const std::string& title) {
        std::vector<std::string> forms = {title};
        std::string shortened = title;
        const std::string note = "\uFF08";
        // `at > 0` keeps a title that is nothing but a parenthesis from being cut down to an empty
        // form, which would be found in any text.
        if (const auto at = shortened.rfind(note); at != std::string::npos && at > 0 && shortened.ends_with("\uFF09"))
            shortened = shortened.substr(0, at);
        if (shortened != title) forms.push_back(shortened);
        const std::string space = "\u3000";
        // The search runs on the shortened title, so a print with both a series and a closing note
        // yields its own title without the note.
        if (const auto at = shortened.rfind(space); at != std::string::npos)
            forms.push_back(shortened.substr(at + space.size()));
        return forms;
    }

    // Every Japanese string of every shipped file, with where it stands.
    const std::vector<std::pair<std::string, std::string>>& japaneseStrings() {
        // Kept after the first call in the same way as `textPairs`. This collection is wider: it
        // takes in any string with Japanese characters, whether or not an English counterpart
        // stands beside it, which is what the checks of spelling and punctuation need.
        if (!japaneseStrings_.empty()) return japaneseStrings_;
        const std::vector<std::string> files = {
            "catalog.ja", "art-history-timeline", "artwork-contexts", "movement-contexts", "historical-forces",
            "highlights", "artwork-relations",    "attribute-guides", "guided-looks",      "seeing-paths"};
        for (const std::string& name : files) {
            const std::function<void(const Json&, const std::string&)> walk = [&](const Json& node,
                                                                                  const std::string& path) {
                if (node.is_string()) {
                    const std::string value = node;
                    // Identifiers, addresses and English texts are dropped here, so the checks
                    // that follow see Japanese prose and titles alone. Object keys are not
                    // examined, only values.
                    if (hasJapaneseText(value)) japaneseStrings_.push_back({name + ".json: " + path, value});
                } else if (node.is_object()) {
                    for (const auto& [key, value] : node.items()) walk(value, path + "/" + key);
                } else if (node.is_array()) {
                    for (std::size_t i = 0; i < node.size(); ++i) walk(node[i], path + "[" + std::to_string(i) + "]");
                }
            };
            walk(raw(name), "");
        }
        return japaneseStrings_;
    }

    // One spelling per place, figure and series: a variant in the table is
    // reported wherever it stands, unless it is part of a longer word that
    // the row allows (エヴァ in ジョン・エヴァレット・ミレイ).
    struct Spelling {
        // `variant` is searched as a plain run of bytes, so it also matches inside longer words;
        // `allowedWords` names the words in which that is right.
        std::string variant;
        std::string preferred;
        std::vector<std::string> allowedWords;
    };
    static const std::vector<Spelling>& spellings() {
        // When a variant is the beginning of its own preferred form, as ヴァリ is of ヴァリー, the
        // preferred form must be among the allowed words, or the right spelling would be reported
        // as well.
        static const std::vector<Spelling> table = {
            {"ハドソン・リバー派", "ハドソン・リヴァー派", {}},
            {"オーヴェル", "オーヴェール", {}},
            {"モゾール", "モーゾール", {}},
            {"ヴァリ", "ヴァリー", {"ヴァリー", "シュヴァリエ"}},
            {"ドゥシュヤンタ", "ドゥシャンタ", {}},
            {"エヴァ", "イヴ", {"エヴァレット"}},
            {"キューピッド", "クピド", {}},
            {"キャンバス", "カンヴァス", {}},
            {"國立故宮博物院", "国立故宮博物院", {}},
            {"ゼニット", "ゼニス", {}},
            {"東海道五十三次", "東海道五拾三次", {}},
            {"富嶽三十六景", "冨嶽三十六景", {}},
            // Print series and painting cycles stand in 《》 like single works.
            {"「冨嶽三十六景」", "《冨嶽三十六景》", {}},
            {"「東海道五拾三次」", "《東海道五拾三次》", {}},
            {"「ユピテルの愛」", "《ユピテルの愛》", {}},
        };
        return table;
    }
    void lintSpellings() {
        for (const auto& [where, value] : japaneseStrings()) {
            for (const Spelling& spelling : spellings()) {
                // Allowed occurrences are stepped over one at a time, so a text that has the
                // variant both inside an allowed word and by itself is still caught.
                for (std::size_t at = value.find(spelling.variant); at != std::string::npos;
                     at = value.find(spelling.variant, at + 1)) {
                    const bool allowed = std::any_of(spelling.allowedWords.begin(), spelling.allowedWords.end(),
                                                     [&](const std::string& word) {
                                                         // The allowed word is laid over the text so that its
                                                         // copy of the variant falls on this match. In シュヴァリエ
                                                         // the variant ヴァリ starts six bytes in, so the word
                                                         // must begin six bytes before `at`. Testing `at >=
                                                         // offset` first keeps that subtraction from wrapping
                                                         // around.
                                                         const std::size_t offset = word.find(spelling.variant);
                                                         return offset != std::string::npos && at >= offset &&
                                                                value.compare(at - offset, word.size(), word) == 0;
                                                     });
                    if (allowed) continue;
                    problems_.push_back(where + " writes " + spelling.variant + " where the bundle writes " +
                                        spelling.preferred);
                    // One line for a variant in a string is enough to send a reader there; further
                    // occurrences would repeat it.
                    break;
                }
            }
        }
    }

    // Full-width digits do not count; the years in the texts are expected in ASCII digits.
    static bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

    // Year ranges in Japanese take the en dash, as the catalog's dates do on
    // screen (1509–1511年): a wave dash between a number (or 年, 年頃, 世紀
    // after one) and the next number is the other mark.
    void lintYearRanges() {
        const std::string wave = "\u301C";
        // The empty unit stands for a number directly before the dash, as in 1509〜1511.
        const std::vector<std::string> after = {"", "年", "年頃", "世紀"};
        for (const auto& [where, value] : japaneseStrings()) {
            for (std::size_t at = value.find(wave); at != std::string::npos; at = value.find(wave, at + 1)) {
                const std::size_t next = at + wave.size();
                // A wave dash before anything but a digit is left alone, as is one at the very end
                // of the string, where there is no next byte to read.
                if (next >= value.size() || !isAsciiDigit(value[next])) continue;
                const bool afterNumber = std::any_of(after.begin(), after.end(), [&](const std::string& unit) {
                    // `at > unit.size()` leaves room for the unit and for one more byte before it,
                    // which must be the digit. In "1472年〜1553年" the unit 年 takes the three bytes
                    // before the dash and the byte before those is the 2.
                    return at > unit.size() && value.compare(at - unit.size(), unit.size(), unit) == 0 &&
                           isAsciiDigit(value[at - unit.size() - 1]);
                });
                if (!afterNumber) continue;
                problems_.push_back(where + " writes a year range with 〜; ranges take –");
                break;
            }
        }
    }

    // A biography writes its lifespan with 年 after the years, the same way
    // everywhere: （1849–1906年）, （1472年頃–1553年）.
    void lintLifespansInBiographies() {
        // Looks at each full-width parenthesis of a biography and treats it as a lifespan if it
        // starts with a digit and contains an en dash. Other parentheses, such as a place or a
        // name in another script, are passed over.
        const Json overlay = raw("catalog.ja");
        const std::string open = "\uFF08";
        const std::string close = "\uFF09";
        const std::string dash = "\u2013";
        for (const auto& [id, strings] : overlay["artists"].items()) {
            if (!strings.contains("bio") || !strings["bio"].is_string()) continue;
            const std::string bio = strings["bio"];
            for (std::size_t at = bio.find(open); at != std::string::npos; at = bio.find(open, at + 1)) {
                const std::size_t end = bio.find(close, at);
                if (end == std::string::npos) break;
                const std::string inner = bio.substr(at + open.size(), end - at - open.size());
                const std::size_t split = inner.find(dash);
                if (split == std::string::npos || inner.empty() || !isAsciiDigit(inner[0])) continue;
                const std::string first = inner.substr(0, split);
                const std::string second = inner.substr(split + dash.size());
                // 頃 must follow 年, so 1483頃 is bare and 1483年頃 is not.
                const bool bareCirca = first.find("頃") != std::string::npos && first.find("年頃") == std::string::npos;
                // The closing year needs its 年, while the opening one may go without: （1849–1906年）
                // passes. （1483–1520） fails on the closing year; （1483頃–1520年） has that 年 and
                // fails on the bare 頃.
                if (second.find("年") == std::string::npos || bareCirca) {
                    problems_.push_back("catalog.ja.json: artist " + id + " biography writes its lifespan " + open +
                                        inner + close + " without 年 after the years");
                }
            }
        }
    }

    // A note of one shown image, written by `historicalImage` and read at the end by
    // `lintAttestedImages`, with enough of its origin to name it in a problem.
    struct ImageFile {
        std::string file;
        std::string where;
        std::string fileName;
    };

    const ResourceBundle& bundle_;
    std::vector<TextPair> textPairs_;
    std::vector<std::pair<std::string, std::string>> japaneseStrings_;
    std::vector<ImageFile> imageFiles_;
    std::set<std::string> contextsWithImages_;
    std::shared_ptr<const ArtworkCatalog> catalog_;
    std::unordered_set<std::string> artworkIDs_;
    std::vector<std::string> problems_;
};

// A new lint for each call, so nothing collected from one bundle reaches the next. The list
// returned is a copy that does not depend on the temporary object.
std::vector<std::string> lint(const ResourceBundle& bundle) { return ContentLint(bundle).run(); }

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Museums of the catalog whose building is not yet in the places table. A
// museum the catalog adds must get a place or be listed here on purpose; a
// listed museum that gains a place, or that no artwork uses any more, must
// leave the list.
const std::set<std::string> museumsAwaitingPlace = {
    "royal-collection",
};

// Separates the problems that are expected, a missing place for a museum on the list above, from
// the rest, which must be empty. The list is held to account too: a museum on it that no longer
// causes a problem fails the test.
TEST(ContentResourceLint, ShippedContentIsSound) {
    const ResourceBundle bundle(shippedBundle());
    std::vector<std::string> problems;
    std::set<std::string> stillAwaiting;
    for (const std::string& problem : lint(bundle)) {
        const auto awaiting =
            std::find_if(museumsAwaitingPlace.begin(), museumsAwaitingPlace.end(), [&](const std::string& museum) {
                // The opening parenthesis after the sentence is where `lintPlaces` puts the count.
                // If the two stop agreeing, the awaited museum turns up among the problems and is
                // also missing from `stillAwaiting`.
                return problem.starts_with("places: " + museumWithoutPlace(museum) + " (");
            });
        if (awaiting == museumsAwaitingPlace.end()) {
            problems.push_back(problem);
        } else {
            stillAwaiting.insert(*awaiting);
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << joined(problems);
    for (const std::string& museum : museumsAwaitingPlace) {
        EXPECT_TRUE(stillAwaiting.contains(museum))
            << museum << " has a place now or holds no artwork: drop it from the list";
    }
}

// The historical source images can be reached: a dozen contexts or more show
// them, and every one is a Commons file the notes list as attested.
TEST(ContentResourceLint, ShippedContextsShowAttestedHistoricalImages) {
    const ResourceBundle bundle(shippedBundle());
    // A named object is used here and not the `lint` function, because the set of contexts is read
    // from it after the run.
    ContentLint lint(bundle);
    std::vector<std::string> imageProblems;
    for (const std::string& problem : lint.run()) {
        // Two phrases are needed: the first stands in the label of each image, the second also
        // catches a row of the notes that no image uses.
        if (problem.find("historical image") != std::string::npos || problem.find("attested") != std::string::npos)
            imageProblems.push_back(problem);
    }
    EXPECT_TRUE(imageProblems.empty()) << joined(imageProblems);
    std::vector<std::string> contexts(lint.contextsWithHistoricalImages().begin(),
                                      lint.contextsWithHistoricalImages().end());
    // A lower bound and not an exact count, so adding images needs no change here, while losing
    // most of them does show. The contexts found are printed on failure.
    EXPECT_GE(contexts.size(), 12u) << joined(contexts);
}

// A copy of the shipped bundle in a fresh folder, one file edited.
class BrokenContentCopy {
public:
    BrokenContentCopy() {
        static std::atomic<int> counter{0};
        // The process id keeps test processes that run at the same time apart, and the counter
        // separates the copies within one process. The last path component is the folder name the
        // bundle normally has.
        directory_ = fs::temp_directory_path() /
                     ("ovra-content-lint-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)) /
                     std::string(ResourceBundle::directoryName);
        fs::create_directories(directory_);
        for (const auto& entry : fs::directory_iterator(shippedBundle())) {
            // Only plain files directly in the bundle folder are copied; a subfolder would be left
            // behind.
            if (entry.is_regular_file()) fs::copy_file(entry.path(), directory_ / entry.path().filename());
        }
        // The notes come along because without them `lintAttestedImages` would report each image,
        // drowning the one fault a case is about.
        fs::copy_file(fixtures::notesOf(shippedBundle()), fixtures::notesOf(directory_));
    }
    ~BrokenContentCopy() {
        // With an error code the removal does not throw, which a destructor must not do. The
        // parent is removed because the constructor made that folder for this copy as well.
        std::error_code ignored;
        fs::remove_all(directory_.parent_path(), ignored);
    }
    // Two objects sharing one folder would each delete it, and the first to go would take the
    // files from the other.
    BrokenContentCopy(const BrokenContentCopy&) = delete;
    BrokenContentCopy& operator=(const BrokenContentCopy&) = delete;

    // `change` gets the parsed file and alters it in place. The ordered JSON type keeps the
    // members in the file's order, so an untouched part stays as shipped apart from its spacing.
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before a bundle reads it.
    void edit(const std::string& name, const std::function<void(Json&)>& change) {
        const fs::path file = directory_ / (name + ".json");
        Json json = Json::parse(readFile(file));
        change(json);
        std::ofstream(file, std::ios::trunc) << json.dump(1);
    }
    void editNotes(const std::function<void(std::string&)>& change) {
        const fs::path file = fixtures::notesOf(directory_);
        std::string notes = readFile(file);
        change(notes);
        std::ofstream(file, std::ios::trunc) << notes;
    }
    // The bundle points at this object's folder, so the copy must stay alive for as long as the
    // bundle is read.
    ResourceBundle bundle() const { return ResourceBundle(directory_); }

private:
    fs::path directory_;
};

// The hash directories Commons files `name` under.
std::string md5Directories(const std::string& name) {
    // The name must already be in the stored form, with underscores and a capital first letter,
    // because the digest is taken of exactly these bytes. A digest that starts with f8 gives
    // "f/f8/".
    const std::string digest = MD5::hexDigest(name);
    return digest.substr(0, 1) + "/" + digest.substr(0, 2) + "/";
}

// The first member of a JSON object.
Json& firstValue(Json& object) { return object.begin().value(); }

// `file` is the name without ".json", as `edit` expects it, and `change` is applied to a fresh
// copy of that file.
struct BrokenCase {
    std::string name;
    std::string file;
    std::function<void(Json&)> change;
    std::string expected;  // part of one reported problem
};

TEST(ContentResourceLint, BrokenCopiesAreCaught) {
    // A row makes one fault and names a phrase of the problem it must cause. Some phrases come
    // from the checks above and some from the loaders' own validation, such as "event identifiers
    // must be unique", so rewording either side means updating the row. Other problems may appear
    // beside the expected one.
    const std::vector<BrokenCase> cases = {
        {"movement lens without Japanese body", "movement-contexts",
         [](Json& j) { firstValue(j["movements"])["lenses"][0]["body"]["ja"] = ""; }, "has empty body"},
        {"movement lens body copied from English", "movement-contexts",
         [](Json& j) {
             // The English copy is not empty, so a check for missing text alone would accept it;
             // it is the search for Japanese characters that has to find it.
             auto& body = firstValue(j["movements"])["lenses"][0]["body"];
             body["ja"] = body["en"];
         },
         "has no Japanese text"},
        {"movement context missing", "movement-contexts", [](Json& j) { j["movements"].erase("cubism"); },
         "movement cubism has no context"},
        {"context source over http", "movement-contexts",
         [](Json& j) { firstValue(j["movements"])["sources"][0]["url"] = "http://en.wikipedia.org/wiki/Art"; },
         "is incomplete or insecure"},
        {"force naming an artwork the catalog lacks", "historical-forces",
         [](Json& j) { j["forces"][0]["artworkIDs"].push_back("no-such-artwork"); },
         "references unknown artwork no-such-artwork"},
        {"artwork context for an artwork the catalog lacks", "artwork-contexts",
         [](Json& j) { j["artworks"]["no-such-artwork"] = firstValue(j["artworks"]); },
         "context for unknown artwork no-such-artwork"},
        {"highlights for an artwork the catalog lacks", "highlights",
         [](Json& j) { j["artworks"]["no-such-artwork"] = firstValue(j["artworks"]); },
         "highlights for unknown artwork no-such-artwork"},
        {"highlight detail without Japanese", "highlights",
         [](Json& j) { firstValue(j["artworks"])[0]["detail"]["ja"] = ""; }, "detail has no Japanese text"},
        {"highlight source over http", "highlights",
         [](Json& j) { firstValue(j["sources"])[0]["url"] = "http://www.example.org/page"; }, "not an https page"},
        {"highlight source citing a missing highlight", "highlights",
         [](Json& j) { firstValue(j["sources"])[0]["highlightIDs"].push_back("no-such-highlight"); },
         "cites unknown highlight no-such-highlight"},
        {"relation to an artwork the catalog lacks", "artwork-relations",
         [](Json& j) { j["relations"][0]["secondArtworkID"] = "no-such-artwork"; },
         "names unknown artwork no-such-artwork"},
        {"relation identifier repeated", "artwork-relations",
         [](Json& j) {
             // The copy takes another relation's content with the first one's identifier, so that
             // the file holds one relation more than the loader keeps.
             Json copy = j["relations"][1];
             copy["id"] = j["relations"][0]["id"];
             j["relations"].push_back(copy);
         },
         "relation identifiers repeat"},
        {"relation source over http", "artwork-relations",
         [](Json& j) { j["relations"][0]["sources"][0]["url"] = "http://www.example.org/page"; }, "not an https page"},
        {"relation summary without Japanese", "artwork-relations",
         [](Json& j) { j["relations"][0]["summary"]["ja"] = "Same subject."; }, "summary has no Japanese text"},
        {"source title left percent-encoded", "artwork-relations",
         [](Json& j) { j["relations"][0]["sources"][0]["title"] = "Albrecht D%C3%BCrer"; }, "is percent-encoded"},
        {"highlight source title left percent-encoded", "highlights",
         [](Json& j) { firstValue(j["sources"])[0]["title"] = "Caf%C3%A9 Terrace at Night"; }, "is percent-encoded"},
        {"guide removed for a common attribute", "attribute-guides", [](Json& j) { j["attributes"].erase(0); },
         "no guide for"},
        {"guide source over http", "attribute-guides",
         [](Json& j) { j["attributes"][0]["sources"][0]["url"] = "http://www.example.org/page"; }, "not an https page"},
        {"profile of an artist the catalog lacks", "art-history-timeline",
         [](Json& j) {
             // The artist is renamed in events and connections as well, so the references inside
             // the timeline still agree and the fault left is that the catalog does not know the
             // artist.
             const std::string old = j["profiles"][0]["artistID"];
             j["profiles"][0]["artistID"] = "no-such-artist";
             for (auto& event : j["events"]) {
                 if (event["artistID"] == old) event["artistID"] = "no-such-artist";
             }
             for (auto& connection : j["connections"]) {
                 for (auto& id : connection["artistIDs"]) {
                     if (id == old) id = "no-such-artist";
                 }
             }
         },
         "profile no-such-artist is not a catalog artist"},
        {"featured artwork by another artist", "art-history-timeline",
         [](Json& j) { j["profiles"][0]["featuredArtworkID"] = j["profiles"][1]["featuredArtworkID"]; },
         "by another artist"},
        {"event naming an artwork the catalog lacks", "art-history-timeline",
         [](Json& j) {
             for (auto& event : j["events"]) {
                 if (event.contains("artworkID")) {
                     // The first event with an artwork is enough, whichever that is, so the
                     // expected phrase leaves out the event's name.
                     event["artworkID"] = "no-such-artwork";
                     break;
                 }
             }
         },
         "names unknown artwork no-such-artwork"},
        {"connection source over http", "art-history-timeline",
         [](Json& j) { j["connections"][0]["sourceURL"] = "http://www.example.org/page"; }, "not an https page"},
        {"event identifier repeated", "art-history-timeline",
         [](Json& j) { j["events"][1]["id"] = j["events"][0]["id"]; }, "event identifiers must be unique"},
        {"chapter summary without Japanese", "art-history-timeline",
         [](Json& j) { j["editorial"]["chapters"][0]["summary"]["japanese"] = "Summary"; },
         "summary has no Japanese text"},
        {"timeline short name spelled apart from the overlay", "catalog.ja",
         [](Json& j) { j["artists"]["paul-gauguin"]["name"] = "ポール・ゴーガン"; },
         "profile paul-gauguin short name ゴーギャン is not the rendering in catalog.ja.json (ポール・ゴーガン)"},
        {"painter spelled another way in a description", "catalog.ja",
         [](Json& j) {
             // If the shipped description ever loses this name, `find` gives npos and `replace`
             // throws std::out_of_range, so a case that has gone stale fails instead of testing
             // nothing. The rows below that edit one fixed description work the same way.
             std::string text = j["artworks"]["models"]["description"];
             text.replace(text.find("スーラ"), std::string("スーラ").size(), "セーラ");
             j["artworks"]["models"]["description"] = text;
         },
         "artwork models description writes セーラ where georges-seurat is スーラ"},
        {"painter spelled another way in a timeline summary", "art-history-timeline",
         [](Json& j) {
             for (auto& event : j["events"]) {
                 std::string text = event["summary"]["japanese"];
                 const auto at = text.find("エイキンズ");
                 // The English summary has to name the painter too, because `lintJapaneseNames`
                 // compares names only in texts whose English mentions him. If no event fits, the
                 // file stays as it was and the row fails for want of the expected problem.
                 if (at == std::string::npos ||
                     event["summary"]["english"].get<std::string>().find("Eakins") == std::string::npos)
                     continue;
                 text.replace(at, std::string("エイキンズ").size(), "イーキンズ");
                 event["summary"]["japanese"] = text;
                 break;
             }
         },
         "writes イーキンズ where thomas-eakins is エイキンズ"},
        {"event dating a work outside the catalog's years", "art-history-timeline",
         [](Json& j) {
             for (auto& event : j["events"]) {
                 // The work is dated 1538 in the catalog, so 1534 falls before the start of its
                 // range.
                 if (event["id"] == "titian-venus-of-urbino") event["year"] = 1534;
             }
         },
         "event titian-venus-of-urbino dates artwork venus-of-urbino 1534, outside the catalog's \"1538\""},
        {"painting title in book brackets", "catalog.ja",
         [](Json& j) {
             std::string text = j["artworks"]["the-geographer"]["description"];
             text.replace(text.find("《天文学者》"), std::string("《天文学者》").size(), "『天文学者』");
             j["artworks"]["the-geographer"]["description"] = text;
         },
         "artwork the-geographer description puts the catalog title 『天文学者』 in 『』"},
        {"print series of a catalog title in book brackets", "artwork-contexts",
         [](Json& j) {
             // Changes the first string that holds the series and then stops: true travels up
             // through the calls and ends each loop. The string is edited as a copy, so it has to
             // be assigned back to the node.
             std::function<bool(Json&)> walk = [&](Json& node) {
                 if (node.is_string()) {
                     std::string text = node;
                     const auto at = text.find("《冨嶽三十六景》");
                     if (at == std::string::npos) return false;
                     text.replace(at, std::string("《冨嶽三十六景》").size(), "『冨嶽三十六景』");
                     node = text;
                     return true;
                 }
                 if (!node.is_object() && !node.is_array()) return false;
                 for (auto& child : node) {
                     if (walk(child)) return true;
                 }
                 return false;
             };
             walk(j);
         },
         "puts the catalog title 『冨嶽三十六景』 in 『』"},
        {"event titled apart from its work in Japanese", "art-history-timeline",
         [](Json& j) {
             for (auto& event : j["events"]) {
                 // `value` with a default is used because an event need not have an artwork; such
                 // an event gives an empty string and is skipped.
                 if (event.value("artworkID", "") == "young-hare") event["title"]["japanese"] = "野ウサギ";
             }
         },
         "titles artwork young-hare \"Young Hare\" / \"野ウサギ\", not the catalog's \"Young Hare\" / \"野うさぎ\""},
        {"event titled apart from its work in English", "art-history-timeline",
         [](Json& j) {
             for (auto& event : j["events"]) {
                 if (event.value("artworkID", "") == "portrait-of-a-young-woman")
                     event["title"]["english"] = "Portrait of a Young Girl";
             }
         },
         "not the catalog's \"Portrait of a Young Woman\""},
        {"relation naming a work by another title", "artwork-relations",
         [](Json& j) {
             for (auto& relation : j["relations"]) {
                 std::string text = relation["summary"]["ja"];
                 const auto at = text.find("《心の友》");
                 if (at == std::string::npos) continue;
                 // The catalog title has to disappear from the summary, since `lintTitlesInTexts`
                 // accepts a text that still writes it anywhere, whatever else stands in 《》.
                 text.replace(at, std::string("《心の友》").size(), "《同類の魂》");
                 relation["summary"]["ja"] = text;
             }
         },
         "names Kindred Spirits as 《同類の魂》, not by its catalog title 《心の友》"},
        {"place spelt another way", "catalog.ja",
         [](Json& j) {
             // The expected line shows the place as a path,
             // "artworks/the-church-at-auvers/description", because the spelling check reads
             // `japaneseStrings`; the name and title checks read `textPairs`, which words the same
             // place as "artwork … description".
             std::string text = j["artworks"]["the-church-at-auvers"]["description"];
             text.replace(text.find("オーヴェール"), std::string("オーヴェール").size(), "オーヴェル");
             j["artworks"]["the-church-at-auvers"]["description"] = text;
         },
         "artworks/the-church-at-auvers/description writes オーヴェル where the bundle writes オーヴェール"},
        {"figure spelt another way in a guide", "attribute-guides",
         [](Json& j) {
             // Any guide text with the name will do, so the expected phrase gives the two
             // spellings and no path.
             std::function<bool(Json&)> walk = [&](Json& node) {
                 if (node.is_string()) {
                     std::string text = node;
                     const auto at = text.find("クピド");
                     if (at == std::string::npos) return false;
                     text.replace(at, std::string("クピド").size(), "キューピッド");
                     node = text;
                     return true;
                 }
                 if (!node.is_object() && !node.is_array()) return false;
                 for (auto& child : node) {
                     if (walk(child)) return true;
                 }
                 return false;
             };
             walk(j);
         },
         "writes キューピッド where the bundle writes クピド"},
        {"series title in quotation brackets", "guided-looks",
         [](Json& j) {
             // The brackets are part of the variant in the spelling table, so the series name
             // itself stays right and just its marks are at fault.
             std::function<bool(Json&)> walk = [&](Json& node) {
                 if (node.is_string()) {
                     std::string text = node;
                     const auto at = text.find("《冨嶽三十六景》");
                     if (at == std::string::npos) return false;
                     text.replace(at, std::string("《冨嶽三十六景》").size(), "「冨嶽三十六景」");
                     node = text;
                     return true;
                 }
                 if (!node.is_object() && !node.is_array()) return false;
                 for (auto& child : node) {
                     if (walk(child)) return true;
                 }
                 return false;
             };
             walk(j);
         },
         "writes 「冨嶽三十六景」 where the bundle writes 《冨嶽三十六景》"},
        {"year range with the wave dash", "movement-contexts",
         [](Json& j) {
             std::function<bool(Json&)> walk = [&](Json& node) {
                 if (node.is_string()) {
                     std::string text = node;
                     // `lintYearRanges` reacts only when a digit follows the dash, so the first 年–
                     // of the file has to stand before a year, as in "1874年–1886年".
                     const auto at = text.find("年–");
                     if (at == std::string::npos) return false;
                     text.replace(at, std::string("年–").size(), "年〜");
                     node = text;
                     return true;
                 }
                 if (!node.is_object() && !node.is_array()) return false;
                 for (auto& child : node) {
                     if (walk(child)) return true;
                 }
                 return false;
             };
             walk(j);
         },
         "writes a year range with 〜; ranges take –"},
        {"lifespan without 年", "catalog.ja",
         [](Json& j) { j["artists"]["raphael"]["bio"] = "ウルビーノ出身の画家（1483–1520）。"; },
         "artist raphael biography writes its lifespan （1483–1520） without 年"},
        {"lifespan with a bare circa", "catalog.ja",
         [](Json& j) { j["artists"]["raphael"]["bio"] = "ウルビーノ出身の画家（1483頃–1520年）。"; },
         "artist raphael biography writes its lifespan （1483頃–1520年） without 年"},
        {"historical image whose file is not attested", "historical-forces",
         [](Json& j) {
             // The hash directories are computed and the source page matches the file, so the
             // address and page checks have nothing to report and the missing row in the notes is
             // the fault that remains.
             auto& image = j["forces"][0]["context"]["lenses"][0]["historicalImages"][0];
             image["imageURL"] = "https://upload.wikimedia.org/wikipedia/commons/" +
                                 md5Directories("Printer_in_1569.png") + "Printer_in_1569.png";
             image["sourcePageURL"] = "https://commons.wikimedia.org/wiki/File:Printer_in_1569.png";
         },
         "shows Printer_in_1569.png, which the catalog notes do not list as an attested Commons file"},
        {"historical image with wrong hash directories", "artwork-contexts",
         [](Json& j) {
             auto& image = j["artworks"]["mona-lisa"]["lenses"][2]["historicalImages"][0];
             // The directories 0/0a have the right form, one hex digit and then two that begin
             // with it, so the address gets as far as the comparison with the digest, which starts
             // f8.
             image["imageURL"] = "https://upload.wikimedia.org/wikipedia/commons/0/0a/Mona_Lisa_stolen-1911.jpg";
         },
         "but the MD5 of the file name starts f8"},
        {"historical image off Commons", "movement-contexts",
         [](Json& j) {
             auto& image = j["movements"]["impressionism"]["lenses"][0]["historicalImages"][0];
             // The host is wrong, so the address check stops before it sets a file name, and the
             // later image checks are not reached.
             image["imageURL"] = "https://example.org/Claude_Monet_1899_Nadar_crop.jpg";
         },
         "is not an https Commons upload address"},
        {"historical image citing another page", "art-history-timeline",
         [](Json& j) {
             for (auto& chapter : j["editorial"]["chapters"]) {
                 // Not every chapter has images; the first that does is changed. The expected
                 // phrase ends before the file name because that depends on the chapter found.
                 if (chapter.contains("historicalImages") && !chapter["historicalImages"].empty()) {
                     chapter["historicalImages"][0]["image"]["sourcePageURL"] = "https://en.wikipedia.org/wiki/Salon";
                     break;
                 }
             }
         },
         "has the source page https://en.wikipedia.org/wiki/Salon, not the Commons page of"},
        {"historical image caption without Japanese", "artwork-contexts",
         [](Json& j) {
             auto& image = j["artworks"]["the-scream"]["lenses"][1]["historicalImages"][0];
             image["caption"]["ja"] = image["caption"]["en"];
         },
         "historical image munch-scream-lithograph-1895 caption has no Japanese text"},
        {"artwork held by a museum without a place", "catalog",
         [](Json& j) { j["artworks"][0]["museumId"] = "no-such-museum"; },
         "museum no-such-museum has no collection place (1 artworks)"},
    };
    // A failed row does not stop the ones after it, and the trace puts the row's name beside the
    // failure.
    for (const BrokenCase& broken : cases) {
        SCOPED_TRACE(broken.name);
        BrokenContentCopy copy;
        // The edit comes before the bundle is made, and both live inside the loop body, so each
        // row starts from the shipped content and its folder is gone before the next one begins.
        copy.edit(broken.file, broken.change);
        const ResourceBundle bundle = copy.bundle();
        const auto problems = lint(bundle);
        // One matching line is enough, as a single fault may break several rules; on failure the
        // whole list is printed to show what was reported instead.
        const bool caught = std::any_of(problems.begin(), problems.end(), [&](const std::string& problem) {
            return problem.find(broken.expected) != std::string::npos;
        });
        EXPECT_TRUE(caught) << "expected \"" << broken.expected << "\" among:\n" << joined(problems);
    }
}

}  // namespace
}  // namespace ovra
