#include "catalog/Artist.hpp"

#include "support/Hasher.hpp"

namespace ovra {

std::optional<ClosedRange<std::int64_t>> Artist::lifespanYears() const {
    if (!birthDate || !deathDate || deathDate->year < birthDate->year) return std::nullopt;
    return ClosedRange<std::int64_t>{birthDate->year, deathDate->year};
}

std::string Artist::lifespan() const {
    if (birthDate && deathDate) {
        return std::to_string(birthDate->year) + " \u2013 " + std::to_string(deathDate->year);
    }
    if (birthDate) return "b. " + std::to_string(birthDate->year);
    if (deathDate) return "d. " + std::to_string(deathDate->year);
    return {};
}

Artist Artist::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    Artist artist;
    artist.id = object.string("id");
    artist.name = object.string("name");
    artist.wikidataID = object.optString("wikidataID");
    artist.nationality = object.optString("nationality");
    artist.birthDate = object.optDecode("birthDate", DayDate::fromJson);
    artist.deathDate = object.optDecode("deathDate", DayDate::fromJson);
    artist.bio = object.string("bio");
    artist.bioSourceURL = object.optUrl("bioSourceURL");
    return artist;
}

json::OrderedJson Artist::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = id;
    out["name"] = name;
    json::setOptional(out, "wikidataID", wikidataID);
    json::setOptional(out, "nationality", nationality);
    json::setOptional(out, "birthDate", birthDate, [](const DayDate& d) { return d.toJson(); });
    json::setOptional(out, "deathDate", deathDate, [](const DayDate& d) { return d.toJson(); });
    out["bio"] = bio;
    json::setOptional(out, "bioSourceURL", bioSourceURL, [](const Url& u) { return json::toJson(u); });
    return out;
}

}  // namespace ovra

std::size_t std::hash<ovra::Artist>::operator()(const ovra::Artist& a) const noexcept {
    return ovra::Hasher()
        .combine(a.id)
        .combine(a.name)
        .combine(a.wikidataID)
        .combine(a.nationality)
        .combine(a.birthDate)
        .combine(a.deathDate)
        .combine(a.bio)
        .combine(a.bioSourceURL)
        .value();
}
