#include "content/ArtworkHighlightJson.hpp"

#include "content/LocalizedTextJson.hpp"

namespace ovra {

template <>
ArtworkHighlight fromJson<ArtworkHighlight>(const json::Value& value) {
    const json::Object object = value.object();
    ArtworkHighlight highlight;
    highlight.id = object.string("id");
    highlight.x = object.number("x");
    highlight.y = object.number("y");
    highlight.title = object.decode("title", fromJson<LocalizedText>);
    highlight.observation = object.optDecode("observation", fromJson<LocalizedText>);
    highlight.detail = object.decode("detail", fromJson<LocalizedText>);
    highlight.question = object.optDecode("question", fromJson<LocalizedText>);
    highlight.region = object.optString("region");
    return highlight;
}

json::OrderedJson toJson(const ArtworkHighlight& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = record.id;
    out["x"] = json::finiteNumber(record.x, "x");
    out["y"] = json::finiteNumber(record.y, "y");
    out["title"] = toJson(record.title);
    json::setOptional(out, "observation", record.observation, [](const LocalizedText& t) { return toJson(t); });
    out["detail"] = toJson(record.detail);
    json::setOptional(out, "question", record.question, [](const LocalizedText& t) { return toJson(t); });
    json::setOptional(out, "region", record.region);
    return out;
}

}  // namespace ovra
