#include "support/CacheMeter.hpp"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace ovra::CacheMeter {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<const Registration*> live;
};

Registry& registry() {
    // Never destroyed: caches held by statics register and go at exit in
    // any order.
    static auto* r = new Registry;
    return *r;
}

}  // namespace

Registration::Registration(MemoryCache cache, std::function<std::int64_t()> bytes)
    : cache_(cache), bytes_(std::move(bytes)) {
    std::lock_guard lock(registry().mutex);
    registry().live.push_back(this);
}

Registration::~Registration() {
    std::lock_guard lock(registry().mutex);
    auto& live = registry().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::int64_t bytes(MemoryCache cache) {
    // Under the lock, so that no cache goes while it is asked.
    std::lock_guard lock(registry().mutex);
    std::int64_t total = 0;
    for (const Registration* r : registry().live) {
        if (r->cache() == cache) total += r->held();
    }
    return total;
}

int instances(MemoryCache cache) {
    std::lock_guard lock(registry().mutex);
    return static_cast<int>(std::count_if(registry().live.begin(), registry().live.end(),
                                          [cache](const Registration* r) { return r->cache() == cache; }));
}

}  // namespace ovra::CacheMeter
