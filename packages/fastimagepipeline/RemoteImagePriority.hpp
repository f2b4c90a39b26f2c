#pragma once
// The urgency of an image request; a larger value is served first.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace ovra {

struct RemoteImagePriority {
    std::int64_t rawValue = 0;

    friend bool operator==(const RemoteImagePriority&, const RemoteImagePriority&) = default;
    friend auto operator<=>(const RemoteImagePriority&, const RemoteImagePriority&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::RemoteImagePriority> {
    std::size_t operator()(const ovra::RemoteImagePriority& p) const noexcept {
        return std::hash<std::int64_t>{}(p.rawValue);
    }
};
