#include "content/SourceLink.hpp"

#include "support/Hasher.hpp"

namespace ovra {}  // namespace ovra

std::size_t std::hash<ovra::SourceLink>::operator()(const ovra::SourceLink& source) const noexcept {
    return ovra::Hasher()
        .combine(source.id)
        .combine(source.title)
        .combine(source.publisher)
        .combine(source.url)
        .value();
}
