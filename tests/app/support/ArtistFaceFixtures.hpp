#pragma once
// What the face tests share: a temporary resource bundle with an empty face
// folder in place of the shipped one, and thumbnails that arrive at once in
// one colour (or fail), counting each request.

#include <QImage>
#include <QPromise>
#include <QTemporaryDir>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/OvraCoreResources.hpp"
#include "support/ThumbnailsOnlyImages.hpp"

namespace ovra::fakes {

// The bundle lives while the object does; `faces` is its "ArtistFaces" folder.
struct TemporaryFaceFolder {
    TemporaryFaceFolder() {
        const std::filesystem::path base = root.path().toStdString();
        std::filesystem::create_directories(base / ResourceBundle::directoryName);
        faces = base / "ArtistFaces";
        std::filesystem::create_directories(faces);
        bundle.emplace(base / ResourceBundle::directoryName);
    }
    // Writes a square face file of one colour under `name` (say "a1.top.jpg").
    bool addFace(const std::string& name, QRgb color, int side = 40) const {
        QImage face(side, side, QImage::Format_RGB32);
        face.fill(color);
        return face.save(QString::fromStdString((faces / name).string()), "JPG", 95);
    }

    QTemporaryDir root;
    std::filesystem::path faces;
    std::optional<OvraCoreResources::ScopedOverride> bundle;
};

class InstantThumbnails final : public ThumbnailsOnlyImages {
public:
    static constexpr QRgb color = qRgb(10, 180, 30);

    QFuture<CachedImage> thumbnail(const Artwork& artwork, ImageLoadPriority priority, std::function<void()>,
                                   std::stop_token) override {
        calls.emplace_back(artwork.id, priority);
        QPromise<CachedImage> promise;
        promise.start();
        if (fails) {
            promise.setException(std::make_exception_ptr(std::runtime_error("offline")));
        } else {
            QImage image(40, 60, QImage::Format_RGB32);
            image.fill(color);
            promise.addResult(CachedImage{image, QSizeF(40, 60), std::nullopt});
        }
        promise.finish();
        return promise.future();
    }
    QFuture<std::optional<std::string>> averageColorHex(const std::string&) override { return {}; }

    std::vector<std::pair<std::string, ImageLoadPriority>> calls;
    bool fails = false;
};

}  // namespace ovra::fakes
