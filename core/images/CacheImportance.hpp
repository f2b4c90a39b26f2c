#pragma once
// Which cached artwork images the disk cache holds on to longest.

#include <cstdint>
#include <optional>

namespace ovra {

enum class CacheImportance : std::int64_t {
    disposable = 0,
    recent = 1,
    protected_ = 2,
};

// The importance with this raw value; nothing for any value but 0, 1 and 2.
constexpr std::optional<CacheImportance> cacheImportance(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue > 2) return std::nullopt;
    return static_cast<CacheImportance>(rawValue);
}

}  // namespace ovra
