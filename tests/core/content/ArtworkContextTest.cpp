/*
 * Checks how artwork contexts, their lenses and the selection built from them behave, using values
 * made in memory and small JSON texts, with no files read. The helpers build the least a case
 * needs: a lens with an id and kind, a context with a given number of lenses, or a force wrapping
 * such a context. The decoding test passes text through the reader, the writer and the reader
 * again. The selection test then checks the counts and flags against each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ArtworkContext.hpp"
#include "content/ArtworkContextScope.hpp"
#include "content/ArtworkContextSelection.hpp"
#include "content/ArtworkContextVisualExamples.hpp"
#include "content/ArtworkHistoricalForce.hpp"
#include "support/Json.hpp"
#include "core/support/JsonErrorPath.hpp"
#include "content/ArtworkContextJson.hpp"
#include "content/ArtworkHistoricalForceJson.hpp"
#include "content/SourceLinkJson.hpp"

namespace {

using namespace ovra;

SourceLink source(std::string id, std::string title) {
    return SourceLink{std::move(id), std::move(title), "Publisher", *Url::parse("https://example.org/page")};
}

ArtworkContext::Lens lens(std::string id, ArtworkContext::LensKind kind) {
    ArtworkContext::Lens l;
    l.id = std::move(id);
    l.kind = kind;
    return l;
}

ArtworkContext contextWithLenses(std::size_t count) {
    ArtworkContext context;
    for (std::size_t i = 0; i < count; ++i)
        context.lenses.push_back(lens("l" + std::to_string(i), ArtworkContext::LensKind::time));
    return context;
}

ArtworkHistoricalForce force(std::string id, std::size_t lenses) {
    ArtworkHistoricalForce f;
    f.id = std::move(id);
    f.context = contextWithLenses(lenses);
    return f;
}

// The %s mark sits just before the closing brace, after a complete last member. Text put there
// must therefore be empty or start with its own comma to keep the JSON valid.
const char* const lensJson = R"({"id":"l1","kind":"making","title":{"en":"T","ja":"題"},"body":{"en":"B","ja":"本"},
  "connection":{"en":"C","ja":"つ"},"sourceIDs":["s1"]%s})";

// This is a plain text replacement of the two characters of the mark, not printf formatting, so
// other percent signs or quotes in the extra text go in unchanged.
std::string lensWith(const std::string& extra) {
    std::string text = lensJson;
    text.replace(text.find("%s"), 2, extra);
    return text;
}

TEST(ArtworkContextLens, DecodesOptionalImagesAndRejectsUnknownKinds) {
    // An absent key, a null and an empty array must all decode to the same empty list.
    for (const std::string extra : {"", R"(,"historicalImages":null)", R"(,"historicalImages":[])"}) {
        SCOPED_TRACE(extra);
        const auto decoded = json::decode(lensWith(extra), fromJson<ArtworkContext::Lens>);
        EXPECT_EQ(decoded.kind, ArtworkContext::LensKind::making);
        EXPECT_TRUE(decoded.historicalImages.empty());
        // Written back, the empty image list is still there.
        EXPECT_TRUE(toJson(decoded).contains("historicalImages"));
        EXPECT_EQ(json::decode(json::dump(toJson(decoded)), fromJson<ArtworkContext::Lens>), decoded);
    }
    // Only the capital letter differs, which shows that kinds match by exact case. The error must
    // also name the key at fault.
    std::string bad = lensWith("");
    bad.replace(bad.find("making"), 6, "Making");
    EXPECT_TRUE(ovra::fixtures::failsAtKeyPath([&] { json::decode(bad, fromJson<ArtworkContext::Lens>); }, "kind"));
    // A new lens kind has to be counted here too.
    EXPECT_EQ(allCases<ArtworkContext::LensKind>().size(), 7u);
    EXPECT_EQ(enumFromRaw<ArtworkContext::LensKind>("reception"), ArtworkContext::LensKind::reception);
}

TEST(ArtworkContext, SourcesForALensFollowCitationOrderWithFirstDuplicateWinning) {
    ArtworkContext context;
    context.sources = {source("a", "A"), source("b", "B first"), source("b", "B second")};
    ArtworkContext::Lens cites = lens("l", ArtworkContext::LensKind::time);
    // Looked up one by one, "b" gives the first "b" source, "x" matches nothing and is skipped,
    // "a" gives "A", and the second "b" gives "B first" again. Four citations therefore give three
    // results, and repeats are not merged.
    cites.sourceIDs = {"b", "x", "a", "b"};
    const auto cited = context.sourcesFor(cites);
    ASSERT_EQ(cited.size(), 3u);
    EXPECT_EQ(cited[0].title, "B first");
    EXPECT_EQ(cited[1].title, "A");
    EXPECT_EQ(cited[2].title, "B first");
    EXPECT_TRUE(context.sourcesFor(lens("none", ArtworkContext::LensKind::time)).empty());
}

TEST(ArtworkContextSelection, CountsAndFlags) {
    // The selection is filled by position: the artwork's own context, then the era context, then
    // the forces. Era lenses add the era context and the forces together, so the last row expects
    // 5 + 4 = 9. The flags follow presence, not counts: a context with zero lenses still counts as
    // work context and makes the selection non-empty.
    const struct {
        const char* name;
        ArtworkContextSelection selection;
        std::size_t work, era;
        bool hasWork, hasEra, empty;
    } cases[] = {
        {"nothing", {}, 0, 0, false, false, true},
        {"an artwork context without lenses", {contextWithLenses(0), std::nullopt, {}}, 0, 0, true, false, false},
        {"two forces", {std::nullopt, std::nullopt, {force("f1", 3), force("f2", 4)}}, 0, 7, false, true, false},
        {"everything", {contextWithLenses(3), contextWithLenses(5), {force("f1", 4)}}, 3, 9, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.selection.workLensCount(), c.work);
        EXPECT_EQ(c.selection.eraLensCount(), c.era);
        EXPECT_EQ(c.selection.lensCount(), c.work + c.era);
        EXPECT_EQ(c.selection.hasWorkContext(), c.hasWork);
        EXPECT_EQ(c.selection.hasEraContext(), c.hasEra);
        EXPECT_EQ(c.selection.has(ArtworkContextScope::work), c.hasWork);
        EXPECT_EQ(c.selection.has(ArtworkContextScope::era), c.hasEra);
        EXPECT_EQ(c.selection.isEmpty(), c.empty);
    }
    EXPECT_EQ(enumFromRaw<ArtworkContextScope>("era"), ArtworkContextScope::era);
    EXPECT_FALSE(enumFromRaw<ArtworkContextScope>("Era"));
}

TEST(ArtworkContextVisualExamples, UnknownForceGivesTheEmptyList) {
    ArtworkContextVisualExamples examples;
    // The index operator creates the key with an empty list, so a known force without examples and
    // an unknown force must look the same to a caller.
    examples.historicalForcesByID["known"] = {};
    EXPECT_TRUE(examples.artworksForHistoricalForceID("unknown").empty());
    EXPECT_TRUE(examples.artworksForHistoricalForceID("known").empty());
}

}  // namespace
