#pragma once
// The smaller copy of a downloaded image that is kept on disk.

#include <cstdint>
#include <optional>

#include <QByteArray>

namespace ovra {

// JPEG bytes (quality 82) of the image reduced to at most `maxPixelWidth`
// wide as shown, or nothing: without a width, when the image is that narrow
// already, or when the bytes cannot be read or encoded (the downloaded bytes
// are then kept as they are).
std::optional<QByteArray> remoteImageThumbnailData(const QByteArray& data, std::optional<std::int64_t> maxPixelWidth);

}  // namespace ovra
