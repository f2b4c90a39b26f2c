#include "content/HistoricalSourceImageJson.hpp"

#include "content/LocalizedTextJson.hpp"

namespace ovra {

template <>
HistoricalSourceImage fromJson<HistoricalSourceImage>(const json::Value& value) {
    const json::Object object = value.object();
    HistoricalSourceImage image;
    image.id = object.string("id");
    image.title = object.decode("title", fromJson<LocalizedText>);
    image.caption = object.decode("caption", fromJson<LocalizedText>);
    image.imageURL = object.url("imageURL");
    image.bundledFileName = object.optString("bundledFileName");
    image.imageWidth = object.int64("imageWidth");
    image.imageHeight = object.int64("imageHeight");
    image.sourcePageURL = object.url("sourcePageURL");
    image.sourcePublisher = object.string("sourcePublisher");
    image.attribution = object.string("attribution");
    image.license = object.enumeration<ArtworkLicense>("license");
    return image;
}

json::OrderedJson toJson(const HistoricalSourceImage& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["id"] = record.id;
    out["title"] = toJson(record.title);
    out["caption"] = toJson(record.caption);
    out["imageURL"] = json::toJson(record.imageURL);
    json::setOptional(out, "bundledFileName", record.bundledFileName);
    out["imageWidth"] = record.imageWidth;
    out["imageHeight"] = record.imageHeight;
    out["sourcePageURL"] = json::toJson(record.sourcePageURL);
    out["sourcePublisher"] = record.sourcePublisher;
    out["attribution"] = record.attribution;
    out["license"] = json::toJson(record.license);
    return out;
}

}  // namespace ovra
