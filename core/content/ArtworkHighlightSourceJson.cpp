#include "content/ArtworkHighlightSourceJson.hpp"

namespace ovra {

template <>
ArtworkHighlightSource fromJson<ArtworkHighlightSource>(const json::Value& value) {
    const json::Object object = value.object();
    ArtworkHighlightSource source;
    source.id = object.string("id");
    source.title = object.string("title");
    source.publisher = object.string("publisher");
    source.url = object.url("url");
    source.accessedOn = object.string("accessedOn");
    source.highlightIDs = object.stringList("highlightIDs");
    source.basis = object.enumeration<ArtworkHighlightSourceBasis>("basis");
    return source;
}

json::OrderedJson toJson(const ArtworkHighlightSource& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = record.id;
    out["title"] = record.title;
    out["publisher"] = record.publisher;
    out["url"] = json::toJson(record.url);
    out["accessedOn"] = record.accessedOn;
    out["highlightIDs"] = record.highlightIDs;
    out["basis"] = json::toJson(record.basis);
    return out;
}

}  // namespace ovra
