// Free-text search over titles, artist names and museum names in every
// language, with a small cache of recent results.

#include <algorithm>
#include <map>

#include "catalog/ArtworkCatalog.hpp"
#include "support/Text.hpp"

namespace ovra {

std::string ArtworkCatalog::normalizedSearchText(std::string_view text) { return text::searchFold(text); }

// Folding works character by character and nothing composes across a space,
// so folding each part and joining the folded parts with spaces gives the
// folded joined text. Artist and museum names repeat across many artworks
// and are folded once each.
class ArtworkCatalog::SearchTextBuilder {
public:
    explicit SearchTextBuilder(const ArtworkCatalog& catalog) : catalog_(catalog) {}

    std::string text(const Artwork& artwork) {
        joined_.clear();
        first_ = true;
        add(normalizedSearchText(artwork.title));
        const Artist* artist = catalog_.artist(artwork);
        const Museum* museum = catalog_.museum(artwork);
        if (artist) add(folded(artistNames_, artist->id, artist->name));
        if (museum) add(folded(museumNames_, museum->id, museum->name));
        std::size_t index = 0;
        for (const auto& [language, strings] : catalog_.localizations()) {
            auto& names = overlayNames_[index++];
            if (const auto* entry = findIn(strings.artworks, artwork.id); entry && entry->title) {
                add(normalizedSearchText(*entry->title));
            }
            // Overlay names count only for an artist or museum the catalog
            // holds, as the English names do.
            if (const auto* entry = artist ? findIn(strings.artists, artist->id) : nullptr; entry && entry->name) {
                add(folded(names.artists, artist->id, *entry->name));
            }
            if (const auto* entry = museum ? findIn(strings.museums, museum->id) : nullptr) {
                add(folded(names.museums, museum->id, entry->name));
            }
        }
        return joined_;
    }

private:
    struct Names {
        StringMap<std::string> artists;
        StringMap<std::string> museums;
    };

    void add(const std::string& part) {
        if (!first_) joined_ += ' ';
        first_ = false;
        joined_ += part;
    }

    static const std::string& folded(StringMap<std::string>& cache, const std::string& id, const std::string& name) {
        auto it = cache.find(id);
        if (it == cache.end()) it = cache.emplace(id, normalizedSearchText(name)).first;
        return it->second;
    }

    const ArtworkCatalog& catalog_;
    StringMap<std::string> artistNames_;
    StringMap<std::string> museumNames_;
    std::map<std::size_t, Names> overlayNames_;
    std::string joined_;
    bool first_ = true;
};

const std::vector<std::string>& ArtworkCatalog::searchTexts() const {
    std::call_once(searchTextsOnce_, [this] {
        SearchTextBuilder builder(*this);
        std::vector<std::string> texts;
        texts.reserve(artworks_.size());
        for (const Artwork& artwork : artworks_) texts.push_back(builder.text(artwork));
        searchTexts_ = std::move(texts);
    });
    return searchTexts_;
}

void ArtworkCatalog::prepareSearch() const { searchTexts(); }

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
