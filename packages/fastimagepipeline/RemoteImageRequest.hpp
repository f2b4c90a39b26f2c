#pragma once
// One request to the remote image pipeline.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "fastimagepipeline/RemoteImageCacheKey.hpp"
#include "fastimagepipeline/RemoteImagePersistence.hpp"

#include <QUrl>

namespace ovra {

struct RemoteImageRequest {
    RemoteImageCacheKey key;
    QUrl url;
    std::optional<QUrl> fallbackURL;
    // A file on this machine holding the image; only "file" addresses are read.
    std::optional<QUrl> localFileURL;
    // Width to decode to; none means a full-size decode.
    std::optional<std::int64_t> targetPixelWidth;
    // Widest image stored unchanged; wider downloads are re-encoded to it.
    std::optional<std::int64_t> persistedMaxPixelWidth;
    RemoteImagePersistence persistence = RemoteImagePersistence::none;

    RemoteImageRequest(std::string itemID, RemoteImageRendition rendition, std::int64_t sizeBucket, QUrl url,
                       std::optional<QUrl> fallbackURL, std::optional<QUrl> localFileURL,
                       std::optional<std::int64_t> targetPixelWidth, std::optional<std::int64_t> persistedMaxPixelWidth,
                       RemoteImagePersistence persistence)
        : key{std::move(itemID), std::move(rendition), sizeBucket},
          url(std::move(url)),
          fallbackURL(std::move(fallbackURL)),
          localFileURL(std::move(localFileURL)),
          targetPixelWidth(targetPixelWidth),
          persistedMaxPixelWidth(persistedMaxPixelWidth),
          persistence(persistence) {}

    friend bool operator==(const RemoteImageRequest&, const RemoteImageRequest&) = default;
};

}  // namespace ovra
