#include "content/ArtworkHistoricalForceJson.hpp"

#include "content/ArtworkContextJson.hpp"
#include "content/LocalizedTextJson.hpp"

namespace ovra {

template <>
ArtworkHistoricalForce fromJson<ArtworkHistoricalForce>(const json::Value& value) {
    const json::Object object = value.object();
    ArtworkHistoricalForce force;
    force.id = object.string("id");
    force.title = object.decode("title", fromJson<LocalizedText>);
    force.artworkIDs = object.stringList("artworkIDs");
    force.context = object.decode("context", fromJson<ArtworkContext>);
    return force;
}

json::OrderedJson toJson(const ArtworkHistoricalForce& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = record.id;
    out["title"] = toJson(record.title);
    out["artworkIDs"] = record.artworkIDs;
    out["context"] = toJson(record.context);
    return out;
}

}  // namespace ovra
