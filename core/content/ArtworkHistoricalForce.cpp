#include "content/ArtworkHistoricalForce.hpp"

#include "support/Hasher.hpp"

namespace ovra {

ArtworkHistoricalForce ArtworkHistoricalForce::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    ArtworkHistoricalForce force;
    force.id = object.string("id");
    force.title = object.decode("title", LocalizedText::fromJson);
    force.artworkIDs = object.stringList("artworkIDs");
    force.context = object.decode("context", ArtworkContext::fromJson);
    return force;
}

json::OrderedJson ArtworkHistoricalForce::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["title"] = title.toJson();
    out["artworkIDs"] = artworkIDs;
    out["context"] = context.toJson();
    return out;
}

}  // namespace ovra

std::size_t std::hash<ovra::ArtworkHistoricalForce>::operator()(
    const ovra::ArtworkHistoricalForce& force) const noexcept {
    return ovra::Hasher()
        .combine(force.id)
        .combine(force.title)
        .combine(force.artworkIDs)
        .combine(force.context)
        .value();
}
