#include "gallery/model/GalleryBrowsePresentation.hpp"

#include "catalog/ArtworkFilter.hpp"
#include "gallery/model/SearchFieldModel.hpp"
#include "localization/AppText.hpp"

namespace ovra {

std::string GalleryBrowsePresentation::trimmedQuery(std::string_view query) { return SearchFieldModel::trimmed(query); }

GalleryBrowsePresentation GalleryBrowsePresentation::make(std::string_view query, const ArtworkFilter& filters,
                                                          AppLanguage language, const std::string& noResults,
                                                          const std::string& noFilteredResults) {
    const bool ja = language == AppLanguage::japanese;
    const std::string tryOther = localized(AppText::galleryTryOther, ja);
    GalleryBrowsePresentation p;
    p.context = resolvedBrowseContext(query, filters);
    switch (p.context) {
    case ArtworkBrowseContext::allArtworks:
        p.title = localized(AppText::galleryExplore, ja);
        p.emptyStateDescription = tryOther;
        p.emptyStateSystemImage = "photo.on.rectangle.angled";
        break;
    case ArtworkBrowseContext::search:
        p.title = localized(AppText::gallerySearchResults, ja);
        p.emptyStateDescription = noResults;
        p.emptyStateSystemImage = "magnifyingglass";
        break;
    case ArtworkBrowseContext::filtered:
        p.title = localized(AppText::galleryFiltered, ja);
        p.emptyStateDescription = tryOther;
        p.emptyStateSystemImage = "line.3.horizontal.decrease.circle";
        break;
    case ArtworkBrowseContext::searchWithFilters:
        p.title = localized(AppText::gallerySearchResults, ja);
        p.emptyStateDescription = noFilteredResults;
        p.emptyStateSystemImage = "line.3.horizontal.decrease.circle";
        break;
    }
    return p;
}

}  // namespace ovra
