// The gallery's queries over a catalog: browse results, facet counts, the
// artist header, artist lifespans and the displayed image credit.

#include <algorithm>
#include <unordered_map>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/ArtworkFacetIndex.hpp"
#include "catalog/CreditLine.hpp"
#include "catalog/DailyShuffle.hpp"
#include "support/Text.hpp"

namespace ovra {
namespace {

// The span of years documented in the display years of the artworks.
std::optional<ClosedRange<std::int64_t>> activeYears(const ArtworkCatalog::ArtworkList& artworks) {
    std::optional<ClosedRange<std::int64_t>> span;
    for (const Artwork* artwork : artworks) {
        const auto years = artwork->documentedCreationYearRange();
        if (!years) continue;
        if (!span) {
            span = years;
        } else {
            span->lowerBound = std::min(span->lowerBound, years->lowerBound);
            span->upperBound = std::max(span->upperBound, years->upperBound);
        }
    }
    return span;
}

template <class Artworks, class Deref>
std::map<std::string, std::int64_t> countByArtist(const Artworks& artworks, Deref deref) {
    std::unordered_map<std::string_view, std::int64_t> counts;
    for (const auto& entry : artworks) ++counts[deref(entry).artistId];
    std::map<std::string, std::int64_t> sorted;
    for (const auto& [id, count] : counts) sorted.emplace(std::string(id), count);
    return sorted;
}

}  // namespace

std::optional<ArtistProfile> ArtworkCatalog::artistProfile(std::string_view query, const ArtworkFilter& filters) const {
    if (!text::trimWhitespace(query).empty()) return std::nullopt;
    if (filters.count() != 1 || filters.artistIds.empty()) return std::nullopt;
    const std::string& artistId = *filters.artistIds.begin();
    const Artist* artist = findIn(artistsById(), artistId);
    if (!artist) return std::nullopt;
    const ArtworkList works = artworksByArtist(artistId);
    return ArtistProfile{*artist, static_cast<std::int64_t>(works.size()), activeYears(works)};
}

std::map<std::string, ClosedRange<std::int64_t>> ArtworkCatalog::artistLifespans() const {
    std::map<std::string, ClosedRange<std::int64_t>> lifespans;
    for (const auto& [id, artist] : artistsById()) {
        if (auto years = artist.lifespanYears()) lifespans.emplace(id, *years);
    }
    return lifespans;
}

const ArtworkFacetIndex& ArtworkCatalog::facetIndex() const {
    std::call_once(facetIndexOnce_,
                   [this] { facetIndex_ = std::make_shared<const ArtworkFacetIndex>(artworks(), artworksById()); });
    return *facetIndex_;
}

ArtworkCatalog::ArtworkList ArtworkCatalog::browseResults(std::string_view query, const ArtworkFilter& filters,
                                                          const ScreenProfile& screen,
                                                          std::optional<std::uint64_t> dailyOrderSeed,
                                                          const GuideArtworkIDs& guideArtworkIDs) const {
    const std::string trimmed = text::trimWhitespace(query);
    ArtworkList base;
    if (!trimmed.empty()) {
        base = search(trimmed);
    } else {
        base.reserve(artworks().size());
        for (const Artwork& artwork : artworks()) base.push_back(&artwork);
        if (dailyOrderSeed) base = DailyShuffle::shuffled(std::move(base), *dailyOrderSeed);
    }
    if (filters.isEmpty()) return base;
    const ArtworkFacetIndex& index = facetIndex();
    const auto compiled = index.compile(filters, screen, guideArtworkIDs);
    const auto position = [this](const Artwork* artwork) {
        return static_cast<std::size_t>(artwork - artworks().data());
    };
    if (trimmed.empty() && dailyOrderSeed) {
        // Test in catalog order, which reads the index sequentially, then keep
        // the passing artworks in the shuffled order.
        std::vector<char> passes(artworks().size());
        for (std::size_t i = 0; i < passes.size(); ++i) passes[i] = index.matches(i, compiled);
        std::erase_if(base, [&](const Artwork* artwork) { return !passes[position(artwork)]; });
    } else {
        std::erase_if(base, [&](const Artwork* artwork) { return !index.matches(position(artwork), compiled); });
    }
    return base;
}

std::int64_t ArtworkCatalog::facetCount(const ArtworkFilter& filters, const ScreenProfile& screen,
                                        const GuideArtworkIDs& guideArtworkIDs) const {
    if (filters.isEmpty()) return static_cast<std::int64_t>(artworks().size());
    std::int64_t count = 0;
    for (const Artwork& artwork : artworks()) {
        if (filters.matches(artwork, screen, guideArtworkIDs)) ++count;
    }
    return count;
}

ArtworkFacetCounts ArtworkCatalog::facetCounts(const ArtworkFilter& filters, const ScreenProfile& screen,
                                               const GuideArtworkIDs& guideArtworkIDs) const {
    const ArtworkFacetIndex& index = facetIndex();
    return index.facetCounts(index.compile(filters, screen, guideArtworkIDs));
}

std::map<std::string, std::int64_t> ArtworkCatalog::artistCounts(const ArtworkList& artworks) {
    return countByArtist(artworks, [](const Artwork* artwork) -> const Artwork& { return *artwork; });
}

std::map<std::string, std::int64_t> ArtworkCatalog::artistCounts(const std::vector<Artwork>& artworks) {
    return countByArtist(artworks, [](const Artwork& artwork) -> const Artwork& { return artwork; });
}

std::string ArtworkCatalog::displayAttribution(const Artwork& artwork, AppLanguage language) const {
    if (language == AppLanguage::english) return artwork.attribution;
    const auto line = CreditLine::parse(artwork.attribution);
    if (!line) return artwork.attribution;
    return line->japanese([&](const std::string& holder) {
        if (const Museum* museum = holdingMuseum(holder, artwork)) return displayName(*museum, language);
        return holder;
    });
}

const Museum* ArtworkCatalog::holdingMuseum(std::string_view holderName, const Artwork& artwork) const {
    const Museum* candidate = museum(artwork);
    if (!candidate) return nullptr;
    const std::string_view name = candidate->name;
    if (name == holderName || name.find(holderName) != std::string_view::npos ||
        holderName.find(name) != std::string_view::npos) {
        return candidate;
    }
    return nullptr;
}

}  // namespace ovra
