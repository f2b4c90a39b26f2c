#pragma once
// Addresses of an artwork's image at its source, Wikimedia Commons, at the
// width a request needs.

#include <cstdint>
#include <optional>

#include "images/ImageRenditionResolving.hpp"

namespace ovra {

class ArtworkImageURLs final : public ImageRenditionResolving {
public:
    static constexpr std::int64_t thumbnailWidth = 500;

    Url url(const Artwork& artwork, ImageVariant variant, std::optional<std::int64_t> targetPixelWidth) const override;

private:
    // The file-page address asking for `width` through its "width" query item.
    static std::optional<Url> rendition(std::int64_t width, const Url& source);
    // The upload host's scaled copy of the file a file-page address names.
    static std::optional<Url> commonsThumbnail(std::int64_t width, const Url& source);
};

}  // namespace ovra
