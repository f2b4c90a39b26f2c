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

CatalogSnapshot::CatalogSnapshot(std::shared_ptr<const ArtworkCatalog> catalog,
                                 std::shared_ptr<const ArtworkCatalog> visibleCatalog, ContentCatalogs content,
                                 bool showingSensitiveArtworks)
    : catalog_(std::move(catalog)),
      visibleCatalog_(std::move(visibleCatalog)),
      content_(std::move(content)),
      showingSensitiveArtworks_(showingSensitiveArtworks) {
    if (!content_.contexts) content_.contexts = ArtworkContextCatalog::empty();
    if (!content_.highlights) content_.highlights = ArtworkHighlightCatalog::empty();
    if (!content_.relations) content_.relations = ArtworkRelationCatalog::empty();
    if (!content_.attributeGuides) content_.attributeGuides = ArtworkAttributeGuideCatalog::empty();
}

CatalogSnapshot CatalogSnapshot::withContent(ContentCatalogs content) const {
    return CatalogSnapshot(catalog_, visibleCatalog_, std::move(content), showingSensitiveArtworks_);
}

CatalogSnapshot CatalogSnapshot::releasingFullCatalog() const {
    if (catalog_ == visibleCatalog_) return *this;
    return CatalogSnapshot(nullptr, visibleCatalog_, content_, showingSensitiveArtworks_);
}

CatalogSnapshot CatalogSnapshot::withFullCatalog(std::shared_ptr<const ArtworkCatalog> catalog) const {
    if (!catalog) catalog = ArtworkCatalog::empty();
    if (!showingSensitiveArtworks_) catalog->adoptVisibleCatalog(visibleCatalog_);
    return CatalogSnapshot(std::move(catalog), content_, showingSensitiveArtworks_);
}

}  // namespace ovra
