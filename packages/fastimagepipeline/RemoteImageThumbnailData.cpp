#include "fastimagepipeline/RemoteImageThumbnailData.hpp"

#include <QBuffer>
#include <QImageWriter>

#include "fastimagepipeline/RemoteImageDecoder.hpp"
#include "fastimagepipeline/RemoteImageSource.hpp"

namespace ovra {

std::optional<QByteArray> remoteImageThumbnailData(const QByteArray& data, std::optional<std::int64_t> maxPixelWidth) {
    if (!maxPixelWidth) return std::nullopt;
    const auto source = RemoteImageSource::fromData(data);
    if (!source) return std::nullopt;
    const auto shown = RemoteImageDecoder::orientedPixelSize(*source);
    if (shown && shown->width() <= *maxPixelWidth) return std::nullopt;
    QImage image;
    try {
        image = RemoteImageDecoder::thumbnail(*source, RemoteImageDecoder::thumbnailBound(*maxPixelWidth, *source));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(82);
    if (!writer.write(image)) return std::nullopt;
    return bytes;
}

}  // namespace ovra
