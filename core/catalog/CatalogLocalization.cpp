#include "catalog/CatalogLocalization.hpp"

#include <algorithm>
#include <exception>
#include <vector>

#ifndef NDEBUG
#include <cstdio>
#endif

#include "catalog/CatalogLocalizationJson.hpp"
#include "support/OvraCoreResources.hpp"
#include "support/File.hpp"
#include "support/Text.hpp"

namespace ovra {
namespace {

// One section of the overlay read a slice of entries at a time, as
// fromJson<CatalogLocalization> reads it from the whole document.
template <class Entry>
StringMap<Entry> decodeSection(json::PiecewiseObject& root, std::string_view key) {
    StringMap<Entry> entries;
    entries.reserve(root.size(key));
    root.forEachMember(key, [&](std::string_view id, const json::Value& entry) {
        Entry decoded = fromJson<Entry>(entry);
        entries.try_emplace(text::nfc(id), std::move(decoded));
    });
    return entries;
}

void reportDroppedOverlay([[maybe_unused]] const std::filesystem::path& file, [[maybe_unused]] const char* reason) {
#ifndef NDEBUG
    std::fprintf(stderr, "ovra: catalog overlay %s ignored: %s\n", file.c_str(), reason);
#endif
}

}  // namespace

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
                overlay.artworks = decodeSection<CatalogLocalization::ArtworkStrings>(root, "artworks");
                overlay.artists = decodeSection<CatalogLocalization::ArtistStrings>(root, "artists");
                overlay.museums = decodeSection<CatalogLocalization::LocalizedName>(root, "museums");
                return overlay;
            },
            [](const json::Value& root) { return fromJson<CatalogLocalization>(root); });
    } catch (const json::JsonError& error) {
        reportDroppedOverlay(*file, error.what());
        return std::nullopt;
    }
}

}  // namespace ovra
