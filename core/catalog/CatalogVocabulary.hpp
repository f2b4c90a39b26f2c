#pragma once
// Japanese renderings of the descriptive English words of the catalog:
// mediums, nationalities and countries.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/AppLanguage.hpp"

namespace ovra {

class ArtworkCatalog;

struct CatalogVocabulary {
    // The Japanese rendering of a medium, or the input unchanged (always so in
    // English, and for a medium the table lacks).
    static std::string medium(std::string_view medium, AppLanguage language);
    // The same for a nationality adjective.
    static std::string nationality(std::string_view nationality, AppLanguage language);
    // The Japanese name of a country, or nothing.
    static std::optional<std::string> japaneseCountry(std::string_view country);

    // Words of the catalog without a rendering, sorted, each once, as written.
    static std::vector<std::string> untranslatedMediums(const ArtworkCatalog& catalog);
    static std::vector<std::string> untranslatedNationalities(const ArtworkCatalog& catalog);
    static std::vector<std::string> untranslatedCountries(const ArtworkCatalog& catalog);
};

}  // namespace ovra
