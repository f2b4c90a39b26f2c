#pragma once
// A compact copy of what the gallery's filter and facet counts read from each
// artwork (vocabulary bits, colour families, orientation, documented years,
// aspect ratio, artist), laid out contiguously in catalog order so that a
// pass over a large catalog reads a few megabytes sequentially. Built once per
// catalog; answers exactly as ArtworkFilter::matches on the artworks.

#include <cstddef>
#include <cstdint>
#include <optional>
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
    // Copying serves no caller: the index is built once and shared.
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

    // An open-addressing table of artist numbers. A slot holds the low 32
    // bits of the identifier's hash and the artist number plus one (zero for
    // an empty slot): a lookup reads one slot and one identifier, all of
    // them packed in a few pages, rather than nodes and records spread over
    // the whole catalog.
    struct ArtistSlot {
        std::uint32_t hash = 0;
        std::uint32_t artistPlusOne = 0;
    };
    std::uint32_t addArtist(std::string_view id, std::uint32_t hash);
    std::optional<std::uint32_t> findArtist(std::string_view id) const;
    std::string_view artistName(std::uint32_t artist) const;
    void growArtistSlots();

    std::vector<Entry> entries_;
    std::vector<ArtistSlot> artistSlots_;        // a power of two in size, at most half full
    std::string artistNamePool_;                 // every artist identifier, one after another
    std::vector<std::uint32_t> artistNameEnds_;  // by artist number: where its identifier ends in the pool
    const std::vector<Artwork>* artworks_;
    const std::unordered_map<std::string_view, const Artwork*>* artworksById_;
};

}  // namespace ovra
