#pragma once
// What choosing artworks by day, artist, movement and theme reads, derived
// once per catalog so that a choice costs what it finds rather than a pass
// over every artwork: the artworks that fall on each calendar day (created
// on it or by an artist born or deceased on it), each artist's artworks, and
// every artwork's artist, movement and themes side by side. Positions are indices into the
// catalog's artworks(), ascending (catalog order).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/Artist.hpp"
#include "catalog/Artwork.hpp"
#include "support/StringMap.hpp"

namespace ovra {

class ArtworkCatalog;

class ArtworkSelectionIndex {
public:
    using Positions = std::vector<std::uint32_t>;

    // The index of `catalog`, built on first use and kept while the catalog
    // lives.
    static std::shared_ptr<const ArtworkSelectionIndex> of(const ArtworkCatalog& catalog);

    ArtworkSelectionIndex(const std::vector<Artwork>& artworks, const StringMap<Artist>& artists);

    // An artwork that falls on a calendar day: created on it, by an artist
    // born or deceased on it, or both. Carries what today's choice reads, so
    // that going through a day's matches never visits the artwork records.
    struct DayMatch {
        std::uint32_t position;
        bool created;                    // its precise creation date has the day
        const Artist* dayArtist;         // its artist, when born or deceased on the day
        const Artist* artist = nullptr;  // its artist (artistOf), day or not
        std::int64_t createdYear = 0;    // the year of its precise creation date, when created
    };
    // The artworks that fall on this month and day, in catalog order.
    const std::vector<DayMatch>& matchesOn(std::int64_t month, std::int64_t day) const;
    // The artist of the artwork, or nullptr when the catalog has none.
    const Artist* artistOf(std::size_t position) const { return artists_[position]; }
    // Artworks whose artist identifier is `artistId`.
    const Positions& artworksOf(std::string_view artistId) const;

    Movement movement(std::size_t position) const { return static_cast<Movement>(movements_[position]); }
    bool hasTheme(std::size_t position, Theme theme) const {
        return (themes_[position] >> static_cast<unsigned>(theme)) & 1u;
    }

private:
    using Day = std::pair<std::int64_t, std::int64_t>;

    std::map<Day, std::vector<DayMatch>> matchesOn_;
    std::vector<const Artist*> artists_;
    StringMap<Positions> artworksOf_;
    std::vector<std::uint8_t> movements_;
    std::vector<std::uint32_t> themes_;
};

}  // namespace ovra
