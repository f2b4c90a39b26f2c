#pragma once
// Addresses of scaled copies on the Wikimedia Commons upload host.

#include <cstdint>
#include <optional>
#include <string_view>

#include "support/Url.hpp"

namespace ovra::WikimediaThumbnailURL {

inline constexpr std::string_view uploadHost = "upload.wikimedia.org";
inline constexpr std::string_view filePageHost = "commons.wikimedia.org";

// The scaled copy of a Commons file at `width`: nothing for a width below 1,
// an empty name or one containing "/". Spaces become "_"; TIFF files get ".jpg".
std::optional<Url> make(std::string_view filename, std::int64_t width);

// Percent-encodes what a URL path may not carry.
std::string encodePath(std::string_view path);

}  // namespace ovra::WikimediaThumbnailURL
