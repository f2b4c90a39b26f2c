#pragma once
// The gallery's queries over one catalog: the browse list, the facet counts
// and the search field's suggestions. The indexes they read (the facet index,
// one suggestion index per language, and the catalog's search texts) are
// built on first use, or ahead of time by prepare(), which a worker thread
// may call right after the catalog loads so that the first keystroke finds
// them built. releaseIndexes() lets them go while nothing shows the gallery;
// the next use or prepare() builds them again. Safe to use from several
// threads at once.
//
// Every catalog owns one (ArtworkCatalog::gallery()); lists point into that
// catalog, valid while it lives.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/Artwork.hpp"
#include "catalog/ArtworkFacetCounts.hpp"
#include "catalog/ArtworkFilter.hpp"
#include "catalog/ArtworkSearchSuggestion.hpp"
#include "catalog/RebuildableIndex.hpp"
#include "catalog/ScreenProfile.hpp"

namespace ovra {

class ArtworkCatalog;
class ArtworkFacetIndex;
class ArtworkSearchSuggestionIndex;

class ArtworkGalleryQueries {
public:
    using ArtworkList = std::vector<const Artwork*>;

    explicit ArtworkGalleryQueries(const ArtworkCatalog& catalog);
    ~ArtworkGalleryQueries();
    ArtworkGalleryQueries(const ArtworkGalleryQueries&) = delete;
    ArtworkGalleryQueries& operator=(const ArtworkGalleryQueries&) = delete;

    // The gallery list: the search results of a non-blank query, otherwise
    // every artwork (shuffled by the daily seed when there is one), then
    // filtered, keeping that order.
    ArtworkList browseResults(std::string_view query, const ArtworkFilter& filters, const ScreenProfile& screen,
                              std::optional<std::uint64_t> dailyOrderSeed,
                              const GuideArtworkIDs& guideArtworkIDs) const;
    // Number of artworks the filter keeps.
    std::int64_t facetCount(const ArtworkFilter& filters, const ScreenProfile& screen,
                            const GuideArtworkIDs& guideArtworkIDs) const;
    // Per facet value, the artworks of that value that the filter keeps once
    // the value's own facet selection is cleared.
    ArtworkFacetCounts facetCounts(const ArtworkFilter& filters, const ScreenProfile& screen,
                                   const GuideArtworkIDs& guideArtworkIDs) const;

    // The search field's suggestions for `query` in `language`.
    std::vector<ArtworkSearchSuggestion> suggestions(std::string_view query, AppLanguage language) const;
    // The index of `language`, built if needed; valid until releaseIndexes().
    const ArtworkSearchSuggestionIndex& suggestionIndex(AppLanguage language) const;

    // Builds every index now: the search texts, the facet index and the
    // suggestion index of each language. Returns once all are built; calls
    // made meanwhile from other threads wait for the index they need.
    void prepare() const;
    // Whether every index prepare() builds is built.
    bool isPrepared() const;
    // Lets every index go (the catalog's search texts and recent searches
    // too). Queries running meanwhile finish on the indexes they hold; later
    // ones build them again.
    void releaseIndexes() const;

private:
    std::shared_ptr<const ArtworkFacetIndex> facetIndex() const;
    std::shared_ptr<const ArtworkSearchSuggestionIndex> suggestionIndexFor(AppLanguage language) const;

    const ArtworkCatalog& catalog_;
    RebuildableIndex<ArtworkFacetIndex> facetIndex_;
    static constexpr std::size_t languageCount = EnumTraits<AppLanguage>::cases.size();
    std::array<RebuildableIndex<ArtworkSearchSuggestionIndex>, languageCount> suggestionIndexes_;
};

}  // namespace ovra
