#include "fastimagepipeline/RemoteImageSource.hpp"

#include <memory>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "fastimagepipeline/AvifLibrary.hpp"

namespace ovra {

RemoteImageSource::RemoteImageSource(QByteArray data) : data_(std::move(data)) { isAVIF_ = AvifLibrary::isAVIF(data_); }

std::optional<RemoteImageSource> RemoteImageSource::fromData(QByteArray data) {
    if (data.isEmpty()) return std::nullopt;
    return RemoteImageSource(std::move(data));
}

std::optional<RemoteImageSource> RemoteImageSource::fromFile(const std::filesystem::path& file) {
    QFile input(QString::fromStdString(file.string()));
    if (!input.open(QIODevice::ReadOnly)) return std::nullopt;
    return fromData(input.readAll());
}

std::optional<QSize> RemoteImageSource::pixelSize() const {
    if (isAVIF_) {
        // Only AVIF data gets here, so the library is already loaded.
        const AvifLibrary* avif = AvifLibrary::instance();
        if (!avif) return std::nullopt;
        const auto destroy = [avif](avifDecoder* decoder) { avif->decoderDestroy(decoder); };
        std::unique_ptr<avifDecoder, decltype(destroy)> decoder(avif->decoderCreate(), destroy);
        if (!decoder) return std::nullopt;
        if (avif->decoderSetIOMemory(decoder.get(), reinterpret_cast<const uint8_t*>(data_.constData()),
                                     static_cast<size_t>(data_.size())) != AVIF_RESULT_OK ||
            avif->decoderParse(decoder.get()) != AVIF_RESULT_OK) {
            return std::nullopt;
        }
        const QSize size(static_cast<int>(decoder->image->width), static_cast<int>(decoder->image->height));
        return size.isValid() ? std::optional(size) : std::nullopt;
    }
    QBuffer buffer;
    buffer.setData(data_);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    return size.isValid() ? std::optional(size) : std::nullopt;
}

}  // namespace ovra
