#include "content/SourceLink.hpp"

#include "support/Hasher.hpp"

namespace ovra {

SourceLink SourceLink::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    return SourceLink{
        .id = object.string("id"),
        .title = object.string("title"),
        .publisher = object.string("publisher"),
        .url = object.url("url"),
    };
}

json::OrderedJson SourceLink::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["title"] = title;
    out["publisher"] = publisher;
    out["url"] = json::toJson(url);
    return out;
}

}  // namespace ovra

std::size_t std::hash<ovra::SourceLink>::operator()(const ovra::SourceLink& source) const noexcept {
    return ovra::Hasher()
        .combine(source.id)
        .combine(source.title)
        .combine(source.publisher)
        .combine(source.url)
        .value();
}
