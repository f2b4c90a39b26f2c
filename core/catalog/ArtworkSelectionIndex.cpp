#include "catalog/ArtworkSelectionIndex.hpp"

#include <algorithm>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/CatalogKeyedCache.hpp"
#include "support/Enum.hpp"

namespace ovra {
namespace {

template <class T>
const std::vector<T>& emptyList() {
    static const std::vector<T> empty;
    return empty;
}

}  // namespace

static_assert(EnumTraits<Movement>::cases.size() <= 256, "a movement fits one byte");
static_assert(EnumTraits<Theme>::cases.size() <= 32, "the themes fit one 32-bit mask");

ArtworkSelectionIndex::ArtworkSelectionIndex(const std::vector<Artwork>& artworks, const StringMap<Artist>& artists) {
    movements_.reserve(artworks.size());
    themes_.reserve(artworks.size());
    artists_.reserve(artworks.size());
    for (std::size_t i = 0; i < artworks.size(); ++i) {
        const Artwork& artwork = artworks[i];
        const auto position = static_cast<std::uint32_t>(i);
        movements_.push_back(static_cast<std::uint8_t>(artwork.movement));
        std::uint32_t themes = 0;
        for (Theme theme : artwork.themes) themes |= std::uint32_t{1} << static_cast<unsigned>(theme);
        themes_.push_back(themes);
        artists_.push_back(findIn(artists, artwork.artistId));
        if (artwork.preciseCreationDate) {
            matchesOn_[{artwork.preciseCreationDate->month, artwork.preciseCreationDate->day}].push_back(
                {position, true, nullptr, artists_.back(), artwork.preciseCreationDate->year});
        }
        auto it = artworksOf_.find(std::string_view(artwork.artistId));
        if (it == artworksOf_.end()) it = artworksOf_.try_emplace(artwork.artistId).first;
        it->second.push_back(position);
    }
    for (const auto& [id, artist] : artists) {
        std::vector<Day> days;
        if (artist.birthDate) days.emplace_back(artist.birthDate->month, artist.birthDate->day);
        if (artist.deathDate) {
            const Day death{artist.deathDate->month, artist.deathDate->day};
            if (days.empty() || days.front() != death) days.push_back(death);
        }
        if (days.empty()) continue;
        const Positions& works = artworksOf(id);
        for (const Day& day : days) {
            auto& matches = matchesOn_[day];
            for (std::uint32_t position : works) matches.push_back({position, false, &artist, &artist, 0});
        }
    }
    // Catalog order; an artwork created on the day by an artist of the day
    // is one match with both.
    for (auto& [day, matches] : matchesOn_) {
        std::sort(matches.begin(), matches.end(),
                  [](const DayMatch& a, const DayMatch& b) { return a.position < b.position; });
        std::size_t kept = 0;
        for (const DayMatch& match : matches) {
            if (kept > 0 && matches[kept - 1].position == match.position) {
                DayMatch& both = matches[kept - 1];
                if (match.created) {
                    both.created = true;
                    both.createdYear = match.createdYear;
                }
                if (!both.dayArtist) both.dayArtist = match.dayArtist;
            } else {
                matches[kept++] = match;
            }
        }
        matches.resize(kept);
        matches.shrink_to_fit();
    }
}

std::shared_ptr<const ArtworkSelectionIndex> ArtworkSelectionIndex::of(const ArtworkCatalog& catalog) {
    static CatalogKeyedCache<std::shared_ptr<const ArtworkSelectionIndex>> indexes;
    return indexes.with(catalog, [&](std::shared_ptr<const ArtworkSelectionIndex>& index) {
        if (!index) index = std::make_shared<const ArtworkSelectionIndex>(catalog.artworks(), catalog.artistsById());
        return index;
    });
}

const std::vector<ArtworkSelectionIndex::DayMatch>& ArtworkSelectionIndex::matchesOn(std::int64_t month,
                                                                                     std::int64_t day) const {
    auto it = matchesOn_.find({month, day});
    return it == matchesOn_.end() ? emptyList<DayMatch>() : it->second;
}

const ArtworkSelectionIndex::Positions& ArtworkSelectionIndex::artworksOf(std::string_view artistId) const {
    auto it = artworksOf_.find(artistId);
    return it == artworksOf_.end() ? emptyList<std::uint32_t>() : it->second;
}

}  // namespace ovra
