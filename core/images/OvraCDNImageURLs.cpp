#include "images/OvraCDNImageURLs.hpp"

#include "images/Digest.hpp"
#include "images/ImageSizeBucket.hpp"
#include "images/WikimediaThumbnailURL.hpp"
#include "support/Text.hpp"

#ifndef OVRA_IMAGE_CDN_HOST
#define OVRA_IMAGE_CDN_HOST ""
#endif

namespace ovra {

std::string_view OvraCDNImageURLs::host() { return OVRA_IMAGE_CDN_HOST; }

OvraCDNImageURLs::OvraCDNImageURLs(bool allowsAVIF, ArtworkImageURLs sourceResolver)
    : OvraCDNImageURLs(allowsAVIF, std::string(host()), sourceResolver) {}

OvraCDNImageURLs::OvraCDNImageURLs(bool allowsAVIF, std::string host, ArtworkImageURLs sourceResolver)
    : sourceResolver(sourceResolver), allowsAVIF(allowsAVIF), host_(std::move(host)) {}

std::string OvraCDNImageURLs::storageKey(std::string_view artworkId) {
    if (text::graphemeCount(artworkId) <= 200) return std::string(artworkId);
    return text::graphemePrefix(artworkId, 186) + "-" + SHA256::hexDigest(artworkId).substr(0, 12);
}

std::vector<std::int64_t> OvraCDNImageURLs::availableWidths(std::int64_t imageWidth) {
    if (imageWidth <= 0) return {renditionWidths.begin(), renditionWidths.end()};
    std::vector<std::int64_t> widths;
    for (const std::int64_t width : renditionWidths) {
        if (width < imageWidth) widths.push_back(width);
    }
    if (imageWidth <= renditionWidths.back()) widths.push_back(imageWidth);
    return widths;
}

std::int64_t OvraCDNImageURLs::servedWidth(ImageVariant variant, std::optional<std::int64_t> targetPixelWidth,
                                           std::int64_t imageWidth) {
    const std::int64_t bucket = ImageSizeBucket::width(variant, targetPixelWidth);
    const std::vector<std::int64_t> widths = availableWidths(imageWidth);
    for (const std::int64_t width : widths) {
        if (width >= bucket) return width;
    }
    return widths.empty() ? bucket : widths.back();
}

std::vector<std::int64_t> OvraCDNImageURLs::storedJPEGWidths(const Artwork& artwork) const {
    return availableWidths(artwork.imageWidth);
}

Url OvraCDNImageURLs::address(const Artwork& artwork, std::string_view prefix, std::int64_t width, ImageVariant variant,
                              std::optional<std::int64_t> targetPixelWidth) const {
    std::string path(prefix);
    if (artwork.imageRevision && *artwork.imageRevision >= 2)
        path += "r" + std::to_string(*artwork.imageRevision) + "/";
    path += storageKey(artwork.id);
    path += "/";
    path += std::to_string(width);
    // A configured host that does not form an address sends every request to the source.
    auto url = Url::parse("https://" + host_ + WikimediaThumbnailURL::encodePath(path));
    return url ? *url : sourceResolver.url(artwork, variant, targetPixelWidth);
}

Url OvraCDNImageURLs::url(const Artwork& artwork, ImageVariant variant,
                          std::optional<std::int64_t> targetPixelWidth) const {
    if (variant == ImageVariant::original || host_.empty()) {
        return sourceResolver.url(artwork, variant, targetPixelWidth);
    }
    const std::int64_t width = servedWidth(variant, targetPixelWidth, artwork.imageWidth);
    const bool avif = allowsAVIF && variant != ImageVariant::wallpaper && width <= 1920;
    return address(artwork, avif ? "/avif-v1/" : "/", width, variant, targetPixelWidth);
}

Url OvraCDNImageURLs::jpegURL(const Artwork& artwork, std::int64_t storedWidth) const {
    if (host_.empty()) return sourceResolver.url(artwork, ImageVariant::preview, storedWidth);
    return address(artwork, "/", storedWidth, ImageVariant::preview, storedWidth);
}

}  // namespace ovra
