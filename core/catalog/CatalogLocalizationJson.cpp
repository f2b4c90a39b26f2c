#include "catalog/CatalogLocalizationJson.hpp"

#include <algorithm>
#include <vector>

#include "support/Text.hpp"

namespace ovra {

namespace {

using ArtworkStrings = CatalogLocalization::ArtworkStrings;
using ArtistStrings = CatalogLocalization::ArtistStrings;
using LocalizedName = CatalogLocalization::LocalizedName;

template <class Entry>
StringMap<Entry> decodeSection(const json::Object& object, std::string_view key) {
    return object.decode(key, [](const json::Value& value) {
        StringMap<Entry> entries;
        const json::Object members = value.object();
        entries.reserve(members.size());
        members.forEach([&](std::string_view id, const json::Value& entry) {
            Entry decoded = fromJson<Entry>(entry);
            entries.try_emplace(text::nfc(id), std::move(decoded));
        });
        return entries;
    });
}

template <class Entry>
json::OrderedJson encodeSection(const StringMap<Entry>& entries) {
    std::vector<const std::string*> ids;
    ids.reserve(entries.size());
    for (const auto& [id, entry] : entries) ids.push_back(&id);
    std::sort(ids.begin(), ids.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    json::OrderedJson out = json::OrderedJson::object();
    for (const std::string* id : ids) out[*id] = toJson(entries.at(*id));
    return out;
}

}  // namespace

template <>
CatalogLocalization::ArtworkStrings fromJson<CatalogLocalization::ArtworkStrings>(const json::Value& value) {
    const json::Object object = value.object();
    return {object.optString("title"), object.optString("description")};
}

json::OrderedJson toJson(const CatalogLocalization::ArtworkStrings& record) {
    json::OrderedJson out = json::OrderedJson::object();
    json::setOptional(out, "title", record.title);
    json::setOptional(out, "description", record.description);
    return out;
}

template <>
CatalogLocalization::ArtistStrings fromJson<CatalogLocalization::ArtistStrings>(const json::Value& value) {
    const json::Object object = value.object();
    return {object.optString("name"), object.optString("bio"), object.optUrl("bioSourceURL")};
}

json::OrderedJson toJson(const CatalogLocalization::ArtistStrings& record) {
    json::OrderedJson out = json::OrderedJson::object();
    json::setOptional(out, "name", record.name);
    json::setOptional(out, "bio", record.bio);
    json::setOptional(out, "bioSourceURL", record.bioSourceURL, [](const Url& url) { return json::toJson(url); });
    return out;
}

template <>
CatalogLocalization::LocalizedName fromJson<CatalogLocalization::LocalizedName>(const json::Value& value) {
    return {value.object().string("name")};
}

json::OrderedJson toJson(const CatalogLocalization::LocalizedName& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["name"] = record.name;
    return out;
}

template <>
CatalogLocalization fromJson<CatalogLocalization>(const json::Value& value) {
    const json::Object object = value.object();
    CatalogLocalization overlay;
    overlay.artworks = decodeSection<ArtworkStrings>(object, "artworks");
    overlay.artists = decodeSection<ArtistStrings>(object, "artists");
    overlay.museums = decodeSection<LocalizedName>(object, "museums");
    return overlay;
}

json::OrderedJson toJson(const CatalogLocalization& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["artworks"] = encodeSection(record.artworks);
    out["artists"] = encodeSection(record.artists);
    out["museums"] = encodeSection(record.museums);
    return out;
}

}  // namespace ovra
