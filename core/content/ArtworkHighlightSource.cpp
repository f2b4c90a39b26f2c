#include "content/ArtworkHighlightSource.hpp"

#include "support/Hasher.hpp"

namespace ovra {}  // namespace ovra

std::size_t std::hash<ovra::ArtworkHighlightSource>::operator()(
    const ovra::ArtworkHighlightSource& source) const noexcept {
    return ovra::Hasher()
        .combine(source.id)
        .combine(source.title)
        .combine(source.publisher)
        .combine(source.url)
        .combine(source.accessedOn)
        .combine(source.highlightIDs)
        .combine(source.basis)
        .value();
}
