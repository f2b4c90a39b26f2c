#include "catalog/ArtworkGalleryQueries.hpp"

#include <algorithm>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/ArtworkFacetIndex.hpp"
#include "catalog/ArtworkSearchSuggestionIndex.hpp"
#include "catalog/DailyShuffle.hpp"
#include "support/Text.hpp"

namespace ovra {

ArtworkGalleryQueries::ArtworkGalleryQueries(const ArtworkCatalog& catalog) : catalog_(catalog) {}

ArtworkGalleryQueries::~ArtworkGalleryQueries() = default;

const ArtworkFacetIndex& ArtworkGalleryQueries::facetIndex() const {
    std::call_once(facetIndexOnce_, [this] {
        facetIndex_ = std::make_unique<const ArtworkFacetIndex>(catalog_.artworks(), catalog_.artworksById());
    });
    return *facetIndex_;
}

const ArtworkSearchSuggestionIndex& ArtworkGalleryQueries::suggestionIndex(AppLanguage language) const {
    const std::size_t slot = caseIndex(language);
    std::call_once(suggestionIndexOnce_[slot], [&] {
        suggestionIndexes_[slot] = std::make_unique<const ArtworkSearchSuggestionIndex>(catalog_, language);
    });
    return *suggestionIndexes_[slot];
}

std::vector<ArtworkSearchSuggestion> ArtworkGalleryQueries::suggestions(std::string_view query,
                                                                        AppLanguage language) const {
    return suggestionIndex(language).suggestions(query);
}

void ArtworkGalleryQueries::prepare() const {
    catalog_.prepareSearch();
    facetIndex();
    for (AppLanguage language : allCases<AppLanguage>()) suggestionIndex(language);
}

ArtworkGalleryQueries::ArtworkList ArtworkGalleryQueries::browseResults(std::string_view query,
                                                                        const ArtworkFilter& filters,
                                                                        const ScreenProfile& screen,
                                                                        std::optional<std::uint64_t> dailyOrderSeed,
                                                                        const GuideArtworkIDs& guideArtworkIDs) const {
    const std::vector<Artwork>& artworks = catalog_.artworks();
    const std::string trimmed = text::trimWhitespace(query);
    ArtworkList base;
    if (!trimmed.empty()) {
        base = catalog_.search(trimmed);
    } else {
        base.reserve(artworks.size());
        for (const Artwork& artwork : artworks) base.push_back(&artwork);
        if (dailyOrderSeed) base = DailyShuffle::shuffled(std::move(base), *dailyOrderSeed);
    }
    if (filters.isEmpty()) return base;
    const ArtworkFacetIndex& index = facetIndex();
    const auto compiled = index.compile(filters, screen, guideArtworkIDs);
    const auto position = [&](const Artwork* artwork) { return static_cast<std::size_t>(artwork - artworks.data()); };
    if (trimmed.empty() && dailyOrderSeed) {
        // Test in catalog order, which reads the index sequentially, then keep
        // the passing artworks in the shuffled order.
        std::vector<char> passes(artworks.size());
        for (std::size_t i = 0; i < passes.size(); ++i) passes[i] = index.matches(i, compiled);
        std::erase_if(base, [&](const Artwork* artwork) { return !passes[position(artwork)]; });
    } else {
        std::erase_if(base, [&](const Artwork* artwork) { return !index.matches(position(artwork), compiled); });
    }
    return base;
}

std::int64_t ArtworkGalleryQueries::facetCount(const ArtworkFilter& filters, const ScreenProfile& screen,
                                               const GuideArtworkIDs& guideArtworkIDs) const {
    const std::vector<Artwork>& artworks = catalog_.artworks();
    if (filters.isEmpty()) return static_cast<std::int64_t>(artworks.size());
    std::int64_t count = 0;
    for (const Artwork& artwork : artworks) {
        if (filters.matches(artwork, screen, guideArtworkIDs)) ++count;
    }
    return count;
}

ArtworkFacetCounts ArtworkGalleryQueries::facetCounts(const ArtworkFilter& filters, const ScreenProfile& screen,
                                                      const GuideArtworkIDs& guideArtworkIDs) const {
    const ArtworkFacetIndex& index = facetIndex();
    return index.facetCounts(index.compile(filters, screen, guideArtworkIDs));
}

}  // namespace ovra
