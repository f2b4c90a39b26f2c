#pragma once
// A picture server on this computer that stands in for the image CDN while
// developing, so every screen can be seen with pictures and without a
// network. Chosen by the environment variable OVRA_DEVELOPMENT_IMAGE_HOST
// ("http://127.0.0.1:8765"); only a loopback address is ever taken, so the
// setting cannot send Ovra's requests anywhere else. scripts/dev-image-host
// makes a picture per artwork and serves them.
//
// Addresses: "<base>/<storage key>/<width>", the CDN's own path without its
// AVIF folder, and "<base>/historical/<image id>/<width>" for the historical
// images of contexts and chapters; nothing falls back to the public source.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "content/HistoricalSourceImage.hpp"
#include "images/ImageRenditionResolving.hpp"
#include "support/Url.hpp"

namespace ovra {

class DevelopmentImageHost final : public ImageRenditionResolving {
public:
    static constexpr std::string_view environmentVariable = "OVRA_DEVELOPMENT_IMAGE_HOST";

    // The base address when `text` is http or https to 127.0.0.1, ::1 or
    // localhost with a port and no path beyond "/"; nothing otherwise.
    static std::optional<DevelopmentImageHost> fromText(std::string_view text);
    // From the environment; a value that is not taken is reported once on
    // standard error and ignored.
    static std::optional<DevelopmentImageHost> fromEnvironment();

    const std::string& base() const { return base_; }
    Url url(const Artwork& artwork, ImageVariant variant, std::optional<std::int64_t> targetPixelWidth) const override;
    // The stand-in for a historical image, asked at `targetPixelWidth`.
    Url historicalURL(const HistoricalSourceImage& image, std::int64_t targetPixelWidth) const;

private:
    explicit DevelopmentImageHost(std::string base) : base_(std::move(base)) {}
    std::string base_;
};

}  // namespace ovra
