#pragma once
// Encoded image bytes, from memory or a file, ready to be decoded.

#include <filesystem>
#include <optional>

#include <QByteArray>
#include <QSize>

namespace ovra {

class RemoteImageSource {
public:
    // Any non-empty bytes make a source; whether they hold an image shows
    // when reading its properties or decoding it.
    static std::optional<RemoteImageSource> fromData(QByteArray data);
    // Nothing when the file cannot be read or is empty.
    static std::optional<RemoteImageSource> fromFile(const std::filesystem::path& file);

    const QByteArray& data() const { return data_; }
    bool isAVIF() const { return isAVIF_; }
    // Stored width and height of the first image (before any orientation is
    // applied), or nothing when they cannot be read.
    std::optional<QSize> pixelSize() const;

private:
    explicit RemoteImageSource(QByteArray data);
    QByteArray data_;
    bool isAVIF_ = false;
};

}  // namespace ovra
