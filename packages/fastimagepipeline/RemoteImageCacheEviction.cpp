#include "fastimagepipeline/RemoteImageCacheEviction.hpp"

#include <algorithm>
#include <string>

namespace ovra {

std::vector<const RemoteImageCacheEvictionEntry*> RemoteImageCacheEviction::newestFirst(
    std::vector<const RemoteImageCacheEvictionEntry*> entries) {
    struct Sortable {
        const RemoteImageCacheEvictionEntry* entry;
        std::string text;
    };
    std::vector<Sortable> sortable;
    sortable.reserve(entries.size());
    for (const auto* entry : entries) sortable.push_back({entry, entry->key.stringValue()});
    std::stable_sort(sortable.begin(), sortable.end(), [](const Sortable& a, const Sortable& b) {
        if (a.entry->lastAccessed == b.entry->lastAccessed) return a.text > b.text;
        return a.entry->lastAccessed > b.entry->lastAccessed;
    });
    for (std::size_t i = 0; i < sortable.size(); ++i) entries[i] = sortable[i].entry;
    return entries;
}

std::vector<RemoteImageCacheKey> RemoteImageCacheEviction::keysToRemove(
    const std::vector<RemoteImageCacheEvictionEntry>& entries, std::int64_t maxBytes) {
    std::int64_t budget = maxBytes < 0 ? 0 : maxBytes;
    bool protectedOverflow = false;
    std::vector<const RemoteImageCacheEvictionEntry*> recent;
    std::vector<const RemoteImageCacheEvictionEntry*> disposable;
    for (const auto& entry : entries) {
        switch (entry.importance) {
        case RemoteImageCacheImportance::protected_: {
            const std::int64_t size = entry.byteSize < 0 ? 0 : entry.byteSize;
            if (size > budget) {
                protectedOverflow = true;
                budget = 0;
            } else {
                budget -= size;
            }
            break;
        }
        case RemoteImageCacheImportance::recent: recent.push_back(&entry); break;
        case RemoteImageCacheImportance::disposable: disposable.push_back(&entry); break;
        }
    }
    std::vector<const RemoteImageCacheEvictionEntry*> candidates = newestFirst(std::move(recent));
    for (const auto* entry : newestFirst(std::move(disposable))) candidates.push_back(entry);

    std::size_t firstRemoved = candidates.size();
    if (protectedOverflow) {
        firstRemoved = 0;
    } else {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const std::int64_t size = candidates[i]->byteSize < 0 ? 0 : candidates[i]->byteSize;
            if (size > budget) {
                firstRemoved = i;
                break;
            }
            budget -= size;
        }
    }
    std::vector<RemoteImageCacheKey> keys;
    keys.reserve(candidates.size() - firstRemoved);
    for (std::size_t i = firstRemoved; i < candidates.size(); ++i) keys.push_back(candidates[i]->key);
    return keys;
}

}  // namespace ovra
