#include "catalog/CatalogLocalization.hpp"

#include <algorithm>
#include <exception>
#include <vector>

#ifndef NDEBUG
#include <cstdio>
#endif

#include "support/OvraCoreResources.hpp"
#include "support/File.hpp"
#include "support/Text.hpp"

namespace ovra {
namespace {

template <class Entry>
StringMap<Entry> decodeSection(const json::Object& object, std::string_view key) {
    return object.decode(key, [](const json::Value& value) {
        StringMap<Entry> entries;
        const json::Object members = value.object();
        entries.reserve(members.size());
        members.forEach([&](std::string_view id, const json::Value& entry) {
            Entry decoded = Entry::fromJson(entry);
            entries.try_emplace(text::nfc(id), std::move(decoded));
        });
        return entries;
    });
}

// The same section read a slice of entries at a time.
template <class Entry>
StringMap<Entry> decodeSection(json::PiecewiseObject& root, std::string_view key) {
    StringMap<Entry> entries;
    entries.reserve(root.size(key));
    root.forEachMember(key, [&](std::string_view id, const json::Value& entry) {
        Entry decoded = Entry::fromJson(entry);
        entries.try_emplace(text::nfc(id), std::move(decoded));
    });
    return entries;
}

template <class Entry>
json::OrderedJson encodeSection(const StringMap<Entry>& entries) {
    std::vector<const std::string*> ids;
    ids.reserve(entries.size());
    for (const auto& [id, entry] : entries) ids.push_back(&id);
    std::sort(ids.begin(), ids.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    json::OrderedJson out = json::OrderedJson::object();
    for (const std::string* id : ids) out[*id] = entries.at(*id).toJson();
    return out;
}

void reportDroppedOverlay([[maybe_unused]] const std::filesystem::path& file, [[maybe_unused]] const char* reason) {
#ifndef NDEBUG
    std::fprintf(stderr, "ovra: catalog overlay %s ignored: %s\n", file.c_str(), reason);
#endif
}

}  // namespace

CatalogLocalization::ArtworkStrings CatalogLocalization::ArtworkStrings::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    return {object.optString("title"), object.optString("description")};
}

json::OrderedJson CatalogLocalization::ArtworkStrings::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    json::setOptional(out, "title", title);
    json::setOptional(out, "description", description);
    return out;
}

CatalogLocalization::ArtistStrings CatalogLocalization::ArtistStrings::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    return {object.optString("name"), object.optString("bio"), object.optUrl("bioSourceURL")};
}

json::OrderedJson CatalogLocalization::ArtistStrings::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    json::setOptional(out, "name", name);
    json::setOptional(out, "bio", bio);
    json::setOptional(out, "bioSourceURL", bioSourceURL, [](const Url& url) { return json::toJson(url); });
    return out;
}

CatalogLocalization::LocalizedName CatalogLocalization::LocalizedName::fromJson(const json::Value& value) {
    return {value.object().string("name")};
}

json::OrderedJson CatalogLocalization::LocalizedName::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["name"] = name;
    return out;
}

CatalogLocalization CatalogLocalization::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    CatalogLocalization overlay;
    overlay.artworks = decodeSection<ArtworkStrings>(object, "artworks");
    overlay.artists = decodeSection<ArtistStrings>(object, "artists");
    overlay.museums = decodeSection<LocalizedName>(object, "museums");
    return overlay;
}

json::OrderedJson CatalogLocalization::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["artworks"] = encodeSection(artworks);
    out["artists"] = encodeSection(artists);
    out["museums"] = encodeSection(museums);
    return out;
}

std::string CatalogLocalization::resourceName(AppLanguage language) {
    return "catalog." + std::string(rawValue(language));
}

std::optional<CatalogLocalization> CatalogLocalization::loadBundled(AppLanguage language) {
    return load(language, *OvraCoreResources::bundle());
}

std::optional<CatalogLocalization> CatalogLocalization::load(AppLanguage language, const ResourceBundle& bundle) {
    json::Parser parser;
    return load(language, bundle, parser);
}

std::optional<CatalogLocalization> CatalogLocalization::load(AppLanguage language, const ResourceBundle& bundle,
                                                             json::Parser& parser) {
    if (language == AppLanguage::english) return std::nullopt;
    const auto file = bundle.url(resourceName(language), "json");
    if (!file) return std::nullopt;
    PaddedBytes bytes;
    try {
        bytes = readPaddedFile(*file);
    } catch (const std::exception& error) {
        reportDroppedOverlay(*file, error.what());
        return std::nullopt;
    }
    try {
        return json::decodePiecewise(
            bytes, parser,
            [](json::PiecewiseObject& root) {
                CatalogLocalization overlay;
                overlay.artworks = decodeSection<ArtworkStrings>(root, "artworks");
                overlay.artists = decodeSection<ArtistStrings>(root, "artists");
                overlay.museums = decodeSection<LocalizedName>(root, "museums");
                return overlay;
            },
            [](const json::Value& root) { return fromJson(root); });
    } catch (const json::JsonError& error) {
        reportDroppedOverlay(*file, error.what());
        return std::nullopt;
    }
}

}  // namespace ovra
