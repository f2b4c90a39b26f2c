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
    return {prefix + id, localized,    localized,
            kind,        std::nullopt, ArtworkCatalog::normalizedSearchText(localized + "\n" + base)};
}

}  // namespace

ArtworkSearchSuggestionIndex::Haystack::Haystack(const std::vector<ArtworkSearchSuggestion>& group) {
    starts.reserve(group.size());
    for (const ArtworkSearchSuggestion& suggestion : group) {
        starts.push_back(text.size());
        text += suggestion.searchText;
        text += '\0';
    }
}

std::vector<std::size_t> ArtworkSearchSuggestionIndex::Haystack::firstMatches(std::string_view needle,
                                                                              std::size_t limit) const {
    std::vector<std::size_t> found;
    const std::string_view all = text;
    std::size_t from = 0;
    while (found.size() < limit) {
        const std::size_t at = all.find(needle, from);
        if (at == std::string_view::npos) break;
        // The suggestion whose text holds the match's first byte.
        const std::size_t entry =
            static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
        const std::size_t end = entry + 1 < starts.size() ? starts[entry + 1] - 1 : all.size() - 1;
        if (at + needle.size() <= end) {
            found.push_back(entry);
            from = end + 1;
        } else {
            from = at + 1;  // the match runs into the next text
        }
    }
    return found;
}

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
    titleTexts_ = Haystack(titles_);
    artistTexts_ = Haystack(artists_);
    museumTexts_ = Haystack(museums_);
}

std::vector<ArtworkSearchSuggestion> ArtworkSearchSuggestionIndex::suggestions(std::string_view query) const {
    const std::string folded = ArtworkCatalog::normalizedSearchText(text::trimWhitespace(query));
    std::vector<ArtworkSearchSuggestion> result;
    if (folded.empty()) return result;
    const std::pair<const std::vector<ArtworkSearchSuggestion>*, const Haystack*> groups[] = {
        {&artists_, &artistTexts_}, {&titles_, &titleTexts_}, {&museums_, &museumTexts_}};
    for (const auto& [group, haystack] : groups) {
        const std::size_t room = std::min(perGroupLimit, totalLimit - result.size());
        for (std::size_t index : haystack->firstMatches(folded, room)) result.push_back((*group)[index]);
    }
    return result;
}

}  // namespace ovra
