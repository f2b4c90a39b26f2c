#pragma once
// Byte budgets per rendition of the disk image cache, and the importance rule.

#include <cstdint>
#include <map>
#include <string>

#include "images/CacheContext.hpp"
#include "images/CacheImportance.hpp"
#include "images/ImageCacheKey.hpp"
#include "images/ImageVariant.hpp"

namespace ovra {

struct CachePolicy {
    std::int64_t maxThumbnailBytes;
    std::int64_t maxPreviewBytes;
    std::int64_t maxWallpaperBytes;
    std::int64_t maxHistoricalSourceBytes;

    // Rendition name of historical source images.
    static constexpr const char* historicalRenditionName = "historical-context";

    // Originals get no room.
    std::int64_t maxBytes(ImageVariant variant) const;
    // One entry per variant under its raw value, plus "historical-context".
    std::map<std::string, std::int64_t> maxBytesByRenditionName() const;
    // Protected for the current wallpaper, the next rotation candidate or a
    // liked artwork; otherwise recent for previews and disposable for the rest.
    static CacheImportance importance(const ImageCacheKey& key, const CacheContext& context);

    friend bool operator==(const CachePolicy&, const CachePolicy&) = default;
};

}  // namespace ovra
