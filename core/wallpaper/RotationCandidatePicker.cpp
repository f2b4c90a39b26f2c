#include "wallpaper/RotationCandidatePicker.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>

#include "wallpaper/RecommendationEngine.hpp"
#include "catalog/ArtworkSelectionIndex.hpp"
#include "catalog/WallpaperScoreTable.hpp"
#include "catalog/WallpaperSuitability.hpp"

namespace ovra::RotationCandidatePicker {
namespace {

using Positions = std::vector<std::uint32_t>;

bool isRecommended(const WallpaperSchedule& schedule) {
    return schedule.selectionMode.kind() == SelectionMode::Kind::recommended;
}

// The pool of a selection as positions in the catalog, in catalog order: what
// ArtworkCatalog::artworksMatching gives, read from the compact indexes.
Positions matchingPositions(const ArtworkCatalog& catalog, const SelectionMode& mode,
                            const std::unordered_set<std::string>& likedArtworkIds) {
    const std::size_t count = catalog.artworks().size();
    Positions pool;
    switch (mode.kind()) {
    case SelectionMode::Kind::movement: {
        const auto index = ArtworkSelectionIndex::of(catalog);
        const Movement movement = *mode.movement();
        for (std::size_t i = 0; i < count; ++i) {
            if (index->movement(i) == movement) pool.push_back(static_cast<std::uint32_t>(i));
        }
        return pool;
    }
    case SelectionMode::Kind::theme: {
        const auto index = ArtworkSelectionIndex::of(catalog);
        const Theme theme = *mode.theme();
        for (std::size_t i = 0; i < count; ++i) {
            if (index->hasTheme(i, theme)) pool.push_back(static_cast<std::uint32_t>(i));
        }
        return pool;
    }
    case SelectionMode::Kind::artist: return ArtworkSelectionIndex::of(catalog)->artworksOf(*mode.artistId());
    case SelectionMode::Kind::likes:
        for (const Artwork* artwork : catalog.artworksMatching(mode, likedArtworkIds)) {
            pool.push_back(static_cast<std::uint32_t>(artwork - catalog.artworks().data()));
        }
        return pool;
    case SelectionMode::Kind::recommended:
    case SelectionMode::Kind::entireCatalog: break;
    }
    pool.resize(count);
    std::iota(pool.begin(), pool.end(), std::uint32_t{0});
    return pool;
}

// A rotation pool: positions in catalog order with their scores side by
// side, less at most two entries left out. The entire catalog's eligible
// artworks are the score table's own arrays; other pools are gathered.
class Pool {
public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // The artworks of `positions` that may rotate onto the screen, or all of
    // them when none may.
    Pool(Positions positions, const WallpaperScoreTable& table) {
        Positions suitable;
        suitable.reserve(positions.size());
        for (std::uint32_t position : positions) {
            if (table.isEligible(position)) suitable.push_back(position);
        }
        own_ = suitable.empty() ? std::move(positions) : std::move(suitable);
        ownScores_.reserve(own_.size());
        for (std::uint32_t position : own_) ownScores_.push_back(table.score(position));
        positions_ = own_.data();
        scores_ = ownScores_.data();
        count_ = own_.size();
    }

    // The entire catalog (of `count` artworks).
    static Pool entireCatalog(std::size_t count, const WallpaperScoreTable& table) {
        if (table.eligible().empty()) {
            Positions all(count);
            std::iota(all.begin(), all.end(), std::uint32_t{0});
            return Pool(std::move(all), table);
        }
        return Pool(table.eligible().data(), table.eligibleScores().data(), table.eligible().size());
    }

    std::size_t size() const { return count_ - (skipped_[0] != none) - (skipped_[1] != none); }

    // Leaves out the artwork at `position`, if the pool holds it.
    void remove(std::uint32_t position) {
        const auto* at = std::lower_bound(positions_, positions_ + count_, position);
        if (at == positions_ + count_ || *at != position) return;
        const auto entry = static_cast<std::size_t>(at - positions_);
        if (skipped_[0] == entry || skipped_[1] == entry) return;
        skipped_[1] = entry;
        if (skipped_[0] == none || skipped_[1] < skipped_[0]) std::swap(skipped_[0], skipped_[1]);
    }

    // Calls `visit(entry)` for each entry kept, in order, until it returns true.
    template <class Visit>
    std::size_t find(Visit&& visit) const {
        std::size_t from = 0;
        for (std::size_t skip : {skipped_[0], skipped_[1], count_}) {
            if (skip == none) continue;
            for (std::size_t entry = from; entry < skip; ++entry) {
                if (visit(entry)) return entry;
            }
            from = skip + 1;
            if (skip == count_) break;
        }
        return none;
    }

    // The entry of the `index`th kept artwork.
    std::size_t entryAt(std::size_t index) const {
        for (std::size_t skip : skipped_) {
            if (skip != none && index >= skip) ++index;
        }
        return index;
    }

    std::uint32_t position(std::size_t entry) const { return positions_[entry]; }
    double score(std::size_t entry) const { return scores_[entry]; }

private:
    Pool(const std::uint32_t* positions, const double* scores, std::size_t count)
        : positions_(positions), scores_(scores), count_(count) {}

    Positions own_;
    std::vector<double> ownScores_;
    const std::uint32_t* positions_ = nullptr;
    const double* scores_ = nullptr;
    std::size_t count_ = 0;
    std::size_t skipped_[2] = {none, none};  // ascending once both are set
};

// Identifiers are unique in a catalog: at most one entry goes.
void removeId(Pool& pool, const ArtworkCatalog& catalog, const std::string& id) {
    if (const Artwork* artwork = catalog.artwork(id)) {
        pool.remove(static_cast<std::uint32_t>(artwork - catalog.artworks().data()));
    }
}

// WallpaperSuitability::weightedRandomPick over the pool: the same scores
// summed and subtracted in the same order, so the same draw.
ArtworkHandle weightedRandomPick(const Pool& pool, const ArtworkCatalog& catalog, RandomBits& random) {
    const std::size_t size = pool.size();
    if (size == 0) return nullptr;
    const auto& artworks = catalog.artworks();
    double total = 0;
    std::size_t last = 0;
    pool.find([&](std::size_t entry) {
        total += pool.score(entry);
        last = entry;
        return false;
    });
    if (!(total > 0)) return catalog.handle(artworks[pool.position(pool.entryAt(random.index(size)))]);
    double r = random.below(total);
    const std::size_t chosen = pool.find([&](std::size_t entry) {
        r -= pool.score(entry);
        return r < 0;
    });
    // Rounding in the total can leave a sliver past the last score.
    return catalog.handle(artworks[pool.position(chosen != Pool::none ? chosen : last)]);
}

}  // namespace

ArtworkCatalog::ArtworkList suitablePool(const ArtworkCatalog::ArtworkList& artworks, const ScreenProfile& screen) {
    ArtworkCatalog::ArtworkList suitable;
    for (const Artwork* artwork : artworks) {
        if (WallpaperSuitability::isEligibleForAutoRotation(*artwork, screen)) suitable.push_back(artwork);
    }
    return suitable.empty() ? artworks : suitable;
}

ArtworkHandle nextCandidate(const ArtworkCatalog& catalog, const WallpaperSchedule& schedule, Instant now,
                            const Calendar& calendar, const ScreenProfile& screen,
                            const std::unordered_set<std::string>& likedArtworkIds, RandomBits& random) {
    if (isRecommended(schedule)) {
        const auto list = RecommendationEngine::recommendations(catalog, now, calendar, screen);
        if (!list.empty()) return list.front().artwork;
    }
    if (catalog.artworks().empty()) return nullptr;
    const auto scores = WallpaperScoreTable::of(catalog, screen);
    const auto kind = schedule.selectionMode.kind();
    std::optional<Pool> pool;
    if (kind != SelectionMode::Kind::entireCatalog && kind != SelectionMode::Kind::recommended) {
        auto matching = matchingPositions(catalog, schedule.selectionMode, likedArtworkIds);
        if (!matching.empty()) {
            pool.emplace(std::move(matching), *scores);
        } else if (kind == SelectionMode::Kind::likes) {
            return nullptr;
        }
    }
    if (!pool) pool.emplace(Pool::entireCatalog(catalog.artworks().size(), *scores));
    if (schedule.lastArtworkId && pool->size() > 1) removeId(*pool, catalog, *schedule.lastArtworkId);
    return weightedRandomPick(*pool, catalog, random);
}

ArtworkHandle skipCandidate(const ArtworkHandle& candidate, const ArtworkCatalog& catalog,
                            const WallpaperSchedule& schedule, Instant now, const Calendar& calendar,
                            const ScreenProfile& screen, RandomBits& random) {
    if (!isRecommended(schedule)) {
        if (!candidate) return nullptr;
        if (schedule.lastArtworkId == candidate->id) return nullptr;
        return candidate;
    }
    const auto list = RecommendationEngine::recommendations(catalog, now, calendar, screen);
    const auto scores = WallpaperScoreTable::of(catalog, screen);
    Pool pool = Pool::entireCatalog(catalog.artworks().size(), *scores);
    if (schedule.lastArtworkId) removeId(pool, catalog, *schedule.lastArtworkId);
    if (!list.empty()) removeId(pool, catalog, list.front().id());
    return weightedRandomPick(pool, catalog, random);
}

}  // namespace ovra::RotationCandidatePicker
