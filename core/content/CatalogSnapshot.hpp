#pragma once
// Every catalog the application reads, as one value: the full artwork
// catalog, the catalog the user sees (without sensitive artworks unless they
// are shown) and the curated content catalogs.
//
// The application state owns one snapshot and replaces it as a whole (a new
// catalog, a sensitive-works toggle); it never changes a part of it. A
// snapshot is cheap to copy: copies share the catalogs, and every catalog is
// immutable, so a copy may be handed to another thread. Pointers and lists
// taken from a catalog are for the duration of one call; what is kept longer
// is an identifier or a handle (ArtworkCatalog::handle), which keeps its
// catalog alive after the snapshot is replaced.

#include <memory>

#include "catalog/ArtworkCatalog.hpp"
#include "content/ArtworkAttributeGuideCatalog.hpp"
#include "content/ArtworkContextCatalog.hpp"
#include "content/ArtworkHighlightCatalog.hpp"
#include "content/ArtworkRelationCatalog.hpp"

namespace ovra {

class CatalogSnapshot {
public:
    // The curated content; each catalog defaults to its empty one.
    struct ContentCatalogs {
        std::shared_ptr<const ArtworkContextCatalog> contexts = ArtworkContextCatalog::empty();
        std::shared_ptr<const ArtworkHighlightCatalog> highlights = ArtworkHighlightCatalog::empty();
        std::shared_ptr<const ArtworkRelationCatalog> relations = ArtworkRelationCatalog::empty();
        std::shared_ptr<const ArtworkAttributeGuideCatalog> attributeGuides = ArtworkAttributeGuideCatalog::empty();
    };

    // Empty catalogs, sensitive artworks hidden.
    CatalogSnapshot();
    // The given catalogs; a null catalog stands for the empty one.
    CatalogSnapshot(std::shared_ptr<const ArtworkCatalog> catalog, ContentCatalogs content,
                    bool showingSensitiveArtworks);

    // The same catalogs with the visible catalog for the other setting. The
    // full catalog keeps its visible catalog, so toggling back and forth
    // gives the very same visible catalog objects every time. Not on a
    // snapshot whose full catalog is released.
    CatalogSnapshot showingSensitiveArtworks(bool showing) const;
    // The same artwork catalogs with other content catalogs.
    CatalogSnapshot withContent(ContentCatalogs content) const;
    // Without the full catalog, when it is another object than the visible
    // catalog: catalog() is null until withFullCatalog() puts one back, and
    // the visible catalog stays.
    CatalogSnapshot releasingFullCatalog() const;
    bool isFullCatalogReleased() const { return catalog_ == nullptr; }
    // The full catalog back. When its visible catalog for this setting is not
    // the one held (see ArtworkCatalog::adoptVisibleCatalog), the snapshot
    // takes the visible catalog it gives instead.
    CatalogSnapshot withFullCatalog(std::shared_ptr<const ArtworkCatalog> catalog) const;

    // Every artwork, sensitive ones included; null while released.
    const std::shared_ptr<const ArtworkCatalog>& catalog() const { return catalog_; }
    // What galleries, search, rotation and recommendations work on:
    // catalog()->visible(isShowingSensitiveArtworks()).
    const std::shared_ptr<const ArtworkCatalog>& visibleCatalog() const { return visibleCatalog_; }
    bool isShowingSensitiveArtworks() const { return showingSensitiveArtworks_; }
    const ContentCatalogs& content() const { return content_; }

private:
    CatalogSnapshot(std::shared_ptr<const ArtworkCatalog> catalog, std::shared_ptr<const ArtworkCatalog> visibleCatalog,
                    ContentCatalogs content, bool showingSensitiveArtworks);

    std::shared_ptr<const ArtworkCatalog> catalog_;
    std::shared_ptr<const ArtworkCatalog> visibleCatalog_;
    ContentCatalogs content_;
    bool showingSensitiveArtworks_ = false;
};

}  // namespace ovra
