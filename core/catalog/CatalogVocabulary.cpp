#include "catalog/CatalogVocabulary.hpp"

#include <algorithm>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/CatalogVocabularyTables.hpp"
#include "support/Text.hpp"

namespace ovra {
namespace {

using Table = std::unordered_map<std::string, std::string>;

Table buildTable(std::span<const vocabulary::Entry> entries) {
    Table table;
    table.reserve(entries.size());
    for (const auto& [key, japanese] : entries) table.emplace(key, japanese);
    return table;
}

const Table& mediums() {
    static const Table table = buildTable(vocabulary::mediumEntries());
    return table;
}
const Table& nationalities() {
    static const Table table = buildTable(vocabulary::nationalityEntries());
    return table;
}
const Table& countries() {
    static const Table table = buildTable(vocabulary::countryEntries());
    return table;
}

std::string keyOf(std::string_view word) { return text::lowercased(text::trimWhitespace(word)); }

const std::string* find(const Table& table, std::string_view word) {
    auto it = table.find(keyOf(word));
    return it == table.end() ? nullptr : &it->second;
}

std::string localized(std::string_view word, AppLanguage language, const Table& table) {
    if (language != AppLanguage::japanese) return std::string(word);
    if (const std::string* japanese = find(table, word)) return *japanese;
    return std::string(word);
}

}  // namespace

std::string CatalogVocabulary::medium(std::string_view medium, AppLanguage language) {
    return localized(medium, language, mediums());
}

std::string CatalogVocabulary::nationality(std::string_view nationality, AppLanguage language) {
    return localized(nationality, language, nationalities());
}

std::optional<std::string> CatalogVocabulary::japaneseCountry(std::string_view country) {
    if (const std::string* japanese = find(countries(), country)) return *japanese;
    return std::nullopt;
}

std::vector<std::string> CatalogVocabulary::untranslatedMediums(const ArtworkCatalog& catalog) {
    std::set<std::string> missing;
    for (const Artwork& artwork : catalog.artworks()) {
        if (artwork.medium && !find(mediums(), *artwork.medium)) missing.insert(*artwork.medium);
    }
    return {missing.begin(), missing.end()};
}

std::vector<std::string> CatalogVocabulary::untranslatedNationalities(const ArtworkCatalog& catalog) {
    std::set<std::string> missing;
    for (const auto& [id, artist] : catalog.artistsById()) {
        const auto& word = artist.nationality;
        if (word && !word->empty() && !find(nationalities(), *word)) missing.insert(*word);
    }
    return {missing.begin(), missing.end()};
}

std::vector<std::string> CatalogVocabulary::untranslatedCountries(const ArtworkCatalog& catalog) {
    std::unordered_set<std::string_view> holding;
    for (const Artwork& artwork : catalog.artworks()) holding.insert(artwork.museumId);
    std::set<std::string> missing;
    for (const auto& [id, museum] : catalog.museumsById()) {
        const auto& word = museum.country;
        if (!holding.contains(museum.id)) continue;
        if (word && !word->empty() && !find(countries(), *word)) missing.insert(*word);
    }
    return {missing.begin(), missing.end()};
}

}  // namespace ovra
