#pragma once
// Turns an artwork, a variant and an optional target width into an address.

#include <cstdint>
#include <optional>

#include "catalog/Artwork.hpp"
#include "images/ImageVariant.hpp"
#include "support/Url.hpp"

namespace ovra {

class ImageRenditionResolving {
public:
    virtual ~ImageRenditionResolving() = default;
    virtual Url url(const Artwork& artwork, ImageVariant variant,
                    std::optional<std::int64_t> targetPixelWidth) const = 0;
};

}  // namespace ovra
