#pragma once
// An artwork on the other side of a relation.

#include <cstddef>
#include <functional>
#include <string>

#include "catalog/Artwork.hpp"
#include "content/ArtworkRelation.hpp"

namespace ovra {

struct RelatedArtwork {
    ArtworkRelation relation;
    Artwork artwork;

    const std::string& id() const { return relation.id; }

    friend bool operator==(const RelatedArtwork&, const RelatedArtwork&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::RelatedArtwork> {
    std::size_t operator()(const ovra::RelatedArtwork& related) const noexcept;
};
