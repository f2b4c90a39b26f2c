#include "content/ArtworkPlaceCatalog.hpp"

#include <algorithm>
#include <string>

#include "content/ArtworkPlaceTables.hpp"

namespace ovra {

std::vector<ArtworkPlace> ArtworkPlaceCatalog::places(std::string_view artworkID, std::string_view museumID) {
    const content::ArtworkPlaceTables& tables = content::artworkPlaceTables();
    std::vector<ArtworkPlace> found;
    if (auto creation = tables.creationPlaces.find(std::string(artworkID)); creation != tables.creationPlaces.end()) {
        found.push_back(creation->second);
    }
    std::string museumKey(museumID);
    if (auto alias = tables.museumAliases.find(museumKey); alias != tables.museumAliases.end()) {
        museumKey = alias->second;
    }
    if (auto collection = tables.collectionPlaces.find(museumKey); collection != tables.collectionPlaces.end()) {
        found.push_back(collection->second);
    }
    std::erase_if(found, [](const ArtworkPlace& place) { return !place.isValid(); });
    return found;
}

const std::vector<ArtworkPlace>& ArtworkPlaceCatalog::allPlaces() {
    static const std::vector<ArtworkPlace> sorted = [] {
        const content::ArtworkPlaceTables& tables = content::artworkPlaceTables();
        std::vector<ArtworkPlace> all;
        for (const auto& [key, place] : tables.creationPlaces) all.push_back(place);
        for (const auto& [key, place] : tables.collectionPlaces) all.push_back(place);
        std::stable_sort(all.begin(), all.end(),
                         [](const ArtworkPlace& a, const ArtworkPlace& b) { return a.id < b.id; });
        return all;
    }();
    return sorted;
}

}  // namespace ovra
