/*
 * Checks the catalog of background texts for artworks, movements and historical forces: how it is
 * loaded and validated, and what it offers for a given artwork. Loading reads an artwork file, a
 * movement file and a force file in that order, and some faults end it before the next file is
 * read. Otherwise the issues are gathered into one ValidationError, in a fixed order that the
 * tests compare line by line. Catalogs built directly through the constructor skip that refusal,
 * which lets the later tests use contents that loading would turn down. Those tests cover the
 * lists of example artworks, which combine this catalog with an ArtworkCatalog.
 */
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/CatalogError.hpp"
#include "content/ArtworkContextCatalog.hpp"
#include "core/catalog/CatalogTestSupport.hpp"
#include "core/content/ContentTestSupport.hpp"
#include "support/Json.hpp"
#include "core/support/JsonErrorPath.hpp"
#include "content/ArtworkContextJson.hpp"
#include "content/ArtworkHistoricalForceJson.hpp"
#include "content/SourceLinkJson.hpp"

namespace {

using namespace ovra;
using ovra::fixtures::contentBundle;
using ovra::fixtures::idsOf;
using ovra::fixtures::makeArtwork;

using Issues = std::vector<std::string>;

// The issues of the ValidationError that loading `fixture` fails with.
Issues loadIssues(const std::string& fixture, const std::unordered_set<std::string>& known) {
    // Only a ValidationError is caught; any other exception leaves the helper and fails the
    // calling test.
    try {
        ArtworkContextCatalog::load(contentBundle(fixture), known);
    } catch (const ValidationError& error) {
        return error.issues();
    }
    // ADD_FAILURE records the failure and carries on, which is needed because FAIL cannot be used
    // in a function that returns a value. The empty list then fails the caller's comparison as
    // well.
    ADD_FAILURE() << fixture << " loaded without a validation error";
    return {};
}

// Builds a context without validation issues, which tests then damage in one place. Between three
// and five lenses are valid, and the count must not exceed five because each lens takes its kind
// from a five-entry array.
ArtworkContext soundContext(std::size_t lenses = 3) {
    ArtworkContext context;
    context.period = {"1880s", "1880年代"};
    context.overview = {"Overview", "概要"};
    const ArtworkContext::LensKind kinds[] = {ArtworkContext::LensKind::time, ArtworkContext::LensKind::people,
                                              ArtworkContext::LensKind::making, ArtworkContext::LensKind::place,
                                              ArtworkContext::LensKind::ideas};
    for (std::size_t i = 0; i < lenses; ++i) {
        ArtworkContext::Lens lens;
        lens.id = "l" + std::to_string(i);
        // Kinds and identifiers differ from lens to lens, since a repeat of either is reported as
        // an issue.
        lens.kind = kinds[i];
        lens.title = {"Title", "題"};
        lens.body = {"Body", "本文"};
        lens.connection = {"Connection", "つながり"};
        // Every lens refers to the one source added below; a lens without sources, or with an
        // unknown one, would be reported.
        lens.sourceIDs = {"s1"};
        context.lenses.push_back(lens);
    }
    context.sources = {SourceLink{"s1", "Page", "Publisher", *Url::parse("https://example.org/page")}};
    return context;
}

ArtworkHistoricalForce force(std::string id, std::vector<std::string> artworkIDs) {
    return ArtworkHistoricalForce{std::move(id), {"Force", "力"}, std::move(artworkIDs), soundContext()};
}

Artwork artworkIn(std::string id, Movement movement) {
    Artwork artwork = makeArtwork(std::move(id));
    artwork.movement = movement;
    return artwork;
}

TEST(ArtworkContextCatalog, LoadsTheThreeFiles) {
    // The second argument lists the artwork identifiers that forces may refer to. It does not
    // limit the artwork contexts themselves.
    const auto catalog = ArtworkContextCatalog::load(contentBundle("contexts-valid"), {"sunday", "harbour"});
    EXPECT_EQ(catalog->schemaVersion(), 2);
    // A context for an artwork the artwork catalog lacks is accepted.
    EXPECT_EQ(catalog->artworkIDsWithContext(), (std::set<std::string>{"not-in-catalog", "sunday"}));
    EXPECT_EQ(catalog->movementsWithContext(), (std::set<Movement>{Movement::impressionism}));
    ASSERT_EQ(catalog->historicalForces().size(), 2u);
    EXPECT_EQ(catalog->historicalForces()[1].id, "photography");
    const ArtworkContext* sunday = catalog->context("sunday");
    ASSERT_NE(sunday, nullptr);
    ASSERT_EQ(sunday->lenses[0].historicalImages.size(), 1u);
    EXPECT_EQ(sunday->lenses[0].historicalImages[0].bundledFileName, "harbour-print.jpg");
    EXPECT_EQ(catalog->context("missing"), nullptr);
    EXPECT_EQ(catalog->context(Movement::cubism), nullptr);
    EXPECT_TRUE(catalog->validationIssues().empty());

    // "harbour" has no context of its own, so the selection falls back on its movement and on the
    // forces that list it, in file order. The lens count adds three for the movement and three and
    // four for the two forces, ten in all.
    const auto selection = catalog->selection(artworkIn("harbour", Movement::impressionism));
    EXPECT_FALSE(selection.artwork.has_value());
    EXPECT_TRUE(selection.movement.has_value());
    ASSERT_EQ(selection.historicalForces.size(), 2u);
    EXPECT_EQ(selection.historicalForces[0].id, "railways");
    EXPECT_EQ(selection.eraLensCount(), 3u + 3u + 4u);
}

TEST(ArtworkContextCatalog, LoadFailuresArePassedOn) {
    // A missing file or bundle gives a CatalogError, while a file that is present but malformed
    // gives a decoding error with the full key path.
    EXPECT_THROW(ArtworkContextCatalog::load(contentBundle("contexts-missing-forces"), {}), CatalogError);
    EXPECT_THROW(ArtworkContextCatalog::load(ResourceBundle::absent("no bundle"), {}), CatalogError);
    EXPECT_TRUE(ovra::fixtures::failsAtKeyPath(
        [&] { ArtworkContextCatalog::load(contentBundle("contexts-bad-lens-kind"), {}); },
        "artworks.sunday.lenses[1].kind"));
    {
        // The block limits the lifetime of the unreadable bundle to this one check.
        ovra::fixtures::UnreadableBundle unreadable({"artwork-contexts.json"});
        EXPECT_THROW(ArtworkContextCatalog::load(unreadable.bundle(), {}), std::system_error);
    }
    {
        // Without a bundle of its own the loader fails, and the caller's empty catalog answers every question.
        OvraCoreResources::ScopedOverride noBundle(
            std::make_shared<const ResourceBundle>(ResourceBundle::absent("none")));
        // Both overloads are tried, one taking identifiers and one taking a catalog. The override
        // ends with the block, so later tests are not affected by it.
        EXPECT_THROW(ArtworkContextCatalog::loadBundled({"sunday"}), CatalogError);
        EXPECT_THROW(ArtworkContextCatalog::loadBundled(*ArtworkCatalog::empty()), CatalogError);
    }
}

TEST(ArtworkContextCatalog, LoadBundledChecksForcesAgainstTheGivenCatalog) {
    OvraCoreResources::ScopedOverride bundle(std::make_shared<const ResourceBundle>(contentBundle("contexts-valid")));
    const auto both = ArtworkCatalog::make({makeArtwork("sunday"), makeArtwork("harbour")}, {}, {});
    EXPECT_EQ(ArtworkContextCatalog::loadBundled(*both)->historicalForces().size(), 2u);
    // Both forces in the fixture refer to "harbour", so a catalog without it makes the same files
    // invalid.
    const auto sundayOnly = ArtworkCatalog::make({makeArtwork("sunday")}, {}, {});
    EXPECT_THROW(ArtworkContextCatalog::loadBundled(*sundayOnly), ValidationError);
}

TEST(ArtworkContextCatalog, EarlyExitsReportOnlyTheirOwnSentences) {
    // A wrong schema version in the movement or force file ends loading at once, and so does a
    // movement key that is not known. Unknown movement keys are all collected before the exit,
    // which is why the last case has two sentences. "Impressionism" is among them because of its
    // capital letter.
    const struct {
        const char* fixture;
        Issues issues;
    } cases[] = {
        // The other two files are broken or missing: they are never read.
        {"contexts-movements-in-artwork-file",
         {"Movement contexts belong in movement-contexts.json, not artwork-contexts.json."}},
        {"contexts-movement-schema", {"Unsupported movement-context schema version 2."}},
        {"contexts-force-schema", {"Unsupported historical-force schema version 2."}},
        {"contexts-unknown-movement-keys",
         {"Unknown movement context identifier Impressionism.", "Unknown movement context identifier surrealism."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        EXPECT_EQ(loadIssues(c.fixture, {}), c.issues);
    }
}

TEST(ArtworkContextCatalog, ReportsEveryIssueInOrder) {
    // Unlike the versions of the other two files, a wrong version in the artwork file does not end
    // loading; it becomes the first issue and the checks go on. The repeated sentence about lens
    // l1 is intended: two lenses share that identifier, each is reported, and equal sentences are
    // not merged.
    const Issues expected = {
        "Unsupported artwork-context schema version 1.",
        // Artwork contexts in identifier order.
        "Artwork alpha has incomplete overview text.",
        "Artwork alpha lens l2 references unknown source s9.",
        "Artwork zeta must have three to five context lenses.",
        "Artwork zeta repeats a context lens kind.",
        "Artwork zeta has duplicate lens identifiers.",
        "Artwork zeta has duplicate source identifiers.",
        "Artwork zeta lens l1 has no sources.",
        "Artwork zeta lens l1 has no sources.",
        "Artwork zeta lens l1 has empty title.",
        "Artwork zeta lens l1 has empty connection.",
        "Artwork zeta lens l1: Historical image img has incomplete text or attribution.",
        "Artwork zeta lens l1: Historical image img has an incomplete or insecure URL.",
        "Artwork zeta lens l1: Historical image img has invalid pixel dimensions.",
        "Artwork zeta lens l1: Historical image img has an invalid bundled file name.",
        "Artwork zeta lens l1 repeats historical image identifiers.",
        "Artwork zeta source s1 is incomplete or insecure.",
        // Movement contexts in raw-value order.
        "Movement impressionism has incomplete overview text.",
        "Movement realism must have three to five context lenses.",
        // Forces in file order, then the repeated identifiers, then the artwork references.
        "Historical force has incomplete identity.",
        "Historical force railways repeats artwork identifiers.",
        "Historical force empty-force has no linked artworks.",
        "Historical forces repeat identifiers.",
        "Historical force railways references unknown artwork ghost.",
    };
    // Any identifier other than "a" is unknown here, which is what makes the reference to "ghost"
    // an issue.
    EXPECT_EQ(loadIssues("contexts-many-issues", {"a"}), expected);
}

TEST(ArtworkContextCatalog, EveryForceReferenceIsUnknownWithoutArtworkIdentifiers) {
    // With no known identifiers, the references are reported force by force, and within a force in
    // the order of its list. The rest of the fixture is sound, so nothing else appears.
    const Issues issues = loadIssues("contexts-valid", {});
    EXPECT_EQ(issues, (Issues{"Historical force railways references unknown artwork sunday.",
                              "Historical force railways references unknown artwork harbour.",
                              "Historical force photography references unknown artwork harbour."}));
}

TEST(ArtworkContextCatalog, DecodesTheArtworkFileAlone) {
    const std::string context = json::dump(toJson(soundContext()));
    // Here one text holds both artworks and movements, a combination that loading from a bundle
    // refuses in the artwork file. No forces are read, so that list stays empty.
    const auto catalog = ArtworkContextCatalog::decode(R"({"schemaVersion":2,"artworks":{"a":)" + context +
                                                       R"(},"movements":{"cubism":)" + context + "}}");
    EXPECT_EQ(catalog->movementsWithContext(), (std::set<Movement>{Movement::cubism}));
    EXPECT_TRUE(catalog->historicalForces().empty());

    try {
        // In this form a wrong version ends decoding at once, even with nothing else to report.
        ArtworkContextCatalog::decode(R"({"schemaVersion":3,"artworks":{},"movements":{}})");
        FAIL() << "a wrong schema version decoded";
    } catch (const ValidationError& error) {
        EXPECT_EQ(error.issues(), Issues{"Unsupported artwork-context schema version 3."});
    }
    try {
        ArtworkContextCatalog::decode(R"({"schemaVersion":2,"artworks":{},"movements":{"Cubism":)" + context + "}}");
        FAIL() << "an unknown movement decoded";
    } catch (const ValidationError& error) {
        EXPECT_EQ(error.issues(), Issues{"Unknown movement context identifier Cubism."});
    }
    // The "movements" key is required in this form, even when there are none, and leaving it out
    // is a decoding error, not a validation issue.
    EXPECT_THROW(ArtworkContextCatalog::decode(R"({"schemaVersion":2,"artworks":{}})"), json::JsonError);
}

TEST(ArtworkContextCatalog, LensTextRules) {
    ArtworkContext context = soundContext();
    // A text counts as empty when either language is missing, so the English title alone does not
    // save it. The connection lacks both languages and still gives one issue, not two.
    context.lenses[1].title.ja = "";
    context.lenses[1].connection = {"", ""};
    // The message prints the identifier as it stands, so an empty one leaves two spaces in the
    // expected sentence.
    context.lenses[2].id = "";
    // The constructor accepts faulty contents without throwing; the issues appear when
    // validationIssues is called.
    const ArtworkContextCatalog catalog(2, {{"a", context}}, {}, {});
    EXPECT_EQ(catalog.validationIssues(),
              (Issues{"Artwork a lens l1 has empty title.", "Artwork a lens l1 has empty connection.",
                      "Artwork a lens  has empty id."}));
}

TEST(ArtworkContextCatalog, EmptyAnswersNothing) {
    const auto empty = ArtworkContextCatalog::empty();
    // Comparing the two results directly checks that repeated calls hand out the same instance.
    EXPECT_EQ(empty, ArtworkContextCatalog::empty());
    EXPECT_EQ(empty->schemaVersion(), ArtworkContextCatalog::currentSchemaVersion);
    EXPECT_TRUE(empty->artworkIDsWithContext().empty());
    EXPECT_TRUE(empty->movementsWithContext().empty());
    EXPECT_TRUE(empty->validationIssues().empty());
    const Artwork artwork = artworkIn("a", Movement::impressionism);
    EXPECT_TRUE(empty->selection(artwork).isEmpty());
    const auto catalog = ArtworkCatalog::make({artwork, artworkIn("b", Movement::impressionism)}, {}, {});
    // The ArtworkCatalog holds another artwork of the same movement, yet no example is given,
    // because there is no movement context to show it with.
    const auto examples = empty->visualExamples(artwork, *catalog, 3);
    EXPECT_TRUE(examples.movement.empty());
    EXPECT_TRUE(examples.historicalForcesByID.empty());
}

class ArtworkContextCatalogExamples : public ::testing::Test {
protected:
    // This member must stay above the catalog, since members are initialised in declaration order
    // and the catalog is built from it.
    const Artwork a = artworkIn("a", Movement::impressionism);
    std::shared_ptr<const ArtworkCatalog> artworks =
        ArtworkCatalog::make({artworkIn("p1", Movement::impressionism), artworkIn("x", Movement::cubism),
                              artworkIn("p2", Movement::impressionism), a, artworkIn("p3", Movement::impressionism),
                              artworkIn("p4", Movement::impressionism)},
                             {}, {});
    // Contents that loading would report are used on purpose: the identifier "f1" appears twice,
    // one list repeats artworks, and "ghost" is not in the artwork catalog. "x" has a context but
    // belongs to another movement, so it must not show up among the movement examples.
    ArtworkContextCatalog contexts{
        2,
        {{"p3", soundContext()}, {"p4", soundContext()}, {"x", soundContext()}},
        {{Movement::impressionism, soundContext()}},
        {force("f1", {"p4", "a", "ghost", "x", "a", "p1", "p1"}), force("f2", {"x"}), force("f1", {"a", "p2"})}};
};

TEST_F(ArtworkContextCatalogExamples, MovementListPutsTheArtworkFirstThenThoseWithContexts) {
    // The artwork itself comes first, then artworks of its movement that have a context, then the
    // rest, each group in catalog order. With a limit of 3 the list ends at "p4"; with 10 it goes
    // on to "p1" and "p2", although "p1" opens the catalog.
    const auto examples = contexts.visualExamples(a, *artworks, 3);
    EXPECT_EQ(idsOf(examples.movement), (std::vector<std::string>{"a", "p3", "p4"}));
    EXPECT_EQ(idsOf(contexts.visualExamples(a, *artworks, 10).movement),
              (std::vector<std::string>{"a", "p3", "p4", "p1", "p2"}));
    // A limit of zero or below gives no examples at all, for forces as well as for the movement.
    for (const std::int64_t limit : {0, -1}) {
        const auto none = contexts.visualExamples(a, *artworks, limit);
        EXPECT_TRUE(none.movement.empty());
        EXPECT_TRUE(none.historicalForcesByID.empty());
    }
}

TEST_F(ArtworkContextCatalogExamples, ForcesListTheArtworkOnceAndSkipMissingOnes) {
    const auto examples = contexts.visualExamples(a, *artworks, 10);
    // The second force "f1" replaces the first; "f2" does not list the artwork.
    EXPECT_EQ(examples.historicalForcesByID.size(), 1u);
    EXPECT_EQ(idsOf(examples.artworksForHistoricalForceID("f1")), (std::vector<std::string>{"a", "p2"}));
    // Asking for a force without examples gives an empty list, so callers need not look it up
    // first.
    EXPECT_TRUE(examples.artworksForHistoricalForceID("f2").empty());

    const ArtworkContextCatalog single{2, {}, {}, {force("f1", {"p4", "a", "ghost", "x", "a", "p1", "p1"})}};
    // The given artwork moves to the front and its other mentions are dropped, "ghost" is skipped,
    // and the rest keep the order of the force's list. Only the given artwork is reduced to one
    // mention: "p1" is listed twice and appears twice.
    EXPECT_EQ(idsOf(single.visualExamples(a, *artworks, 10).artworksForHistoricalForceID("f1")),
              (std::vector<std::string>{"a", "p4", "x", "p1", "p1"}));
    // The limit includes the artwork at the front, which leaves room for one more.
    EXPECT_EQ(idsOf(single.visualExamples(a, *artworks, 2).artworksForHistoricalForceID("f1")),
              (std::vector<std::string>{"a", "p4"}));
    // Without a movement context, no movement examples whatever the catalog holds.
    EXPECT_TRUE(single.visualExamples(a, *artworks, 10).movement.empty());
}

TEST_F(ArtworkContextCatalogExamples, AForceListStartsWithTheArtworkOnlyWhenTheCatalogHoldsIt) {
    const Artwork outside = artworkIn("outside", Movement::impressionism);
    // The force does list "outside", so the force applies to it, but the artwork catalog cannot
    // supply it. It is therefore left out of the examples even though the caller passed the
    // artwork in.
    const ArtworkContextCatalog single{2, {}, {}, {force("f", {"p1", "outside"})}};
    EXPECT_EQ(idsOf(single.visualExamples(outside, *artworks, 5).artworksForHistoricalForceID("f")),
              (std::vector<std::string>{"p1"}));
}

}  // namespace
