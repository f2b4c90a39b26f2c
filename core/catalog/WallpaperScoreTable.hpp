#pragma once
// Every artwork's wallpaper suitability for one screen, worked out once:
// whether it may rotate onto that screen automatically, its suitability
// score, and the eligible artworks best first. Rotation draws and the curator
// pick read these instead of scoring the whole catalog on every call.
// Positions are indices into the catalog's artworks().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalog/Artwork.hpp"
#include "catalog/ScreenProfile.hpp"

namespace ovra {

class ArtworkCatalog;

class WallpaperScoreTable {
public:
    // The table of `catalog` for `screen`, built on first use; the tables of
    // the last few screens asked for are kept while the catalog lives.
    static std::shared_ptr<const WallpaperScoreTable> of(const ArtworkCatalog& catalog, const ScreenProfile& screen);
    static constexpr std::size_t keptScreens = 4;

    WallpaperScoreTable(const std::vector<Artwork>& artworks, const ScreenProfile& screen);

    const ScreenProfile& screen() const { return screen_; }
    // WallpaperSuitability::isEligibleForAutoRotation of the artwork.
    bool isEligible(std::size_t position) const { return eligible_[position] != 0; }
    // WallpaperSuitability::score of the artwork.
    double score(std::size_t position) const { return scores_[position]; }
    // Every artwork's score, by position.
    const std::vector<double>& scores() const { return scores_; }
    // The eligible artworks by descending score, equal scores in catalog order.
    const std::vector<std::uint32_t>& candidates() const { return candidates_; }
    // The eligible artworks in catalog order, and their scores side by side.
    const std::vector<std::uint32_t>& eligible() const { return eligiblePositions_; }
    const std::vector<double>& eligibleScores() const { return eligibleScores_; }

private:
    ScreenProfile screen_;
    std::vector<double> scores_;
    std::vector<std::uint8_t> eligible_;
    std::vector<std::uint32_t> candidates_;
    std::vector<std::uint32_t> eligiblePositions_;
    std::vector<double> eligibleScores_;
};

}  // namespace ovra
