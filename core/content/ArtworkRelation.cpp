#include "content/ArtworkRelation.hpp"

#include "support/Hasher.hpp"
#include "content/ContentJson.hpp"

namespace ovra {

ArtworkRelation::Source ArtworkRelation::Source::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    Source source;
    source.id = object.string("id");
    source.title = object.string("title");
    source.publisher = object.string("publisher");
    source.url = object.url("url");
    source.accessedOn = object.string("accessedOn");
    return source;
}

json::OrderedJson ArtworkRelation::Source::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["title"] = title;
    out["publisher"] = publisher;
    out["url"] = json::toJson(url);
    out["accessedOn"] = accessedOn;
    return out;
}

std::optional<std::string> ArtworkRelation::otherArtworkID(std::string_view artworkID) const {
    if (firstArtworkID == artworkID) return secondArtworkID;
    if (secondArtworkID == artworkID) return firstArtworkID;
    return std::nullopt;
}

ArtworkRelation ArtworkRelation::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    ArtworkRelation relation;
    relation.id = object.string("id");
    relation.firstArtworkID = object.string("firstArtworkID");
    relation.secondArtworkID = object.string("secondArtworkID");
    relation.kind = object.enumeration<ArtworkRelationKind>("kind");
    relation.summary = object.decode("summary", LocalizedText::fromJson);
    relation.sources = object.list("sources", Source::fromJson);
    return relation;
}

json::OrderedJson ArtworkRelation::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["firstArtworkID"] = firstArtworkID;
    out["secondArtworkID"] = secondArtworkID;
    out["kind"] = json::toJson(kind);
    out["summary"] = summary.toJson();
    out["sources"] = content::jsonArray(sources);
    return out;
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
