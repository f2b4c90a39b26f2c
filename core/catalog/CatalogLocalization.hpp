#pragma once
// The translated texts of the catalog in one further language, read from the
// overlay file "catalog.<language code>.json" of the core resource bundle.

#include <optional>
#include <string>

#include "catalog/AppLanguage.hpp"
#include "support/StringMap.hpp"
#include "support/Url.hpp"

namespace ovra {

class ResourceBundle;

namespace json {
class Parser;
}

struct CatalogLocalization {
    struct ArtworkStrings {
        std::optional<std::string> title;
        std::optional<std::string> description;

        bool operator==(const ArtworkStrings&) const = default;
    };

    struct ArtistStrings {
        std::optional<std::string> name;
        std::optional<std::string> bio;
        std::optional<Url> bioSourceURL;

        bool operator==(const ArtistStrings&) const = default;
    };

    struct LocalizedName {
        std::string name;

        bool operator==(const LocalizedName&) const = default;
    };

    // Keyed by the identifiers of artworks, artists and museums.
    StringMap<ArtworkStrings> artworks;
    StringMap<ArtistStrings> artists;
    StringMap<LocalizedName> museums;

    bool operator==(const CatalogLocalization&) const = default;

    // The resource name of a language's overlay: "catalog." + its code.
    static std::string resourceName(AppLanguage language);

    // The overlay of `language` from the core resource bundle, or nothing:
    // English never has one, and a missing, unreadable or malformed file reads
    // as no overlay. Debug builds print one line to stderr for a file that is
    // present but cannot be read or decoded.
    static std::optional<CatalogLocalization> loadBundled(AppLanguage language);
    static std::optional<CatalogLocalization> load(AppLanguage language, const ResourceBundle& bundle);
    // The same, parsing with `parser` (one parser can read the catalog and
    // every overlay in turn).
    static std::optional<CatalogLocalization> load(AppLanguage language, const ResourceBundle& bundle,
                                                   json::Parser& parser);
};

}  // namespace ovra
