#pragma once
// What a screen reader finds on the map: one element per movement region
// (first, in the scene's region order) and one per artist (in the scene's
// artist order), placed where they are drawn, with a label, a value, whether
// it is selected and a stable identifier.

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "arthistory/graph/model/ArtistGraphScene.hpp"

namespace ovra {

struct ArtistGraphAccessibilityElement {
    struct Artist {
        std::string id;
        bool operator==(const Artist&) const = default;
    };
    struct Region {
        Movement movement{};
        bool operator==(const Region&) const = default;
    };
    std::variant<Artist, Region> subject;
    std::string identifier;  // "graph.artist.<id>", "graph.region.<movement>"
    std::string label;
    std::string value;  // empty when there is none
    RectD frame;        // in surface coordinates
    bool selected = false;
    bool operator==(const ArtistGraphAccessibilityElement&) const = default;
};

// The texts the elements are made of, in the language shown.
struct ArtistGraphAccessibilityTexts {
    std::function<std::string(const std::string&)> artistName;
    std::function<std::string(Movement)> movementName;
    std::function<std::string(std::int64_t)> connectionCount;
    // The spotlight label of a region title.
    std::function<std::string(const std::string&)> spotlight;
    // A relation: kinds text, the other artist's name.
    std::function<std::string(const std::string&, const std::string&)> relation;
};

namespace ArtistGraphAccessibilityElements {
inline constexpr double kMinimumArtistSide = 28;
std::vector<ArtistGraphAccessibilityElement> make(const ArtistGraphScene& scene, PointD origin,
                                                  const ArtistGraphAccessibilityTexts& texts);
}  // namespace ArtistGraphAccessibilityElements

}  // namespace ovra
