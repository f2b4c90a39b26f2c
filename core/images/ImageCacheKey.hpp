#pragma once
// Identifies one cached artwork image for the cache rules.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "images/ImageVariant.hpp"

namespace ovra {

struct ImageCacheKey {
    std::string artworkId;
    ImageVariant variant = ImageVariant::thumbnail;
    // The bucket index (ImageSizeBucket::index), not a width.
    std::int64_t sizeBucket = 0;

    friend bool operator==(const ImageCacheKey&, const ImageCacheKey&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::ImageCacheKey> {
    std::size_t operator()(const ovra::ImageCacheKey& key) const noexcept {
        std::size_t h = std::hash<std::string>{}(key.artworkId);
        h = h * 1099511628211ULL ^ std::hash<std::string_view>{}(ovra::rawValue(key.variant));
        h = h * 1099511628211ULL ^ std::hash<std::int64_t>{}(key.sizeBucket);
        return h;
    }
};
