#pragma once
// The gallery's queries over one catalog: the browse list, the facet counts
// and the search field's suggestions. The indexes they read (the facet index,
// one suggestion index per language, and the catalog's search texts) are
// built on first use, or ahead of time by prepare(), which a worker thread
// may call right after the catalog loads so that the first keystroke finds
// them built. Safe to use from several threads at once.
//
// Every catalog owns one (ArtworkCatalog::gallery()); lists point into that
// catalog, valid while it lives.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/Artwork.hpp"
#include "catalog/ArtworkFacetCounts.hpp"
#include "catalog/ArtworkFilter.hpp"
#include "catalog/ArtworkSearchSuggestion.hpp"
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
    const ArtworkSearchSuggestionIndex& suggestionIndex(AppLanguage language) const;

    // Builds every index now: the search texts, the facet index and the
    // suggestion index of each language. Returns once all are built; calls
    // made meanwhile from other threads wait for the index they need.
    void prepare() const;

private:
    const ArtworkFacetIndex& facetIndex() const;

    const ArtworkCatalog& catalog_;
    mutable std::once_flag facetIndexOnce_;
    mutable std::unique_ptr<const ArtworkFacetIndex> facetIndex_;
    static constexpr std::size_t languageCount = EnumTraits<AppLanguage>::cases.size();
    mutable std::array<std::once_flag, languageCount> suggestionIndexOnce_;
    mutable std::array<std::unique_ptr<const ArtworkSearchSuggestionIndex>, languageCount> suggestionIndexes_;
};

}  // namespace ovra
