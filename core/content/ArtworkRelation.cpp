#include "content/ArtworkRelation.hpp"

#include "support/Hasher.hpp"

namespace ovra {

std::optional<std::string> ArtworkRelation::otherArtworkID(std::string_view artworkID) const {
    if (firstArtworkID == artworkID) return secondArtworkID;
    if (secondArtworkID == artworkID) return firstArtworkID;
    return std::nullopt;
}

}  // namespace ovra

std::size_t std::hash<ovra::ArtworkRelation::Source>::operator()(
    const ovra::ArtworkRelation::Source& source) const noexcept {
    return ovra::Hasher()
        .combine(source.id)
        .combine(source.title)
        .combine(source.publisher)
        .combine(source.url)
        .combine(source.accessedOn)
        .value();
}

std::size_t std::hash<ovra::ArtworkRelation>::operator()(const ovra::ArtworkRelation& relation) const noexcept {
    return ovra::Hasher()
        .combine(relation.id)
        .combine(relation.firstArtworkID)
        .combine(relation.secondArtworkID)
        .combine(relation.kind)
        .combine(relation.summary)
        .combine(relation.sources)
        .value();
}
