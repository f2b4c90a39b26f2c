#pragma once
// What the gallery's artist header shows when exactly one artist is filtered.

#include <cstdint>
#include <optional>

#include "catalog/Artist.hpp"
#include "catalog/ClosedRange.hpp"

namespace ovra {

struct ArtistProfile {
    Artist artist;
    std::int64_t artworkCount = 0;
    // Earliest to latest year written in the artist's display years; nothing
    // when none of the works has one.
    std::optional<ClosedRange<std::int64_t>> activeYears;

    bool operator==(const ArtistProfile&) const = default;
};

}  // namespace ovra
