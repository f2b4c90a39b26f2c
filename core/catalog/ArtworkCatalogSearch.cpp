// Free-text search over titles, artist names and museum names in every
// language, with a small cache of recent results.

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "catalog/ArtworkCatalog.hpp"
#include "support/Text.hpp"

namespace ovra {

std::string ArtworkCatalog::normalizedSearchText(std::string_view text) { return text::searchFold(text); }

// Folding works character by character and nothing composes across a space,
// so folding each part and joining the folded parts with spaces gives the
// folded joined text. Artist and museum names repeat across many artworks:
// each record's names (English and per overlay) are looked up and folded once.
class ArtworkCatalog::SearchTextBuilder {
public:
    explicit SearchTextBuilder(const ArtworkCatalog& catalog) : catalog_(catalog) {
        for (const auto& [language, strings] : catalog_.localizations()) overlays_.push_back(&strings);
    }

    std::string text(const Artwork& artwork) {
        joined_.clear();
        first_ = true;
        add(normalizedSearchText(artwork.title));
        const Names* artist = artistNames(catalog_.artist(artwork));
        const Names* museum = museumNames(catalog_.museum(artwork));
        if (artist) add(artist->base);
        if (museum) add(museum->base);
        for (std::size_t i = 0; i < overlays_.size(); ++i) {
            if (const auto* entry = findIn(overlays_[i]->artworks, artwork.id); entry && entry->title) {
                add(normalizedSearchText(*entry->title));
            }
            // Overlay names count only for an artist or museum the catalog
            // holds, as the English names do.
            if (artist && artist->overlay[i]) add(*artist->overlay[i]);
            if (museum && museum->overlay[i]) add(*museum->overlay[i]);
        }
        return joined_;
    }

private:
    // One record's folded names: English, then per overlay (none when the
    // overlay has no name for it).
    struct Names {
        std::string base;
        std::vector<std::optional<std::string>> overlay;
    };

    const Names* artistNames(const Artist* artist) {
        if (!artist) return nullptr;
        auto [it, added] = artists_.try_emplace(artist);
        if (added) {
            it->second.base = normalizedSearchText(artist->name);
            for (const CatalogLocalization* strings : overlays_) {
                const auto* entry = findIn(strings->artists, artist->id);
                it->second.overlay.push_back(entry && entry->name ? std::optional(normalizedSearchText(*entry->name))
                                                                  : std::nullopt);
            }
        }
        return &it->second;
    }

    const Names* museumNames(const Museum* museum) {
        if (!museum) return nullptr;
        auto [it, added] = museums_.try_emplace(museum);
        if (added) {
            it->second.base = normalizedSearchText(museum->name);
            for (const CatalogLocalization* strings : overlays_) {
                const auto* entry = findIn(strings->museums, museum->id);
                it->second.overlay.push_back(entry ? std::optional(normalizedSearchText(entry->name)) : std::nullopt);
            }
        }
        return &it->second;
    }

    void add(const std::string& part) {
        if (!first_) joined_ += ' ';
        first_ = false;
        joined_ += part;
    }

    const ArtworkCatalog& catalog_;
    std::vector<const CatalogLocalization*> overlays_;  // in language order
    std::unordered_map<const Artist*, Names> artists_;
    std::unordered_map<const Museum*, Names> museums_;
    std::string joined_;
    bool first_ = true;
};

std::shared_ptr<const std::vector<std::string>> ArtworkCatalog::searchTexts() const {
    return searchTexts_.get([this] {
        SearchTextBuilder builder(*this);
        auto texts = std::make_unique<std::vector<std::string>>();
        texts->reserve(artworks_.size());
        for (const Artwork& artwork : artworks_) texts->push_back(builder.text(artwork));
        return texts;
    });
}

void ArtworkCatalog::prepareSearch() const { searchTexts(); }

bool ArtworkCatalog::isSearchPrepared() const { return searchTexts_.isBuilt(); }

void ArtworkCatalog::releaseSearch() const {
    searchTexts_.release();
    searchCache_.setValue(RecentQueryCache<SearchResult>(searchCacheCapacity));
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
    const std::shared_ptr<const std::vector<std::string>> held = searchTexts();
    const std::vector<std::string>& texts = *held;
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
