#pragma once
// Byte budgets of the disk image cache, per rendition.

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "fastimagepipeline/RemoteImageRendition.hpp"

namespace ovra {

struct RemoteImageCachePolicy {
    std::unordered_map<RemoteImageRendition, std::int64_t> maxBytesByRendition;
    std::int64_t defaultMaxBytes = 0;

    RemoteImageCachePolicy(std::unordered_map<RemoteImageRendition, std::int64_t> maxBytesByRendition,
                           std::int64_t defaultMaxBytes)
        : maxBytesByRendition(std::move(maxBytesByRendition)), defaultMaxBytes(defaultMaxBytes) {}

    // The rendition's budget, or the default when the map has none for it.
    std::int64_t maxBytes(const RemoteImageRendition& rendition) const {
        const auto found = maxBytesByRendition.find(rendition);
        return found == maxBytesByRendition.end() ? defaultMaxBytes : found->second;
    }

    friend bool operator==(const RemoteImageCachePolicy&, const RemoteImageCachePolicy&) = default;
};

}  // namespace ovra
