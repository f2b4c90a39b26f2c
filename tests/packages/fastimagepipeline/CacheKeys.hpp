#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "fastimagepipeline/RemoteImageCacheKey.hpp"

namespace ovra::fixtures {

// A cache key for an item; the rendition and size bucket default to a thumbnail.
inline RemoteImageCacheKey key(std::string item, std::string rendition = "thumbnail", std::int64_t bucket = 0) {
    return RemoteImageCacheKey{std::move(item), RemoteImageRendition{std::move(rendition)}, bucket};
}

}  // namespace ovra::fixtures
