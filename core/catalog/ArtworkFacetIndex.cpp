#include "catalog/ArtworkFacetIndex.hpp"

#include <array>
#include <bit>
#include <cmath>

namespace ovra {
namespace {

std::uint64_t bitAt(std::size_t ordinal) { return std::uint64_t{1} << (ordinal % 64); }

void setAttribute(std::uint64_t& low, std::uint64_t& high, ArtworkAttribute attribute) {
    const auto ordinal = static_cast<std::size_t>(attribute);
    (ordinal < 64 ? low : high) |= bitAt(ordinal);
}

std::uint8_t colorBits(const ArtColorSet& colors) {
    std::uint8_t bits = 0;
    for (ArtColor color : colors.members()) bits |= static_cast<std::uint8_t>(bitAt(static_cast<std::size_t>(color)));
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

}  // namespace

ArtworkFacetIndex::ArtworkFacetIndex(const std::vector<Artwork>& artworks,
                                     const std::unordered_map<std::string_view, const Artwork*>& artworksById)
    : artworks_(&artworks), artworksById_(&artworksById) {
    entries_.reserve(artworks.size());
    artistIndex_.reserve(artworks.size() / 8 + 16);
    for (std::size_t i = 0; i < artworks.size(); ++i) {
        const Artwork& artwork = artworks[i];
        Entry entry;
        auto artist = artistIndex_.find(artwork.artistId);
        if (artist == artistIndex_.end()) {
            const std::string_view name = artistNames_.emplace_back(artwork.artistId);
            artist = artistIndex_.emplace(name, static_cast<std::uint32_t>(artistIds_.size())).first;
            artistIds_.push_back(name);
        }
        entry.artist = artist->second;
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
        compiled.artists.assign(artistIds_.size(), 0);
        for (const std::string& id : filter.artistIds) {
            if (auto it = artistIndex_.find(id); it != artistIndex_.end()) compiled.artists[it->second] = 1;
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
    std::vector<std::int64_t> artists(artistIds_.size(), 0);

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
        if (artists[a] > 0) result.artists.emplace(std::string(artistIds_[a]), artists[a]);
    }
    return result;
}

}  // namespace ovra
