#pragma once
// The gallery's heading and empty state for its query and filter.

#include <string>
#include <string_view>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtworkBrowseContext.hpp"

namespace ovra {

struct ArtworkFilter;

struct GalleryBrowsePresentation {
    ArtworkBrowseContext context = ArtworkBrowseContext::allArtworks;
    std::string title;
    std::string emptyStateDescription;
    std::string emptyStateSystemImage;

    // `noResults` and `noFilteredResults` word the empty state of a search
    // (the string table's texts for the trimmed query).
    static GalleryBrowsePresentation make(std::string_view query, const ArtworkFilter& filters, AppLanguage language,
                                          const std::string& noResults, const std::string& noFilteredResults);
    // The query without blanks at either end.
    static std::string trimmedQuery(std::string_view query);
};

}  // namespace ovra
