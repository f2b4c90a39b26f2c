#pragma once
// How much a disk-cache entry is worth keeping when its rendition is over budget.

#include <cstdint>
#include <optional>

namespace ovra {

enum class RemoteImageCacheImportance : std::int64_t {
    disposable = 0,
    recent = 1,
    protected_ = 2,
};

// The importance with this raw value; nothing for any value but 0, 1 and 2.
constexpr std::optional<RemoteImageCacheImportance> remoteImageCacheImportance(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue > 2) return std::nullopt;
    return static_cast<RemoteImageCacheImportance>(rawValue);
}

}  // namespace ovra
