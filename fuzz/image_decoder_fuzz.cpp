// The image decoder (JPEG, PNG, WebP and AVIF). The first byte picks the
// thumbnail width, the rest is the encoded image.

#include <QByteArray>
#include <QImage>

#include "FuzzSupport.hpp"
#include "fastimagepipeline/RemoteImageDecoder.hpp"
#include "fastimagepipeline/RemoteImagePipelineError.hpp"
#include "fastimagepipeline/RemoteImageSource.hpp"

using namespace ovra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::int64_t width = 1 + std::int64_t{data[0]} * 4;
    const auto source = RemoteImageSource::fromData(
        QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    if (!source) return 0;
    source->pixelSize();
    try {
        const QImage image = RemoteImageDecoder::imageIO().decode(*source, width);
        fuzz::require(!image.isNull(), "a decoded image has pixels");
        fuzz::require(image.width() <= width || image.height() <= width, "a thumbnail fits its width");
    } catch (const RemoteImagePipelineError&) {}
    return 0;
}
