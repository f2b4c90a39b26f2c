#pragma once
// Addresses of the renditions stored on the product's image CDN.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "images/ArtworkImageURLs.hpp"

namespace ovra {

class OvraCDNImageURLs final : public ImageRenditionResolving {
public:
    // Widths stored for every artwork.
    static constexpr std::array<std::int64_t, 5> renditionWidths{500, 960, 1280, 1920, 3840};

    // The CDN host this build was configured with; empty when it has none, and
    // then every address is the source rendition's.
    static std::string_view host();

    explicit OvraCDNImageURLs(bool allowsAVIF, ArtworkImageURLs sourceResolver = {});
    // For tests: the same rules against another host.
    OvraCDNImageURLs(bool allowsAVIF, std::string host, ArtworkImageURLs sourceResolver = {});

    ArtworkImageURLs sourceResolver;
    bool allowsAVIF = false;

    Url url(const Artwork& artwork, ImageVariant variant, std::optional<std::int64_t> targetPixelWidth) const override;
    // That stored width in the plain encoding.
    Url jpegURL(const Artwork& artwork, std::int64_t storedWidth) const;
    std::vector<std::int64_t> storedJPEGWidths(const Artwork& artwork) const;

    // The id itself up to 200 characters; otherwise its first 186 characters,
    // "-" and the first 12 hex digits of the SHA-256 of the id.
    static std::string storageKey(std::string_view artworkId);
    static std::vector<std::int64_t> availableWidths(std::int64_t imageWidth);
    static std::int64_t servedWidth(ImageVariant variant, std::optional<std::int64_t> targetPixelWidth,
                                    std::int64_t imageWidth);

private:
    // The CDN address, or the source's address for the fallback variant and
    // width when the host does not form one.
    Url address(const Artwork& artwork, std::string_view prefix, std::int64_t width, ImageVariant variant,
                std::optional<std::int64_t> targetPixelWidth) const;
    std::string host_;
};

}  // namespace ovra
