// The shipped guided looks, seeing paths and compiled-in exercises: they load
// with the real loaders and point only at artworks of the shipped catalog.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "catalog/ArtworkCatalog.hpp"
#include "looking/ExpandedLookingCatalog.hpp"
#include "looking/GuidedLook.hpp"
#include "looking/SeeingPathCatalog.hpp"
#include "support/File.hpp"
#include "support/Json.hpp"
#include "support/OvraCoreResources.hpp"
#include "ShippedBundle.hpp"

using namespace ovra;

namespace {

using ovra::fixtures::shippedBundle;

// The two languages are checked separately, so one run reports both gaps. EXPECT does not stop the
// test, and the caller goes on to its next item.
void expectBilingual(const LocalizedText& text, const std::string& where) {
    EXPECT_FALSE(text.en.empty()) << where << ": English text is empty";
    EXPECT_FALSE(text.ja.empty()) << where << ": Japanese text is empty";
}

// Both ends belong to the range: a point on the very edge, at 0 or 1, passes, while 1.01, NaN and
// the infinities fail.
void expectUnit(double value, const std::string& where) {
    EXPECT_TRUE(std::isfinite(value) && value >= 0 && value <= 1) << where << ": " << value << " is outside 0…1";
}

// An empty list passes here. Callers that need at least one source check that themselves before
// the call.
void expectSources(const std::vector<SourceLink>& sources, const std::string& where) {
    for (const SourceLink& source : sources) {
        EXPECT_TRUE(isSecureWebAddress(source.url)) << where << ": " << source.url.text() << " is not https";
        EXPECT_FALSE(source.title.empty()) << where;
        EXPECT_FALSE(source.publisher.empty()) << where;
    }
}

// The `id` callable turns an item into its string id. The first holder of an id goes into the set
// unnoticed and each later one is reported, so the ids a, b, a give one failure, for the second a.
template <class Items, class Id>
void expectUniqueIds(const Items& items, Id id, const std::string& where) {
    std::set<std::string> seen;
    for (const auto& item : items)
        EXPECT_TRUE(seen.insert(id(item)).second) << where << ": id " << id(item) << " repeats";
}

// GoogleTest builds a new fixture for each test, so the tests share no state and each one loads
// the bundle and the catalog again.
class LookingResourceLint : public ::testing::Test {
protected:
    void SetUp() override {
        // The bundle has to be replaced first, because the catalog is loaded from it on the next
        // line.
        bundle_ = ResourceBundle(shippedBundle());
        catalog_ = ArtworkCatalog::load(bundle_);
    }
    // Dereferences the catalog pointer unchecked, so it may be called only once SetUp has filled
    // it.
    bool hasArtwork(const std::string& id) const { return catalog_->artwork(id) != nullptr; }

    // Only a starting value, which SetUp replaces with the shipped bundle before a test body runs.
    ResourceBundle bundle_ = ResourceBundle::absent("not loaded");
    std::shared_ptr<const ArtworkCatalog> catalog_;
};

}  // namespace

TEST_F(LookingResourceLint, GuidedLooks) {
    const GuidedLookCatalog catalog = GuidedLookCatalog::load(bundle_);
    // A lower bound, so adding looks needs no change here, while dropping below six fails.
    EXPECT_GE(catalog.guidedLooksByArtworkId().size(), 6u);

    // No artwork is listed twice (the reader would silently keep the first).
    const std::string bytes = readFile(shippedBundle() / "guided-looks.json");
    // The raw file is read a second time because the loaded catalog, keyed by artwork id, can no
    // longer show a repeat.
    std::set<std::string> keys;
    json::Document::parse(bytes)
        .root()
        .object()
        .required("artworks")
        .object()
        .forEach([&](std::string_view key, const json::Value&) {
            // The set stores its own string built from the view, so it does not depend on the
            // parsed document, a temporary that ends with this statement.
            EXPECT_TRUE(keys.emplace(key).second) << "artwork " << key << " has two guided looks";
        });

    for (const auto& [artwork, look] : catalog.guidedLooksByArtworkId()) {
        EXPECT_TRUE(hasArtwork(artwork)) << artwork << " is not in the catalog";
        // Ids need to be unique only within one list of one look: a tool may share its id with an
        // attention point, or with a tool of another look.
        expectUniqueIds(
            look.attentionPoints, [](const auto& p) { return p.id; }, artwork + " attention points");
        expectUniqueIds(
            look.tools, [](const auto& s) { return s.id; }, artwork + " tools");
        for (const auto& point : look.attentionPoints) {
            expectUnit(point.x, artwork + "." + point.id);
            expectUnit(point.y, artwork + "." + point.id);
            expectBilingual(point.note, artwork + "." + point.id);
        }
        for (const auto& step : look.tools) {
            // Each coordinate of a tool is optional and checked by itself, so a tool without a
            // position passes.
            if (step.x) expectUnit(*step.x, artwork + "." + step.id);
            if (step.y) expectUnit(*step.y, artwork + "." + step.id);
            expectBilingual(step.prompt, artwork + "." + step.id);
            expectBilingual(step.observation, artwork + "." + step.id);
            if (step.interpretation) expectBilingual(*step.interpretation, artwork + "." + step.id);
        }
        expectBilingual(look.background.fact, artwork + " background");
        expectBilingual(look.background.invitation, artwork + " background");
        expectBilingual(look.closingPrompt, artwork + " closing prompt");
        // Needed beside expectSources, which accepts an empty list.
        EXPECT_FALSE(look.sources.empty()) << artwork;
        expectSources(look.sources, artwork);
    }
}

TEST_F(LookingResourceLint, SeeingPaths) {
    const SeeingPathCatalog paths = SeeingPathCatalog::load(bundle_);
    EXPECT_GE(paths.paths().size(), 3u);
    expectUniqueIds(
        paths.paths(), [](const SeeingPath& p) { return p.id; }, "paths");

    // Collected over all paths together, so a single path need not use every role.
    std::set<SeeingPathSessionRole> roles;
    for (const SeeingPath& path : paths.paths()) {
        EXPECT_GT(path.estimatedMinutes, 0) << path.id;
        expectBilingual(path.title, path.id);
        expectBilingual(path.subtitle, path.id);
        expectBilingual(path.closingQuestion, path.id);
        expectUniqueIds(
            path.sessions, [](const auto& s) { return s.id; }, path.id + " sessions");
        for (const auto& session : path.sessions) {
            const std::string where = path.id + "." + session.id;
            // Repeats collapse in the set; only the number of distinct roles counts at the end.
            roles.insert(session.role);
            EXPECT_TRUE(hasArtwork(session.artworkId))
                << where << ": " << session.artworkId << " is not in the catalog";
            expectBilingual(session.lesson, where);
            if (session.flowNote) expectBilingual(*session.flowNote, where + " flow note");
            if (session.revealNote) expectBilingual(*session.revealNote, where + " reveal note");
            EXPECT_GE(session.candidates.size(), 2u) << where;
            expectUniqueIds(
                session.candidates, [](const auto& c) { return c.id; }, where + " candidates");
            for (const auto& candidate : session.candidates) {
                expectUnit(candidate.x, where + "." + candidate.id);
                expectUnit(candidate.y, where + "." + candidate.id);
                expectBilingual(candidate.title, where + "." + candidate.id);
                expectBilingual(candidate.reading, where + "." + candidate.id);
                EXPECT_FALSE(candidate.evidence.empty()) << where << "." << candidate.id;
            }
            // Guide paths are optional: a session without them, or with an empty one, skips the
            // checks inside.
            for (const auto& guide : session.guidePaths) {
                for (const auto& point : guide) {
                    expectUnit(point.x, where + " guide path");
                    expectUnit(point.y, where + " guide path");
                }
            }
            EXPECT_FALSE(session.sources.empty()) << where;
            expectSources(session.sources, where);
        }
    }
    // The count is written out by hand and has to follow the enumeration: a fifth role in use
    // would fail this line as well.
    EXPECT_EQ(roles.size(), 4u) << "the paths use every session role";
    // Compares the complete paths, so a session that is dropped or altered when the paths are
    // matched against the catalog shows up as a difference.
    EXPECT_EQ(paths.walkable(*catalog_).paths(), paths.paths()) << "every session can be walked";
}

TEST_F(LookingResourceLint, CompiledInExercisesUseCatalogArtworks) {
    // These exercises come from the program itself and not from the bundle, so only this
    // comparison ties their artwork ids to the shipped catalog.
    const ExpandedLookingCatalog& curated = ExpandedLookingCatalog::curated();
    std::set<std::string> ids;
    for (const auto& r : curated.reframes()) ids.insert(r.artworkID);
    for (const auto& c : curated.comparisons()) ids.insert(c.artworkIDs.begin(), c.artworkIDs.end());
    // Counts distinct artworks: one used by both a reframe and a comparison counts once. An
    // exercise on a further artwork means raising this number.
    EXPECT_EQ(ids.size(), 8u);
    for (const std::string& id : ids) {
        EXPECT_TRUE(hasArtwork(id)) << id << " is not in the catalog";
        EXPECT_TRUE(curated.hasExperience(id)) << id;
    }
    // The other direction of the check above: together they require hasExperience to be true for
    // the artworks collected here and false for the rest of the catalog.
    for (const auto& artwork : catalog_->artworks()) {
        if (!ids.contains(artwork.id)) {
            EXPECT_FALSE(curated.hasExperience(artwork.id)) << artwork.id;
        }
    }
    for (const auto& r : curated.reframes()) {
        for (const auto& card : r.cards) {
            expectBilingual(card.fact, r.artworkID);
            expectBilingual(card.invitation, r.artworkID);
            expectSources(card.sources, r.artworkID);
        }
    }
    for (const auto& c : curated.comparisons()) {
        // The label is the comparison's id, so a failure names the comparison but not which of its
        // choices is at fault.
        for (const auto& choice : c.choices) expectBilingual(choice, c.id);
        expectBilingual(c.observation, c.id);
        expectBilingual(c.fact, c.id);
        expectBilingual(c.interpretation, c.id);
        expectSources(c.sources, c.id);
    }
}
