// Reading the catalog file and its overlays from the core resource bundle.

#include "catalog/ArtworkCatalog.hpp"
#include "support/OvraCoreResources.hpp"
#include "support/File.hpp"

namespace ovra {

ArtworkCatalog::SeedFile ArtworkCatalog::SeedFile::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    SeedFile seed;
    seed.artists = object.list("artists", [](const json::Value& v) { return Artist::fromJson(v); });
    seed.museums = object.list("museums", [](const json::Value& v) { return Museum::fromJson(v); });
    seed.artworks = object.list("artworks", [](const json::Value& v) { return Artwork::fromJson(v); });
    return seed;
}

ArtworkCatalog::SeedFile ArtworkCatalog::SeedFile::decode(std::string_view bytes) {
    return json::decode(bytes, [](const json::Value& root) { return fromJson(root); });
}

json::OrderedJson ArtworkCatalog::SeedFile::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    auto array = [](const auto& records) {
        json::OrderedJson list = json::OrderedJson::array();
        for (const auto& record : records) list.push_back(record.toJson());
        return list;
    };
    out["artists"] = array(artists);
    out["museums"] = array(museums);
    out["artworks"] = array(artworks);
    return out;
}

std::shared_ptr<const ArtworkCatalog> ArtworkCatalog::loadBundled() { return load(*OvraCoreResources::bundle()); }

std::shared_ptr<const ArtworkCatalog> ArtworkCatalog::load(const ResourceBundle& bundle) {
    const auto file = bundle.url("catalog", "json");
    if (!file) throw CatalogError::resourceNotFound("catalog.json");
    SeedFile seed = SeedFile::decode(readFile(*file));

    Localizations localizations;
    for (AppLanguage language : allCases<AppLanguage>()) {
        if (language == AppLanguage::english) continue;
        if (auto overlay = CatalogLocalization::load(language, bundle)) {
            localizations.emplace(language, std::move(*overlay));
        }
    }
    return make(std::move(seed.artworks), std::move(seed.artists), std::move(seed.museums), std::move(localizations));
}

}  // namespace ovra
