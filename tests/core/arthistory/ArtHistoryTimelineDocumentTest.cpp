/*
 * Checks how the timeline document is read from JSON, written back and held to its editorial
 * rules. A full decode has two stages: the JSON becomes typed fields, where a failure is a
 * JsonError naming a path, and then the rules run, where any broken ones are thrown together as a
 * ValidationError. decodeOnly() stops after the first stage, so tests can look at documents that
 * break rules. Many cases start from valid-timeline.json and make a small edit, either in the JSON
 * or in the decoded struct, so they depend on that fixture staying valid and keeping its order of
 * profiles, events, connections and chapters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arthistory/ArtHistoryTimelineDocument.hpp"
#include "catalog/CatalogError.hpp"
#include "support/OvraCoreResources.hpp"
#include "support/File.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"
#include "arthistory/ArtHistoryTimelineDocumentJson.hpp"

namespace {

using namespace ovra;
using Document = ArtHistoryTimelineDocument;

// Returns raw text rather than a parsed value, so a caller can choose the full decode,
// decodeOnly() or a plain JSON parse for editing.
std::string fixture(const char* name) {
    return readFile(std::string(OVRA_TESTS_DIR) + "/core/arthistory/fixtures/" + name);
}

// Decodes without validating.
Document decodeOnly(const std::string& text) {
    // Calling fromJson directly skips the rule check that makes Document::decode throw, so a
    // document with schema version 2 or the broken fixture still yields a Document to inspect.
    return json::decode(text, [](const json::Value& root) { return fromJson<Document>(root); });
}

// The valid fixture as JSON, for edits.
json::OrderedJson validJson() { return json::OrderedJson::parse(fixture("valid-timeline.json")); }

// Turns the outcome of a full decode into one string. A structural failure gives the error text
// with the path of the bad value. A broken rule gives a "validation: " prefix and the first issue,
// so the two stages can be told apart. An empty string means the document was accepted.
std::string decodeError(const json::OrderedJson& document) {
    try {
        Document::decode(document.dump());
    } catch (const json::JsonError& error) {
        return error.what();
    } catch (const ValidationError& error) {
        return "validation: " + error.issues().front();
    }
    return "";
}

TEST(ArtHistoryTimelineDocument, ValidFixtureDecodesWithDefaultsAndTaggedUnions) {
    const Document document = Document::decode(fixture("valid-timeline.json"));
    EXPECT_TRUE(document.validationIssues().empty());
    EXPECT_EQ(document.schemaVersion, Document::currentSchemaVersion);
    // Asserted, not just expected, because the indexing below would run past the end of a shorter
    // vector.
    ASSERT_EQ(document.profiles.size(), 3u);

    const auto& monet = document.profiles[0];
    EXPECT_EQ(monet.portrait.kind(), ArtHistoryPortrait::Kind::catalogArtwork);
    EXPECT_EQ(monet.portrait.artworkID(), "monet-self");
    // The next line dereferences the optional, so the test must stop here if the name is absent.
    ASSERT_TRUE(monet.shortName);
    EXPECT_EQ(monet.shortName->japanese, "モネ");

    // "unavailable" ignores every other key; an absent short name stays absent.
    EXPECT_EQ(document.profiles[1].portrait, ArtHistoryPortrait::unavailable());
    EXPECT_FALSE(document.profiles[1].shortName);

    const auto& hokusai = document.profiles[2];
    // The artwork is dereferenced on the next line, so the kind has to be settled first.
    ASSERT_EQ(hokusai.portrait.kind(), ArtHistoryPortrait::Kind::remoteArtwork);
    EXPECT_EQ(hokusai.portrait.artwork()->artistId, "hokusai");
    EXPECT_FALSE(hokusai.shortName);  // null counts as absent
    // Compared as a vector, so the order eastAsia, europe has to match as well as the members.
    EXPECT_EQ(hokusai.regions, (std::vector<ArtHistoryTimelineRegion>{ArtHistoryTimelineRegion::eastAsia,
                                                                      ArtHistoryTimelineRegion::europe}));

    // An event may lack both artwork and source in a valid document. The pair becomes necessary
    // once a visual example points at the event, as the edge cases further down show.
    EXPECT_FALSE(document.events[1].artworkID);
    EXPECT_FALSE(document.events[1].sourceURL);
    EXPECT_EQ(document.events[0].sourceURL->host(), "en.wikipedia.org");

    const auto& chapters = document.editorial.chapters;
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0].scope, ArtHistoryTimelineChapterScope::regional);  // no "scope" key
    EXPECT_TRUE(chapters[0].historicalImages.empty());                       // no "historicalImages" key
    // A visual example can point at a connection as well as at an event.
    EXPECT_EQ(chapters[0].visualExamples[1].moment, ArtHistoryTimelineMomentReference::connection("c-grenouillere"));
    EXPECT_EQ(chapters[1].scope, ArtHistoryTimelineChapterScope::overview);
    EXPECT_EQ(chapters[1].historicalImages[3].topic, HistoricalContextTopic::reception);
    EXPECT_EQ(document.editorial.anchorConnectionIDs, std::vector<std::string>{"c-japonisme"});
}

TEST(ArtHistoryTimelineDocument, EncodingRoundTripsAndKeepsKeyOrder) {
    const Document document = Document::decode(fixture("valid-timeline.json"));
    const json::OrderedJson encoded = toJson(document);
    // The output goes through the full decode again, so it must satisfy the rules as well as
    // compare equal to the source.
    EXPECT_EQ(Document::decode(encoded.dump()), document);

    // A chapter always writes scope and historical images; absent optionals are left out.
    const auto& chapter = encoded["editorial"]["chapters"][0];
    // This is the written order, not a sorted one: alphabetically, historicalImages would come
    // before scope.
    EXPECT_EQ(chapter.begin().key(), "scope");
    EXPECT_EQ(chapter["scope"], "regional");
    EXPECT_TRUE(chapter["historicalImages"].is_array());
    EXPECT_FALSE(encoded["profiles"][1].contains("shortName"));
    EXPECT_FALSE(encoded["events"][1].contains("artworkID"));
    EXPECT_FALSE(encoded["events"][1].contains("sourceURL"));
    // Comparing the dumped text fixes the tag ahead of its payload and rules out stray keys, such
    // as a null artwork.
    EXPECT_EQ(encoded["profiles"][1]["portrait"].dump(), R"({"type":"unavailable"})");
    EXPECT_EQ(encoded["profiles"][0]["portrait"].dump(), R"({"type":"catalogArtwork","artworkID":"monet-self"})");
    EXPECT_EQ(chapter["keyMoments"][0].dump(), R"({"type":"event","id":"monet-impression"})");
    std::vector<std::string> keys;
    // Collects the keys in stored order. Sorted keys would begin with connections, so the check
    // fails if the output ever moves to a JSON type that sorts.
    for (auto it = encoded.begin(); it != encoded.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "startYear", "endYear", "profiles", "events",
                                              "connections", "editorial"}));
}

TEST(ArtHistoryTimelineDocument, DecodingFailuresNameTheBadValue) {
    // Pairs an edit of the valid JSON with the path the error text must contain.
    struct Case {
        const char* name;
        std::function<void(json::OrderedJson&)> edit;
        const char* expected;  // a part of the error text
    };
    // Indexes in a path count from zero, and a missing key is named as if it were there: erasing
    // sourceURL from the second connection must give connections[1].sourceURL. A moment emptied to
    // {} lacks two keys and must name id, so id is reported ahead of type. Enum names are matched
    // by case, so "Europe" is refused, and the year "1872" is not converted from text to a number.
    const std::vector<Case> cases = {
        {"reading as array",
         [](auto& d) { d["editorial"]["chapters"][0]["furtherReading"] = json::OrderedJson::array(); },
         "editorial.chapters[0].furtherReading"},
        {"missing visual examples", [](auto& d) { d["editorial"]["chapters"][0].erase("visualExamples"); },
         "editorial.chapters[0].visualExamples"},
        {"missing key moments", [](auto& d) { d["editorial"]["chapters"][1].erase("keyMoments"); },
         "editorial.chapters[1].keyMoments"},
        {"connection without source", [](auto& d) { d["connections"][1].erase("sourceURL"); },
         "connections[1].sourceURL"},
        {"catalog portrait without id", [](auto& d) { d["profiles"][0]["portrait"].erase("artworkID"); },
         "profiles[0].portrait.artworkID"},
        {"unknown portrait type", [](auto& d) { d["profiles"][0]["portrait"]["type"] = "painted"; },
         "profiles[0].portrait.type"},
        {"remote artwork lacking a key", [](auto& d) { d["profiles"][2]["portrait"]["artwork"].erase("title"); },
         "profiles[2].portrait.artwork.title"},
        {"moment without id and type",
         [](auto& d) { d["editorial"]["chapters"][0]["keyMoments"][0] = json::OrderedJson::object(); },
         "editorial.chapters[0].keyMoments[0].id"},
        {"capitalised region", [](auto& d) { d["profiles"][0]["regions"][0] = "Europe"; }, "profiles[0].regions[0]"},
        {"unknown accent", [](auto& d) { d["profiles"][0]["accent"] = "green"; }, "profiles[0].accent"},
        {"unknown event kind", [](auto& d) { d["events"][0]["kind"] = "letter"; }, "events[0].kind"},
        {"unknown connection kind", [](auto& d) { d["connections"][0]["kind"] = "marriage"; }, "connections[0].kind"},
        {"unknown section", [](auto& d) { d["editorial"]["chapters"][0]["visualExamples"][0]["section"] = "why"; },
         "editorial.chapters[0].visualExamples[0].section"},
        {"unknown scope", [](auto& d) { d["editorial"]["chapters"][1]["scope"] = "global"; },
         "editorial.chapters[1].scope"},
        {"year as string", [](auto& d) { d["events"][0]["year"] = "1872"; }, "events[0].year"},
        {"URL with a space", [](auto& d) { d["events"][0]["sourceURL"] = "https://a b"; }, "events[0].sourceURL"},
        {"text without japanese", [](auto& d) { d["profiles"][0]["summary"].erase("japanese"); },
         "profiles[0].summary.japanese"},
        {"unknown movement", [](auto& d) { d["profiles"][0]["movement"] = "fauvism"; }, "profiles[0].movement"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed afresh for each case, so edits do not pile up.
        json::OrderedJson document = validJson();
        c.edit(document);
        // An accepted document gives an empty string, in which no path is found, so a case that
        // wrongly decodes fails here too. The second decodeError() call runs when the check fails,
        // to print the actual text.
        EXPECT_NE(decodeError(document).find(c.expected), std::string::npos) << decodeError(document);
    }
}

TEST(ArtHistoryTimelineDocument, ExtraKeysAndNegativeYearsAreAccepted) {
    json::OrderedJson document = validJson();
    document["comment"] = "ignored";
    // Moving the start back to -500 puts the event at -300 inside the range, which the full decode
    // demands. The unknown keys, one at the top level and one inside an event, must simply be
    // skipped.
    document["startYear"] = -500;
    document["events"][0]["year"] = -300;
    document["events"][0]["unknown"] = {{"nested", true}};
    const Document decoded = Document::decode(document.dump());
    EXPECT_EQ(decoded.startYear, -500);
    EXPECT_EQ(decoded.events[0].year, -300);
}

TEST(ArtHistoryTimelineDocument, SchemaVersionTwoDecodesButFailsValidation) {
    json::OrderedJson document = validJson();
    document["schemaVersion"] = 2;
    // The decoder reads the version as an ordinary number and leaves the judgement to validation.
    EXPECT_EQ(decodeOnly(document.dump()).schemaVersion, 2);
    try {
        Document::decode(document.dump());
        // Without this, a decode that returned normally would skip the catch block and the test
        // would pass.
        FAIL() << "expected a validation error";
    } catch (const ValidationError& error) {
        EXPECT_EQ(error.issues(), std::vector<std::string>{"Unsupported timeline schema version 2."});
    }
}

// Fixes the order of the checks: version and year range, duplicate identifiers, profiles, events,
// connections, chapters, chapter regions, then anchors. Inside a chapter the years come first,
// followed by key moments, visual examples, their counts per section and historical images. Adding
// a rule or moving one means changing this list.
TEST(ArtHistoryTimelineDocumentValidation, BrokenFixtureReportsEverySentenceInOrder) {
    // Compared whole, so text, order and count matter. Repeated sentences are intended: an issue
    // is listed per occurrence and not merged, which is why the c-valid range issue and the
    // c-missing anchor issue each appear twice.
    const std::vector<std::string> expected = {
        "Unsupported timeline schema version 2.",
        "Timeline start year must not exceed its end year.",
        "Timeline profile identifiers must be unique.",
        "Timeline event identifiers must be unique.",
        "Timeline connection identifiers must be unique.",
        "Timeline chapter identifiers must be unique.",
        "Profile renoir has a portrait for another artist.",
        "Profile renoir needs nonempty, unique regions.",
        "Event e-ghost references unknown artist nobody.",
        "Event e-ghost references unknown artist nobody2.",
        "Event ev-nosource is outside the timeline range.",
        "Connection c-solo needs at least two unique artists.",
        "Connection c-stranger references an unknown artist.",
        "Connection c-valid is outside the timeline range.",
        "Connection c-valid is outside the timeline range.",
        "Chapter ch-broken has an invalid year range.",
        "Chapter ch-broken references unknown event e-missing.",
        "Chapter ch-broken references unknown connection c-missing-key.",
        "Chapter ch-broken visual example is not a key moment.",
        "Chapter ch-broken visual example references unknown connection c-missing-key.",
        "Chapter ch-broken visual example references unknown event e-missing.",
        "Chapter ch-broken visual event ev-nosource needs artwork and source.",
        "Chapter ch-broken repeats visual examples.",
        "Chapter ch-broken needs two or three change visual examples.",
        "Chapter ch-broken needs two or three lookFor visual examples.",
        "Chapter ch-broken: Historical image img has incomplete text or attribution.",
        "Chapter ch-broken: Historical image img has invalid pixel dimensions.",
        "Chapter ch-broken repeats historical image identifiers.",
        "Chapter ch-broken has an invalid year range.",
        "Chapter ch-broken needs nonempty, unique regions.",
        "Editorial anchor references unknown connection c-missing.",
        "Editorial anchor references unknown connection c-missing.",
    };
    const std::string text = fixture("broken-timeline.json");
    EXPECT_EQ(decodeOnly(text).validationIssues(), expected);
    // The exception must carry the same complete list as the direct call, not just the first
    // issue.
    try {
        Document::decode(text);
        FAIL() << "expected a validation error";
    } catch (const ValidationError& error) {
        EXPECT_EQ(error, ValidationError("", expected));
    }
}

// A small valid document to break one rule at a time.
Document validDocument() { return Document::decode(fixture("valid-timeline.json")); }

// Edits the decoded struct rather than the JSON, so a rule can be broken without passing through
// the decoder. An empty expected list means the edit must stay valid, which marks the accepted
// side of a limit.
TEST(ArtHistoryTimelineDocumentValidation, SingleRuleEdgeCases) {
    using Edit = std::function<void(Document&)>;
    struct Case {
        const char* name;
        Edit edit;
        std::vector<std::string> expected;
    };
    // The explicit reference return type matters: with plain deduction the lambda would return a
    // copy, and the edits made through it would be lost.
    auto chapter = [](Document& d) -> Document::Chapter& { return d.editorial.chapters[0]; };
    // Removing either the artwork or the source from a visual event gives the same sentence, as
    // both are needed. The first chapter starts with two change and two lookFor examples, so
    // dropping the last leaves one lookFor, below the minimum of two. The overview chapter is
    // excused from those counts until its last historical image is taken away; then both count
    // sentences appear.
    const std::vector<Case> cases = {
        {"years on the bounds are inside",
         [](Document& d) {
             // Both limits are inclusive: an event on the first year, a connection on the last and
             // a chapter filling the whole range raise nothing.
             d.events[0].year = d.startYear;
             d.connections[0].year = d.endYear;
             d.editorial.chapters[0].startYear = d.startYear;
             d.editorial.chapters[0].endYear = d.endYear;
         },
         {}},
        {"one artist twice needs two artists",
         [](Document& d) {
             // Two entries but one distinct artist; the rule counts distinct ids.
             d.connections[0].artistIDs = {"monet", "monet"};
         },
         {"Connection c-grenouillere needs at least two unique artists."}},
        {"one artist twice and a second passes",
         [](Document& d) {
             // The repeated id is not itself an issue: three entries give two distinct artists,
             // which is enough.
             d.connections[0].artistIDs = {"monet", "monet", "renoir"};
         },
         {}},
        {"unknown artist hides the year",
         [](Document& d) {
             d.connections[0].artistIDs = {"monet", "nobody"};
             // The unknown artist is reported first and ends the checks for this connection, so
             // the far-off year adds no second sentence.
             d.connections[0].year = 3000;
         },
         {"Connection c-grenouillere references an unknown artist."}},
        {"catalog portrait never conflicts",
         [](Document& d) { d.profiles[2].portrait = ArtHistoryPortrait::catalogArtwork("someone-else"); },
         {}},
        {"artwork without source",
         [&](Document& d) { d.events[2].sourceURL.reset(); },
         {"Chapter ch-impressionism visual event renoir-moulin needs artwork and source."}},
        {"source without artwork",
         [&](Document& d) { d.events[2].artworkID.reset(); },
         {"Chapter ch-impressionism visual event renoir-moulin needs artwork and source."}},
        {"one moment in both sections",
         [&](Document& d) {
             // Still a lookFor example, so the counts stay at two and two. The moment is already
             // used under change, and a different section does not make it a new one.
             chapter(d).visualExamples[3] = {ArtHistoryTimelineChapterInsightSection::lookFor,
                                             ArtHistoryTimelineMomentReference::event("monet-impression")};
         },
         {"Chapter ch-impressionism repeats visual examples."}},
        {"two change and three look-for examples",
         [&](Document& d) {
             // A visual example must also be a key moment, so the event is added to both lists.
             // Three lookFor examples is the upper limit.
             chapter(d).keyMoments.push_back(ArtHistoryTimelineMomentReference::event("hokusai-wave"));
             chapter(d).visualExamples.push_back({ArtHistoryTimelineChapterInsightSection::lookFor,
                                                  ArtHistoryTimelineMomentReference::event("hokusai-wave")});
         },
         {}},
        {"four change examples",
         [&](Document& d) {
             // Moving all four to change gives counts of four and zero, so one section is over the
             // limit and the other under it, and both are reported.
             for (auto& e : chapter(d).visualExamples) e.section = ArtHistoryTimelineChapterInsightSection::change;
         },
         {"Chapter ch-impressionism needs two or three change visual examples.",
          "Chapter ch-impressionism needs two or three lookFor visual examples."}},
        {"one look-for example",
         [&](Document& d) { chapter(d).visualExamples.pop_back(); },
         {"Chapter ch-impressionism needs two or three lookFor visual examples."}},
        {"exempt chapter without the reception topic",
         [](Document& d) { d.editorial.chapters[1].historicalImages.pop_back(); },
         {"Chapter ch-world needs two or three change visual examples.",
          "Chapter ch-world needs two or three lookFor visual examples."}},
        {"overview chapters need regions too",
         [](Document& d) {
             // Covers the uniqueness half of the region rule; the empty profile list below covers
             // the other half with the same wording.
             d.editorial.chapters[1].regions = {ArtHistoryTimelineRegion::europe, ArtHistoryTimelineRegion::europe};
         },
         {"Chapter ch-world needs nonempty, unique regions."}},
        {"chapter wider than the timeline",
         [](Document& d) { d.editorial.chapters[1].endYear = d.endYear + 1; },
         {"Chapter ch-world has an invalid year range."}},
        {"inverted chapter",
         [](Document& d) { std::swap(d.editorial.chapters[0].startYear, d.editorial.chapters[0].endYear); },
         {"Chapter ch-impressionism has an invalid year range."}},
        {"empty profile regions",
         [](Document& d) { d.profiles[0].regions.clear(); },
         {"Profile monet needs nonempty, unique regions."}},
        {"chapter issues before region issues before anchors",
         [](Document& d) {
             // The edits are made in a different order from the expected issues, to show that the
             // validator sets the order. The first chapter's region issue comes after the second
             // chapter's year issue, so regions are checked in a separate pass once the chapters
             // are done.
             d.editorial.anchorConnectionIDs = {"nowhere"};
             d.editorial.chapters[0].regions.clear();
             d.editorial.chapters[1].startYear = d.startYear - 1;
             d.editorial.chapters[0].keyMoments.push_back(ArtHistoryTimelineMomentReference::event("lost"));
         },
         {"Chapter ch-impressionism references unknown event lost.", "Chapter ch-world has an invalid year range.",
          "Chapter ch-impressionism needs nonempty, unique regions.",
          "Editorial anchor references unknown connection nowhere."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document per case keeps one edit from affecting the next.
        Document document = validDocument();
        c.edit(document);
        EXPECT_EQ(document.validationIssues(), c.expected);
    }
}

// With a start of 1950 and an end of 1800 no year can lie inside, so the events and connections
// with known artists are reported as outside, along with both chapters. The range issue itself
// does not stop the later checks.
TEST(ArtHistoryTimelineDocumentValidation, InvertedRangeMakesEveryKnownYearOutside) {
    Document document = validDocument();
    document.startYear = 1950;
    document.endYear = 1800;
    // This event gets the artist sentence alone, since an unknown artist hides the year for events
    // just as it does for connections.
    document.events[1].artistID = "ghost";
    const auto issues = document.validationIssues();
    const std::vector<std::string> expected = {
        "Timeline start year must not exceed its end year.",
        "Event monet-impression is outside the timeline range.",
        "Event monet-giverny references unknown artist ghost.",
        "Event renoir-moulin is outside the timeline range.",
        "Event hokusai-wave is outside the timeline range.",
        "Connection c-grenouillere is outside the timeline range.",
        "Connection c-japonisme is outside the timeline range.",
        "Chapter ch-impressionism has an invalid year range.",
        "Chapter ch-world has an invalid year range.",
    };
    EXPECT_EQ(issues, expected);
}

}  // namespace

namespace {

// Unnamed namespace blocks in one source file are the same namespace, so Document and
// validDocument() are visible here. The bundled document must equal the valid fixture, so a change
// to one has to be made in the other.
TEST(ArtHistoryTimelineDocument, LoadsFromTheResourceBundle) {
    const std::string fixtures = std::string(OVRA_TESTS_DIR) + "/core/arthistory/fixtures/";
    const ovra::ResourceBundle bundle(fixtures + "bundle/OvraCore_OvraCore.bundle");
    EXPECT_EQ(Document::load(bundle), validDocument());

    const ovra::ResourceBundle empty(fixtures + "empty-bundle/OvraCore_OvraCore.bundle");
    try {
        Document::load(empty);
        FAIL() << "expected resourceNotFound";
    } catch (const ovra::CatalogError& error) {
        EXPECT_EQ(error.kind(), ovra::CatalogError::Kind::resourceNotFound);
    }
    // A bundle that is absent altogether must also give a CatalogError; unlike the empty bundle
    // above, its kind is not checked here.
    EXPECT_THROW(Document::load(ovra::ResourceBundle::absent("no bundle")), ovra::CatalogError);
}

}  // namespace
