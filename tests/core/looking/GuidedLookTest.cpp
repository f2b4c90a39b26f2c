/*
 * Follows guided looks from the seed file to the user's saved journal. The helpers paste together
 * JSON for a file, a look and a step, so each case can spoil one value and check the key path
 * reported for it. Decoded looks go into a catalog keyed by artwork id; finished looks become
 * records whose identifier comes from artwork and time, and the journal answers newest-first
 * queries over them. Encoding is compared with exact text where the key order and number format
 * matter, and by a round trip elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "looking/GuidedLookRecord.hpp"
#include "looking/LookingJson.hpp"
#include "core/support/JsonErrorPath.hpp"

using namespace ovra;

namespace {

// A localized text in JSON form, reused wherever one is required. It is a character pointer, so
// one side of a concatenation has to be a std::string first; adding two pointers does not compile.
const char* const text = R"({"en": "e", "ja": "j"})";

std::string file(const std::string& artworks) { return R"({"artworks": )" + artworks + "}"; }

// Produces a complete look, so that a case has a single fault: the one passed in through the
// arguments.
std::string look(const std::string& tools, const std::string& points = "[]",
                 const std::string& backgroundKind = "history") {
    return std::string(R"({"attentionPoints": )") + points + R"(, "tools": )" + tools +
           R"(, "background": {"kind": ")" + backgroundKind + R"(", "fact": )" + text + R"(, "invitation": )" + text +
           R"(}, "closingPrompt": )" + text + R"(, "sources": []})";
}

// The extra text goes straight after the last value, so it must start with a comma or be empty.
// Each step has the same id, which is allowed.
std::string step(const std::string& extra, const std::string& kind = "focus") {
    return std::string(R"({"id": "s", "kind": ")") + kind + R"(", "prompt": )" + text + R"(, "observation": )" + text +
           extra + "}";
}

}  // namespace

TEST(GuidedLookFile, ReadsTheSeedFileShape) {
    EXPECT_TRUE(looking::decodeGuidedLookFile(file("{}")).empty());

    // The first step has x without y and an explicit null, the second has none of the optional
    // keys. Null and absent both decode to no value, and each coordinate is optional on its own,
    // unlike those of an attention point.
    const auto looks = looking::decodeGuidedLookFile(
        file(R"({"a": )" + look("[" + step(R"(, "x": 0.25, "interpretation": null)") + ", " + step("") + "]") + "}"));
    ASSERT_EQ(looks.size(), 1u);
    const GuidedLookCatalog catalog(looks);
    const GuidedLook* found = catalog.guidedLook("a");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->tools.size(), 2u);
    EXPECT_EQ(found->tools[0].x, 0.25);
    EXPECT_EQ(found->tools[0].y, std::nullopt);
    EXPECT_EQ(found->tools[0].interpretation, std::nullopt);
    // Step ids need not be unique within a look, so they cannot serve as keys.
    EXPECT_EQ(found->tools[0].id, found->tools[1].id);
    EXPECT_EQ(catalog.guidedLook("A"), nullptr);
    EXPECT_EQ(catalog.artworkIDsWithGuidedLooks(), (std::set<std::string>{"a"}));
    EXPECT_EQ(GuidedLookCatalog::empty().guidedLook("a"), nullptr);
}

// No partial result is kept: a good look for "a" does not save a file whose "b" is broken. Kinds
// must match exactly, so "Focus", "artistlife" and "artist-life" all fail. For a required note,
// null is as bad as a missing key. "b" lacks several keys, and the path names attentionPoints, the
// first one that is read.
TEST(GuidedLookFile, ABadValueFailsTheWholeFile) {
    struct Case {
        std::string json;
        std::string path;
    };
    const std::string point = R"({"id": "p", "x": 0, "y": 0, "note": )" + std::string(text) + "}";
    const Case cases[] = {
        {"{}", "artworks"},
        {file(R"({"a": )" + look("[" + step("", "Focus") + "]") + "}"), "artworks.a.tools[0].kind"},
        {file(R"({"a": )" + look("[" + step("", "zoom") + "]") + "}"), "artworks.a.tools[0].kind"},
        {file(R"({"a": )" + look("[]", "[]", "artistlife") + "}"), "artworks.a.background.kind"},
        {file(R"({"a": )" + look("[]", "[]", "artist-life") + "}"), "artworks.a.background.kind"},
        {file(R"({"a": )" + look("[]", R"([{"id": "p", "x": 0, "y": 0}])") + "}"),
         "artworks.a.attentionPoints[0].note"},
        {file(R"({"a": )" + look("[]", R"([{"id": "p", "x": 0, "y": 0, "note": null}])") + "}"),
         "artworks.a.attentionPoints[0].note"},
        {file(R"({"a": )" + look("[]", "[" + point + "]") + R"(, "b": {"tools": []}})"), "artworks.b.attentionPoints"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_TRUE(::ovra::fixtures::failsAtKeyPath([&] { looking::decodeGuidedLookFile(c.json); }, c.path));
    }
}

TEST(GuidedLookFile, WritesTheShapeItReads) {
    const GuidedLook::ToolStep bare{"s",          LookingToolKind::light, {"p", "p"},  {"o", "o"},
                                    std::nullopt, std::nullopt,           std::nullopt};
    // Optional fields without a value are left out of the output instead of being written as null,
    // and the keys keep a fixed order.
    EXPECT_EQ(json::dump(looking::encode(bare)),
              R"({"id":"s","kind":"light","prompt":{"en":"p","ja":"p"},"observation":{"en":"o","ja":"o"}})");

    const std::string source = R"({"id": "src", "title": "T", "publisher": "P", "url": "https://example.org/a"})";
    // The step has y but no x, and the look has a point and a source, so the round trip also
    // covers fields the other cases leave empty.
    const std::string original = file(
        R"({"a": {"attentionPoints": [{"id": "p", "x": 0.5, "y": 1, "note": )" + std::string(text) +
        R"(}], "tools": [)" + step(R"(, "y": 0.75)") + R"(], "background": {"kind": "artistLife", "fact": )" + text +
        R"(, "invitation": )" + text + R"(}, "closingPrompt": )" + text + R"(, "sources": [)" + source + "]}}");
    const auto decoded = looking::decodeGuidedLookFile(original);
    const std::string written = looking::encodeGuidedLookFile(decoded);
    // The written text has no spaces between tokens and so differs from the input; comparing the
    // decoded values is what shows that nothing was lost.
    EXPECT_EQ(looking::decodeGuidedLookFile(written), decoded);
    EXPECT_NE(written.find(R"("background":{"kind":"artistLife")"), std::string::npos) << written;
}

// The identifier is the artwork id, an @ and the seconds in plain decimal form, with at least one
// digit after the point and no exponent. So 1e16 is written out with all its zeros and 1e-7
// becomes 0.0000001. Negative zero keeps its sign. Another number format would give saved records
// different identifiers.
TEST(GuidedLookRecord, IdentifierUsesPlainSecondsSince2001) {
    struct Case {
        double seconds;
        const char* id;
    };
    const Case cases[] = {
        {0, "a@0.0"},
        {-31536000, "a@-31536000.0"},
        {700000000.25, "a@700000000.25"},
        {1e16, "a@10000000000000000.0"},
        {1e-7, "a@0.0000001"},
        {-0.0, "a@-0.0"},
    };
    for (const Case& c : cases) {
        const GuidedLookRecord record("a", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}, std::nullopt,
                                      std::nullopt, std::nullopt, std::nullopt, ReferenceDate{c.seconds});
        EXPECT_EQ(record.id(), c.id);
    }
    // 978307200 is the Unix time of 1 January 2001 UTC, where the reference count starts at zero.
    EXPECT_EQ(ReferenceDate::fromUnixSeconds(978307200).secondsSince2001, 0);
}

TEST(GuidedLookRecord, ConstructionTrimsTextsDecodingDoesNot) {
    // The note and the final response hold only white space and become absent; the initial
    // response loses its outer spaces.
    const GuidedLookRecord blank("a", std::nullopt, std::nullopt, std::nullopt, std::string(" \n"), {},
                                 std::string(" x "), std::string("\t"), std::nullopt, std::nullopt, ReferenceDate{0});
    EXPECT_FALSE(blank.hasWrittenNote());
    EXPECT_EQ(blank.reframeInitialResponse(), "x");
    EXPECT_EQ(blank.reframeFinalResponse(), std::nullopt);

    const auto journal = looking::decodeGuidedLookJournal(
        R"({"records": [{"artworkId": "a", "note": " \n", "tools": [], "completedAt": 1}]})");
    // A decoded note keeps its white space and still counts as written, so the same text gives
    // different answers depending on how the record was made.
    EXPECT_TRUE(journal.records()[0].hasWrittenNote());
    EXPECT_EQ(journal.artworkIDsWithNotes(), (std::set<std::string>{"a"}));
    EXPECT_TRUE(GuidedLookJournal().saving(blank).artworkIDsWithNotes().empty());
}

TEST(GuidedLookJournal, NewestFirstQueries) {
    auto record = [](const char* artwork, double at, std::optional<std::string> note = std::nullopt) {
        return GuidedLookRecord(artwork, std::nullopt, std::nullopt, std::nullopt, std::move(note),
                                {LookingToolKind::focus}, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                ReferenceDate{at});
    };
    const auto a1 = record("a", 1);
    const auto a2 = record("a", 2, "seen");
    const auto b1 = record("b", 1.5);
    // Same artwork and time as a2, and therefore the same identifier, but no note. The missing
    // note is what lets the checks below tell the two apart.
    const auto aSame = record("a", 2);
    const auto journal = GuidedLookJournal::empty().saving(a1).saving(a2).saving(b1).saving(aSame);

    // Among equal times the record saved first comes first, so a2 is also the one returned for the
    // artwork and kept as its latest. An identifier is therefore not enough to find one particular
    // record.
    EXPECT_EQ(journal.records("a"), (std::vector{a2, aSame, a1}));
    EXPECT_EQ(journal.record("a"), a2);
    EXPECT_EQ(a2.id(), aSame.id());
    EXPECT_EQ(journal.records("A"), std::vector<GuidedLookRecord>{});
    EXPECT_EQ(journal.record("c"), std::nullopt);
    // One record per artwork, still newest first: a2 at 2 comes before b1 at 1.5, and the older
    // records of "a" are dropped.
    EXPECT_EQ(journal.latestRecordsByArtwork(), (std::vector{a2, b1}));
    EXPECT_EQ(journal.completedArtworkIDs(), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(journal.artworkIDsWithNotes(), (std::set<std::string>{"a"}));
    EXPECT_EQ(journal.recordsByRecency(), (std::vector{a2, aSame, b1, a1}));
    // The declaration order of these enums is fixed here at the ends, with unsure as the last
    // reason and quiet as the first word.
    EXPECT_EQ(allCases<FirstGlanceReason>().back(), FirstGlanceReason::unsure);
    EXPECT_EQ(allCases<ImpressionWord>().front(), ImpressionWord::quiet);
    EXPECT_EQ(allCases<ImpressionWord>().size(), 10u);
}

TEST(GuidedLookJournal, JsonFormAndFailures) {
    const GuidedLookRecord bare("a", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}, std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, ReferenceDate{0});
    // The tools key is written even when the list is empty, because decoding requires it. Whole
    // seconds are written as 0.0, not 0.
    EXPECT_EQ(json::dump(looking::encode(bare)), R"({"artworkId":"a","tools":[],"completedAt":0.0})");

    // Sets every field. The first-glance point lies outside 0 to 1 and must come through
    // unclamped, and the repeated tool must stay repeated.
    const GuidedLookRecord full("a", GuidedLookRecord::Point{-0.5, 2}, FirstGlanceReason::gazeDrawn,
                                ImpressionWord::lonely, std::string("n"),
                                {LookingToolKind::flow, LookingToolKind::flow}, std::string("i"), std::string("f"),
                                ReframeContext::society, ReframeChange::anotherPlace, ReferenceDate{12.5});
    EXPECT_EQ(
        json::dump(looking::encode(full)),
        R"({"artworkId":"a","firstGlance":{"x":-0.5,"y":2.0},"firstGlanceReason":"gazeDrawn","impression":"lonely",)"
        R"("note":"n","tools":["flow","flow"],"reframeInitialResponse":"i","reframeFinalResponse":"f",)"
        R"("reframeContext":"society","reframeChange":"anotherPlace","completedAt":12.5})");
    const GuidedLookJournal journal({full, bare});
    EXPECT_EQ(looking::decodeGuidedLookJournal(looking::encode(journal)), journal);
    EXPECT_EQ(looking::decodeGuidedLookJournal(R"({"records": []})"), GuidedLookJournal::empty());

    struct Case {
        const char* json;
        const char* path;
    };
    // The first glance may be absent, but once present it needs both coordinates. An unknown tool
    // is reported with its own index inside the list, and a time given as a string is refused.
    const Case cases[] = {
        {"{}", "records"},
        {R"({"records": [{"artworkId": "a", "completedAt": 0}]})", "records[0].tools"},
        {R"({"records": [{"artworkId": "a", "tools": ["zoom"], "completedAt": 0}]})", "records[0].tools[0]"},
        {R"({"records": [{"artworkId": "a", "tools": [], "completedAt": "0"}]})", "records[0].completedAt"},
        {R"({"records": [{"artworkId": "a", "tools": [], "firstGlance": {"x": 0}, "completedAt": 0}]})",
         "records[0].firstGlance.y"},
        {R"({"records": [{"tools": [], "completedAt": 0}]})", "records[0].artworkId"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(::ovra::fixtures::failsAtKeyPath([&] { looking::decodeGuidedLookJournal(c.json); }, c.path));
}
