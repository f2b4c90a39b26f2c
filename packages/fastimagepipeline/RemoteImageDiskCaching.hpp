#pragma once
// What the pipeline needs of a disk image store. Every operation may block on
// file input and output; call them off the GUI thread.

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>

#include <QByteArray>

#include "fastimagepipeline/RemoteImageCacheContext.hpp"
#include "fastimagepipeline/RemoteImageCacheKey.hpp"
#include "fastimagepipeline/RemoteImageCachePolicy.hpp"

namespace ovra {

class RemoteImageDiskCaching {
public:
    virtual ~RemoteImageDiskCaching() = default;

    virtual std::optional<std::filesystem::path> fileURL(const RemoteImageCacheKey& key) = 0;
    virtual std::optional<std::string> averageColorHex(const std::string& itemID,
                                                       const RemoteImageRendition& thumbnailRendition) = 0;
    // Throws CancellationError, or std::system_error when the file cannot be written.
    virtual std::filesystem::path store(const QByteArray& data, const RemoteImageCacheKey& key, bool storesAverageColor,
                                        std::stop_token stop = {}) = 0;
    virtual void remove(const RemoteImageCacheKey& key) = 0;
    virtual void removeAll() = 0;
    virtual void evictIfNeeded(const RemoteImageCachePolicy& policy, const RemoteImageCacheContext& context) = 0;
    // Writes whatever is still pending; called when the pipeline shuts down.
    virtual void flush() {}
};

}  // namespace ovra
