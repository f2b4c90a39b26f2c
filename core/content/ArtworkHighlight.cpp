#include "content/ArtworkHighlight.hpp"

#include "support/Hasher.hpp"

namespace ovra {

ArtworkHighlight ArtworkHighlight::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    ArtworkHighlight highlight;
    highlight.id = object.string("id");
    highlight.x = object.number("x");
    highlight.y = object.number("y");
    highlight.title = object.decode("title", LocalizedText::fromJson);
    highlight.observation = object.optDecode("observation", LocalizedText::fromJson);
    highlight.detail = object.decode("detail", LocalizedText::fromJson);
    highlight.question = object.optDecode("question", LocalizedText::fromJson);
    highlight.region = object.optString("region");
    return highlight;
}

json::OrderedJson ArtworkHighlight::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["x"] = json::finiteNumber(x, "x");
    out["y"] = json::finiteNumber(y, "y");
    out["title"] = title.toJson();
    json::setOptional(out, "observation", observation, [](const LocalizedText& t) { return t.toJson(); });
    out["detail"] = detail.toJson();
    json::setOptional(out, "question", question, [](const LocalizedText& t) { return t.toJson(); });
    json::setOptional(out, "region", region);
    return out;
}

}  // namespace ovra

std::size_t std::hash<ovra::ArtworkHighlight>::operator()(const ovra::ArtworkHighlight& highlight) const noexcept {
    return ovra::Hasher()
        .combine(highlight.id)
        .combine(highlight.x)
        .combine(highlight.y)
        .combine(highlight.title)
        .combine(highlight.observation)
        .combine(highlight.detail)
        .combine(highlight.question)
        .combine(highlight.region)
        .value();
}
