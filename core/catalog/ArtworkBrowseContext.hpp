#pragma once
// Which of four situations the gallery is in, from its query and filter.

#include <string_view>

#include "catalog/ArtworkFilter.hpp"

namespace ovra {

enum class ArtworkBrowseContext { allArtworks, search, filtered, searchWithFilters };

// A query counts when it is not blank; a filter when it has any condition.
ArtworkBrowseContext resolvedBrowseContext(std::string_view query, const ArtworkFilter& filter);

constexpr bool hasSearchQuery(ArtworkBrowseContext context) {
    return context == ArtworkBrowseContext::search || context == ArtworkBrowseContext::searchWithFilters;
}

constexpr bool hasAppliedFilters(ArtworkBrowseContext context) {
    return context == ArtworkBrowseContext::filtered || context == ArtworkBrowseContext::searchWithFilters;
}

}  // namespace ovra
