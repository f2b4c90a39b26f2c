#include "fastimagepipeline/RemoteImageDecoder.hpp"

#include <cmath>
#include <memory>

#include <QBuffer>
#include <QImageReader>
#include <QTransform>

#include <algorithm>

#include "fastimagepipeline/AvifLibrary.hpp"
#include "fastimagepipeline/ScaledJPEGDecoder.hpp"
#include "fastimagepipeline/RemoteImagePipelineError.hpp"

namespace ovra {

namespace {

constexpr int allocationLimitMegabytes = static_cast<int>(RemoteImageDecoder::allocationLimitBytes / (1024 * 1024));

bool fitsAllocationLimit(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= RemoteImageDecoder::allocationLimitBytes / 4 / height;
}

// The stored size scaled so that its longer side is at most `bound`.
QSize boundedSize(QSize stored, std::int64_t bound) {
    const std::int64_t longer = std::max(stored.width(), stored.height());
    if (bound < 1) bound = 1;
    if (longer <= bound) return stored;
    const double scale = static_cast<double>(bound) / static_cast<double>(longer);
    const auto side = [&](int length) { return std::max(1, static_cast<int>(std::lround(length * scale))); };
    return QSize(side(stored.width()), side(stored.height()));
}

// The first image of an AVIF source, stored pixels, or a null image (also when
// libavif cannot be loaded).
QImage decodeAVIF(const RemoteImageSource& source, QTransform* orientation) {
    const AvifLibrary* avif = AvifLibrary::instance();
    if (!avif) return {};
    const auto destroy = [avif](avifDecoder* decoder) { avif->decoderDestroy(decoder); };
    std::unique_ptr<avifDecoder, decltype(destroy)> decoder(avif->decoderCreate(), destroy);
    if (!decoder) return {};
    decoder->imageSizeLimit = static_cast<uint32_t>(
        std::min<std::int64_t>(RemoteImageDecoder::allocationLimitBytes / 4, AVIF_DEFAULT_IMAGE_SIZE_LIMIT));
    const QByteArray& data = source.data();
    if (avif->decoderSetIOMemory(decoder.get(), reinterpret_cast<const uint8_t*>(data.constData()),
                                 static_cast<size_t>(data.size())) != AVIF_RESULT_OK ||
        avif->decoderParse(decoder.get()) != AVIF_RESULT_OK ||
        !fitsAllocationLimit(decoder->image->width, decoder->image->height) ||
        avif->decoderNextImage(decoder.get()) != AVIF_RESULT_OK) {
        return {};
    }
    const avifImage* image = decoder->image;
    QImage pixels(static_cast<int>(image->width), static_cast<int>(image->height), QImage::Format_RGBA8888);
    if (pixels.isNull()) return {};
    avifRGBImage rgb;
    avif->rgbImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    rgb.pixels = pixels.bits();
    rgb.rowBytes = static_cast<uint32_t>(pixels.bytesPerLine());
    if (avif->imageYUVToRGB(image, &rgb) != AVIF_RESULT_OK) return {};
    if (!image->alphaPlane) pixels.reinterpretAsFormat(QImage::Format_RGBX8888);

    if (orientation) {
        // Rotation comes before mirroring; the angle counts anti-clockwise.
        QTransform transform;
        if (image->transformFlags & AVIF_TRANSFORM_IROT) transform.rotate(-90.0 * (image->irot.angle % 4));
        if (image->transformFlags & AVIF_TRANSFORM_IMIR) {
            QTransform mirror = image->imir.mode == 0 ? QTransform::fromScale(1, -1) : QTransform::fromScale(-1, 1);
            transform = transform * mirror;
        }
        *orientation = transform;
    }
    return pixels;
}

QImage readWithQt(const RemoteImageSource& source, std::optional<QSize> scaledSize, bool applyOrientation) {
    QBuffer buffer;
    buffer.setData(source.data());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMegabytes);
    reader.setAutoTransform(applyOrientation);
    if (scaledSize) {
        reader.setScaledSize(*scaledSize);
        reader.setQuality(100);  // smooth scaling of whatever the format cannot scale itself
    }
    return reader.read();
}

// The stored size and the orientation recorded in the metadata, read by one
// reader. AVIF files carry their orientation in their own boxes (decodeAVIF).
struct StoredHeader {
    std::optional<QSize> size;
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;
};

StoredHeader storedHeader(const RemoteImageSource& source) {
    if (source.isAVIF()) return {source.pixelSize(), QImageIOHandler::TransformationNone};
    QBuffer buffer;
    buffer.setData(source.data());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid()) return {};
    return {size, reader.transformation()};
}

std::optional<QSize> shownSize(const StoredHeader& header) {
    auto size = header.size;
    if (size && (header.orientation & QImageIOHandler::TransformationRotate90)) size->transpose();
    return size;
}

// Applies a metadata orientation the way QImageReader's automatic transform does.
QImage oriented(QImage image, QImageIOHandler::Transformations orientation) {
    if (orientation == QImageIOHandler::TransformationNone) return image;
    if (orientation == QImageIOHandler::TransformationRotate270) return image.transformed(QTransform().rotate(270));
    image = std::move(image).mirrored(orientation & QImageIOHandler::TransformationMirror,
                                      orientation & QImageIOHandler::TransformationFlip);
    if (orientation & QImageIOHandler::TransformationRotate90) image = image.transformed(QTransform().rotate(90));
    return image;
}

}  // namespace

std::int64_t RemoteImageDecoder::maxPixelSize(std::int64_t cappingWidthAt, std::optional<QSize> storedSize) {
    if (!storedSize) return cappingWidthAt;
    const double width = storedSize->width();
    const double height = storedSize->height();
    if (width > 0 && height > width) {
        const double bound = std::round(height * static_cast<double>(cappingWidthAt) / width);
        if (std::isfinite(bound) && std::abs(bound) < 9.0e18) return static_cast<std::int64_t>(bound);
    }
    return cappingWidthAt;
}

std::int64_t RemoteImageDecoder::maxPixelSize(std::int64_t cappingWidthAt, const RemoteImageSource& source) {
    return maxPixelSize(cappingWidthAt, source.pixelSize());
}

QImage RemoteImageDecoder::thumbnail(const RemoteImageSource& source, std::int64_t maxPixelSize) {
    const StoredHeader header = storedHeader(source);
    return thumbnail(source, maxPixelSize, header.size, header.orientation);
}

std::optional<QSize> RemoteImageDecoder::orientedPixelSize(const RemoteImageSource& source) {
    return shownSize(storedHeader(source));
}

namespace {

std::int64_t boundFor(std::int64_t cap, const StoredHeader& header) {
    return std::min(RemoteImageDecoder::maxPixelSize(cap, header.size),
                    RemoteImageDecoder::maxPixelSize(cap, shownSize(header)));
}

}  // namespace

std::int64_t RemoteImageDecoder::thumbnailBound(std::int64_t cappingWidthAt, const RemoteImageSource& source) {
    return boundFor(cappingWidthAt, storedHeader(source));
}

QImage RemoteImageDecoder::thumbnail(const RemoteImageSource& source, std::int64_t maxPixelSize,
                                     std::optional<QSize> stored, QImageIOHandler::Transformations orientation) {
    if (!stored) throw RemoteImagePipelineError::decodeFailed();
    // A JPEG cut short would decode with its missing rows grey.
    if (ScaledJPEGDecoder::looksLikeJPEG(source.data()) && !ScaledJPEGDecoder::isComplete(source.data())) {
        throw RemoteImagePipelineError::decodeFailed();
    }
    const QSize target = boundedSize(*stored, maxPixelSize);
    QImage image;
    if (source.isAVIF()) {
        QTransform orientation;
        image = decodeAVIF(source, &orientation);
        if (image.isNull()) throw RemoteImagePipelineError::decodeFailed();
        if (image.size() != target) image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!orientation.isIdentity()) image = image.transformed(orientation);
    } else if (target != *stored && ScaledJPEGDecoder::looksLikeJPEG(source.data())) {
        if (auto scaled = ScaledJPEGDecoder::decode(source.data(), target, allocationLimitBytes)) {
            image = std::move(*scaled);
            if (!image.isNull()) image = oriented(std::move(image), orientation);
        } else {
            image = readWithQt(source, target, true);
        }
    } else {
        image = readWithQt(source, target == *stored ? std::nullopt : std::optional(target), true);
    }
    if (image.isNull()) throw RemoteImagePipelineError::decodeFailed();
    return image;
}

QImage RemoteImageDecoder::fullSizeImage(const RemoteImageSource& source) {
    QImage image;
    if (source.isAVIF()) {
        image = decodeAVIF(source, nullptr);
    } else if (ScaledJPEGDecoder::looksLikeJPEG(source.data())) {
        if (!ScaledJPEGDecoder::isComplete(source.data())) throw RemoteImagePipelineError::decodeFailed();
        auto decoded = ScaledJPEGDecoder::decodeAtStoredSize(source.data(), allocationLimitBytes);
        image = decoded ? std::move(*decoded) : readWithQt(source, std::nullopt, false);
    } else {
        image = readWithQt(source, std::nullopt, false);
    }
    if (image.isNull()) throw RemoteImagePipelineError::decodeFailed();
    return image;
}

const RemoteImageDecoder& RemoteImageDecoder::imageIO() {
    static const RemoteImageDecoder decoder{
        [](const RemoteImageSource& source, std::optional<std::int64_t> targetPixelWidth) -> QImage {
            if (!targetPixelWidth) return fullSizeImage(source);
            // The cap bounds the width as shown, after the stored orientation,
            // and the longer side as the stored size bounds it.
            const StoredHeader header = storedHeader(source);
            return thumbnail(source, boundFor(*targetPixelWidth, header), header.size, header.orientation);
        }};
    return decoder;
}

}  // namespace ovra
