#include "images/CachePolicy.hpp"

namespace ovra {

std::int64_t CachePolicy::maxBytes(ImageVariant variant) const {
    switch (variant) {
    case ImageVariant::thumbnail: return maxThumbnailBytes;
    case ImageVariant::preview: return maxPreviewBytes;
    case ImageVariant::wallpaper: return maxWallpaperBytes;
    case ImageVariant::original: return 0;
    }
    return 0;
}

std::map<std::string, std::int64_t> CachePolicy::maxBytesByRenditionName() const {
    std::map<std::string, std::int64_t> table;
    for (const ImageVariant variant : allCases<ImageVariant>())
        table[std::string(rawValue(variant))] = maxBytes(variant);
    table[historicalRenditionName] = maxHistoricalSourceBytes;
    return table;
}

CacheImportance CachePolicy::importance(const ImageCacheKey& key, const CacheContext& context) {
    if (context.isCurrentWallpaper(key.artworkId) || context.isNextRotationCandidate(key.artworkId) ||
        context.isLiked(key.artworkId)) {
        return CacheImportance::protected_;
    }
    return key.variant == ImageVariant::preview ? CacheImportance::recent : CacheImportance::disposable;
}

}  // namespace ovra
