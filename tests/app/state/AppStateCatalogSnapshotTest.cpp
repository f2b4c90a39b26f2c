// The application state's catalogs: one snapshot swapped as a whole, handles
// that outlive the swap, the gallery indexes built on a worker, and the
// content catalogs and the full catalog let go while idle and read again.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "support/AppStateFakes.hpp"

namespace ovra {
namespace {

using fakes::World;

// True when both share one owner: the handle keeps that catalog alive.
template <class T, class U>
bool sharesOwnership(const std::shared_ptr<T>& a, const std::shared_ptr<U>& b) {
    // owner_before orders by control block and not by the stored pointer. A handle to one artwork
    // inside a catalog therefore counts as sharing with the catalog pointer, though the two
    // addresses differ. Two empty pointers also count as sharing.
    return !a.owner_before(b) && !b.owner_before(a);
}

// Copies the ids in the order of the results. Each catalog has its own Artwork objects, so results
// from two catalogs can be compared by id but not by pointer.
std::vector<std::string> idsOf(const std::vector<const Artwork*>& artworks) {
    std::vector<std::string> ids;
    for (const Artwork* artwork : artworks) ids.push_back(artwork->id);
    return ids;
}

TEST(AppStateCatalogSnapshot, HandlesKeptFromTheStateOutliveSensitiveTogglesAndTheStateItself) {
    World world;
    // Appended at the end, so index 2 below is still the artwork with id a2.
    world.artworks.push_back(fakes::artwork("nude", true));
    world.database->setStringArray(PreferenceKey::favorites, {"a1", "a2"});
    world.database->setString(PreferenceKey::wallpaperSelectionMode, "entireCatalog");
    auto state = world.makeState();
    state->wallpaper().apply(world.artworks[2], UnitRect::full(), WallpaperApplyTrigger::manual);

    // Holding a shared pointer here keeps this catalog's address in use. The pointer comparisons
    // after each toggle can then not be fooled by a new catalog placed at the same address.
    const auto hidden = state->catalog();
    EXPECT_EQ(state->catalogs().catalogSnapshot().visibleCatalog(), hidden);
    EXPECT_EQ(state->catalogs().catalogSnapshot().catalog(), state->catalogs().bundledCatalog());
    EXPECT_EQ(hidden->artwork("nude"), nullptr);

    const ArtworkHandles liked = state->library().likedArtworks();
    const ArtworkHandle current = state->wallpaper().currentArtwork();
    const ArtworkHandle pick = state->wallpaper().todaysPick();
    const ArtworkHandle next = state->wallpaper().previewNextRotationCandidate();
    ASSERT_EQ(liked.size(), 2u);
    // The lines below dereference these handles, so the test stops here if one is empty.
    ASSERT_TRUE(current && pick && next);
    for (const ArtworkHandle& handle : {liked[0], liked[1], current, pick, next})
        EXPECT_TRUE(sharesOwnership(handle, hidden)) << handle->id << " does not hold its catalog";

    state->preferenceOptions().showsSensitiveArtworks.set(true);
    EXPECT_NE(state->catalog(), hidden);
    EXPECT_NE(state->catalog()->artwork("nude"), nullptr);
    state->preferenceOptions().showsSensitiveArtworks.set(false);
    EXPECT_EQ(state->catalog(), hidden) << "the visible catalog is computed once per full catalog";
    // The world has seven artworks; without the hidden nude the gallery lists 6.
    EXPECT_EQ(state->catalog()->gallery().browseResults("", {}, world.screen, std::nullopt, {}).size(), 6u);

    // Nothing of the state is needed to read what was kept.
    state.reset();
    // The local hidden still holds this catalog as well, so it is the ownership check above that
    // shows each handle would be enough on its own.
    EXPECT_EQ(liked[0]->id, "a1");
    EXPECT_EQ(liked[1]->title, "Title a2");
    EXPECT_EQ(current->id, "a2");
    EXPECT_FALSE(pick->id.empty());
    EXPECT_FALSE(next->id.empty());
}

TEST(AppStateCatalogSnapshot, AToggleSwapsTheVisibleCatalogButKeepsTheContentCatalogs) {
    World world;
    world.artworks.push_back(fakes::artwork("nude", true));
    auto state = world.makeState();
    // Held by value, so the toggle cannot change what is compared with later.
    const CatalogSnapshot before = state->catalogs().catalogSnapshot();
    state->preferenceOptions().showsSensitiveArtworks.set(true);
    const CatalogSnapshot& after = state->catalogs().catalogSnapshot();
    EXPECT_TRUE(after.isShowingSensitiveArtworks());
    EXPECT_EQ(after.catalog(), before.catalog());
    // With sensitive artworks shown there is nothing to filter out, so the visible catalog is the
    // full catalog object itself and not an equal copy.
    EXPECT_EQ(after.visibleCatalog(), before.catalog());
    EXPECT_EQ(after.content().contexts, before.content().contexts);
    EXPECT_EQ(after.content().relations, before.content().relations);
    EXPECT_EQ(state->catalogs().artworkHighlights(), before.content().highlights);
    EXPECT_EQ(state->catalogs().attributeGuides(), before.content().attributeGuides);
}

// The world keeps each background job in a list and leaves running it to the test. The size of the
// list is therefore the number of jobs scheduled so far, run or not.
TEST(AppStateCatalogSnapshot, EachNewVisibleCatalogIsPreparedOnAWorker) {
    World world;
    world.artworks.push_back(fakes::artwork("nude", true));
    auto state = world.makeState();
    EXPECT_EQ(world.backgroundWork.size(), 1u) << "the catalog loaded at start";
    state->preferenceOptions().showsSensitiveArtworks.set(true);
    EXPECT_EQ(world.backgroundWork.size(), 2u);
    // The preference already has this value, so the visible catalog stays the same object.
    state->preferenceOptions().showsSensitiveArtworks.set(true);
    EXPECT_EQ(world.backgroundWork.size(), 2u) << "no new catalog, no new work";

    // Without sensitive artworks a toggle keeps the catalog: nothing to prepare.
    World plain;
    auto other = plain.makeState();
    other->preferenceOptions().showsSensitiveArtworks.set(true);
    EXPECT_EQ(plain.backgroundWork.size(), 1u);
}

TEST(AppStateCatalogSnapshot, SuspendedGalleryIndexesAreLetGoAndBuiltAgainOnAWorkerOnResume) {
    World world;
    world.artworks.push_back(fakes::artwork("nude", true));
    world.artworks.push_back(fakes::artwork("lilies", false));
    auto state = world.makeState();
    ASSERT_EQ(world.backgroundWork.size(), 1u);
    // Runs the startup job on this thread, so the indexes are complete before the next check. The
    // job stays in the list, which is why the counts below go from 1 to 2.
    world.backgroundWork.back()();
    const auto hidden = state->catalog();
    EXPECT_TRUE(hidden->gallery().isPrepared());
    // The full catalog is a different object from the visible one here. It is prepared by hand so
    // that the check after the suspend has an index to see go.
    state->catalogs().bundledCatalog()->gallery().prepare();

    state->catalogs().suspendGalleryIndexes();
    EXPECT_TRUE(state->catalogs().areGalleryIndexesSuspended());
    EXPECT_FALSE(hidden->gallery().isPrepared());
    EXPECT_FALSE(state->catalogs().bundledCatalog()->gallery().isPrepared());
    // A catalog that arrives meanwhile is not prepared either.
    state->preferenceOptions().showsSensitiveArtworks.set(true);
    EXPECT_EQ(world.backgroundWork.size(), 1u);
    // Queries still answer, building what they need.
    EXPECT_EQ(state->catalog()->search("nude").size(), 1u);

    // The visible catalog is now the one the toggle brought in during the suspension. The resume
    // schedules one job, for that catalog, and the indexes exist once the job has run.
    state->catalogs().resumeGalleryIndexes();
    EXPECT_FALSE(state->catalogs().areGalleryIndexesSuspended());
    ASSERT_EQ(world.backgroundWork.size(), 2u);
    world.backgroundWork.back()();
    EXPECT_TRUE(state->catalog()->gallery().isPrepared());
    state->catalogs().resumeGalleryIndexes();
    EXPECT_EQ(world.backgroundWork.size(), 2u) << "nothing suspended, nothing to build";
}

TEST(AppStateCatalogSnapshot, PreparingOnAWorkerWhileTheGuiQueriesGivesTheSameResults) {
    // Expected results from a catalog nobody prepared.
    World world;
    for (int i = 0; i < 400; ++i) {
        // The three remainders mix the cases. Number 2 is "Harbour at dawn 2", impressionism and
        // visible, so it matches the browse below; number 1 fails the movement filter, number 3
        // has the other title, and number 14 is sensitive and so hidden.
        Artwork artwork = fakes::artwork("w" + std::to_string(i), i % 7 == 0);
        artwork.title = (i % 3 == 0 ? "Water lilies " : "Harbour at dawn ") + std::to_string(i);
        artwork.movement = i % 2 == 0 ? Movement::impressionism : Movement::realism;
        world.artworks.push_back(std::move(artwork));
    }
    // Filtered in the same way as the catalog the state shows by default. Its queries run on this
    // thread alone, so they give the results without any concurrency.
    const auto reference = ArtworkCatalog::make(world.artworks, {}, {})->removingSensitiveArtworks();
    ArtworkFilter filter;
    filter.movements.insert(Movement::impressionism);
    const auto expectedSearch = idsOf(reference->search("lilies"));
    const auto expectedBrowse =
        idsOf(reference->gallery().browseResults("dawn", filter, world.screen, std::nullopt, {}));
    const auto expectedCounts = reference->gallery().facetCounts(filter, world.screen, {});
    const auto expectedSuggestions = reference->gallery().suggestions("wat", AppLanguage::english);
    // Two empty results would compare equal and prove nothing, so the expected lists must have
    // content.
    ASSERT_FALSE(expectedSearch.empty());
    ASSERT_FALSE(expectedBrowse.empty());
    ASSERT_FALSE(expectedSuggestions.empty());

    // Each round builds a new state, and with it a catalog whose indexes do not exist yet. Several
    // rounds give the two threads a chance to meet at different points.
    for (int round = 0; round < 4; ++round) {
        World run;
        run.artworks = world.artworks;
        auto state = run.makeState();
        ASSERT_EQ(run.backgroundWork.size(), 1u);
        // The thread gets its own copy of the job. Up to the join the checks must be EXPECT: a
        // failing ASSERT would return from the test and destroy a joinable thread, which ends the
        // whole process through std::terminate.
        std::thread worker(run.backgroundWork.front());
        const auto& catalog = state->catalog();
        // The GUI's own first queries, each of which needs an index the worker builds.
        EXPECT_EQ(catalog->gallery().suggestions("wat", AppLanguage::english), expectedSuggestions);
        EXPECT_EQ(idsOf(catalog->gallery().browseResults("dawn", filter, run.screen, std::nullopt, {})),
                  expectedBrowse);
        EXPECT_EQ(catalog->gallery().facetCounts(filter, run.screen, {}), expectedCounts);
        EXPECT_EQ(idsOf(catalog->search("lilies")), expectedSearch);
        worker.join();
        // Asked once more when the worker is done, so the finished indexes are checked as well as
        // those met halfway.
        EXPECT_EQ(idsOf(catalog->search("lilies")), expectedSearch);
    }
}

// Content loaders that give a new object with the same content on every call
// and count the calls (from any thread).
struct ContentSource {
    // Atomic because the loaders run on a worker thread in some tests and on the test's own thread
    // in others.
    std::atomic<int> highlightReads{0}, relationReads{0}, contextReads{0}, guideReads{0};
    // Weak, so that recording an object does not keep it alive, and void, so that one list takes
    // all four catalog types.
    std::vector<std::weak_ptr<const void>> handedOut;
    std::mutex handedOutMutex;

    // One complete reading of the content adds 4, one for each loader. The totals in the tests are
    // multiples of that: 8 after a second reading, 12 after a third.
    int reads() const { return highlightReads + relationReads + contextReads + guideReads; }

    // Records the new object and passes it on unchanged. The loaders can be called from two
    // threads, hence the lock around the list.
    template <class T>
    std::shared_ptr<const T> note(std::shared_ptr<const T> made) {
        std::lock_guard<std::mutex> guard(handedOutMutex);
        handedOut.push_back(made);
        return made;
    }
    // How many of the objects ever handed out are still alive.
    std::size_t alive() {
        std::lock_guard<std::mutex> guard(handedOutMutex);
        return std::size_t(
            std::count_if(handedOut.begin(), handedOut.end(), [](const auto& w) { return !w.expired(); }));
    }

    // Replaces the four content loaders. The lambdas capture this, so the source must stay at its
    // address and outlive every state that uses the environment. Each call makes a new object, so
    // a second reading shows as a new entry in handedOut while its content compares equal.
    void install(AppStateEnvironment& e) {
        e.resources.loadHighlights = [this] {
            ++highlightReads;
            ArtworkHighlight h;
            h.id = "h1";
            h.x = 0.25;
            h.y = 0.5;
            h.title = LocalizedText{"The boat", "舟"};
            return note(std::make_shared<const ArtworkHighlightCatalog>(
                ArtworkHighlightCatalog::HighlightsByArtworkID{{"a1", {h}}},
                ArtworkHighlightCatalog::SourcesByArtworkID{}));
        };
        e.resources.loadRelations = [this] {
            ++relationReads;
            ArtworkRelation r;
            // Links a1 to a2, so the related artworks of a1 are exactly a2, provided both are in
            // the catalog the lookup is given.
            r.id = "r1";
            r.firstArtworkID = "a1";
            r.secondArtworkID = "a2";
            r.kind = ArtworkRelationKind::series;
            r.summary = LocalizedText{"Painted the same summer.", ""};
            return note(std::make_shared<const ArtworkRelationCatalog>(std::vector<ArtworkRelation>{r}));
        };
        e.resources.loadContexts = [this](const ArtworkCatalog& catalog) {
            ++contextReads;
            ArtworkContext context;
            // The text records how many artworks the loader was given. In a world of seven with
            // one hidden, the full catalog gives "Summer 7" and the visible one would give "Summer
            // 6", so a comparison of contexts shows which catalog was used.
            context.period = LocalizedText{"Summer " + std::to_string(catalog.artworks().size()), ""};
            return note(std::make_shared<const ArtworkContextCatalog>(
                ArtworkContextCatalog::currentSchemaVersion,
                ArtworkContextCatalog::ContextsByArtworkID{{"a1", context}},
                ArtworkContextCatalog::ContextsByMovement{}, std::vector<ArtworkHistoricalForce>{}));
        };
        e.resources.loadAttributeGuides = [this] {
            ++guideReads;
            ArtworkAttributeGuide guide;
            guide.attribute = ArtworkAttribute::skull;
            guide.look = LocalizedText{"A skull", "髑髏"};
            return note(
                std::make_shared<const ArtworkAttributeGuideCatalog>(std::vector<ArtworkAttributeGuide>{guide}));
        };
    }
};

// What a screen shows of the content catalogs, for comparison.
struct ContentSeen {
    // Everything is copied out by value. A ContentSeen kept from before a release thus holds no
    // catalog alive, and the checks that alive() is 0 depend on that.
    std::vector<ArtworkHighlight> highlights;
    std::vector<std::string> related;
    std::optional<ArtworkContext> context;
    std::optional<ArtworkAttributeGuide> guide;
    bool operator==(const ContentSeen&) const = default;

    // Goes through all four content accessors, so calling it on a state whose content is released
    // also brings the content back. Tests that look at the released state must do so before this
    // call.
    static ContentSeen of(const AppState& state) {
        ContentSeen seen;
        seen.highlights = state.catalogs().artworkHighlights()->highlights("a1");
        for (const RelatedArtwork& related :
             state.catalogs().artworkRelations()->relatedArtworks("a1", *state.catalog()))
            seen.related.push_back(related.artwork.id);
        // The lookup gives a pointer into the catalog, null when there is no entry. The value is
        // copied at once, and a missing entry leaves the optional empty.
        if (const ArtworkContext* context = state.catalogs().artworkContexts()->context("a1")) seen.context = *context;
        if (const ArtworkAttributeGuide* guide = state.catalogs().attributeGuides()->guide(ArtworkAttribute::skull))
            seen.guide = *guide;
        return seen;
    }
};

struct ContentWorld {
    // The order of the members matters: they are destroyed in reverse, so the state goes first,
    // while the world and the loaders it refers to still exist.
    World world;
    ContentSource source;
    std::unique_ptr<AppState> state;

    ContentWorld() {
        AppStateEnvironment e = world.environment();
        // The loaders must be in place before the environment is moved into the state, which may
        // read from them while it is built.
        source.install(e);
        state = std::make_unique<AppState>(std::move(e), world.services());
        world.backgroundWork.clear();  // the gallery's indexes, not the concern here
    }
};

// Whichever reader comes first after a release gets the very same content,
// read once again for every reader; the content read before is gone.
TEST(AppStateContentRelease, TheFirstReaderAfterAReleaseGetsTheSameContentReadOnceAgain) {
    using Reader = std::function<void(const AppState&)>;
    // Each entry asks for just one of the content catalogs, or for the snapshot. The test can then
    // show that any single one of these brings back all four.
    const std::vector<std::pair<const char*, Reader>> readers{
        {"highlights", [](const AppState& s) { s.catalogs().artworkHighlights()->highlights("a1"); }},
        {"relations", [](const AppState& s) { s.catalogs().artworkRelations()->allRelations(); }},
        {"contexts", [](const AppState& s) { s.catalogs().artworkContexts()->context("a1"); }},
        {"attribute guides", [](const AppState& s) { s.catalogs().attributeGuides()->guide(ArtworkAttribute::skull); }},
        {"the snapshot",
         [](const AppState& s) { s.catalogs().catalogSnapshot().content().highlights->highlights("a1"); }},
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        ContentWorld w;
        const ContentSeen before = ContentSeen::of(*w.state);
        ASSERT_EQ(before.highlights.size(), 1u);
        ASSERT_EQ(before.related, std::vector<std::string>{"a2"});
        ASSERT_TRUE(before.context && before.guide);
        // Four loads for four catalogs, the baseline for the counts below.
        ASSERT_EQ(w.source.reads(), 4);
        ASSERT_EQ(w.source.alive(), 4u);

        w.state->catalogs().releaseContentCatalogs();
        EXPECT_TRUE(w.state->catalogs().areContentCatalogsReleased());
        EXPECT_EQ(w.source.alive(), 0u) << "nothing keeps the released catalogs";
        EXPECT_TRUE(w.world.backgroundWork.empty()) << "a release reads nothing";
        EXPECT_EQ(w.source.reads(), 4);

        read(*w.state);
        EXPECT_FALSE(w.state->catalogs().areContentCatalogsReleased());
        // 4 from before plus 4 now, although the reader asked for a single catalog.
        EXPECT_EQ(w.source.reads(), 8) << "each catalog read once again";
        EXPECT_EQ(ContentSeen::of(*w.state), before);
        EXPECT_EQ(w.source.reads(), 8) << "later readers read nothing";
        EXPECT_EQ(w.source.alive(), 4u);
    }
}

TEST(AppStateContentRelease, AResumeReadsOnAWorkerAndReadersThenTakeWhatItRead) {
    ContentWorld w;
    const ContentSeen before = ContentSeen::of(*w.state);
    w.state->catalogs().resumeContentCatalogs();
    EXPECT_TRUE(w.world.backgroundWork.empty()) << "nothing released, nothing to read";

    w.state->catalogs().releaseContentCatalogs();
    w.state->catalogs().resumeContentCatalogs();
    ASSERT_EQ(w.world.backgroundWork.size(), 1u);
    // The resume has only scheduled the job; until it runs, the content still counts as released.
    EXPECT_TRUE(w.state->catalogs().areContentCatalogsReleased());
    // Runs the job on another thread and waits for its end, so the reader below comes strictly
    // after the worker and the two do not overlap.
    std::thread(w.world.backgroundWork.front()).join();
    EXPECT_EQ(w.source.reads(), 8);
    EXPECT_EQ(ContentSeen::of(*w.state), before);
    EXPECT_EQ(w.source.reads(), 8) << "the worker's reading is the one used";
    EXPECT_FALSE(w.state->catalogs().areContentCatalogsReleased());
}

// A worker and the GUI's first reader at the same moment: one reads, the
// other waits for it; nothing is read twice and the content is whole.
TEST(AppStateContentRelease, AReaderMeetingTheWorkerReadsNothingTwice) {
    // Who comes first is up to the scheduler, so the meeting is tried several times, each with a
    // new state.
    for (int round = 0; round < 8; ++round) {
        ContentWorld w;
        const ContentSeen before = ContentSeen::of(*w.state);
        w.state->catalogs().releaseContentCatalogs();
        w.state->catalogs().resumeContentCatalogs();
        ASSERT_EQ(w.world.backgroundWork.size(), 1u);
        std::thread worker(w.world.backgroundWork.front());
        EXPECT_EQ(ContentSeen::of(*w.state), before);
        worker.join();
        // 4 at first and 4 after the release, whichever thread did the second reading. A reader
        // that did not wait for the worker would push this to as much as 12.
        EXPECT_EQ(w.source.reads(), 8);
        EXPECT_EQ(w.source.alive(), 4u);
    }
}

// Released again while the worker of a resume has not run or is running:
// what it reads is for nobody and goes when it is done; readers still get
// the content, read for them.
TEST(AppStateContentRelease, AReleaseWhileAWorkerIsReadingKeepsNothingOfIt) {
    for (const bool concurrent : {false, true}) {
        SCOPED_TRACE(concurrent ? "worker running during the release" : "worker runs after the release");
        ContentWorld w;
        const ContentSeen before = ContentSeen::of(*w.state);
        w.state->catalogs().releaseContentCatalogs();
        w.state->catalogs().resumeContentCatalogs();
        ASSERT_EQ(w.world.backgroundWork.size(), 1u);
        // The job is moved out and the list cleared, so that the test decides when the last copy
        // of the job goes.
        std::function<void()> work = std::move(w.world.backgroundWork.front());
        w.world.backgroundWork.clear();
        std::thread worker;
        // The thread works on a copy of the job, which is gone by the time the join returns.
        if (concurrent) worker = std::thread(work);
        w.state->catalogs().releaseContentCatalogs();
        if (concurrent)
            worker.join();
        else
            work();
        // Whatever the job captured is destroyed with it. Without this, a result held by the job
        // itself could still count in alive() below.
        work = nullptr;
        EXPECT_TRUE(w.state->catalogs().areContentCatalogsReleased());
        // The job reads its 4 even though the second release came in between. In both orders the
        // reading takes place and is then dropped.
        EXPECT_EQ(w.source.reads(), 8);
        EXPECT_EQ(w.source.alive(), 0u) << "the worker's reading is not kept";
        EXPECT_EQ(ContentSeen::of(*w.state), before);
        // 4 at first, 4 by the worker for nobody, and 4 for the reader just above.
        EXPECT_EQ(w.source.reads(), 12);
    }
}

// A sensitive-works toggle while released swaps the artwork catalogs as
// usual; the content comes back into the new snapshot.
TEST(AppStateContentRelease, AToggleWhileReleasedKeepsTheContentComing) {
    ContentWorld w;
    const ContentSeen before = ContentSeen::of(*w.state);
    w.state->catalogs().releaseContentCatalogs();
    w.state->preferenceOptions().showsSensitiveArtworks.set(true);
    // The toggle replaces the artwork catalogs without reading the content; that waits for the
    // reader on the next line.
    EXPECT_TRUE(w.state->catalogs().areContentCatalogsReleased());
    EXPECT_EQ(ContentSeen::of(*w.state), before);
    EXPECT_TRUE(w.state->catalogs().catalogSnapshot().isShowingSensitiveArtworks());
    // The snapshot and the accessor hand out the same object, not two equal ones.
    EXPECT_EQ(w.state->catalogs().catalogSnapshot().content().highlights, w.state->catalogs().artworkHighlights());
    EXPECT_EQ(w.source.reads(), 8);
}

// Full catalog loaders that count their calls, over a world with one
// sensitive artwork hidden: the visible catalog is a copy.
struct FullCatalogWorld {
    World world;
    ContentSource source;
    std::atomic<int> catalogReads{0};
    std::unique_ptr<AppState> state;

    // By default one sensitive artwork goes in at index 1, ahead of most others, so the full and
    // the visible catalogs differ in position as well as in size. The preference is stored before
    // the state is built, so that the state starts with it.
    explicit FullCatalogWorld(bool showSensitive = false, bool anySensitive = true) {
        if (anySensitive) world.artworks.insert(world.artworks.begin() + 1, fakes::artwork("nude", true));
        world.database->setBool(PreferenceKey::showsSensitiveArtworks, showSensitive);
        AppStateEnvironment e = world.environment();
        source.install(e);
        // The init capture copies the loader that was there before, and the new one counts the
        // call and passes it on. Calling through e instead would use a local that is gone once the
        // constructor returns.
        e.resources.loadCatalog = [this, load = e.resources.loadCatalog] {
            ++catalogReads;
            return load();
        };
        state = std::make_unique<AppState>(std::move(e), world.services());
        world.backgroundWork.clear();
    }
};

// Every reader of the full catalog after a release gets one read again, equal
// to the one let go and handing out the very visible catalog still in use.
TEST(AppStateFullCatalogRelease, EachReaderAfterAReleaseGetsAnEqualCatalogReadAgain) {
    using Reader = std::function<std::shared_ptr<const ArtworkCatalog>(const AppState&)>;
    // The two ways to reach the full catalog, each tried on a state of its own because the first
    // one used ends the release.
    const std::vector<std::pair<const char*, Reader>> readers{
        {"bundledCatalog", [](const AppState& s) { return s.catalogs().bundledCatalog(); }},
        {"catalogSnapshot", [](const AppState& s) { return s.catalogs().catalogSnapshot().catalog(); }},
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        FullCatalogWorld w;
        // Weak, because a strong pointer in the test would itself keep the catalog alive and the
        // check for expiry would fail. The artworks are copied on the next line so that there is
        // something to compare with afterwards.
        const std::weak_ptr<const ArtworkCatalog> original = w.state->catalogs().bundledCatalog();
        const std::vector<Artwork> originalArtworks = w.state->catalogs().bundledCatalog()->artworks();
        const auto visible = w.state->catalog();
        ASSERT_NE(visible, original.lock());
        ASSERT_EQ(w.catalogReads, 1);
        // Created after the state is built, so it counts signals from the release onwards. It must
        // stay at 0, since the visible catalog does not change when the full one is read again.
        QSignalSpy changed(w.state.get(), &AppState::catalogChanged);

        w.state->catalogs().releaseFullCatalog();
        EXPECT_TRUE(w.state->catalogs().isFullCatalogReleased());
        EXPECT_TRUE(original.expired()) << "nothing keeps the released catalog";
        EXPECT_EQ(w.state->catalog(), visible) << "the visible catalog stays";
        EXPECT_EQ(w.catalogReads, 1) << "a release reads nothing";

        const std::shared_ptr<const ArtworkCatalog> full = read(*w.state);
        ASSERT_TRUE(full);
        EXPECT_FALSE(w.state->catalogs().isFullCatalogReleased());
        EXPECT_EQ(w.catalogReads, 2);
        EXPECT_EQ(full->artworks(), originalArtworks);
        EXPECT_NE(full->artwork("nude"), nullptr);
        // The catalog read again is tied to the visible one already in use and does not filter a
        // new copy. Later toggles can therefore return to the same object.
        EXPECT_EQ(full->removingSensitiveArtworks(), visible);
        EXPECT_EQ(w.state->catalogs().catalogSnapshot().catalog(), full);
        EXPECT_EQ(w.state->catalogs().catalogSnapshot().visibleCatalog(), visible);
        EXPECT_EQ(w.state->catalog(), visible);
        EXPECT_EQ(w.catalogReads, 2) << "later readers read nothing";
        EXPECT_EQ(changed.count(), 0);
    }
}

// The sensitive-works toggle after a release: the full catalog read again
// is shown, and hiding again gives the very visible object of before.
TEST(AppStateFullCatalogRelease, TogglingAfterAReleaseShowsTheFullCatalogThenTheSameVisibleOne) {
    FullCatalogWorld w;
    const std::vector<Artwork> originalArtworks = w.state->catalogs().bundledCatalog()->artworks();
    const auto visible = w.state->catalog();
    QSignalSpy changed(w.state.get(), &AppState::catalogChanged);

    w.state->catalogs().releaseFullCatalog();
    w.state->preferenceOptions().showsSensitiveArtworks.set(true);
    // Showing sensitive artworks needs the full catalog, so the toggle itself triggers the
    // reading: one at the start and one here.
    EXPECT_EQ(w.catalogReads, 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(w.state->catalog(), w.state->catalogs().bundledCatalog());
    EXPECT_EQ(w.state->catalog()->artworks(), originalArtworks);
    EXPECT_NE(w.state->catalog()->artwork("nude"), nullptr);

    w.state->preferenceOptions().showsSensitiveArtworks.set(false);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(w.state->catalog(), visible) << "the same visible catalog object as before the release";
    EXPECT_EQ(w.catalogReads, 2);

    // Released again while hidden, shown and hidden once more: still that object.
    w.state->catalogs().releaseFullCatalog();
    EXPECT_TRUE(w.state->catalogs().isFullCatalogReleased());
    w.state->preferenceOptions().showsSensitiveArtworks.set(true);
    w.state->preferenceOptions().showsSensitiveArtworks.set(false);
    EXPECT_EQ(w.state->catalog(), visible);
    // The start and one for each of the two releases; hiding again reads nothing.
    EXPECT_EQ(w.catalogReads, 3);
}

// The content read again after a release (by its reader or by the worker of
// a resume) is checked against every artwork, sensitive ones included; the
// full catalog it needed for that is not kept.
TEST(AppStateFullCatalogRelease, TheContentReadAgainAfterAReleaseSeesTheFullCatalog) {
    for (const bool onWorker : {false, true}) {
        SCOPED_TRACE(onWorker ? "resume on a worker" : "first reader");
        FullCatalogWorld w;
        // The context in here says "Summer 7", counted over the full catalog.
        const ContentSeen before = ContentSeen::of(*w.state);
        ASSERT_TRUE(before.context);
        w.state->catalogs().suspendGalleryIndexes();
        w.state->catalogs().releaseContentCatalogs();
        w.state->catalogs().releaseFullCatalog();
        ASSERT_TRUE(w.state->catalogs().isFullCatalogReleased());
        if (onWorker) {
            // The gallery is resumed first and the content second, so the content's job is the
            // last of the two in the list. Only that one is run; swapping these lines would make
            // back() the wrong job.
            w.state->catalogs().resumeGalleryIndexes();
            w.state->catalogs().resumeContentCatalogs();
            ASSERT_EQ(w.world.backgroundWork.size(), 2u);
            std::thread(w.world.backgroundWork.back()).join();
        }
        EXPECT_EQ(ContentSeen::of(*w.state), before) << "contexts for all 7 artworks again";
        EXPECT_EQ(w.source.contextReads, 2);
        // One reading at the start and one to check the contexts against.
        EXPECT_EQ(w.catalogReads, 2);
        EXPECT_TRUE(w.state->catalogs().isFullCatalogReleased()) << "read for the contexts only";
        // This call asks for the full catalog itself, so it is read anew, with the hidden artwork
        // among the 7.
        EXPECT_EQ(w.state->catalogs().bundledCatalog()->artworks().size(), 7u);
    }
}

// A full catalog that is the visible catalog itself is in use: nothing to let go.
TEST(AppStateFullCatalogRelease, NothingIsReleasedWhenTheVisibleCatalogIsTheFullOne) {
    // Two ways for both catalogs to be one object: the preference shows everything, or there is
    // nothing to hide.
    for (const auto& [show, anySensitive] : {std::pair{true, true}, std::pair{false, false}}) {
        SCOPED_TRACE(show ? "sensitive artworks shown" : "no sensitive artwork");
        FullCatalogWorld w(show, anySensitive);
        const auto full = w.state->catalogs().bundledCatalog();
        ASSERT_EQ(w.state->catalog(), full);
        w.state->catalogs().releaseFullCatalog();
        EXPECT_FALSE(w.state->catalogs().isFullCatalogReleased());
        EXPECT_EQ(w.state->catalogs().bundledCatalog(), full);
        EXPECT_EQ(w.state->catalogs().catalogSnapshot().catalog(), full);
        EXPECT_EQ(w.catalogReads, 1);
    }
}

// When the catalog cannot be read again, the visible catalog stands in for
// it: the screens keep what they show and a toggle shows that.
TEST(AppStateFullCatalogRelease, AFailedReadKeepsTheVisibleCatalogInUse) {
    FullCatalogWorld w;
    const auto visible = w.state->catalog();
    w.state->catalogs().releaseFullCatalog();
    // Set after the state is built, so the first reading succeeded and only the one after the
    // release fails.
    w.world.catalogMissing = true;
    EXPECT_EQ(w.state->catalogs().bundledCatalog(), visible);
    EXPECT_FALSE(w.state->catalogs().isFullCatalogReleased());
    w.state->preferenceOptions().showsSensitiveArtworks.set(true);
    EXPECT_EQ(w.state->catalog(), visible);
    w.state->preferenceOptions().showsSensitiveArtworks.set(false);
    EXPECT_EQ(w.state->catalog(), visible);
    // The counter goes up before the loader runs, so the failed attempt is included: one good
    // reading and one failed.
    EXPECT_EQ(w.catalogReads, 2) << "read once, not on every call";
}

}  // namespace
}  // namespace ovra
