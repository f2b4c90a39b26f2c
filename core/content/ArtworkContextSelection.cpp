#include "content/ArtworkContextSelection.hpp"

#include "support/Hasher.hpp"

namespace ovra {

std::size_t ArtworkContextSelection::eraLensCount() const {
    std::size_t count = movement ? movement->lenses.size() : 0;
    for (const ArtworkHistoricalForce& force : historicalForces) count += force.context.lenses.size();
    return count;
}

}  // namespace ovra

std::size_t std::hash<ovra::ArtworkContextSelection>::operator()(
    const ovra::ArtworkContextSelection& selection) const noexcept {
    return ovra::Hasher()
        .combine(selection.artwork)
        .combine(selection.movement)
        .combine(selection.historicalForces)
        .value();
}
