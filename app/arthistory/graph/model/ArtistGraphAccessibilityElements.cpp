/*
 * Flattens a scene into one list of screen-reader elements, regions first, shifting scene
 * coordinates by the origin and taking the spoken words from the caller's text functions.
 */
#include "arthistory/graph/model/ArtistGraphAccessibilityElements.hpp"

#include <algorithm>

namespace ovra::ArtistGraphAccessibilityElements {

// The functions in texts are called without a check, and an empty std::function throws. The
// relation function is reached only for an artist that carries a relation.
std::vector<ArtistGraphAccessibilityElement> make(const ArtistGraphScene& scene, PointD origin,
                                                  const ArtistGraphAccessibilityTexts& texts) {
    std::vector<ArtistGraphAccessibilityElement> elements;
    elements.reserve(scene.regions().size() + scene.artists().size());
    for (const auto& region : scene.regions()) {
        ArtistGraphAccessibilityElement e;
        e.subject = ArtistGraphAccessibilityElement::Region{region.movement};
        e.identifier = "graph.region." + std::string(rawValue(region.movement));
        e.label = texts.spotlight(region.title);
        e.frame = {region.frame.x + origin.x, region.frame.y + origin.y, region.frame.width, region.frame.height};
        e.selected = region.prominence == ArtistGraphProminence::primary;
        elements.push_back(std::move(e));
    }
    for (const auto& artist : scene.artists()) {
        ArtistGraphAccessibilityElement e;
        e.subject = ArtistGraphAccessibilityElement::Artist{artist.id};
        e.identifier = "graph.artist." + artist.id;
        e.label = texts.artistName(artist.id) + ", " + texts.movementName(artist.movement) + ", " +
                  texts.connectionCount(artist.degree);
        if (artist.relation)
            e.value = texts.relation(artist.relation->kinds, texts.artistName(artist.relation->otherArtistID));
        // Small circles get a larger target that stays centred: a diameter of 10 gives side 28, so
        // a centre at x 100 with origin 0 puts the frame at 86 to 114. A diameter of 40 keeps its
        // own size.
        double side = std::max(kMinimumArtistSide, artist.diameter);
        e.frame = {artist.center.x + origin.x - side / 2, artist.center.y + origin.y - side / 2, side, side};
        e.selected = artist.prominence == ArtistGraphProminence::primary;
        elements.push_back(std::move(e));
    }
    return elements;
}

}  // namespace ovra::ArtistGraphAccessibilityElements
