#include "catalog/ArtworkSearchSuggestionIndex.hpp"

#include <algorithm>
#include <tuple>
#include <unordered_map>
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
    // A title's search text is the folded "<title> <artist>\n<English title>
    // <English artist>". Folding works character by character and nothing
    // composes across a space or a line break, so the parts are folded on
    // their own and joined: each artist's names once, not once per artwork.
    struct ArtistNames {
        std::string name;        // in the language
        std::string folded;      // the name folded
        std::string foldedBase;  // the English name folded
    };
    std::unordered_map<const Artist*, ArtistNames> artistNames;
    std::unordered_set<std::string_view> artistIds;
    std::unordered_set<std::string_view> museumIds;
    titles_.reserve(catalog.artworks().size());
    std::string searchText;
    for (const Artwork& artwork : catalog.artworks()) {
        artistIds.insert(artwork.artistId);
        museumIds.insert(artwork.museumId);
        const ArtistNames* names = nullptr;
        if (const Artist* artist = catalog.artist(artwork)) {
            auto [it, added] = artistNames.try_emplace(artist);
            if (added) {
                it->second.name = catalog.displayName(*artist, language);
                it->second.folded = ArtworkCatalog::normalizedSearchText(it->second.name);
                it->second.foldedBase = it->second.name == artist->name
                                            ? it->second.folded
                                            : ArtworkCatalog::normalizedSearchText(artist->name);
            }
            names = &it->second;
        }
        std::string title = catalog.title(artwork, language);
        searchText = ArtworkCatalog::normalizedSearchText(title);
        const std::size_t foldedTitleLength = searchText.size();
        if (names) searchText.append(" ").append(names->folded);
        searchText += '\n';
        if (title == artwork.title) {
            searchText.append(searchText, 0, foldedTitleLength);
        } else {
            searchText += ArtworkCatalog::normalizedSearchText(artwork.title);
        }
        if (names) searchText.append(" ").append(names->foldedBase);
        std::optional<std::string> artistName;
        if (names) artistName = names->name;
        std::string query = joinedBySpace(title, artistName);
        titles_.push_back({"title:" + artwork.id, std::move(title), std::move(query),
                           ArtworkSearchSuggestion::Kind::title, std::move(artistName), searchText});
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
