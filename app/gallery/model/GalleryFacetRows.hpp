#pragma once
// The rows of the filter bar's popovers: one per value with the number of
// artworks choosing it would give, the artist list narrowed by its search
// text, and the height of a list of n rows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtColor.hpp"
#include "catalog/ArtworkFacetCounts.hpp"
#include "catalog/ArtworkFilter.hpp"

namespace ovra {

class ArtworkCatalog;

struct GalleryArtistFacet {
    std::string id;
    std::string title;
    std::int64_t count = 0;
    bool isSelected = false;
    bool operator==(const GalleryArtistFacet&) const = default;
};

struct GalleryFacetRows {
    static constexpr double rowHeight = 24;
    static constexpr double rowSpacing = 4;
    static constexpr double padding = 8;
    static constexpr double listCap = 380;
    static constexpr double artistListCap = 320;
    static constexpr double themeListWidth = 240;
    static constexpr double artistPopoverWidth = 260;

    // min(cap, max(0, n − 1) × 4 + n × 24 + 16)
    static double listHeight(std::int64_t rows, double cap);
    // A value that would give nothing cannot be newly chosen; a chosen one
    // can always be unchosen.
    static bool isRowEnabled(bool isSelected, std::int64_t count) { return isSelected || count > 0; }
    // Colour families come from the artworks' image statistics, so the
    // colour facet is offered only when some artwork of the catalog carries
    // them, or while a colour is chosen (so it can still be unchosen).
    static bool offersColor(const ArtworkCatalog* catalog, const ArtworkFilter& filters);

    // The ranked artists whose display name contains `query` (as typed,
    // letter case ignored), with their counts and whether they are chosen.
    static std::vector<GalleryArtistFacet> artists(const ArtworkCatalog& catalog, std::string_view query,
                                                   const ArtworkFacetCounts& counts, const ArtworkFilter& filters,
                                                   AppLanguage language);
};

}  // namespace ovra
