#pragma once
// A named historical development with a context of its own and the artworks
// it concerns.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "content/ArtworkContext.hpp"
#include "content/LocalizedText.hpp"

namespace ovra {

struct ArtworkHistoricalForce {
    std::string id;  // unique among the forces
    LocalizedText title;
    std::vector<std::string> artworkIDs;  // in curated order
    ArtworkContext context;

    friend bool operator==(const ArtworkHistoricalForce&, const ArtworkHistoricalForce&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::ArtworkHistoricalForce> {
    std::size_t operator()(const ovra::ArtworkHistoricalForce& force) const noexcept;
};
