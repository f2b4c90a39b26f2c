#pragma once
// The constant tables behind ArtworkPlaceCatalog, built once on first use.

#include <string>
#include <unordered_map>

#include "content/ArtworkPlace.hpp"

namespace ovra::content {

struct ArtworkPlaceTables {
    std::unordered_map<std::string, ArtworkPlace> creationPlaces;    // by artwork identifier
    std::unordered_map<std::string, ArtworkPlace> collectionPlaces;  // by museum identifier
    std::unordered_map<std::string, std::string> museumAliases;      // museum identifier -> collection key
};

const ArtworkPlaceTables& artworkPlaceTables();

}  // namespace ovra::content
