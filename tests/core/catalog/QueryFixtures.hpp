#pragma once
// Small records for the tests of the gallery's queries.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/ArtworkCatalog.hpp"

namespace ovra::testing {

inline Artwork makeArtwork(std::string id, std::string artistId, std::string museumId = "museum",
                           Movement movement = Movement::baroque, std::vector<Theme> themes = {},
                           std::string displayYear = "1650") {
    Artwork artwork;
    artwork.id = std::move(id);
    artwork.title = "Title " + artwork.id;
    artwork.artistId = std::move(artistId);
    artwork.museumId = std::move(museumId);
    artwork.movement = movement;
    artwork.themes = std::move(themes);
    artwork.displayYear = std::move(displayYear);
    artwork.description = "A painting.";
    artwork.imageWidth = 1000;
    artwork.imageHeight = 1000;
    artwork.attribution = "Public domain";
    return artwork;
}

inline Artist makeArtist(std::string id, std::string name) {
    Artist artist;
    artist.id = std::move(id);
    artist.name = std::move(name);
    artist.bio = "An artist.";
    return artist;
}

inline Museum makeMuseum(std::string id, std::string name, std::optional<std::string> city = std::nullopt,
                         std::optional<std::string> country = std::nullopt) {
    Museum museum;
    museum.id = std::move(id);
    museum.name = std::move(name);
    museum.city = std::move(city);
    museum.country = std::move(country);
    return museum;
}

// Visual statistics whose colour families are exactly those with weight at
// the given hue bins (0.6 each, enough for every family's threshold).
inline VisualStats statsWithHues(const std::vector<int>& bins) {
    std::vector<double> weights(24, 0.0);
    for (int bin : bins) weights[static_cast<std::size_t>(bin)] = 0.6;
    return VisualStats{0, 0, 0, weights, 0.5, std::nullopt};
}

inline std::vector<std::string> idsOf(const ArtworkCatalog::ArtworkList& artworks) {
    std::vector<std::string> ids;
    for (const Artwork* artwork : artworks) ids.push_back(artwork->id);
    return ids;
}

}  // namespace ovra::testing
