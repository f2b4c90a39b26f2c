// Reading the catalog file and its overlays from the core resource bundle.

#include "catalog/ArtworkCatalog.hpp"
#include "support/OvraCoreResources.hpp"
#include "catalog/ArtistJson.hpp"
#include "catalog/ArtworkCatalogSeedFileJson.hpp"
#include "catalog/ArtworkJson.hpp"
#include "catalog/MuseumJson.hpp"
#include "catalog/CatalogLocalization.hpp"
#include "support/File.hpp"
#include "support/LargePages.hpp"

namespace ovra {

ArtworkCatalog::SeedFile ArtworkCatalog::SeedFile::decode(std::string_view bytes) {
    return json::decode(bytes, [](const json::Value& root) { return fromJson<SeedFile>(root); });
}

std::shared_ptr<const ArtworkCatalog> ArtworkCatalog::loadBundled() { return load(*OvraCoreResources::bundle()); }

std::shared_ptr<const ArtworkCatalog> ArtworkCatalog::load(const ResourceBundle& bundle) {
    const auto file = bundle.url("catalog", "json");
    if (!file) throw CatalogError::resourceNotFound("catalog.json");
    // One parser reads the catalog and then each overlay, each file parsed
    // where it was read, a slice of records at a time; the catalog's bytes go
    // before the overlays are read.
    json::Parser parser;
    SeedFile seed;
    {
        PaddedBytes bytes = readPaddedFile(*file);
        seed = json::decodePiecewise(
            bytes, parser,
            [](json::PiecewiseObject& root) {
                SeedFile pieces;
                pieces.artists = root.list("artists", [](const json::Value& v) { return ovra::fromJson<Artist>(v); });
                pieces.museums = root.list("museums", [](const json::Value& v) { return ovra::fromJson<Museum>(v); });
                // The artworks' records take most of the catalog's memory,
                // reserved at once and filled in order.
                pieces.artworks.reserve(root.size("artworks"));
                adviseLargePages(pieces.artworks.data(), pieces.artworks.capacity() * sizeof(Artwork));
                root.forEachElement(
                    "artworks", [&](const json::Value& v) { pieces.artworks.push_back(ovra::fromJson<Artwork>(v)); });
                return pieces;
            },
            [](const json::Value& root) { return fromJson<SeedFile>(root); });
    }

    Localizations localizations;
    for (AppLanguage language : allCases<AppLanguage>()) {
        if (language == AppLanguage::english) continue;
        if (auto overlay = CatalogLocalization::load(language, bundle, parser)) {
            localizations.emplace(language, std::move(*overlay));
        }
    }
    return make(std::move(seed.artworks), std::move(seed.artists), std::move(seed.museums), std::move(localizations));
}

}  // namespace ovra
