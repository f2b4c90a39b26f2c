#include "catalog/ArtworkSearchSuggestionIndex.hpp"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "catalog/ArtworkCatalog.hpp"
#include "support/Text.hpp"

namespace ovra {
namespace {

std::string joinedBySpace(const std::string& first, const std::optional<std::string>& second) {
    return second ? first + " " + *second : first;
}

// Records sorted by their NFC base name, ties broken by identifier.
template <class Record>
std::vector<const Record*> sortedByName(const StringMap<Record>& records,
                                        const std::unordered_set<std::string_view>& usedIds) {
    std::vector<std::pair<std::string, const Record*>> keyed;
    for (const auto& [id, record] : records) {
        if (usedIds.contains(id)) keyed.emplace_back(text::nfc(record.name), &record);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first, a.second->id) < std::tie(b.first, b.second->id);
    });
    std::vector<const Record*> sorted;
    sorted.reserve(keyed.size());
    for (const auto& entry : keyed) sorted.push_back(entry.second);
    return sorted;
}

ArtworkSearchSuggestion nameSuggestion(const char* prefix, ArtworkSearchSuggestion::Kind kind, const std::string& id,
                                       const std::string& localized, const std::string& base) {
    return {prefix + id, localized, localized, kind, std::nullopt,
            ArtworkCatalog::normalizedSearchText(localized + "\n" + base)};
}

}  // namespace

ArtworkSearchSuggestionIndex::ArtworkSearchSuggestionIndex(const ArtworkCatalog& catalog, AppLanguage language) {
    std::unordered_set<std::string_view> artistIds;
    std::unordered_set<std::string_view> museumIds;
    titles_.reserve(catalog.artworks().size());
    for (const Artwork& artwork : catalog.artworks()) {
        artistIds.insert(artwork.artistId);
        museumIds.insert(artwork.museumId);
        const Artist* artist = catalog.artist(artwork);
        const std::string title = catalog.title(artwork, language);
        std::optional<std::string> artistName;
        std::optional<std::string> baseArtistName;
        if (artist) {
            artistName = catalog.displayName(*artist, language);
            baseArtistName = artist->name;
        }
        std::string searchText = ArtworkCatalog::normalizedSearchText(joinedBySpace(title, artistName) + "\n" +
                                                                      joinedBySpace(artwork.title, baseArtistName));
        titles_.push_back({"title:" + artwork.id, title, joinedBySpace(title, artistName),
                           ArtworkSearchSuggestion::Kind::title, artistName, std::move(searchText)});
    }
    for (const Artist* artist : sortedByName(catalog.artistsById(), artistIds)) {
        artists_.push_back(nameSuggestion("artist:", ArtworkSearchSuggestion::Kind::artist, artist->id,
                                          catalog.displayName(*artist, language), artist->name));
    }
    for (const Museum* museum : sortedByName(catalog.museumsById(), museumIds)) {
        museums_.push_back(nameSuggestion("museum:", ArtworkSearchSuggestion::Kind::museum, museum->id,
                                          catalog.displayName(*museum, language), museum->name));
    }
}

std::vector<ArtworkSearchSuggestion> ArtworkSearchSuggestionIndex::suggestions(std::string_view query) const {
    const std::string folded = ArtworkCatalog::normalizedSearchText(text::trimWhitespace(query));
    std::vector<ArtworkSearchSuggestion> result;
    if (folded.empty()) return result;
    for (const auto* group : {&artists_, &titles_, &museums_}) {
        std::size_t taken = 0;
        for (const ArtworkSearchSuggestion& suggestion : *group) {
            if (taken == perGroupLimit || result.size() == totalLimit) break;
            if (suggestion.searchText.find(folded) == std::string::npos) continue;
            result.push_back(suggestion);
            ++taken;
        }
    }
    return result;
}

}  // namespace ovra
