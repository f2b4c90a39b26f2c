#pragma once
// The known places of creation and collection. The tables are part of the
// program (ArtworkPlaceTables.cpp) and are built once, on first use.

#include <string_view>
#include <vector>

#include "content/ArtworkPlace.hpp"

namespace ovra {

class ArtworkPlaceCatalog {
public:
    ArtworkPlaceCatalog() = delete;

    // The creation place of the artwork, then the collection place of its
    // museum (looked up through the museum aliases once), each only when
    // known and with valid coordinates.
    static std::vector<ArtworkPlace> places(std::string_view artworkID, std::string_view museumID);

    // Every place of both tables, sorted by identifier.
    static const std::vector<ArtworkPlace>& allPlaces();
};

}  // namespace ovra
