#pragma once
// The identity of one cached image: item, rendition and size bucket.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "fastimagepipeline/RemoteImageRendition.hpp"

namespace ovra {

struct RemoteImageCacheKey {
    std::string itemID;
    RemoteImageRendition rendition;
    std::int64_t sizeBucket = 0;

    // "<itemID>#<rendition>#<sizeBucket>", the bucket in decimal.
    std::string stringValue() const;

    // Parses a text form back into a key. The last "#"-separated piece is the
    // bucket (optional sign, ASCII digits, signed 64-bit), the piece before it
    // the rendition, and everything before that the item id (which may itself
    // contain "#"). Gives nothing for fewer than three pieces or a bad bucket.
    static std::optional<RemoteImageCacheKey> fromStringValue(std::string_view text);

    friend bool operator==(const RemoteImageCacheKey&, const RemoteImageCacheKey&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::RemoteImageCacheKey> {
    std::size_t operator()(const ovra::RemoteImageCacheKey& key) const noexcept {
        std::size_t h = std::hash<std::string>{}(key.itemID);
        h = h * 1099511628211ULL ^ std::hash<std::string>{}(key.rendition.rawValue);
        h = h * 1099511628211ULL ^ std::hash<std::int64_t>{}(key.sizeBucket);
        return h;
    }
};
