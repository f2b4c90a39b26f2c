#include "catalog/ArtworkBrowseContext.hpp"

#include "support/Text.hpp"

namespace ovra {

ArtworkBrowseContext resolvedBrowseContext(std::string_view query, const ArtworkFilter& filter) {
    const bool hasQuery = !text::trimWhitespace(query).empty();
    const bool hasFilter = !filter.isEmpty();
    if (hasQuery) return hasFilter ? ArtworkBrowseContext::searchWithFilters : ArtworkBrowseContext::search;
    return hasFilter ? ArtworkBrowseContext::filtered : ArtworkBrowseContext::allArtworks;
}

}  // namespace ovra
