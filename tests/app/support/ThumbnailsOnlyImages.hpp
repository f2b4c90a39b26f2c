#pragma once
// An image provider for views that show thumbnails only: previews and
// inspection images never come and nothing is in memory. A subclass serves
// the thumbnails and the plate colours.

#include <optional>
#include <stop_token>
#include <string>

#include <QFuture>
#include <QImage>

#include "services/images/ArtworkImageProviding.hpp"

namespace ovra::fakes {

class ThumbnailsOnlyImages : public ArtworkImageProviding {
public:
    QFuture<CachedImage> preview(const Artwork&, ImageLoadPriority, int, std::stop_token) override { return {}; }
    QFuture<CachedImage> inspectionImage(const Artwork&, ImageLoadPriority, int, std::stop_token) override {
        return {};
    }
    std::optional<QImage> peekMemoryCachedPreview(const std::string&, int) override { return std::nullopt; }
    std::optional<QImage> peekMemoryCachedThumbnail(const std::string&) override { return std::nullopt; }
    std::optional<QImage> peekMemoryCachedImage(const std::string&, const std::string&, int) override {
        return std::nullopt;
    }
};

}  // namespace ovra::fakes
