#include "state/CatalogHolder.hpp"
#include "services/LogCategories.hpp"

#include <QThreadPool>

#include <cstdio>

namespace ovra {

namespace {

// The content catalogs, each on its own: one that cannot be read is the empty
// one. The contexts are checked against the artworks of `catalog`.
CatalogSnapshot::ContentCatalogs loadContentCatalogs(const AppStateResources& resources,
                                                     const ArtworkCatalog& catalog) {
    const auto loadOr = [](auto loader, auto fallback) {
        try {
            if (auto value = loader()) return value;
        } catch (...) {}
        return fallback();
    };
    CatalogSnapshot::ContentCatalogs content;
    content.highlights = loadOr(resources.loadHighlights, &ArtworkHighlightCatalog::empty);
    content.relations = loadOr(resources.loadRelations, &ArtworkRelationCatalog::empty);
    content.contexts = loadOr([&] { return resources.loadContexts(catalog); }, &ArtworkContextCatalog::empty);
    content.attributeGuides = loadOr(resources.loadAttributeGuides, &ArtworkAttributeGuideCatalog::empty);
    return content;
}

// The full catalog read again for a snapshot that released it: one that
// hands out `visible`, the visible catalog the snapshot still holds. When it
// cannot be read, or reads otherwise than before, `visible` stands in for it:
// it is consistent (its own visible catalog) and keeps what the screens show.
std::shared_ptr<const ArtworkCatalog> reloadedFullCatalog(const AppStateResources& resources,
                                                          const std::shared_ptr<const ArtworkCatalog>& visible) {
    try {
        std::shared_ptr<const ArtworkCatalog> loaded = resources.loadCatalog();
        if (loaded && loaded->adoptVisibleCatalog(visible)) return loaded;
        qCWarning(logState, "the artwork catalog read again differs from the one in use");
    } catch (const std::exception& error) {
        qCWarning(logState, "the artwork catalog could not be loaded: %s", error.what());
    } catch (...) {
        qCWarning(logState, "the artwork catalog could not be loaded");
    }
    return visible;
}

}  // namespace

CatalogHolder::CatalogHolder(const AppStateEnvironment& environment, QObject* parent)
    : QObject(parent), environment_(environment) {}

bool CatalogHolder::load(bool showsSensitiveArtworks) {
    // A failure leaves an empty catalog.
    std::shared_ptr<const ArtworkCatalog> loaded;
    try {
        loaded = environment_.resources.loadCatalog();
    } catch (const std::exception& error) {
        qCWarning(logState, "the artwork catalog could not be loaded: %s", error.what());
    } catch (...) {
        qCWarning(logState, "the artwork catalog could not be loaded");
    }
    const bool loadedCatalog = loaded != nullptr;
    if (!loaded) loaded = ArtworkCatalog::empty();

    // The content catalogs (each on its own) and the catalog the screens see,
    // as one snapshot. The gallery indexes of the visible catalog are built
    // on a worker, so that the first search finds them ready.
    CatalogSnapshot::ContentCatalogs content = loadContentCatalogs(environment_.resources, *loaded);
    snapshot_ = CatalogSnapshot(loaded, std::move(content), showsSensitiveArtworks);
    prepareVisibleCatalog();
    return loadedCatalog;
}

void CatalogHolder::showSensitiveArtworks(bool shows) {
    setCatalogSnapshot(fullSnapshot().showingSensitiveArtworks(shows));
}

void CatalogHolder::setCatalogSnapshot(CatalogSnapshot snapshot) {
    const bool changed = snapshot.visibleCatalog() != snapshot_.visibleCatalog();
    snapshot_ = std::move(snapshot);
    if (!changed) return;
    prepareVisibleCatalog();
    emit catalogChanged();
}

void CatalogHolder::prepareVisibleCatalog() const {
    if (galleryIndexesSuspended_) return;
    // The task holds the catalog, so a snapshot replaced meanwhile does not
    // end it under the worker. Every index is built once behind its own
    // once-flag: a GUI call that needs one before the worker is done waits
    // for that one only, and nothing is ever built twice.
    // The search texts and the shown language's suggestions come first, so
    // that a first keystroke waits for those alone; the facet index and the
    // other languages' suggestions follow with nobody waiting on them (a
    // switch of language meanwhile waits for its own only).
    auto work = [catalog = snapshot_.visibleCatalog(), language = shownLanguage_] {
        try {
            catalog->prepareSearch();
            catalog->gallery().suggestionIndex(language);
            catalog->gallery().prepare();
        } catch (...) {
            // Left unbuilt; the first query builds it and reports the failure.
        }
    };
    runInBackground(std::move(work));
}

void CatalogHolder::runInBackground(std::function<void()> work) const {
    if (environment_.backgroundWork)
        environment_.backgroundWork(std::move(work));
    else
        QThreadPool::globalInstance()->start(std::move(work));
}

void CatalogHolder::suspendGalleryIndexes() {
    galleryIndexesSuspended_ = true;
    // A worker still preparing them holds what it builds until it is done;
    // what it leaves built stays until the next suspension.
    snapshot_.visibleCatalog()->gallery().releaseIndexes();
    if (snapshot_.catalog()) snapshot_.catalog()->gallery().releaseIndexes();
}

void CatalogHolder::resumeGalleryIndexes() {
    if (!galleryIndexesSuspended_) return;
    galleryIndexesSuspended_ = false;
    prepareVisibleCatalog();
}

void CatalogHolder::releaseContentCatalogs() {
    // A fresh place every time: a worker still reading into an earlier one
    // (a resume just before) reads for nobody, and what it read goes with it.
    contentReload_ = std::make_shared<const ContentReload>();
    snapshot_ = snapshot_.withContent({});
}

void CatalogHolder::resumeContentCatalogs() {
    if (!contentReload_) return;
    // Without the full catalog, the worker reads one for the contexts and
    // lets it go; the holder reads it again when it needs it.
    runInBackground([reload = contentReload_, resources = environment_.resources, catalog = snapshot_.catalog(),
                     visible = snapshot_.visibleCatalog()] {
        try {
            reload->get([&] {
                const auto full = catalog ? catalog : reloadedFullCatalog(resources, visible);
                return new CatalogSnapshot::ContentCatalogs(loadContentCatalogs(resources, *full));
            });
        } catch (...) {
            // Left unread; the first reader reads them and meets the failure.
        }
    });
}

const CatalogSnapshot& CatalogHolder::contentSnapshot() const {
    if (contentReload_) {
        // Waits for a worker that is reading them, or reads them here.
        const std::shared_ptr<const CatalogSnapshot::ContentCatalogs> content = contentReload_->get([this] {
            // Against a full catalog read for this when it is released, as
            // on the worker: the content needs it only while being read.
            const std::shared_ptr<const ArtworkCatalog> full =
                snapshot_.catalog() ? snapshot_.catalog()
                                    : reloadedFullCatalog(environment_.resources, snapshot_.visibleCatalog());
            return new CatalogSnapshot::ContentCatalogs(loadContentCatalogs(environment_.resources, *full));
        });
        contentReload_.reset();
        snapshot_ = snapshot_.withContent(*content);
    }
    return snapshot_;
}

void CatalogHolder::releaseFullCatalog() {
    // A full catalog that is its own visible catalog is in use anyway.
    snapshot_ = snapshot_.releasingFullCatalog();
}

const CatalogSnapshot& CatalogHolder::fullSnapshot() const {
    if (snapshot_.isFullCatalogReleased()) {
        CatalogSnapshot restored =
            snapshot_.withFullCatalog(reloadedFullCatalog(environment_.resources, snapshot_.visibleCatalog()));
        // Never another visible catalog: reloadedFullCatalog hands out the one held.
        if (restored.visibleCatalog() != snapshot_.visibleCatalog())
            restored = snapshot_.withFullCatalog(snapshot_.visibleCatalog());
        snapshot_ = std::move(restored);
    }
    return snapshot_;
}

}  // namespace ovra

// Compiled here, apart from the other meta-object code (see AppState.cpp).
#include "moc_CatalogHolder.cpp"
