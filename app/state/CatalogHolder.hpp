#pragma once
// Holds the one catalog snapshot of the running application: the visible
// catalog, the full catalog and the curated content catalogs, replaced as a
// whole and never changed in part. While no window shows them, parts of it
// are let go and read again from the resources by whoever needs them next.
// GUI thread only.

#include <QObject>

#include <functional>
#include <memory>

#include "catalog/RebuildableIndex.hpp"
#include "content/CatalogSnapshot.hpp"
#include "state/AppStateEnvironment.hpp"

namespace ovra {

class CatalogHolder : public QObject {
    Q_OBJECT

public:
    explicit CatalogHolder(const AppStateEnvironment& environment, QObject* parent = nullptr);

    // Reads every catalog from the resources; false when the artwork catalog
    // could not be read (an empty one stands in for it).
    bool load(bool showsSensitiveArtworks);

    // The language whose search suggestions are prepared first, right after
    // the search texts; the other languages' follow in the background.
    void setShownLanguage(AppLanguage language) { shownLanguage_ = language; }

    // Every catalog at once; catalogChanged() tells when the visible catalog
    // of a new snapshot is another object.
    const CatalogSnapshot& catalogSnapshot() const {
        contentSnapshot();
        return fullSnapshot();
    }
    // The visible catalog: what galleries, search, rotation and
    // recommendations work on.
    const std::shared_ptr<const ArtworkCatalog>& catalog() const { return snapshot_.visibleCatalog(); }
    // The catalog as loaded, sensitive artworks included; read again first
    // when it was released (see releaseFullCatalog).
    const std::shared_ptr<const ArtworkCatalog>& bundledCatalog() const { return fullSnapshot().catalog(); }
    // The curated content. While it is released (see releaseContentCatalogs)
    // the first of these calls reads it again, or waits for the worker that
    // is reading it.
    const std::shared_ptr<const ArtworkHighlightCatalog>& artworkHighlights() const {
        return contentSnapshot().content().highlights;
    }
    const std::shared_ptr<const ArtworkRelationCatalog>& artworkRelations() const {
        return contentSnapshot().content().relations;
    }
    const std::shared_ptr<const ArtworkContextCatalog>& artworkContexts() const {
        return contentSnapshot().content().contexts;
    }
    const std::shared_ptr<const ArtworkAttributeGuideCatalog>& attributeGuides() const {
        return contentSnapshot().content().attributeGuides;
    }

    // The snapshot that shows or hides the sensitive artworks. Without any
    // sensitive artwork the visible catalog stays the bundled object itself,
    // and nothing is notified.
    void showSensitiveArtworks(bool shows);

    // While no window shows the gallery, the indexes its search, filters and
    // suggestions build from the catalog are let go (also for a catalog that
    // arrives meanwhile); resuming builds them again on a worker thread.
    void suspendGalleryIndexes();
    void resumeGalleryIndexes();
    bool areGalleryIndexesSuspended() const { return galleryIndexesSuspended_; }

    // While no window shows them, the curated content catalogs (contexts,
    // highlights, relations, attribute guides) are let go. Whoever reads
    // them next gets them read again from the resources, the same content;
    // resuming reads them again on a worker thread ahead of that reader.
    void releaseContentCatalogs();
    void resumeContentCatalogs();
    bool areContentCatalogsReleased() const { return contentReload_ != nullptr; }

    // While no window shows anything, the full catalog is let go when it is
    // not the visible catalog itself (sensitive artworks hidden, and there
    // are some). Whoever needs it next (bundledCatalog, catalogSnapshot, the
    // sensitive-works toggle, the content read again) gets it read again
    // from the resources, handing out the very visible catalog still held.
    void releaseFullCatalog();
    bool isFullCatalogReleased() const { return snapshot_.isFullCatalogReleased(); }

signals:
    void catalogChanged();

private:
    void setCatalogSnapshot(CatalogSnapshot snapshot);
    // Builds the gallery's indexes of the visible catalog on a worker thread.
    void prepareVisibleCatalog() const;
    void runInBackground(std::function<void()> work) const;
    // The snapshot with its content catalogs in place, read again first when
    // they were released.
    const CatalogSnapshot& contentSnapshot() const;
    // The snapshot with its full catalog in place, read again first when it
    // was released.
    const CatalogSnapshot& fullSnapshot() const;

    const AppStateEnvironment& environment_;
    // Its content catalogs are empty and its full catalog null while
    // released; contentSnapshot() and fullSnapshot() put them back, hence
    // mutable.
    mutable CatalogSnapshot snapshot_;
    // While the content catalogs are released: where they are read again,
    // by a worker after resumeContentCatalogs() or by their next reader,
    // whichever comes first (the other waits for it).
    using ContentReload = RebuildableIndex<CatalogSnapshot::ContentCatalogs>;
    mutable std::shared_ptr<const ContentReload> contentReload_;
    bool galleryIndexesSuspended_ = false;
    AppLanguage shownLanguage_ = AppLanguage::english;
};

}  // namespace ovra
