#pragma once
// Example artworks shown beside a movement's or a historical force's context.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/Artwork.hpp"

namespace ovra {

struct ArtworkContextVisualExamples {
    std::vector<Artwork> movement;  // in the order to show
    std::map<std::string, std::vector<Artwork>, std::less<>> historicalForcesByID;

    // The examples of one force; empty when the force has none.
    const std::vector<Artwork>& artworksForHistoricalForceID(std::string_view forceID) const;
};

}  // namespace ovra
