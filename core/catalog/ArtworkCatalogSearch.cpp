// Free-text search over titles, artist names and museum names in every
// language, with a small cache of recent results.

#include <algorithm>

#include "catalog/ArtworkCatalog.hpp"
#include "support/Text.hpp"

namespace ovra {

std::string ArtworkCatalog::normalizedSearchText(std::string_view text) { return text::searchFold(text); }

std::string ArtworkCatalog::searchText(const Artwork& artwork) const {
    // Every present part takes part, an empty one included, one space apart.
    std::string joined;
    bool first = true;
    auto addPart = [&](const std::string& part) {
        if (!first) joined += ' ';
        first = false;
        joined += part;
    };
    addPart(artwork.title);
    if (const Artist* artist = this->artist(artwork)) addPart(artist->name);
    if (const Museum* museum = this->museum(artwork)) addPart(museum->name);
    for (const auto& [language, strings] : *localizations_) {
        if (const auto* entry = findIn(strings.artworks, artwork.id); entry && entry->title) addPart(*entry->title);
        if (const auto* entry = findIn(strings.artists, artwork.artistId); entry && entry->name) addPart(*entry->name);
        if (const auto* entry = findIn(strings.museums, artwork.museumId)) addPart(entry->name);
    }
    return normalizedSearchText(joined);
}

const std::vector<std::string>& ArtworkCatalog::searchTexts() const {
    std::call_once(searchTextsOnce_, [this] {
        std::vector<std::string> texts;
        texts.reserve(artworks_.size());
        for (const Artwork& artwork : artworks_) texts.push_back(searchText(artwork));
        searchTexts_ = std::move(texts);
    });
    return searchTexts_;
}

ArtworkCatalog::ArtworkList ArtworkCatalog::artworksAt(const std::vector<std::size_t>& indices) const {
    ArtworkList out;
    out.reserve(indices.size());
    for (std::size_t index : indices) out.push_back(&artworks_[index]);
    return out;
}

ArtworkCatalog::ArtworkList ArtworkCatalog::search(std::string_view query) const {
    const std::string trimmed = text::trimWhitespace(query);
    if (trimmed.empty()) return allArtworks();
    const std::string key = normalizedSearchText(trimmed);

    SearchResult result = searchCache_.withLock([&](RecentQueryCache<SearchResult>& cache) -> SearchResult {
        const SearchResult* cached = cache.lookup(key);
        return cached ? *cached : nullptr;
    });
    if (result) return artworksAt(*result);

    // Match without holding the lock: two threads missing on one key both
    // compute, and the second insertion stores an equal value.
    const std::vector<std::string> words = text::splitWords(key);
    const std::vector<std::string>& texts = searchTexts();
    auto indices = std::make_shared<std::vector<std::size_t>>();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string_view text = texts[i];
        const bool matches = std::all_of(words.begin(), words.end(), [&](const std::string& word) {
            return text.find(word) != std::string_view::npos;
        });
        if (matches) indices->push_back(i);
    }
    result = std::move(indices);
    searchCache_.withLock([&](RecentQueryCache<SearchResult>& cache) { cache.insert(result, key); });
    return artworksAt(*result);
}

std::vector<std::string> ArtworkCatalog::cachedSearchKeys() const {
    return searchCache_.withLock([](const RecentQueryCache<SearchResult>& cache) { return cache.recency; });
}

}  // namespace ovra
