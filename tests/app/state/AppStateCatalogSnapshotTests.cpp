// The application state's catalogs: one snapshot swapped as a whole, handles
// that outlive the swap, and the gallery indexes built on a worker.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

#include "support/AppStateFakes.hpp"

namespace ovra {
namespace {

using fakes::World;

// True when both share one owner: the handle keeps that catalog alive.
template <class T, class U>
bool sharesOwnership(const std::shared_ptr<T>& a, const std::shared_ptr<U>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

std::vector<std::string> idsOf(const std::vector<const Artwork*>& artworks)
{
    std::vector<std::string> ids;
    for (const Artwork* artwork : artworks) ids.push_back(artwork->id);
    return ids;
}

TEST(AppStateCatalogSnapshot, HandlesKeptFromTheStateOutliveSensitiveTogglesAndTheStateItself)
{
    World world;
    world.artworks.push_back(fakes::artwork("nude", true));
    world.database->setStringArray(PreferenceKey::favorites, {"a1", "a2"});
    world.database->setString(PreferenceKey::wallpaperSelectionMode, "entireCatalog");
    auto state = world.makeState();
    state->apply(world.artworks[2], UnitRect::full(), WallpaperApplyTrigger::manual);

    const auto hidden = state->catalog();
    EXPECT_EQ(state->catalogSnapshot().visibleCatalog(), hidden);
    EXPECT_EQ(state->catalogSnapshot().catalog(), state->bundledCatalog());
    EXPECT_EQ(hidden->artwork("nude"), nullptr);

    const AppState::ArtworkHandles liked = state->likedArtworks();
    const ArtworkHandle current = state->currentArtwork();
    const ArtworkHandle pick = state->todaysPick();
    const ArtworkHandle next = state->previewNextRotationCandidate();
    ASSERT_EQ(liked.size(), 2u);
    ASSERT_TRUE(current && pick && next);
    for (const ArtworkHandle& handle : {liked[0], liked[1], current, pick, next})
        EXPECT_TRUE(sharesOwnership(handle, hidden)) << handle->id << " does not hold its catalog";

    state->updateShowsSensitiveArtworks(true);
    EXPECT_NE(state->catalog(), hidden);
    EXPECT_NE(state->catalog()->artwork("nude"), nullptr);
    state->updateShowsSensitiveArtworks(false);
    EXPECT_EQ(state->catalog(), hidden) << "the visible catalog is computed once per full catalog";
    EXPECT_EQ(state->catalog()->gallery().browseResults("", {}, world.screen, std::nullopt, {}).size(), 6u);

    // Nothing of the state is needed to read what was kept.
    state.reset();
    EXPECT_EQ(liked[0]->id, "a1");
    EXPECT_EQ(liked[1]->title, "Title a2");
    EXPECT_EQ(current->id, "a2");
    EXPECT_FALSE(pick->id.empty());
    EXPECT_FALSE(next->id.empty());
}

TEST(AppStateCatalogSnapshot, AToggleSwapsTheVisibleCatalogButKeepsTheContentCatalogs)
{
    World world;
    world.artworks.push_back(fakes::artwork("nude", true));
    auto state = world.makeState();
    const CatalogSnapshot before = state->catalogSnapshot();
    state->updateShowsSensitiveArtworks(true);
    const CatalogSnapshot& after = state->catalogSnapshot();
    EXPECT_TRUE(after.isShowingSensitiveArtworks());
    EXPECT_EQ(after.catalog(), before.catalog());
    EXPECT_EQ(after.visibleCatalog(), before.catalog());
    EXPECT_EQ(after.content().contexts, before.content().contexts);
    EXPECT_EQ(after.content().relations, before.content().relations);
    EXPECT_EQ(state->artworkHighlights(), before.content().highlights);
    EXPECT_EQ(state->attributeGuides(), before.content().attributeGuides);
}

TEST(AppStateCatalogSnapshot, EachNewVisibleCatalogIsPreparedOnAWorker)
{
    World world;
    world.artworks.push_back(fakes::artwork("nude", true));
    auto state = world.makeState();
    EXPECT_EQ(world.backgroundWork.size(), 1u) << "the catalog loaded at start";
    state->updateShowsSensitiveArtworks(true);
    EXPECT_EQ(world.backgroundWork.size(), 2u);
    state->updateShowsSensitiveArtworks(true);
    EXPECT_EQ(world.backgroundWork.size(), 2u) << "no new catalog, no new work";

    // Without sensitive artworks a toggle keeps the catalog: nothing to prepare.
    World plain;
    auto other = plain.makeState();
    other->updateShowsSensitiveArtworks(true);
    EXPECT_EQ(plain.backgroundWork.size(), 1u);
}

TEST(AppStateCatalogSnapshot, SuspendedGalleryIndexesAreLetGoAndBuiltAgainOnAWorkerOnResume)
{
    World world;
    world.artworks.push_back(fakes::artwork("nude", true));
    world.artworks.push_back(fakes::artwork("lilies", false));
    auto state = world.makeState();
    ASSERT_EQ(world.backgroundWork.size(), 1u);
    world.backgroundWork.back()();
    const auto hidden = state->catalog();
    EXPECT_TRUE(hidden->gallery().isPrepared());
    state->bundledCatalog()->gallery().prepare();

    state->suspendGalleryIndexes();
    EXPECT_TRUE(state->areGalleryIndexesSuspended());
    EXPECT_FALSE(hidden->gallery().isPrepared());
    EXPECT_FALSE(state->bundledCatalog()->gallery().isPrepared());
    // A catalog that arrives meanwhile is not prepared either.
    state->updateShowsSensitiveArtworks(true);
    EXPECT_EQ(world.backgroundWork.size(), 1u);
    // Queries still answer, building what they need.
    EXPECT_EQ(state->catalog()->search("nude").size(), 1u);

    state->resumeGalleryIndexes();
    EXPECT_FALSE(state->areGalleryIndexesSuspended());
    ASSERT_EQ(world.backgroundWork.size(), 2u);
    world.backgroundWork.back()();
    EXPECT_TRUE(state->catalog()->gallery().isPrepared());
    state->resumeGalleryIndexes();
    EXPECT_EQ(world.backgroundWork.size(), 2u) << "nothing suspended, nothing to build";
}

TEST(AppStateCatalogSnapshot, PreparingOnAWorkerWhileTheGuiQueriesGivesTheSameResults)
{
    // Expected results from a catalog nobody prepared.
    World world;
    for (int i = 0; i < 400; ++i) {
        Artwork artwork = fakes::artwork("w" + std::to_string(i), i % 7 == 0);
        artwork.title = (i % 3 == 0 ? "Water lilies " : "Harbour at dawn ") + std::to_string(i);
        artwork.movement = i % 2 == 0 ? Movement::impressionism : Movement::realism;
        world.artworks.push_back(std::move(artwork));
    }
    const auto reference = ArtworkCatalog::make(world.artworks, {}, {})->removingSensitiveArtworks();
    ArtworkFilter filter;
    filter.movements.insert(Movement::impressionism);
    const auto expectedSearch = idsOf(reference->search("lilies"));
    const auto expectedBrowse = idsOf(reference->gallery().browseResults("dawn", filter, world.screen, std::nullopt, {}));
    const auto expectedCounts = reference->gallery().facetCounts(filter, world.screen, {});
    const auto expectedSuggestions = reference->gallery().suggestions("wat", AppLanguage::english);
    ASSERT_FALSE(expectedSearch.empty());
    ASSERT_FALSE(expectedBrowse.empty());
    ASSERT_FALSE(expectedSuggestions.empty());

    for (int round = 0; round < 4; ++round) {
        World run;
        run.artworks = world.artworks;
        auto state = run.makeState();
        ASSERT_EQ(run.backgroundWork.size(), 1u);
        std::thread worker(run.backgroundWork.front());
        const auto& catalog = state->catalog();
        // The GUI's own first queries, each of which needs an index the worker builds.
        EXPECT_EQ(catalog->gallery().suggestions("wat", AppLanguage::english), expectedSuggestions);
        EXPECT_EQ(idsOf(catalog->gallery().browseResults("dawn", filter, run.screen, std::nullopt, {})), expectedBrowse);
        EXPECT_EQ(catalog->gallery().facetCounts(filter, run.screen, {}), expectedCounts);
        EXPECT_EQ(idsOf(catalog->search("lilies")), expectedSearch);
        worker.join();
        EXPECT_EQ(idsOf(catalog->search("lilies")), expectedSearch);
    }
}

}  // namespace
}  // namespace ovra
