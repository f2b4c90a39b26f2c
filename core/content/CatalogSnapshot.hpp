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
    // gives the very same visible catalog objects every time.
    CatalogSnapshot showingSensitiveArtworks(bool showing) const;
    // The same artwork catalogs with other content catalogs.
    CatalogSnapshot withContent(ContentCatalogs content) const;

    // Every artwork, sensitive ones included.
    const std::shared_ptr<const ArtworkCatalog>& catalog() const { return catalog_; }
    // What galleries, search, rotation and recommendations work on:
    // catalog()->visible(isShowingSensitiveArtworks()).
    const std::shared_ptr<const ArtworkCatalog>& visibleCatalog() const { return visibleCatalog_; }
    bool isShowingSensitiveArtworks() const { return showingSensitiveArtworks_; }
    const ContentCatalogs& content() const { return content_; }

private:
    std::shared_ptr<const ArtworkCatalog> catalog_;
    std::shared_ptr<const ArtworkCatalog> visibleCatalog_;
    ContentCatalogs content_;
    bool showingSensitiveArtworks_ = false;
};

}  // namespace ovra
