#include "content/ArtworkAttributeGuide.hpp"

#include "support/Hasher.hpp"

namespace ovra {

std::string_view ArtworkAttributeGuide::id() const { return rawValue(attribute); }

}  // namespace ovra

std::size_t std::hash<ovra::ArtworkAttributeGuide::Bearer>::operator()(
    const ovra::ArtworkAttributeGuide::Bearer& bearer) const noexcept {
    return ovra::Hasher().combine(bearer.id).combine(bearer.name).combine(bearer.note).value();
}

std::size_t std::hash<ovra::ArtworkAttributeGuide>::operator()(
    const ovra::ArtworkAttributeGuide& guide) const noexcept {
    return ovra::Hasher()
        .combine(guide.attribute)
        .combine(guide.look)
        .combine(guide.meaning)
        .combine(guide.history)
        .combine(guide.bearers)
        .combine(guide.question)
        .combine(guide.sources)
        .value();
}
