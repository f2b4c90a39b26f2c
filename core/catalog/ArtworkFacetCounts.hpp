#pragma once
// Per-value counts of the gallery's facets: how many artworks each choice
// would give. A value no artwork would match has no key.

#include <cstdint>
#include <map>
#include <string>

#include "catalog/ArtColor.hpp"
#include "catalog/ArtworkAttribute.hpp"
#include "catalog/Movement.hpp"
#include "catalog/Theme.hpp"

namespace ovra {

struct ArtworkFacetCounts {
    std::map<Theme, std::int64_t> themes;
    std::map<ArtworkAttribute, std::int64_t> attributes;
    std::map<Movement, std::int64_t> movements;
    std::map<ArtColor, std::int64_t> colors;
    std::map<std::string, std::int64_t> artists;

    static ArtworkFacetCounts empty() { return {}; }

    bool operator==(const ArtworkFacetCounts&) const = default;
};

}  // namespace ovra
