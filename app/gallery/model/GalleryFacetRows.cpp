#include "gallery/model/GalleryFacetRows.hpp"

#include <algorithm>

#include "catalog/ArtworkCatalog.hpp"
#include "support/Text.hpp"

namespace ovra {

double GalleryFacetRows::listHeight(std::int64_t rows, double cap) {
    const double n = double(std::max<std::int64_t>(rows, 0));
    return std::min(cap, std::max(0.0, n - 1) * rowSpacing + n * rowHeight + 2 * padding);
}

bool GalleryFacetRows::offersColor(const ArtworkCatalog* catalog, const ArtworkFilter& filters) {
    if (!filters.colors.empty()) return true;
    if (!catalog) return false;
    const auto& artworks = catalog->artworks();
    return std::any_of(artworks.begin(), artworks.end(),
                       [](const auto& artwork) { return artwork.visual.has_value(); });
}

std::vector<GalleryArtistFacet> GalleryFacetRows::artists(const ArtworkCatalog& catalog, std::string_view query,
                                                          const ArtworkFacetCounts& counts,
                                                          const ArtworkFilter& filters, AppLanguage language) {
    const std::string needle = text::lowercased(query);
    std::vector<GalleryArtistFacet> rows;
    for (const auto& ranked : catalog.rankedArtists()) {
        std::string name = catalog.displayName(ranked.artist, language);
        if (!needle.empty() && text::lowercased(name).find(needle) == std::string::npos) continue;
        GalleryArtistFacet row;
        row.id = ranked.artist.id;
        row.title = std::move(name);
        if (auto found = counts.artists.find(row.id); found != counts.artists.end()) row.count = found->second;
        row.isSelected = filters.artistIds.contains(row.id);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace ovra
