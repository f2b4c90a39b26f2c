#include "catalog/ArtworkJson.hpp"

#include "catalog/DayDateJson.hpp"
#include "catalog/VisualStatsJson.hpp"

namespace ovra {

template <>
Artwork fromJson<Artwork>(const json::Value& value) {
    // About twenty keys are looked up: list them once.
    const json::IndexedObject indexed(value);
    const json::Object& object = indexed.object();
    Artwork a;
    a.id = object.string("id");
    a.title = object.string("title");
    a.artistId = object.string("artistId");
    a.movement = object.enumeration<Movement>("movement");
    a.themes = object.enumerationList<Theme>("themes");
    a.attributes = object.optList("attributes", [](const json::Value& v) { return v.enumeration<ArtworkAttribute>(); });
    a.displayYear = object.string("displayYear");
    a.preciseCreationDate = object.optDecode("preciseCreationDate", fromJson<DayDate>);
    a.medium = object.optString("medium");
    a.description = object.string("description");
    a.museumId = object.string("museumId");
    a.imageURL = object.url("imageURL");
    a.thumbnailURL = object.url("thumbnailURL");
    a.imageWidth = object.int64("imageWidth");
    a.imageHeight = object.int64("imageHeight");
    a.imageRevision = object.optInt64("imageRevision");
    a.sourcePageURL = object.optUrl("sourcePageURL");
    a.attribution = object.string("attribution");
    a.license = object.optEnumeration<ArtworkLicense>("license").value_or(ArtworkLicense::publicDomain);
    a.isSensitive = object.optBoolean("sensitive").value_or(false);
    a.visual = object.optDecode("visual", fromJson<VisualStats>);
    return a;
}

json::OrderedJson toJson(const Artwork& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = record.id;
    out["title"] = record.title;
    out["artistId"] = record.artistId;
    out["movement"] = json::toJson(record.movement);
    out["themes"] = json::arrayOf(record.themes);
    out["attributes"] = json::arrayOf(record.attributes);
    out["displayYear"] = record.displayYear;
    json::setOptional(out, "preciseCreationDate", record.preciseCreationDate,
                      [](const DayDate& d) { return toJson(d); });
    json::setOptional(out, "medium", record.medium);
    out["description"] = record.description;
    out["museumId"] = record.museumId;
    out["imageURL"] = json::toJson(record.imageURL);
    out["thumbnailURL"] = json::toJson(record.thumbnailURL);
    out["imageWidth"] = record.imageWidth;
    out["imageHeight"] = record.imageHeight;
    json::setOptional(out, "imageRevision", record.imageRevision);
    json::setOptional(out, "sourcePageURL", record.sourcePageURL, [](const Url& u) { return json::toJson(u); });
    out["attribution"] = record.attribution;
    out["license"] = json::toJson(record.license);
    out["sensitive"] = record.isSensitive;
    json::setOptional(out, "visual", record.visual, [](const VisualStats& v) { return toJson(v); });
    return out;
}

}  // namespace ovra
