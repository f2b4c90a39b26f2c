#include "catalog/Museum.hpp"

#include "support/Hasher.hpp"

namespace ovra {

std::string Museum::locationLabel() const {
    if (city && country) return *city + ", " + *country;
    if (city) return *city;
    if (country) return *country;
    return {};
}

Museum Museum::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    Museum museum;
    museum.id = object.string("id");
    museum.name = object.string("name");
    museum.city = object.optString("city");
    museum.country = object.optString("country");
    museum.website = object.optUrl("website");
    return museum;
}

json::OrderedJson Museum::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["name"] = name;
    json::setOptional(out, "city", city);
    json::setOptional(out, "country", country);
    json::setOptional(out, "website", website, [](const Url& u) { return json::toJson(u); });
    return out;
}

}  // namespace ovra

std::size_t std::hash<ovra::Museum>::operator()(const ovra::Museum& m) const noexcept {
    return ovra::Hasher().combine(m.id).combine(m.name).combine(m.city).combine(m.country).combine(m.website).value();
}
