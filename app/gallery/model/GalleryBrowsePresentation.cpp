#include "gallery/model/GalleryBrowsePresentation.hpp"

#include "catalog/ArtworkFilter.hpp"
#include "gallery/model/SearchFieldModel.hpp"

namespace ovra {

std::string GalleryBrowsePresentation::trimmedQuery(std::string_view query) { return SearchFieldModel::trimmed(query); }

GalleryBrowsePresentation GalleryBrowsePresentation::make(std::string_view query, const ArtworkFilter& filters,
                                                          AppLanguage language, const std::string& noResults,
                                                          const std::string& noFilteredResults) {
    const bool ja = language == AppLanguage::japanese;
    const std::string tryOther =
        ja ? "別の流派・テーマ・画家で試してください。" : "Try a different movement, theme, or artist.";
    GalleryBrowsePresentation p;
    p.context = resolvedBrowseContext(query, filters);
    switch (p.context) {
    case ArtworkBrowseContext::allArtworks:
        p.title = ja ? "作品を探索" : "Explore artworks";
        p.emptyStateDescription = tryOther;
        p.emptyStateSystemImage = "photo.on.rectangle.angled";
        break;
    case ArtworkBrowseContext::search:
        p.title = ja ? "検索結果" : "Search results";
        p.emptyStateDescription = noResults;
        p.emptyStateSystemImage = "magnifyingglass";
        break;
    case ArtworkBrowseContext::filtered:
        p.title = ja ? "絞り込み結果" : "Filtered";
        p.emptyStateDescription = tryOther;
        p.emptyStateSystemImage = "line.3.horizontal.decrease.circle";
        break;
    case ArtworkBrowseContext::searchWithFilters:
        p.title = ja ? "検索結果" : "Search results";
        p.emptyStateDescription = noFilteredResults;
        p.emptyStateSystemImage = "line.3.horizontal.decrease.circle";
        break;
    }
    return p;
}

}  // namespace ovra
