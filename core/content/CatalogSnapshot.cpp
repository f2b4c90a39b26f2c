#include "content/CatalogSnapshot.hpp"

#include <utility>

namespace ovra {

CatalogSnapshot::CatalogSnapshot() : CatalogSnapshot(nullptr, ContentCatalogs{}, false) {}

CatalogSnapshot::CatalogSnapshot(std::shared_ptr<const ArtworkCatalog> catalog, ContentCatalogs content,
                                 bool showingSensitiveArtworks)
    : catalog_(catalog ? std::move(catalog) : ArtworkCatalog::empty()),
      content_(std::move(content)),
      showingSensitiveArtworks_(showingSensitiveArtworks) {
    if (!content_.contexts) content_.contexts = ArtworkContextCatalog::empty();
    if (!content_.highlights) content_.highlights = ArtworkHighlightCatalog::empty();
    if (!content_.relations) content_.relations = ArtworkRelationCatalog::empty();
    if (!content_.attributeGuides) content_.attributeGuides = ArtworkAttributeGuideCatalog::empty();
    visibleCatalog_ = catalog_->visible(showingSensitiveArtworks_);
}

CatalogSnapshot CatalogSnapshot::showingSensitiveArtworks(bool showing) const {
    return CatalogSnapshot(catalog_, content_, showing);
}

CatalogSnapshot CatalogSnapshot::withContent(ContentCatalogs content) const {
    return CatalogSnapshot(catalog_, std::move(content), showingSensitiveArtworks_);
}

}  // namespace ovra
