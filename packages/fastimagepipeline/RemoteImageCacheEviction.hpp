#pragma once
// Which entries of one rendition leave the disk cache when it is over budget.

#include <cstdint>
#include <vector>

#include "fastimagepipeline/RemoteImageCacheImportance.hpp"
#include "fastimagepipeline/RemoteImageCacheKey.hpp"

namespace ovra {

struct RemoteImageCacheEvictionEntry {
    RemoteImageCacheKey key;
    std::int64_t byteSize = 0;
    // Seconds since 2001-01-01 00:00:00 UTC of the last store or hit.
    double lastAccessed = 0;
    RemoteImageCacheImportance importance = RemoteImageCacheImportance::disposable;
};

class RemoteImageCacheEviction {
public:
    RemoteImageCacheEviction() = delete;

    // Protected entries always stay and count first; then recent entries and
    // then disposable ones, each newest first, stay while they fit. Once one
    // does not fit, it and every later candidate are returned, in that order.
    static std::vector<RemoteImageCacheKey> keysToRemove(const std::vector<RemoteImageCacheEvictionEntry>& entries,
                                                         std::int64_t maxBytes);

private:
    // Later `lastAccessed` first; on a tie the greater key text first. Stable.
    static std::vector<const RemoteImageCacheEvictionEntry*> newestFirst(
        std::vector<const RemoteImageCacheEvictionEntry*> entries);
};

}  // namespace ovra
