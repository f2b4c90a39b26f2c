#include "fastimagepipeline/RemoteMemoryImageCache.hpp"

#include <cmath>
#include <limits>

namespace ovra {

RemoteMemoryImageCache::RemoteMemoryImageCache(std::int64_t costLimitBytes) : costLimit_(costLimitBytes) {}

std::int64_t RemoteMemoryImageCache::cost(const RemoteCachedImage& image) {
    const double bytes = image.pixelSize.width() * image.pixelSize.height() * 4.0;
    if (!(bytes >= 1.0)) return 1;  // also catches NaN
    if (bytes >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(bytes);
}

std::optional<RemoteCachedImage> RemoteMemoryImageCache::image(const RemoteImageCacheKey& key) {
    std::lock_guard lock(mutex_);
    const auto found = slots_.find(key);
    if (found == slots_.end()) return std::nullopt;
    order_.splice(order_.begin(), order_, found->second);
    return found->second->image;
}

void RemoteMemoryImageCache::store(const RemoteCachedImage& image, const RemoteImageCacheKey& key,
                                   std::stop_token stop) {
    if (stop.stop_requested()) return;
    const std::int64_t itemCost = cost(image);
    std::lock_guard lock(mutex_);
    // Checked again under the lock: a clear that won the race has requested
    // the stop before emptying the cache.
    if (stop.stop_requested()) return;
    if (const auto found = slots_.find(key); found != slots_.end()) {
        totalCost_ -= static_cast<unsigned __int128>(found->second->cost);
        order_.erase(found->second);
        slots_.erase(found);
    }
    order_.push_front(Slot{key, image, itemCost});
    slots_.emplace(key, order_.begin());
    totalCost_ += static_cast<unsigned __int128>(itemCost);
    trimLocked();
}

void RemoteMemoryImageCache::trimLocked() {
    if (costLimit_ <= 0) return;
    while (totalCost_ > static_cast<unsigned __int128>(costLimit_) && !order_.empty()) {
        const Slot& last = order_.back();
        totalCost_ -= static_cast<unsigned __int128>(last.cost);
        slots_.erase(last.key);
        order_.pop_back();
    }
}

void RemoteMemoryImageCache::removeAll() {
    std::lock_guard lock(mutex_);
    slots_.clear();
    order_.clear();
    totalCost_ = 0;
}

std::int64_t RemoteMemoryImageCache::totalCost() const {
    std::lock_guard lock(mutex_);
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    return totalCost_ > static_cast<unsigned __int128>(most) ? most : static_cast<std::int64_t>(totalCost_);
}

std::size_t RemoteMemoryImageCache::count() const {
    std::lock_guard lock(mutex_);
    return slots_.size();
}

}  // namespace ovra
