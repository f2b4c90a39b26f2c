#pragma once
// How urgent an image load is; handed to the remote pipeline unchanged.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace ovra {

struct ImageLoadPriority {
    std::int64_t rawValue = 0;

    static const ImageLoadPriority currentWallpaper;
    static const ImageLoadPriority detailPreview;
    static const ImageLoadPriority visibleThumbnail;
    static const ImageLoadPriority nearViewportThumbnail;
    static const ImageLoadPriority nextRotationWallpaper;

    friend bool operator==(const ImageLoadPriority&, const ImageLoadPriority&) = default;
    friend auto operator<=>(const ImageLoadPriority&, const ImageLoadPriority&) = default;
};

inline constexpr ImageLoadPriority ImageLoadPriority::currentWallpaper{100};
inline constexpr ImageLoadPriority ImageLoadPriority::detailPreview{90};
inline constexpr ImageLoadPriority ImageLoadPriority::visibleThumbnail{80};
inline constexpr ImageLoadPriority ImageLoadPriority::nearViewportThumbnail{60};
inline constexpr ImageLoadPriority ImageLoadPriority::nextRotationWallpaper{40};

}  // namespace ovra

template <>
struct std::hash<ovra::ImageLoadPriority> {
    std::size_t operator()(const ovra::ImageLoadPriority& p) const noexcept {
        return std::hash<std::int64_t>{}(p.rawValue);
    }
};
