#include "content/ArtworkHighlightSource.hpp"

#include "support/Hasher.hpp"

namespace ovra {

ArtworkHighlightSource ArtworkHighlightSource::fromJson(const json::Value& value) {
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

json::OrderedJson ArtworkHighlightSource::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["title"] = title;
    out["publisher"] = publisher;
    out["url"] = json::toJson(url);
    out["accessedOn"] = accessedOn;
    out["highlightIDs"] = highlightIDs;
    out["basis"] = json::toJson(basis);
    return out;
}

}  // namespace ovra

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
