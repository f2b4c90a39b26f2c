#include "catalog/ArtistJson.hpp"

#include "catalog/DayDateJson.hpp"

namespace ovra {

template <>
Artist fromJson<Artist>(const json::Value& value) {
    const json::Object object = value.object();
    Artist artist;
    artist.id = object.string("id");
    artist.name = object.string("name");
    artist.wikidataID = object.optString("wikidataID");
    artist.nationality = object.optString("nationality");
    artist.birthDate = object.optDecode("birthDate", fromJson<DayDate>);
    artist.deathDate = object.optDecode("deathDate", fromJson<DayDate>);
    artist.bio = object.string("bio");
    artist.bioSourceURL = object.optUrl("bioSourceURL");
    return artist;
}

json::OrderedJson toJson(const Artist& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = record.id;
    out["name"] = record.name;
    json::setOptional(out, "wikidataID", record.wikidataID);
    json::setOptional(out, "nationality", record.nationality);
    json::setOptional(out, "birthDate", record.birthDate, [](const DayDate& d) { return toJson(d); });
    json::setOptional(out, "deathDate", record.deathDate, [](const DayDate& d) { return toJson(d); });
    out["bio"] = record.bio;
    json::setOptional(out, "bioSourceURL", record.bioSourceURL, [](const Url& u) { return json::toJson(u); });
    return out;
}

}  // namespace ovra
