#include "content/SourceLinkJson.hpp"

namespace ovra {

template <>
SourceLink fromJson<SourceLink>(const json::Value& value) {
    const json::Object object = value.object();
    return SourceLink{
        .id = object.string("id"),
        .title = object.string("title"),
        .publisher = object.string("publisher"),
        .url = object.url("url"),
    };
}

json::OrderedJson toJson(const SourceLink& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = record.id;
    out["title"] = record.title;
    out["publisher"] = record.publisher;
    out["url"] = json::toJson(record.url);
    return out;
}

}  // namespace ovra
