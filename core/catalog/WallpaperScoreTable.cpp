#include "catalog/WallpaperScoreTable.hpp"

#include <algorithm>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/CatalogKeyedCache.hpp"
#include "catalog/WallpaperSuitability.hpp"

namespace ovra {

WallpaperScoreTable::WallpaperScoreTable(const std::vector<Artwork>& artworks, const ScreenProfile& screen)
    : screen_(screen) {
    scores_.reserve(artworks.size());
    eligible_.reserve(artworks.size());
    for (std::size_t i = 0; i < artworks.size(); ++i) {
        const Artwork& artwork = artworks[i];
        scores_.push_back(WallpaperSuitability::score(artwork, screen));
        const bool eligible = WallpaperSuitability::isEligibleForAutoRotation(artwork, screen);
        eligible_.push_back(eligible ? 1 : 0);
        if (eligible) {
            eligiblePositions_.push_back(static_cast<std::uint32_t>(i));
            eligibleScores_.push_back(scores_.back());
        }
    }
    candidates_ = eligiblePositions_;
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return scores_[a] > scores_[b]; });
}

std::shared_ptr<const WallpaperScoreTable> WallpaperScoreTable::of(const ArtworkCatalog& catalog,
                                                                   const ScreenProfile& screen) {
    // Most recently used first.
    using Tables = std::vector<std::shared_ptr<const WallpaperScoreTable>>;
    static CatalogKeyedCache<Tables> tablesByCatalog;
    return tablesByCatalog.with(catalog, [&](Tables& tables) {
        auto it =
            std::find_if(tables.begin(), tables.end(), [&](const auto& table) { return table->screen() == screen; });
        std::shared_ptr<const WallpaperScoreTable> table;
        if (it != tables.end()) {
            table = *it;
            tables.erase(it);
        } else {
            table = std::make_shared<const WallpaperScoreTable>(catalog.artworks(), screen);
            if (tables.size() >= keptScreens) tables.pop_back();
        }
        tables.insert(tables.begin(), table);
        return table;
    });
}

}  // namespace ovra
