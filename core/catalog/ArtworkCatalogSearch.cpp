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

    // Finds the overlay entries of a run of artworks ahead of appending their
    // texts: the lookups of a run are independent of each other, so their
    // trips to memory overlap, which one lookup per text does not allow once
    // the overlays outgrow the processor's caches.
    void lookUp(const Artwork* first, std::size_t count) {
        entries_.resize(count * overlays_.size());
        for (std::size_t i = 0; i < overlays_.size(); ++i) {
            for (std::size_t k = 0; k < count; ++k)
                entries_[i * count + k] = findIn(overlays_[i]->artworks, first[k].id);
        }
        looked_ = count;
    }

    // Appends the text of the `k`th artwork of the run looked up last to
    // `joined`.
    void append(const Artwork& artwork, std::size_t k, std::string& joined) {
        joined_ = &joined;
        first_ = true;
        add(normalizedSearchText(artwork.title));
        const Names* artist = artistNames(artwork);
        const Names* museum = museumNames(artwork);
        if (artist) add(artist->base);
        if (museum) add(museum->base);
        for (std::size_t i = 0; i < overlays_.size(); ++i) {
            if (const auto* entry = entries_[i * looked_ + k]; entry && entry->title) {
                add(normalizedSearchText(*entry->title));
            }
            // Overlay names count only for an artist or museum the catalog
            // holds, as the English names do.
            if (artist && artist->overlay[i]) add(*artist->overlay[i]);
            if (museum && museum->overlay[i]) add(*museum->overlay[i]);
        }
    }

private:
    // One record's folded names: English, then per overlay (none when the
    // overlay has no name for it).
    struct Names {
        std::string base;
        std::vector<std::optional<std::string>> overlay;
    };

    // Kept by the artwork's own reference, so that an artist or museum named
    // again costs one lookup in a table the size of the records named so far.
    const Names* artistNames(const Artwork& artwork) {
        auto [it, added] = artists_.try_emplace(artwork.artistId);
        if (added) {
            if (const Artist* artist = catalog_.artist(artwork)) {
                Names names{normalizedSearchText(artist->name), {}};
                for (const CatalogLocalization* strings : overlays_) {
                    const auto* entry = findIn(strings->artists, artist->id);
                    names.overlay.push_back(entry && entry->name ? std::optional(normalizedSearchText(*entry->name))
                                                                 : std::nullopt);
                }
                it->second = std::move(names);
            }
        }
        return it->second ? &*it->second : nullptr;
    }

    const Names* museumNames(const Artwork& artwork) {
        auto [it, added] = museums_.try_emplace(artwork.museumId);
        if (added) {
            if (const Museum* museum = catalog_.museum(artwork)) {
                Names names{normalizedSearchText(museum->name), {}};
                for (const CatalogLocalization* strings : overlays_) {
                    const auto* entry = findIn(strings->museums, museum->id);
                    names.overlay.push_back(entry ? std::optional(normalizedSearchText(entry->name)) : std::nullopt);
                }
                it->second = std::move(names);
            }
        }
        return it->second ? &*it->second : nullptr;
    }

    void add(const std::string& part) {
        if (!first_) *joined_ += ' ';
        first_ = false;
        *joined_ += part;
    }

    const ArtworkCatalog& catalog_;
    std::vector<const CatalogLocalization*> overlays_;  // in language order
    // By reference; none for a reference the catalog does not hold.
    std::unordered_map<std::string_view, std::optional<Names>> artists_;
    std::unordered_map<std::string_view, std::optional<Names>> museums_;
    std::vector<const CatalogLocalization::ArtworkStrings*> entries_;
    std::size_t looked_ = 0;
    std::string* joined_ = nullptr;
    bool first_ = true;
};

std::shared_ptr<const ArtworkCatalog::SearchTexts> ArtworkCatalog::searchTexts() const {
    return searchTexts_.get([this] {
        SearchTextBuilder builder(*this);
        auto texts = std::make_unique<SearchTexts>();
        texts->ends.reserve(artworks_.size());
        constexpr std::size_t run = 64;
        for (std::size_t start = 0; start < artworks_.size(); start += run) {
            const std::size_t count = std::min(run, artworks_.size() - start);
            builder.lookUp(&artworks_[start], count);
            for (std::size_t k = 0; k < count; ++k) {
                builder.append(artworks_[start + k], k, texts->joined);
                texts->ends.push_back(texts->joined.size());
            }
        }
        texts->joined.shrink_to_fit();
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
    const std::shared_ptr<const SearchTexts> held = searchTexts();
    const SearchTexts& texts = *held;
    auto indices = std::make_shared<std::vector<std::size_t>>();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string_view text = texts.at(i);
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
