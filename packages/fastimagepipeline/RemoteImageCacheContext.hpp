#pragma once
// Answers how important a cached image is; asked by eviction only.

#include "fastimagepipeline/RemoteImageCacheImportance.hpp"
#include "fastimagepipeline/RemoteImageCacheKey.hpp"

namespace ovra {

class RemoteImageCacheContext {
public:
    virtual ~RemoteImageCacheContext() = default;
    // Called synchronously while the disk cache is busy: answer from data
    // already held and never call back into the cache.
    virtual RemoteImageCacheImportance importance(const RemoteImageCacheKey& key) const = 0;
};

}  // namespace ovra
