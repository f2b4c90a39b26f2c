#pragma once
// The grid's layout and its measured card texts, kept between refreshes so
// that scrolling lays out nothing and paging places only the new cards.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "gallery/model/MasonryGrid.hpp"

namespace ovra {

struct Artwork;

// A result list as the grid receives it: pointers into the catalog, and a
// revision that changes whenever the list does (same revision = same list).
struct GalleryArtworkList {
    std::shared_ptr<const std::vector<const Artwork*>> artworks;
    std::uint64_t revision = 0;

    std::size_t size() const { return artworks ? artworks->size() : 0; }
    const Artwork& at(std::size_t i) const { return *(*artworks)[i]; }
};

class GalleryLayoutCache {
public:
    // Single-line widths of an artwork's card texts in a language.
    using Measure = std::function<ArtworkCardTextWidths(const Artwork&, AppLanguage)>;
    // Line heights of the card's two styles for a language (Japanese lines
    // are taller than Latin ones in the same style).
    using MetricsFor = std::function<ArtworkCardMetrics(AppLanguage)>;

    static constexpr double spacing = 20;

    GalleryLayoutCache(MetricsFor metrics, Measure measure);

    // Lays out the first `visibleLimit` artworks (clamped to 0…count);
    // returns true when the grid changed.
    bool refresh(const GalleryArtworkList& list, int visibleLimit, int columns, double width, double scale,
                 AppLanguage language);

    const MasonryGrid& grid() const { return grid_; }
    std::size_t measuredCount() const { return textWidths_.size(); }
    std::uint64_t revision() const { return revision_; }
    const ArtworkCardMetrics& metrics() const { return metrics_; }
    // The measured widths of an artwork's texts, when measured.
    const ArtworkCardTextWidths* widthsFor(const std::string& artworkID) const {
        const auto found = textWidths_.find(artworkID);
        return found == textWidths_.end() ? nullptr : &found->second;
    }

private:
    MetricsFor metricsFor_;
    Measure measure_;
    std::optional<std::uint64_t> revisionKey_;
    std::uint64_t revision_ = 0;
    int columns_ = 0;
    std::optional<AppLanguage> language_;
    ArtworkCardMetrics metrics_;
    MasonryGrid grid_;
    std::unordered_map<std::string, ArtworkCardTextWidths> textWidths_;
    // The widths of the list's first cards, by position, for this revision.
    std::vector<ArtworkCardTextWidths> byIndex_;
};

}  // namespace ovra
