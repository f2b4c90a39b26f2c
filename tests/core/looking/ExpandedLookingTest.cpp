/*
 * Covers the looking exercises from content to saved answers. Points and raw enum names are the
 * small values that the rest is built from; the catalog looks up experiences by artwork id, and
 * records of finished exercises are collected in a journal that is saved to and queried. Each save
 * returns a new journal, so callers must keep the result. Decoding is stricter than construction
 * about shape but leaves response text alone, and a decoding failure is checked by the key path it
 * reports.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "looking/ExpandedLookRecord.hpp"
#include "looking/ExpandedLookingCatalog.hpp"
#include "looking/LookingJson.hpp"
#include "core/support/JsonErrorPath.hpp"

using namespace ovra;

namespace {

// Both languages get the same string, since these tests never depend on which one is shown.
LocalizedText text(const char* en) { return LocalizedText{en, en}; }

// Cards keep the given order and repeated contexts are not merged, which lets a test build a
// reframe with two cards for one context.
ReframeExperience reframeOf(std::string artwork, std::vector<ReframeContext> contexts) {
    ReframeExperience reframe{std::move(artwork), {}};
    for (const ReframeContext context : contexts) {
        // text() reads up to a terminating null, so the raw value must point at null-terminated
        // characters.
        reframe.cards.push_back({context, text(rawValue(context).data()), text("again"), LookingPoint(0.5, 0.5), {}});
    }
    return reframe;
}

// The id and the artwork list are what lookups use; the other fields are fillers in declaration
// order, because this is positional initialisation.
ComparisonExperience comparisonOf(std::string id, std::vector<std::string> artworks) {
    return ComparisonExperience{
        std::move(id),      std::move(artworks), text("theme"), text("prompt"), {}, LookingPoint(0, 0),
        LookingPoint(1, 1), text("o"),           text("f"),     text("i"),      {}};
}

}  // namespace

// Values outside 0 to 1 move to the nearer end, so (-0.2, 1.5) becomes (0, 1). NaN is not clamped
// to either end, so code that reads a point can still meet it.
TEST(LookingPoint, ClampsEachCoordinateAndKeepsNaN) {
    struct Case {
        double x, y, expectedX, expectedY;
    };
    const Case cases[] = {
        {-0.2, 1.5, 0, 1}, {0, 1, 0, 1}, {0.25, 0.75, 0.25, 0.75}, {-0.0, 2, 0, 1}, {1e300, -1e300, 1, 0},
    };
    for (const Case& c : cases) {
        const LookingPoint point(c.x, c.y);
        EXPECT_EQ(point.x(), c.expectedX);
        EXPECT_EQ(point.y(), c.expectedY);
        // Negative zero compares equal to zero, so the checks above cannot see it; the sign bit
        // can.
        EXPECT_FALSE(std::signbit(point.x())) << "clamped zero is positive";
    }
    // NaN is unequal even to itself, so it has to be tested with isnan.
    const LookingPoint nan(std::numeric_limits<double>::quiet_NaN(), 0.5);
    EXPECT_TRUE(std::isnan(nan.x()));
    EXPECT_EQ(nan.y(), 0.5);
}

TEST(LookingPoint, DecodingClampsAndRequiresBothNumbers) {
    // An out-of-range number in JSON is clamped like one given to the constructor, and is not
    // treated as an error.
    const LookingPoint point =
        json::decode(R"({"x": 2, "y": -1})", [](const json::Value& v) { return looking::decodeLookingPoint(v); });
    EXPECT_EQ(point, LookingPoint(1, 0));
    // A missing coordinate is an error at that key's path, not a default of zero.
    EXPECT_TRUE(::ovra::fixtures::failsAtKeyPath(
        [] { json::decode(R"({"x": 0.5})", [](const json::Value& v) { return looking::decodeLookingPoint(v); }); },
        "y"));
    // A number written as a string is refused, not converted.
    EXPECT_TRUE(::ovra::fixtures::failsAtKeyPath(
        [] {
            json::decode(R"({"x": "0.5", "y": 0})",
                         [](const json::Value& v) { return looking::decodeLookingPoint(v); });
        },
        "x"));
}

// Raw names match by exact case, with no lenient fallback. The counts make adding or removing a
// case a deliberate step, since they fail until they are updated.
TEST(ExpandedLookingVocabulary, RawValuesMatchExactly) {
    EXPECT_EQ(enumFromRaw<ExpandedLookKind>("personalAtlas"), ExpandedLookKind::personalAtlas);
    EXPECT_EQ(enumFromRaw<ExpandedLookKind>("personalatlas"), std::nullopt);
    EXPECT_EQ(enumFromRaw<ExpandedLookKind>("PersonalAtlas"), std::nullopt);
    EXPECT_EQ(allCases<ReframeContext>().size(), 5u);
    EXPECT_EQ(allCases<ReframeChange>().size(), 5u);
    EXPECT_EQ(allCases<ExpandedLookKind>().size(), 7u);
    EXPECT_EQ(allCases<AnotherEyeRole>().size(), 5u);
    EXPECT_EQ(allCases<PersonalAtlasConnection>().size(), 5u);
    EXPECT_EQ(allCases<PersonalAtlasTheme>().size(), 4u);
    EXPECT_EQ(allCases<MakeToSeeActivityKind>().size(), 6u);
}

TEST(ExpandedLookingCatalog, LookupsTakeTheFirstMatchAndCompareExactly) {
    // Two reframes share the id "a", one comparison has "a" in second place, and one lists "d"
    // twice. Each of these drives a lookup rule checked below.
    const ExpandedLookingCatalog catalog(
        {reframeOf("a", {ReframeContext::title}), reframeOf("a", {ReframeContext::symbol, ReframeContext::symbol})},
        {comparisonOf("one", {"a", "b"}), comparisonOf("two", {"c", "a"}), comparisonOf("twice", {"d", "d"})}, {}, {},
        {}, {});

    ASSERT_NE(catalog.reframe("a"), nullptr);
    EXPECT_EQ(catalog.reframe("a")->cards.front().context, ReframeContext::title);
    EXPECT_EQ(catalog.reframe("A"), nullptr);
    EXPECT_EQ(catalog.reframe("unknown"), nullptr);
    // The second reframe for "a" does have a symbol card, but the lookup stops at the first entry
    // and does not merge the two.
    EXPECT_EQ(catalog.reframe("a")->card(ReframeContext::symbol), nullptr);
    // Comparing addresses shows two things: the first of two equal contexts wins, and the result
    // points into the catalog's own storage, so it must not outlive the catalog.
    EXPECT_EQ(catalog.reframes()[1].card(ReframeContext::symbol), &catalog.reframes()[1].cards[0]);

    // An artwork matches in any position of a comparison, and the matches keep catalog order.
    const auto ofA = catalog.comparisons("a");
    ASSERT_EQ(ofA.size(), 2u);
    EXPECT_EQ(ofA[0]->id, "one");
    EXPECT_EQ(ofA[1]->id, "two");
    // An artwork listed twice in one comparison still yields that comparison once.
    EXPECT_EQ(catalog.comparisons("d").size(), 1u);
    EXPECT_TRUE(catalog.comparisons("e").empty());
    // "b" appears in a comparison but has no reframe, so one kind of content is enough.
    EXPECT_TRUE(catalog.hasExperience("b"));
    EXPECT_FALSE(catalog.hasExperience("e"));

    EXPECT_EQ(ExpandedLookingCatalog::empty().reframe("a"), nullptr);
    EXPECT_TRUE(ExpandedLookingCatalog::empty().comparisons("a").empty());
}

// Guards the built-in content, whose parts refer to each other by artwork id and position. The
// sizes are asserted first because the code below indexes into these lists.
TEST(ExpandedLookingCatalog, CuratedContentHasItsFixedShape) {
    const ExpandedLookingCatalog& curated = ExpandedLookingCatalog::curated();
    ASSERT_EQ(curated.reframes().size(), 4u);
    ASSERT_EQ(curated.comparisons().size(), 4u);
    ASSERT_EQ(curated.anotherEyes().size(), 4u);
    ASSERT_EQ(curated.wholeDetails().size(), 4u);
    ASSERT_EQ(curated.museumModes().size(), 3u);
    ASSERT_EQ(curated.makeToSee().size(), 4u);

    std::vector<std::string> principal;
    for (const auto& reframe : curated.reframes()) {
        principal.push_back(reframe.artworkID);
        ASSERT_EQ(reframe.cards.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            // Cards must follow the declaration order of the contexts, so reordering the enum also
            // means reordering the content.
            EXPECT_EQ(reframe.cards[i].context, allCases<ReframeContext>()[i]);
            ASSERT_EQ(reframe.cards[i].sources.size(), 1u);
        }
    }
    // There are four reframed artworks but three museum modes; the third artwork is the one
    // without a mode, so callers must handle a null result.
    EXPECT_EQ(curated.museumMode(principal[2]), nullptr);
    EXPECT_NE(curated.museumMode(principal[3]), nullptr);

    // The set merges artworks used by both reframes and comparisons. The total of eight counts
    // each artwork once, and each must be reachable through hasExperience.
    std::set<std::string> all(principal.begin(), principal.end());
    for (const auto& comparison : curated.comparisons()) {
        // The undecided answer has to stay last among the choices, with exactly this text.
        EXPECT_EQ(comparison.choices.back(), (LocalizedText{"I’m not sure yet", "まだ分からない"}));
        EXPECT_EQ(comparison.sources.size(), 2u);
        all.insert(comparison.artworkIDs.begin(), comparison.artworkIDs.end());
    }
    EXPECT_EQ(curated.comparisons()[1].id, "moving-skies");
    EXPECT_EQ(curated.comparisons()[2].id, "figure-and-field");
    EXPECT_EQ(curated.comparisons()[3].id, "flat-and-deep");
    EXPECT_EQ(all.size(), 8u);
    for (const std::string& id : all) EXPECT_TRUE(curated.hasExperience(id)) << id;
    EXPECT_FALSE(curated.hasExperience("not-an-artwork"));

    const std::vector<std::pair<const char*, AnotherEyeRole>> readings = {
        {"conservator-strokes", AnotherEyeRole::conservator},    {"child-windows", AnotherEyeRole::child},
        {"historian-tronie", AnotherEyeRole::artHistorian},      {"editor-gap", AnotherEyeRole::ovraEditor},
        {"conservator-pentimenti", AnotherEyeRole::conservator}, {"viewer-bread", AnotherEyeRole::viewer},
        {"historian-mirror", AnotherEyeRole::artHistorian},      {"child-dog", AnotherEyeRole::child},
    };
    // Runs on across experiences, so the expected list is one flat sequence in content order.
    std::size_t i = 0;
    for (const auto& experience : curated.anotherEyes()) {
        for (const auto& reading : experience.readings) {
            // Stops the test before an extra reading would index past the end of the expected
            // list.
            ASSERT_LT(i, readings.size());
            EXPECT_EQ(reading.id, readings[i].first);
            EXPECT_EQ(reading.role, readings[i].second);
            // Conservator, art historian and editor readings must name a source; viewer and child
            // readings must not have one.
            const bool expert = reading.role != AnotherEyeRole::viewer && reading.role != AnotherEyeRole::child;
            EXPECT_EQ(reading.source.has_value(), expert) << reading.id;
            ++i;
        }
    }
    // The follow-up of the last cue is one shared text.
    const auto& modes = curated.museumModes();
    EXPECT_EQ(modes[0].cues.back().followUp, modes[1].cues.back().followUp);
    EXPECT_EQ(modes[0].cues.back().followUp, modes[2].cues.back().followUp);
}

// Trimming happens in the constructor, where a response of only white space becomes no response.
// Decoding bypasses it, so saved text comes back exactly as written, and a decoded response may be
// blank. Coordinates are still clamped on decoding, so 1.4 becomes 1. The identifier is written in
// lower case in the JSON and equals the one parsed from upper case.
TEST(ExpandedLookRecord, ConstructionTrimsResponsesButDecodingKeepsThem) {
    const Uuid id = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    const ExpandedLookRecord record(id, ExpandedLookKind::reframe, {"a"}, "a", std::string(" \n"),
                                    std::string(" two words "), std::string(""), std::nullopt, std::nullopt,
                                    std::nullopt, ReferenceDate{0});
    EXPECT_EQ(record.initialResponse(), std::nullopt);
    EXPECT_EQ(record.finalResponse(), "two words");
    EXPECT_EQ(record.selection(), "");

    const auto journal = looking::decodeExpandedLookJournal(
        R"({"records": [{"id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "kind": "reframe", "artworkIDs": ["a"],
            "experienceID": "a", "initialResponse": "  ", "point": {"x": 1.4, "y": 0.2}, "completedAt": 5}]})");
    ASSERT_EQ(journal.records().size(), 1u);
    EXPECT_EQ(journal.records()[0].initialResponse(), "  ");
    EXPECT_EQ(journal.records()[0].id(), id);
    EXPECT_EQ(journal.records()[0].point(), LookingPoint(1, 0.2));
}

TEST(ExpandedLookJournal, QueriesKeepRecencyAndSavedOrder) {
    // Identifiers are made from n, so each record has its own predictable one, and the order of
    // results can be read from the identifiers alone.
    auto record = [](std::uint64_t n, ExpandedLookKind kind, std::vector<std::string> artworks, double at,
                     std::optional<std::string> selection = std::nullopt) {
        return ExpandedLookRecord(Uuid::version4(n, n), kind, std::move(artworks), "x", std::nullopt, std::nullopt,
                                  std::move(selection), std::nullopt, std::nullopt, std::nullopt, ReferenceDate{at});
    };
    // Records are compared by identifier: a NaN date makes a record unequal to itself.
    auto ids = [](const std::vector<ExpandedLookRecord>& records) {
        std::vector<std::string> out;
        for (const auto& r : records) out.push_back(r.id().text());
        return out;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto first = record(1, ExpandedLookKind::compare, {"a", "b"}, 10);
    // Shares its date with the record before it to test ties, and lists its artwork twice to test
    // that a query returns a record once.
    const auto sameTime = record(2, ExpandedLookKind::reframe, {"a", "a"}, 10);
    // Saved after the undated record, so placing it before that one proves that missing dates are
    // moved to the end, not left where they were saved.
    const auto earlierSavedLater = record(3, ExpandedLookKind::personalAtlas, {"c"}, 5, "home");
    const auto undated = record(4, ExpandedLookKind::personalAtlas, {"c"}, nan, "home");
    const auto capital = record(5, ExpandedLookKind::personalAtlas, {"c"}, 20, "Home");
    const auto noSelection = record(6, ExpandedLookKind::personalAtlas, {"c"}, 21);
    const auto otherKind = record(7, ExpandedLookKind::reframe, {"c"}, 22, "home");
    const auto latest = record(8, ExpandedLookKind::reframe, {"d"}, 30);

    ExpandedLookJournal journal = ExpandedLookJournal::empty();
    for (const auto& r : {first, sameTime, undated, earlierSavedLater, capital, noSelection, otherKind, latest}) {
        // Saving leaves the journal it is called on unchanged, so without the assignment the new
        // record would be lost.
        journal = journal.saving(r);
    }
    EXPECT_EQ(ExpandedLookJournal::empty().saving(first).records(), std::vector{first});

    // Newest first, and equal dates keep the order they were saved in. A NaN date goes last. It
    // needs its own rule in the comparison, because a plain less-than on NaN breaks the ordering
    // that sorting relies on.
    EXPECT_EQ(ids(journal.recordsByRecency()),
              ids({latest, otherKind, noSelection, capital, first, sameTime, earlierSavedLater, undated}));
    EXPECT_EQ(ids(journal.records("a")), ids({first, sameTime}));
    EXPECT_EQ(ids(journal.records("b")), ids({first}));
    // A record counts for the atlas when its kind is personalAtlas and its selection is exactly
    // the theme's raw name. That drops "Home" for its capital, the record with no selection, and
    // the reframe record that also says "home".
    EXPECT_EQ(ids(journal.atlasRecords(PersonalAtlasTheme::home)), ids({earlierSavedLater, undated}));

    // Saving appends and never replaces, so the same identifier can occur twice in a journal.
    const auto twice = ExpandedLookJournal::empty().saving(first).saving(first);
    EXPECT_EQ(twice.records().size(), 2u);
}

// One bad record makes the whole journal fail, even after a valid one, and the path points at the
// bad value with a zero-based index. Optional keys may be absent, but a point that is present
// needs both coordinates.
TEST(ExpandedLookJournal, DecodingFailsWholeWithTheKeyPath) {
    EXPECT_TRUE(looking::decodeExpandedLookJournal(R"({"records": []})").records().empty());
    const std::string valid =
        R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "kind": "reframe", "artworkIDs": [], "experienceID": "x", "completedAt": 0})";
    struct Case {
        std::string json;
        std::string path;
    };
    const Case cases[] = {
        {"{}", "records"},
        {R"({"records": {}})", "records"},
        {R"({"records": [)" + valid +
             R"(, {"kind": "reframe", "artworkIDs": [], "experienceID": "x", "completedAt": 0}]})",
         "records[1].id"},
        {R"({"records": [{"id": "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}", "kind": "reframe", "artworkIDs": [], "experienceID": "x", "completedAt": 0}]})",
         "records[0].id"},
        {R"({"records": [{"id": "E621E1F8C36C495A93FC0C247A3E6E5F", "kind": "reframe", "artworkIDs": [], "experienceID": "x", "completedAt": 0}]})",
         "records[0].id"},
        {R"({"records": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "kind": "another-eye", "artworkIDs": [], "experienceID": "x", "completedAt": 0}]})",
         "records[0].kind"},
        {R"({"records": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "kind": "reframe", "artworkIDs": [], "experienceID": "x"}]})",
         "records[0].completedAt"},
        {R"({"records": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "kind": "reframe", "artworkIDs": [], "experienceID": "x", "point": {"x": 1}, "completedAt": 0}]})",
         "records[0].point.y"},
        {R"({"records": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "kind": "reframe", "artworkIDs": "a", "experienceID": "x", "completedAt": 0}]})",
         "records[0].artworkIDs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_TRUE(::ovra::fixtures::failsAtKeyPath([&] { looking::decodeExpandedLookJournal(c.json); }, c.path));
    }
}

// Either letter case is read, but writing gives upper case, so text comparisons should use the
// written form. Braces, a prefix, missing or misplaced hyphens and non-hexadecimal letters are
// refused, not repaired.
TEST(Uuid, ParsesOnlyTheStandardFormAndWritesUpperCase) {
    EXPECT_EQ(Uuid::parse("e621e1f8-C36C-495a-93FC-0c247a3e6e5f")->text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    for (const char* bad : {"", "urn:uuid:e621e1f8-c36c-495a-93fc-0c247a3e6e5f",
                            "{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}", "e621e1f8c36c495a93fc0c247a3e6e5f",
                            "e621e1f8-c36c-495a-93fc-0c247a3e6e5g", "e621e1f8-c36c-495a-93fc0-c247a3e6e5f"}) {
        EXPECT_EQ(Uuid::parse(bad), std::nullopt) << bad;
    }
    // With all bits set in the input, only the forced bits can differ from F. Character 14 is the
    // version digit, 4. Character 19 has its top two bits forced to 10, and the two remaining ones
    // make 1011, which is B.
    const Uuid v4 = Uuid::version4(~0ull, ~0ull);
    EXPECT_EQ(v4.text()[14], '4');
    EXPECT_EQ(v4.text()[19], 'B');
}
