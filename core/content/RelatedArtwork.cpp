#include "content/RelatedArtwork.hpp"

#include "support/Hasher.hpp"

std::size_t std::hash<ovra::RelatedArtwork>::operator()(const ovra::RelatedArtwork& related) const noexcept {
    return ovra::Hasher().combine(related.relation).combine(related.artwork).value();
}
