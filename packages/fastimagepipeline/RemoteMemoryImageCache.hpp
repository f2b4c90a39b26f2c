#pragma once
// Decoded images in memory, bounded by their estimated size.

#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>

#include "fastimagepipeline/RemoteCachedImage.hpp"
#include "fastimagepipeline/RemoteImageCacheKey.hpp"

namespace ovra {

// Thread-safe. Once the summed cost exceeds the limit, the least recently
// used entries go first.
class RemoteMemoryImageCache {
public:
    // A limit of zero or less leaves the cache unbounded.
    explicit RemoteMemoryImageCache(std::int64_t costLimitBytes);
    RemoteMemoryImageCache(const RemoteMemoryImageCache&) = delete;
    RemoteMemoryImageCache& operator=(const RemoteMemoryImageCache&) = delete;

    std::optional<RemoteCachedImage> image(const RemoteImageCacheKey& key);
    // Does nothing when `stop` is already requested.
    void store(const RemoteCachedImage& image, const RemoteImageCacheKey& key, std::stop_token stop = {});
    void removeAll();

    // Width × height × 4 bytes, truncated, at least 1.
    static std::int64_t cost(const RemoteCachedImage& image);
    // The summed cost of the entries held, at most the largest 64-bit value.
    std::int64_t totalCost() const;
    std::size_t count() const;

private:
    struct Slot {
        RemoteImageCacheKey key;
        RemoteCachedImage image;
        std::int64_t cost;
    };
    void trimLocked();

    const std::int64_t costLimit_;
    mutable std::mutex mutex_;
    std::list<Slot> order_;  // most recently used first
    std::unordered_map<RemoteImageCacheKey, std::list<Slot>::iterator> slots_;
    // Exact: costs are below 2^63 each, so the sum of any number of them fits.
    unsigned __int128 totalCost_ = 0;
};

}  // namespace ovra
