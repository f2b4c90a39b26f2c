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

std::shared_ptr<const ArtworkFacetIndex> ArtworkGalleryQueries::facetIndex() const {
    return facetIndex_.get(
        [this] { return std::make_unique<const ArtworkFacetIndex>(catalog_.artworks(), catalog_.artworksById()); });
}

std::shared_ptr<const ArtworkSearchSuggestionIndex> ArtworkGalleryQueries::suggestionIndexFor(
    AppLanguage language) const {
    return suggestionIndexes_[caseIndex(language)].get(
        [&] { return std::make_unique<const ArtworkSearchSuggestionIndex>(catalog_, language); });
}

const ArtworkSearchSuggestionIndex& ArtworkGalleryQueries::suggestionIndex(AppLanguage language) const {
    return *suggestionIndexFor(language);
}

std::vector<ArtworkSearchSuggestion> ArtworkGalleryQueries::suggestions(std::string_view query,
                                                                        AppLanguage language) const {
    return suggestionIndexFor(language)->suggestions(query);
}

void ArtworkGalleryQueries::prepare() const {
    catalog_.prepareSearch();
    facetIndex();
    for (AppLanguage language : allCases<AppLanguage>()) suggestionIndexFor(language);
}

bool ArtworkGalleryQueries::isPrepared() const {
    return catalog_.isSearchPrepared() && facetIndex_.isBuilt() &&
           std::all_of(suggestionIndexes_.begin(), suggestionIndexes_.end(),
                       [](const auto& index) { return index.isBuilt(); });
}

void ArtworkGalleryQueries::releaseIndexes() const {
    catalog_.releaseSearch();
    facetIndex_.release();
    for (const auto& index : suggestionIndexes_) index.release();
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
    const std::shared_ptr<const ArtworkFacetIndex> held = facetIndex();
    const ArtworkFacetIndex& index = *held;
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
    const std::shared_ptr<const ArtworkFacetIndex> held = facetIndex();
    const ArtworkFacetIndex& index = *held;
    return index.facetCounts(index.compile(filters, screen, guideArtworkIDs));
}

}  // namespace ovra
