#include "catalog/ArtworkFacetIndex.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace ovra {
namespace {

std::uint64_t bitAt(std::size_t ordinal) { return std::uint64_t{1} << (ordinal % 64); }

void setAttribute(std::uint64_t& low, std::uint64_t& high, ArtworkAttribute attribute) {
    const auto ordinal = static_cast<std::size_t>(attribute);
    (ordinal < 64 ? low : high) |= bitAt(ordinal);
}

std::uint8_t colorBits(const ArtColorSet& colors) {
    std::uint8_t bits = 0;
    for (const auto& [color, name] : EnumTraits<ArtColor>::cases) {
        if (colors.contains(color)) bits |= static_cast<std::uint8_t>(bitAt(static_cast<std::size_t>(color)));
    }
    return bits;
}

// Adds one for each set bit, at the bit's position plus `offset`.
template <std::size_t N>
void countBits(std::uint64_t bits, std::size_t offset, std::array<std::int64_t, N>& counts) {
    while (bits != 0) {
        const int bit = std::countr_zero(bits);
        ++counts[offset + static_cast<std::size_t>(bit)];
        bits &= bits - 1;
    }
}

template <class E, std::size_t N>
std::map<E, std::int64_t> nonZeroCounts(const std::array<std::int64_t, N>& counts) {
    std::map<E, std::int64_t> out;
    for (std::size_t i = 0; i < N; ++i) {
        if (counts[i] > 0) out.emplace_hint(out.end(), static_cast<E>(i), counts[i]);
    }
    return out;
}

// How many artworks ahead the build asks for the memory an artwork's fields
// point to. In a large catalog the records and the lists they own are spread
// over far more memory than the caches hold; asking early lets those reads
// overlap instead of waiting for each in turn.
constexpr std::size_t prefetchDistance = 12;
// How many artworks ahead the build works out the artist's hash and asks
// for its slot in the artist table; the hashes wait in a ring.
constexpr std::size_t artistPrefetchDistance = 16;
constexpr std::size_t artistHashRing = 32;
static_assert(artistHashRing > artistPrefetchDistance);

// The low 32 bits of the identifier's hash, as the artist table keeps them.
std::uint32_t artistHash(std::string_view id) { return static_cast<std::uint32_t>(std::hash<std::string_view>{}(id)); }

// GCC takes a function that only prefetches for one without effects and
// drops the calls to it; the helpers are inlined so that the prefetches stay.

// Into every cache level, for data read a few artworks later.
[[gnu::always_inline]] inline void prefetch(const void* address) { __builtin_prefetch(address, 0, 3); }
// Into the outer levels only, for records read much later: so many lines
// would push out of the first level what is still to be read.
[[gnu::always_inline]] inline void prefetchFar(const void* address) { __builtin_prefetch(address, 0, 2); }

// The fields the build reads in the record itself.
[[gnu::always_inline]] inline void prefetchRecord(const Artwork& artwork) {
    prefetchFar(&artwork.artistId);
    prefetchFar(&artwork.attributes);
    prefetchFar(&artwork.displayYear);
    prefetchFar(&artwork.imageWidth);
    const auto* visual = reinterpret_cast<const char*>(&artwork.visual);
    for (std::size_t offset = 0; offset < sizeof artwork.visual; offset += 64) prefetchFar(visual + offset);
    prefetchFar(visual + sizeof artwork.visual - 1);
}

[[gnu::always_inline]] inline void prefetchArtwork(const Artwork& artwork) {
    prefetch(artwork.artistId.data());
    prefetch(artwork.themes.data());
    prefetch(artwork.attributes.data());
    prefetch(artwork.displayYear.data());
    if (artwork.visual && artwork.visual->hueWeights) {
        const double* weights = artwork.visual->hueWeights->data();
        prefetch(weights);
        prefetch(weights + 8);
        prefetch(weights + 16);
        prefetch(weights + 23);  // 24 weights span four lines unless the first starts one
    }
}

}  // namespace

ArtworkFacetIndex::ArtworkFacetIndex(const std::vector<Artwork>& artworks,
                                     const std::unordered_map<std::string_view, const Artwork*>& artworksById)
    : artworks_(&artworks), artworksById_(&artworksById) {
    entries_.reserve(artworks.size());
    artistSlots_.resize(64);
    // Each artist's hash is worked out a few artworks ahead and kept until
    // its artwork comes, so that its slot in the table can be asked for
    // early: the table is small, but the stream of records pushes it out of
    // the nearer caches.
    std::array<std::uint32_t, artistHashRing> hashes{};
    const std::size_t ahead = std::min(artistPrefetchDistance, artworks.size());
    for (std::size_t i = 0; i < ahead; ++i) hashes[i % artistHashRing] = artistHash(artworks[i].artistId);
    for (std::size_t i = 0; i < artworks.size(); ++i) {
        if (i + 4 * prefetchDistance < artworks.size()) prefetchRecord(artworks[i + 4 * prefetchDistance]);
        if (i + prefetchDistance < artworks.size()) prefetchArtwork(artworks[i + prefetchDistance]);
        if (i + artistPrefetchDistance < artworks.size()) {
            const std::uint32_t hash = artistHash(artworks[i + artistPrefetchDistance].artistId);
            hashes[(i + artistPrefetchDistance) % artistHashRing] = hash;
            prefetch(&artistSlots_[hash & (artistSlots_.size() - 1)]);
        }
        const Artwork& artwork = artworks[i];
        Entry entry;
        entry.artist = addArtist(artwork.artistId, hashes[i % artistHashRing]);
        entry.movement = static_cast<std::uint8_t>(artwork.movement);
        for (Theme theme : artwork.themes)
            entry.themes |= static_cast<std::uint16_t>(bitAt(static_cast<std::size_t>(theme)));
        for (ArtworkAttribute attribute : artwork.attributes)
            setAttribute(entry.attributesLow, entry.attributesHigh, attribute);
        entry.colors = colorBits(artwork.colors());
        entry.orientation = artwork.orientation();
        if (const auto years = artwork.documentedCreationYearRange()) {
            entry.hasYears = true;
            entry.yearLow = years->lowerBound;
            entry.yearHigh = years->upperBound;
        }
        entry.aspectRatio = artwork.aspectRatio();
        entry.wideEnough = artwork.imageWidth >= ArtworkFilter::minimumScreenImageWidth;
        entries_.push_back(entry);
    }
}

std::string_view ArtworkFacetIndex::artistName(std::uint32_t artist) const {
    const std::uint32_t begin = artist == 0 ? 0 : artistNameEnds_[artist - 1];
    return std::string_view(artistNamePool_).substr(begin, artistNameEnds_[artist] - begin);
}

std::optional<std::uint32_t> ArtworkFacetIndex::findArtist(std::string_view id) const {
    const std::uint32_t hash = artistHash(id);
    const std::size_t mask = artistSlots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const ArtistSlot& candidate = artistSlots_[slot];
        if (candidate.artistPlusOne == 0) return std::nullopt;
        if (candidate.hash == hash && artistName(candidate.artistPlusOne - 1) == id) {
            return candidate.artistPlusOne - 1;
        }
    }
}

std::uint32_t ArtworkFacetIndex::addArtist(std::string_view id, std::uint32_t hash) {
    std::size_t mask = artistSlots_.size() - 1;
    std::size_t slot = hash & mask;
    for (;; slot = (slot + 1) & mask) {
        const ArtistSlot& candidate = artistSlots_[slot];
        if (candidate.artistPlusOne == 0) break;
        if (candidate.hash == hash && artistName(candidate.artistPlusOne - 1) == id) {
            return candidate.artistPlusOne - 1;
        }
    }
    const auto artist = static_cast<std::uint32_t>(artistNameEnds_.size());
    if (artistNamePool_.size() + id.size() > std::numeric_limits<std::uint32_t>::max() ||
        artist == std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("too many artists for the facet index");
    }
    artistNamePool_.append(id);
    artistNameEnds_.push_back(static_cast<std::uint32_t>(artistNamePool_.size()));
    artistSlots_[slot] = ArtistSlot{hash, artist + 1};
    if (artistNameEnds_.size() * 2 > artistSlots_.size()) growArtistSlots();
    return artist;
}

void ArtworkFacetIndex::growArtistSlots() {
    std::vector<ArtistSlot> grown(artistSlots_.size() * 2);
    const std::size_t mask = grown.size() - 1;
    for (const ArtistSlot& entry : artistSlots_) {
        if (entry.artistPlusOne == 0) continue;
        std::size_t slot = entry.hash & mask;
        while (grown[slot].artistPlusOne != 0) slot = (slot + 1) & mask;
        grown[slot] = entry;
    }
    artistSlots_ = std::move(grown);
}

ArtworkFacetIndex::CompiledFilter ArtworkFacetIndex::compile(const ArtworkFilter& filter, const ScreenProfile& screen,
                                                             const GuideArtworkIDs& guideArtworkIDs) const {
    CompiledFilter compiled;
    compiled.filter = filter;
    for (Movement movement : filter.movements.members()) {
        compiled.movements |= static_cast<std::uint32_t>(bitAt(static_cast<std::size_t>(movement)));
    }
    for (Theme theme : filter.themes.members()) {
        compiled.themes |= static_cast<std::uint16_t>(bitAt(static_cast<std::size_t>(theme)));
    }
    for (ArtworkAttribute attribute : filter.attributes.members()) {
        setAttribute(compiled.attributesLow, compiled.attributesHigh, attribute);
    }
    for (ArtColor color : filter.colors.members()) {
        compiled.colors |= static_cast<std::uint8_t>(bitAt(static_cast<std::size_t>(color)));
    }
    if (!filter.artistIds.empty()) {
        compiled.artists.assign(artistNameEnds_.size(), 0);
        for (const std::string& id : filter.artistIds) {
            if (const auto artist = findArtist(id)) compiled.artists[*artist] = 1;
        }
    }
    if (filter.hasGuideOnly) {
        compiled.guides.assign(entries_.size(), 0);
        for (const std::string& id : guideArtworkIDs) {
            if (auto it = artworksById_->find(id); it != artworksById_->end()) {
                compiled.guides[static_cast<std::size_t>(it->second - artworks_->data())] = 1;
            }
        }
    }
    compiled.screenAspectRatio = screen.aspectRatio;
    return compiled;
}

unsigned ArtworkFacetIndex::failedConditions(std::size_t index, const CompiledFilter& compiled, unsigned enough) const {
    const Entry& entry = entries_[index];
    const ArtworkFilter& filter = compiled.filter;
    unsigned failed = 0;
    unsigned failures = 0;
    const auto fail = [&](ArtworkFilter::Condition condition) {
        failed |= condition;
        return ++failures >= enough;
    };
    if (!filter.artistIds.empty() && !compiled.artists[entry.artist] && fail(ArtworkFilter::artistCondition))
        return failed;
    if (compiled.movements != 0 && !(compiled.movements & bitAt(entry.movement)) &&
        fail(ArtworkFilter::movementCondition)) {
        return failed;
    }
    if (compiled.themes != 0 && !(compiled.themes & entry.themes) && fail(ArtworkFilter::themeCondition)) return failed;
    if ((compiled.attributesLow | compiled.attributesHigh) != 0 &&
        !((compiled.attributesLow & entry.attributesLow) | (compiled.attributesHigh & entry.attributesHigh)) &&
        fail(ArtworkFilter::attributeCondition)) {
        return failed;
    }
    if (compiled.colors != 0 && !(compiled.colors & entry.colors) && fail(ArtworkFilter::colorCondition)) return failed;
    if (filter.orientation && entry.orientation != *filter.orientation && fail(ArtworkFilter::orientationCondition)) {
        return failed;
    }
    if (filter.period) {
        const auto range = yearRange(*filter.period);
        const bool overlaps = entry.hasYears && entry.yearHigh >= range.lowerBound && entry.yearLow <= range.upperBound;
        if (!overlaps && fail(ArtworkFilter::periodCondition)) return failed;
    }
    if (filter.fitsScreenOnly &&
        !(entry.wideEnough &&
          std::abs(entry.aspectRatio - compiled.screenAspectRatio) <= ArtworkFilter::screenAspectTolerance) &&
        fail(ArtworkFilter::fitsScreenCondition)) {
        return failed;
    }
    if (filter.hasGuideOnly && !compiled.guides[index]) fail(ArtworkFilter::hasGuideCondition);
    return failed;
}

ArtworkFacetCounts ArtworkFacetIndex::facetCounts(const CompiledFilter& compiled) const {
    std::array<std::int64_t, EnumSet<Theme>::caseCount> themes{};
    std::array<std::int64_t, EnumSet<ArtworkAttribute>::caseCount> attributes{};
    std::array<std::int64_t, EnumSet<Movement>::caseCount> movements{};
    std::array<std::int64_t, EnumSet<ArtColor>::caseCount> colors{};
    std::vector<std::int64_t> artists(artistNameEnds_.size(), 0);

    // Each facet's count uses the filter with that facet's own selection
    // cleared, which differs from the filter in that one condition only; an
    // artwork failing two conditions counts nowhere.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const unsigned failed = failedConditions(i, compiled, 2);
        if (std::popcount(failed) >= 2) continue;
        const Entry& entry = entries_[i];
        const auto passesWithout = [failed](unsigned condition) { return (failed & ~condition) == 0; };
        if (passesWithout(ArtworkFilter::themeCondition)) countBits(entry.themes, 0, themes);
        if (passesWithout(ArtworkFilter::attributeCondition)) {
            countBits(entry.attributesLow, 0, attributes);
            countBits(entry.attributesHigh, 64, attributes);
        }
        if (passesWithout(ArtworkFilter::movementCondition)) ++movements[entry.movement];
        if (passesWithout(ArtworkFilter::colorCondition)) countBits(entry.colors, 0, colors);
        if (passesWithout(ArtworkFilter::artistCondition)) ++artists[entry.artist];
    }

    ArtworkFacetCounts result;
    result.themes = nonZeroCounts<Theme>(themes);
    result.attributes = nonZeroCounts<ArtworkAttribute>(attributes);
    result.movements = nonZeroCounts<Movement>(movements);
    result.colors = nonZeroCounts<ArtColor>(colors);
    for (std::size_t a = 0; a < artists.size(); ++a) {
        if (artists[a] > 0) result.artists.emplace(std::string(artistName(static_cast<std::uint32_t>(a))), artists[a]);
    }
    return result;
}

}  // namespace ovra
