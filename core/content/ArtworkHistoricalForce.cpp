#include "content/ArtworkHistoricalForce.hpp"

#include "support/Hasher.hpp"

namespace ovra {}  // namespace ovra

std::size_t std::hash<ovra::ArtworkHistoricalForce>::operator()(
    const ovra::ArtworkHistoricalForce& force) const noexcept {
    return ovra::Hasher()
        .combine(force.id)
        .combine(force.title)
        .combine(force.artworkIDs)
        .combine(force.context)
        .value();
}
