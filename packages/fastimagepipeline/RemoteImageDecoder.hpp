#pragma once
// Turns an image source into a bitmap: downscaled so that its width does not
// pass a requested width, or at full size.

#include <cstdint>
#include <functional>
#include <optional>

#include <QImage>
#include <QImageIOHandler>
#include <QSize>

#include "fastimagepipeline/RemoteImageSource.hpp"

namespace ovra {

class RemoteImageDecoder {
public:
    // Safe to call from any thread. Throws RemoteImagePipelineError::decodeFailed.
    std::function<QImage(const RemoteImageSource&, std::optional<std::int64_t> targetPixelWidth)> decode;

    // The standard decoder: JPEG, PNG and WebP through QImageReader, AVIF
    // through libavif. With a width it downscales (never up) and applies the
    // stored orientation; without one it returns the stored pixels.
    static const RemoteImageDecoder& imageIO();

    // No single decoded bitmap may take more than this.
    static constexpr std::int64_t allocationLimitBytes = 1024LL * 1024 * 1024;

    // The bound on the longer side that gives an image the capped width:
    // the cap itself, or for a portrait image height × cap ÷ width rounded
    // half away from zero.
    static std::int64_t maxPixelSize(std::int64_t cappingWidthAt, const RemoteImageSource& source);
    static std::int64_t maxPixelSize(std::int64_t cappingWidthAt, std::optional<QSize> storedSize);

    // Width and height as shown: the stored size, swapped when the stored
    // orientation turns the image a quarter.
    static std::optional<QSize> orientedPixelSize(const RemoteImageSource& source);

    // The bound on the longer side of a thumbnail capped at a width: the
    // bound of the stored size, and no more than what gives the image as
    // shown the capped width. A quarter-turned image so meets both the cap
    // on its width as shown and the bound its stored size gives its longer
    // side, however thin it is.
    static std::int64_t thumbnailBound(std::int64_t cappingWidthAt, const RemoteImageSource& source);

    // Longer side at most `maxPixelSize` (never enlarged), orientation applied.
    static QImage thumbnail(const RemoteImageSource& source, std::int64_t maxPixelSize);
    // The stored pixels, orientation not applied.
    static QImage fullSizeImage(const RemoteImageSource& source);

private:
    static QImage thumbnail(const RemoteImageSource& source, std::int64_t maxPixelSize, std::optional<QSize> stored,
                            QImageIOHandler::Transformations orientation);
};

}  // namespace ovra
