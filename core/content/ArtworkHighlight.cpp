#include "content/ArtworkHighlight.hpp"

#include "support/Hasher.hpp"

namespace ovra {}  // namespace ovra

std::size_t std::hash<ovra::ArtworkHighlight>::operator()(const ovra::ArtworkHighlight& highlight) const noexcept {
    return ovra::Hasher()
        .combine(highlight.id)
        .combine(highlight.x)
        .combine(highlight.y)
        .combine(highlight.title)
        .combine(highlight.observation)
        .combine(highlight.detail)
        .combine(highlight.question)
        .combine(highlight.region)
        .value();
}
