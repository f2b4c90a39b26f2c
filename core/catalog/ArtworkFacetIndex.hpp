#pragma once
// A compact copy of what the gallery's filter and facet counts read from each
// artwork (vocabulary bits, colour families, orientation, documented years,
// aspect ratio, artist), laid out contiguously in catalog order so that a
// pass over a large catalog reads a few megabytes sequentially. Built once per
// catalog; answers exactly as ArtworkFilter::matches on the artworks.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalog/Artwork.hpp"
#include "catalog/ArtworkFacetCounts.hpp"
#include "catalog/ArtworkFilter.hpp"

namespace ovra {

class ArtworkFacetIndex {
public:
    // `artworksById` maps each identifier to its artwork in `artworks`; both
    // must outlive the index.
    ArtworkFacetIndex(const std::vector<Artwork>& artworks,
                      const std::unordered_map<std::string_view, const Artwork*>& artworksById);
    // Its lookups point into its own storage.
    ArtworkFacetIndex(const ArtworkFacetIndex&) = delete;
    ArtworkFacetIndex& operator=(const ArtworkFacetIndex&) = delete;

    // A filter turned into bit masks and flags for one screen and one set of
    // guide artworks.
    struct CompiledFilter {
        ArtworkFilter filter;
        std::uint32_t movements = 0;
        std::uint16_t themes = 0;
        std::uint64_t attributesLow = 0;
        std::uint64_t attributesHigh = 0;
        std::uint8_t colors = 0;
        std::vector<char> artists;  // by artist index
        std::vector<char> guides;   // by artwork index
        double screenAspectRatio = 0;
    };
    CompiledFilter compile(const ArtworkFilter& filter, const ScreenProfile& screen,
                           const GuideArtworkIDs& guideArtworkIDs) const;

    // The failed conditions of the artwork at `index`, as in
    // ArtworkFilter::failedConditions, stopping after `enough` failures.
    unsigned failedConditions(std::size_t index, const CompiledFilter& compiled, unsigned enough) const;
    bool matches(std::size_t index, const CompiledFilter& compiled) const {
        return compiled.filter.isEmpty() || failedConditions(index, compiled, 1) == 0;
    }

    ArtworkFacetCounts facetCounts(const CompiledFilter& compiled) const;

private:
    struct Entry {
        std::uint64_t attributesLow = 0;
        std::uint64_t attributesHigh = 0;
        std::int64_t yearLow = 0;
        std::int64_t yearHigh = 0;
        double aspectRatio = 1;
        std::uint32_t artist = 0;
        std::uint16_t themes = 0;
        std::uint8_t movement = 0;
        std::uint8_t colors = 0;
        ArtworkOrientation orientation = ArtworkOrientation::square;
        bool hasYears = false;
        bool wideEnough = false;
    };

    std::vector<Entry> entries_;
    // The artists' identifiers, copied so that a lookup compares against
    // these few rather than against records spread over the whole catalog.
    std::deque<std::string> artistNames_;
    std::vector<std::string_view> artistIds_;  // by artist index, into artistNames_
    std::unordered_map<std::string_view, std::uint32_t> artistIndex_;
    const std::vector<Artwork>* artworks_;
    const std::unordered_map<std::string_view, const Artwork*>* artworksById_;
};

}  // namespace ovra
