#include "content/LocalizedTextJson.hpp"

namespace ovra {

template <>
LocalizedText fromJson<LocalizedText>(const json::Value& value) {
    const json::Object object = value.object();
    LocalizedText text;
    text.en = object.string("en");
    text.ja = object.string("ja");
    return text;
}

json::OrderedJson toJson(const LocalizedText& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["en"] = record.en;
    out["ja"] = record.ja;
    return out;
}

}  // namespace ovra
