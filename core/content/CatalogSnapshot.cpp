#include "content/CatalogSnapshot.hpp"

#include <utility>

namespace ovra {

namespace {

// A null content catalog stands for the empty one.
CatalogSnapshot::ContentCatalogs orEmpty(CatalogSnapshot::ContentCatalogs content) {
    if (!content.contexts) content.contexts = ArtworkContextCatalog::empty();
    if (!content.highlights) content.highlights = ArtworkHighlightCatalog::empty();
    if (!content.relations) content.relations = ArtworkRelationCatalog::empty();
    if (!content.attributeGuides) content.attributeGuides = ArtworkAttributeGuideCatalog::empty();
    return content;
}

}  // namespace

CatalogSnapshot::CatalogSnapshot() : CatalogSnapshot(nullptr, ContentCatalogs{}, false) {}

CatalogSnapshot::CatalogSnapshot(std::shared_ptr<const ArtworkCatalog> catalog, ContentCatalogs content,
                                 bool showingSensitiveArtworks)
    : catalog_(catalog ? std::move(catalog) : ArtworkCatalog::empty()),
      content_(orEmpty(std::move(content))),
      showingSensitiveArtworks_(showingSensitiveArtworks) {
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
      content_(orEmpty(std::move(content))),
      showingSensitiveArtworks_(showingSensitiveArtworks) {}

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
