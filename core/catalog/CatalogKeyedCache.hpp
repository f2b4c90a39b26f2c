#pragma once
// Values derived from a catalog and kept beside it: keyed by the catalog's
// identity, held while the catalog lives and let go on the first use after it
// is gone. Safe to use from several threads at once; the value is made and
// used under one lock.

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "catalog/ArtworkCatalog.hpp"

namespace ovra {

template <class V>
class CatalogKeyedCache {
public:
    // Calls `use` with the value of `catalog` (a V{} the first time) and
    // returns what it returns.
    template <class Use>
    decltype(auto) with(const ArtworkCatalog& catalog, Use&& use) {
        std::lock_guard<std::mutex> guard(mutex_);
        std::erase_if(entries_, [](const Entry& entry) { return entry.owner.expired(); });
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.key == &catalog; });
        if (it == entries_.end()) it = entries_.insert(entries_.end(), Entry{catalog.weak_from_this(), &catalog, V{}});
        return std::forward<Use>(use)(it->value);
    }

private:
    struct Entry {
        std::weak_ptr<const ArtworkCatalog> owner;
        const ArtworkCatalog* key;
        V value;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace ovra
