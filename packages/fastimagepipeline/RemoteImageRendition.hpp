#pragma once
// The name of one rendition of an item, as the remote image pipeline sees it.

#include <cstddef>
#include <functional>
#include <string>

namespace ovra {

struct RemoteImageRendition {
    std::string rawValue;

    friend bool operator==(const RemoteImageRendition&, const RemoteImageRendition&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::RemoteImageRendition> {
    std::size_t operator()(const ovra::RemoteImageRendition& r) const noexcept {
        return std::hash<std::string>{}(r.rawValue);
    }
};
