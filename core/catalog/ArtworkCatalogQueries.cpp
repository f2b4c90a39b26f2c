// Queries over a catalog for the gallery's header and credits: the artist
// header, artist lifespans, counts per artist and the displayed image credit.

#include <algorithm>
#include <unordered_map>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/CreditLine.hpp"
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
