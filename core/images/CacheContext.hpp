#pragma once
// Three questions the cache rules ask about an artwork.

#include <string>

namespace ovra {

class CacheContext {
public:
    virtual ~CacheContext() = default;
    virtual bool isCurrentWallpaper(const std::string& artworkId) const = 0;
    virtual bool isNextRotationCandidate(const std::string& artworkId) const = 0;
    virtual bool isLiked(const std::string& artworkId) const = 0;
};

}  // namespace ovra
