#include "state/ResourcePreload.hpp"

#include <mutex>
#include <utility>

namespace ovra {

namespace {

// One result read ahead, handed out once: the first taker gets it (waiting
// for it when needed) and this lets it go, so that it lives no longer than
// its taker keeps it; every later taker reads again.
template <typename T>
class ReadAhead {
public:
    explicit ReadAhead(std::future<T> future) : future_(std::move(future)) {}

    template <typename ReadAgain>
    T take(ReadAgain&& readAgain) {
        std::future<T> future;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            future = std::exchange(future_, {});
        }
        if (future.valid()) return future.get();
        return std::forward<ReadAgain>(readAgain)();
    }

private:
    std::mutex mutex_;
    std::future<T> future_;
};

template <typename T, typename Load>
void fulfil(std::promise<T>& promise, Load&& load) {
    try {
        promise.set_value(load());
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
}

struct Promises {
    std::promise<std::shared_ptr<const ArtworkCatalog>> catalog;
    std::promise<std::weak_ptr<const ArtworkCatalog>> catalogRead;
    std::promise<std::shared_ptr<const ArtworkContextCatalog>> contexts;
    std::promise<std::shared_ptr<const ArtworkHighlightCatalog>> highlights;
    std::promise<std::shared_ptr<const ArtworkRelationCatalog>> relations;
    std::promise<std::shared_ptr<const ArtworkAttributeGuideCatalog>> guides;
};

}  // namespace

// The promises belong to the reading threads; these are the other ends. A
// content catalog's future is given up when its value is taken.
struct ResourcePreload::Results {
    // The catalog is handed out once like the rest (the state may let it go
    // while idle); the contexts read ahead belong to the object read ahead,
    // which is known here without keeping it alive.
    ReadAhead<std::shared_ptr<const ArtworkCatalog>> catalog;
    std::shared_future<std::weak_ptr<const ArtworkCatalog>> catalogRead;
    ReadAhead<std::shared_ptr<const ArtworkContextCatalog>> contexts;
    ReadAhead<std::shared_ptr<const ArtworkHighlightCatalog>> highlights;
    ReadAhead<std::shared_ptr<const ArtworkRelationCatalog>> relations;
    ReadAhead<std::shared_ptr<const ArtworkAttributeGuideCatalog>> guides;

    AppStateResources source;

    Results(Promises& promises, AppStateResources source)
        : catalog(promises.catalog.get_future()),
          catalogRead(promises.catalogRead.get_future().share()),
          contexts(promises.contexts.get_future()),
          highlights(promises.highlights.get_future()),
          relations(promises.relations.get_future()),
          guides(promises.guides.get_future()),
          source(std::move(source)) {}
};

ResourcePreload::ResourcePreload(AppStateResources source) {
    Promises promises;
    results_ = std::make_shared<Results>(promises, std::move(source));
    catalogs_ = std::async(std::launch::async, [results = results_, catalogPromise = std::move(promises.catalog),
                                                catalogReadPromise = std::move(promises.catalogRead),
                                                contextsPromise = std::move(promises.contexts)]() mutable {
        // Ended with this call, not kept with the task.
        auto catalogResult = std::move(catalogPromise);
        auto catalogReadResult = std::move(catalogReadPromise);
        auto contextsResult = std::move(contextsPromise);
        const AppStateResources& load = results->source;
        std::shared_ptr<const ArtworkCatalog> catalog;
        fulfil(catalogResult, [&] {
            catalog = load.loadCatalog();
            return catalog;
        });
        catalogReadResult.set_value(catalog);
        fulfil(contextsResult, [&]() -> std::shared_ptr<const ArtworkContextCatalog> {
            // Without a catalog the caller asks again for the one it uses.
            if (!catalog) return nullptr;
            return load.loadContexts(*catalog);
        });
    });
    content_ = std::async(std::launch::async, [results = results_, highlightsPromise = std::move(promises.highlights),
                                               relationsPromise = std::move(promises.relations),
                                               guidesPromise = std::move(promises.guides)]() mutable {
        auto highlights = std::move(highlightsPromise);
        auto relations = std::move(relationsPromise);
        auto guides = std::move(guidesPromise);
        const AppStateResources& load = results->source;
        fulfil(highlights, [&] { return load.loadHighlights(); });
        fulfil(relations, [&] { return load.loadRelations(); });
        fulfil(guides, [&] { return load.loadAttributeGuides(); });
    });
}

ResourcePreload::~ResourcePreload() {
    if (catalogs_.valid()) catalogs_.wait();
    if (content_.valid()) content_.wait();
}

AppStateResources ResourcePreload::resources() const {
    const std::shared_ptr<Results> results = results_;
    AppStateResources resources;
    resources.loadCatalog = [results] { return results->catalog.take(results->source.loadCatalog); };
    resources.loadHighlights = [results] { return results->highlights.take(results->source.loadHighlights); };
    resources.loadRelations = [results] { return results->relations.take(results->source.loadRelations); };
    resources.loadAttributeGuides = [results] { return results->guides.take(results->source.loadAttributeGuides); };
    resources.loadContexts = [results](const ArtworkCatalog& catalog) -> std::shared_ptr<const ArtworkContextCatalog> {
        const bool readAhead = results->catalogRead.get().lock().get() == &catalog;
        const auto readAgain = [&] { return results->source.loadContexts(catalog); };
        if (readAhead) return results->contexts.take(readAgain);
        return readAgain();
    };
    return resources;
}

}  // namespace ovra
