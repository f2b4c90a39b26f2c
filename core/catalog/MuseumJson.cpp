#include "catalog/MuseumJson.hpp"

namespace ovra {

template <>
Museum fromJson<Museum>(const json::Value& value) {
    const json::Object object = value.object();
    Museum museum;
    museum.id = object.string("id");
    museum.name = object.string("name");
    museum.city = object.optString("city");
    museum.country = object.optString("country");
    museum.website = object.optUrl("website");
    return museum;
}

json::OrderedJson toJson(const Museum& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = record.id;
    out["name"] = record.name;
    json::setOptional(out, "city", record.city);
    json::setOptional(out, "country", record.country);
    json::setOptional(out, "website", record.website, [](const Url& u) { return json::toJson(u); });
    return out;
}

}  // namespace ovra
