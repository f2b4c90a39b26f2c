/*
 * Freezes three sets of artwork ids by value so that a maintenance pass ranks every file against
 * the same state, whatever the application changes meanwhile.
 */
#pragma once
// The artworks cache maintenance must protect, taken when a pass is scheduled.

#include <optional>
#include <string>
#include <unordered_set>

#include "images/CacheContext.hpp"

namespace ovra {

class CacheContextSnapshot final : public CacheContext {
public:
    std::optional<std::string> currentArtworkId;
    std::optional<std::string> nextArtworkId;
    std::unordered_set<std::string> likedArtworkIds;

    // An empty optional equals no string, so with no current artwork this is false for every id,
    // the empty one included.
    bool isCurrentWallpaper(const std::string& artworkId) const override { return currentArtworkId == artworkId; }
    bool isNextRotationCandidate(const std::string& artworkId) const override { return nextArtworkId == artworkId; }
    bool isLiked(const std::string& artworkId) const override { return likedArtworkIds.contains(artworkId); }

    // Holds when all three sets of ids agree; the order in which liked ids were inserted plays no
    // part.
    bool operator==(const CacheContextSnapshot& other) const {
        return currentArtworkId == other.currentArtworkId && nextArtworkId == other.nextArtworkId &&
               likedArtworkIds == other.likedArtworkIds;
    }
};

}  // namespace ovra
