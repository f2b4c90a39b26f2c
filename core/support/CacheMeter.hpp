#pragma once
// How many bytes each listed cache holds right now, summed over the live
// caches of its kind. A cache registers itself for its lifetime with a
// function that tells its bytes; the meter asks those functions only when
// asked itself, so a cache pays nothing per entry. Ask from the thread that
// owns the caches (the GUI thread): caches that are not thread-safe answer
// for themselves there.
//
//   CacheMeter::Registration meter_{MemoryCache::mapTiles, [this] { return memory_.totalCost(); }};
//   CacheMeter::bytes(MemoryCache::mapTiles);  // 0 once every map is gone

#include <cstdint>
#include <functional>

#include "support/CacheBudgets.hpp"

namespace ovra::CacheMeter {

class Registration {
public:
    Registration(MemoryCache cache, std::function<std::int64_t()> bytes);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    MemoryCache cache() const { return cache_; }
    std::int64_t held() const { return bytes_(); }

private:
    MemoryCache cache_;
    std::function<std::int64_t()> bytes_;
};

// The bytes the live caches of this kind hold.
std::int64_t bytes(MemoryCache cache);
// How many caches of this kind are live.
int instances(MemoryCache cache);

}  // namespace ovra::CacheMeter
