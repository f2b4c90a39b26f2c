#pragma once
// Where an artwork thumbnail draws its picture: filling the frame (one side
// overflows and is cut) or, for a hero, the whole work fitted inside the
// frame over a blurred, enlarged copy of itself. Frames are in points.

#include <cstdint>

#include "catalog/Artwork.hpp"

namespace ovra {

struct TimelineArtworkThumbnailPresentation {
    enum class Kind { fill, fittedHero };
    Kind kind = Kind::fill;
    // Pixel width of the preview a hero loads.
    std::int64_t targetPixelWidth = 0;

    static TimelineArtworkThumbnailPresentation fill() { return {}; }
    static TimelineArtworkThumbnailPresentation fittedHero(std::int64_t targetPixelWidth) {
        return {Kind::fittedHero, targetPixelWidth};
    }
    bool operator==(const TimelineArtworkThumbnailPresentation&) const = default;
};

// Where the picture sits in a frame it does not match.
struct ThumbnailAlignment {
    enum class Horizontal { leading, center, trailing };
    enum class Vertical { top, center, bottom };
    Horizontal horizontal = Horizontal::center;
    Vertical vertical = Vertical::center;
    bool operator==(const ThumbnailAlignment&) const = default;
};

struct ThumbnailRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ThumbnailRect&) const = default;
};

namespace TimelineArtworkThumbnailGeometry {

inline constexpr double backdropBlurRadius = 18;
inline constexpr double backdropScale = 1.08;
inline constexpr double veilOpacity = 0.10;
inline constexpr double placeholderDotSpacing = 18;
inline constexpr double placeholderDotRadius = 1.6;
inline constexpr double plateOpacity = 0.05;

// Width over height of the stored image size; 1 when either side is below 1.
double aspectRatio(const Artwork& artwork);

// A rectangle of `width` × `height` placed in a frame by the alignment.
ThumbnailRect place(double width, double height, double frameWidth, double frameHeight, ThumbnailAlignment alignment);

// The picture scaled to cover the frame, keeping its ratio, placed by the alignment.
ThumbnailRect fill(double aspectRatio, double frameWidth, double frameHeight, ThumbnailAlignment alignment);

// The whole picture at the largest size of its ratio inside the frame; empty
// (0 × 0) when the frame or the ratio is not finite and positive.
ThumbnailRect fitted(double aspectRatio, double frameWidth, double frameHeight, ThumbnailAlignment alignment);

}  // namespace TimelineArtworkThumbnailGeometry
}  // namespace ovra
