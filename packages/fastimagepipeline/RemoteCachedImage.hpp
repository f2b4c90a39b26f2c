#pragma once
// A decoded image as the pipeline delivers it.

#include <filesystem>
#include <optional>
#include <utility>

#include <QImage>
#include <QSizeF>

namespace ovra {

struct RemoteCachedImage {
    QImage image;
    QSizeF pixelSize;
    // The disk-cache file or local file the image was decoded from; none for
    // freshly downloaded bytes that are not on disk (yet).
    std::optional<std::filesystem::path> fileURL;

    RemoteCachedImage() = default;
    RemoteCachedImage(QImage image, QSizeF pixelSize, std::optional<std::filesystem::path> fileURL)
        : image(std::move(image)), pixelSize(pixelSize), fileURL(std::move(fileURL)) {}
};

}  // namespace ovra
