#include "fastimagepipeline/RemoteImageSource.hpp"

#include <avif/avif.h>

#include <memory>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace ovra {

RemoteImageSource::RemoteImageSource(QByteArray data) : data_(std::move(data)) {
    const avifROData bytes{reinterpret_cast<const uint8_t*>(data_.constData()), static_cast<size_t>(data_.size())};
    isAVIF_ = avifPeekCompatibleFileType(&bytes) == AVIF_TRUE;
}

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
        std::unique_ptr<avifDecoder, decltype(&avifDecoderDestroy)> decoder(avifDecoderCreate(), avifDecoderDestroy);
        if (!decoder) return std::nullopt;
        if (avifDecoderSetIOMemory(decoder.get(), reinterpret_cast<const uint8_t*>(data_.constData()),
                                   static_cast<size_t>(data_.size())) != AVIF_RESULT_OK ||
            avifDecoderParse(decoder.get()) != AVIF_RESULT_OK) {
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
