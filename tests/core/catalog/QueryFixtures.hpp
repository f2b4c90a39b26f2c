#pragma once
// Small records for the tests of the gallery's queries.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CatalogTestSupport.hpp"
#include "catalog/ArtworkCatalog.hpp"

namespace ovra::fixtures {

// A 16:10 screen, and no artworks with a guide.
inline const ScreenProfile kScreen{1.6, 3024};
inline const GuideArtworkIDs kNoGuides;

// A square artwork titled "Title <id>", with its classification and date.
inline Artwork queryArtwork(std::string id, std::string artistId, std::string museumId = "museum",
                            Movement movement = Movement::baroque, std::vector<Theme> themes = {},
                            std::string displayYear = "1650") {
    Artwork artwork = makeArtwork(id, "Title " + id, std::move(artistId), std::move(museumId));
    artwork.movement = movement;
    artwork.themes = std::move(themes);
    artwork.displayYear = std::move(displayYear);
    artwork.imageWidth = 1000;
    artwork.imageHeight = 1000;
    return artwork;
}

inline Museum museumIn(std::string id, std::string name, std::optional<std::string> city,
                       std::optional<std::string> country) {
    Museum museum = makeMuseum(std::move(id), std::move(name));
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

}  // namespace ovra::fixtures
