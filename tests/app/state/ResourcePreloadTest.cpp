// The bundled catalogs read ahead on worker threads and handed to the
// application state through its usual loaders.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "state/ResourcePreload.hpp"
#include "support/AppStateFakes.hpp"

namespace ovra {
namespace {

using fakes::World;

// Loaders over fixed catalogs that count their calls and note their threads.
struct CountingSource {
    std::shared_ptr<const ArtworkCatalog> catalog = ArtworkCatalog::make({fakes::artwork("a1")}, {}, {});
    std::shared_ptr<const ArtworkContextCatalog> contexts = ArtworkContextCatalog::empty();
    std::shared_ptr<const ArtworkHighlightCatalog> highlights = ArtworkHighlightCatalog::empty();
    std::shared_ptr<const ArtworkRelationCatalog> relations = ArtworkRelationCatalog::empty();
    std::shared_ptr<const ArtworkAttributeGuideCatalog> guides = ArtworkAttributeGuideCatalog::empty();
    bool catalogFails = false;
    bool guidesFail = false;
    std::atomic<int> catalogCalls{0}, contextCalls{0}, otherCalls{0};
    std::atomic<const ArtworkCatalog*> contextsAskedFor{nullptr};
    std::atomic<bool> contextsOnCallerThread{false};
    std::thread::id caller = std::this_thread::get_id();

    AppStateResources resources() {
        AppStateResources r;
        r.loadCatalog = [this]() -> std::shared_ptr<const ArtworkCatalog> {
            ++catalogCalls;
            if (catalogFails) throw std::runtime_error("resource not found: catalog.json");
            return catalog;
        };
        r.loadContexts = [this](const ArtworkCatalog& given) {
            ++contextCalls;
            contextsAskedFor = &given;
            contextsOnCallerThread = std::this_thread::get_id() == caller;
            return contexts;
        };
        r.loadHighlights = [this] {
            ++otherCalls;
            return highlights;
        };
        r.loadRelations = [this] {
            ++otherCalls;
            return relations;
        };
        r.loadAttributeGuides = [this]() -> std::shared_ptr<const ArtworkAttributeGuideCatalog> {
            ++otherCalls;
            if (guidesFail) throw std::runtime_error("broken guides");
            return guides;
        };
        return r;
    }
};

TEST(ResourcePreload, HandsOverWhatItReadOnceAndOffTheCallersThread) {
    CountingSource source;
    AppStateResources loaders;
    {
        ResourcePreload preload(source.resources());
        loaders = preload.resources();
        EXPECT_EQ(loaders.loadCatalog(), source.catalog);
        EXPECT_EQ(loaders.loadContexts(*source.catalog), source.contexts);
        EXPECT_EQ(loaders.loadHighlights(), source.highlights);
        EXPECT_EQ(loaders.loadRelations(), source.relations);
        EXPECT_EQ(loaders.loadAttributeGuides(), source.guides);
    }
    // The contexts were read for the catalog read ahead, on a worker.
    EXPECT_EQ(source.contextsAskedFor.load(), source.catalog.get());
    EXPECT_FALSE(source.contextsOnCallerThread);
    EXPECT_EQ(source.catalogCalls, 1);
    EXPECT_EQ(source.contextCalls, 1);
    EXPECT_EQ(source.otherCalls, 3);
    // Asking again, even after the preload has gone: every catalog is read
    // again, on the caller's thread.
    EXPECT_EQ(loaders.loadCatalog(), source.catalog);
    EXPECT_EQ(source.catalogCalls, 2);
    EXPECT_EQ(loaders.loadContexts(*source.catalog), source.contexts);
    EXPECT_EQ(loaders.loadHighlights(), source.highlights);
    EXPECT_EQ(loaders.loadRelations(), source.relations);
    EXPECT_EQ(loaders.loadAttributeGuides(), source.guides);
    EXPECT_EQ(source.contextCalls, 2);
    EXPECT_TRUE(source.contextsOnCallerThread);
    EXPECT_EQ(source.otherCalls, 6);
}

// What was read ahead lives no longer than the one it was handed to keeps it:
// neither the preload nor its loaders hold a catalog.
TEST(ResourcePreload, KeepsNoCatalogItHandedOut) {
    AppStateResources source;
    source.loadCatalog = [] { return ArtworkCatalog::make({fakes::artwork("a1")}, {}, {}); };
    source.loadContexts = [](const ArtworkCatalog&) {
        return std::make_shared<const ArtworkContextCatalog>(
            ArtworkContextCatalog::currentSchemaVersion, ArtworkContextCatalog::ContextsByArtworkID{},
            ArtworkContextCatalog::ContextsByMovement{}, std::vector<ArtworkHistoricalForce>{});
    };
    source.loadHighlights = [] {
        return std::make_shared<const ArtworkHighlightCatalog>(ArtworkHighlightCatalog::HighlightsByArtworkID{},
                                                               ArtworkHighlightCatalog::SourcesByArtworkID{});
    };
    source.loadRelations = [] {
        return std::make_shared<const ArtworkRelationCatalog>(std::vector<ArtworkRelation>{});
    };
    source.loadAttributeGuides = [] {
        return std::make_shared<const ArtworkAttributeGuideCatalog>(std::vector<ArtworkAttributeGuide>{});
    };
    AppStateResources loaders;
    std::weak_ptr<const ArtworkCatalog> catalog;
    std::weak_ptr<const ArtworkContextCatalog> contexts;
    std::weak_ptr<const ArtworkHighlightCatalog> highlights;
    std::weak_ptr<const ArtworkRelationCatalog> relations;
    std::weak_ptr<const ArtworkAttributeGuideCatalog> guides;
    {
        // Gone before the checks, so that its reading threads are done.
        ResourcePreload preload(source);
        loaders = preload.resources();
        const std::shared_ptr<const ArtworkCatalog> taken = loaders.loadCatalog();
        ASSERT_TRUE(taken);
        catalog = taken;
        contexts = loaders.loadContexts(*taken);
        highlights = loaders.loadHighlights();
        relations = loaders.loadRelations();
        guides = loaders.loadAttributeGuides();
    }
    EXPECT_TRUE(catalog.expired());
    EXPECT_TRUE(contexts.expired());
    EXPECT_TRUE(highlights.expired());
    EXPECT_TRUE(relations.expired());
    EXPECT_TRUE(guides.expired());
}

TEST(ResourcePreload, AFailedReadIsThrownByItsLoaderAndTheOthersStillAnswer) {
    CountingSource source;
    source.catalogFails = true;
    source.guidesFail = true;
    ResourcePreload preload(source.resources());
    const AppStateResources loaders = preload.resources();
    EXPECT_THROW(
        {
            try {
                loaders.loadCatalog();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "resource not found: catalog.json");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(loaders.loadAttributeGuides(), std::runtime_error);
    EXPECT_EQ(loaders.loadRelations(), source.relations);
    // Without a catalog nothing was read ahead for the contexts: they are
    // read for the catalog the caller uses instead, on its own thread.
    EXPECT_EQ(source.contextCalls, 0);
    const auto empty = ArtworkCatalog::empty();
    EXPECT_EQ(loaders.loadContexts(*empty), source.contexts);
    EXPECT_EQ(source.contextsAskedFor.load(), empty.get());
    EXPECT_TRUE(source.contextsOnCallerThread);
}

TEST(ResourcePreload, ContextsForAnotherCatalogAreReadForThatCatalog) {
    CountingSource source;
    ResourcePreload preload(source.resources());
    const AppStateResources loaders = preload.resources();
    // The ones read ahead first: their reading on the worker is then over and
    // cannot be taken for the caller's.
    EXPECT_EQ(loaders.loadContexts(*source.catalog), source.contexts);
    ASSERT_EQ(source.contextCalls, 1);
    const auto other = ArtworkCatalog::make({fakes::artwork("b1")}, {}, {});
    EXPECT_EQ(loaders.loadContexts(*other), source.contexts);
    EXPECT_EQ(source.contextCalls, 2);
    EXPECT_EQ(source.contextsAskedFor.load(), other.get());
    EXPECT_TRUE(source.contextsOnCallerThread);
}

// The application state over read-ahead loaders starts as it does over its
// own: same steps in the same order, same fallbacks.
TEST(ResourcePreload, TheStateStartsTheSameOverIt) {
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "catalog missing" : "catalog present");
        World world;
        world.catalogMissing = missing;
        AppStateEnvironment environment = world.environment();
        ResourcePreload preload(environment.resources);
        environment.resources = preload.resources();
        AppState state(std::move(environment), world.services());

        const std::vector<std::string> expected{
            "usage.sharing on",  "usage.record app_launched", "appearance.apply system",
            "locale.start",      "scheduler.start",           "network.start",
            "cache.maintenance",
        };
        EXPECT_EQ(*world.log, expected);
        EXPECT_EQ(state.catalog()->artworks().size(), missing ? 0u : 6u);
        EXPECT_EQ(state.messages().lastErrorMessage().has_value(), missing);
        // The contexts were checked against the catalog the state uses.
        EXPECT_EQ(world.contextKnownIds.size(), missing ? 0u : 6u);
        // The world's relations are broken: replaced by the empty catalog.
        EXPECT_NE(state.catalogs().artworkRelations(), nullptr);
    }
}

}  // namespace
}  // namespace ovra
