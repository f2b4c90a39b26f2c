#pragma once
// The zoom and pan of the close-look viewer: the image seen through a round
// aperture, zoomed 1x to 5x and moved so that the aperture never leaves it.
// Every operation is pure and replaces degenerate numbers (NaN, infinities,
// negative lengths) by the defaults, so a state always keeps its invariants.

#include <cstdint>

namespace ovra {

struct MonocularSize {
    double width = 0;
    double height = 0;
    bool operator==(const MonocularSize&) const = default;
};

namespace ArtworkMonocularGeometry {

inline constexpr double minimumScale = 1;
inline constexpr double maximumScale = 5;
inline constexpr double initialScale = 2;
inline constexpr double maximumDiameter = 760;

// A length when finite and not negative, else 0.
double sanitisedLength(double value);

// The size the image is drawn at: its shorter side equals the diameter at
// scale 1.
MonocularSize renderedImageSize(double apertureDiameter, double artworkAspectRatio, double scale);

// The aperture of a container W x H: 96 points of the width and 180 of the
// height stay outside; never more than 760.
double apertureDiameter(double containerWidth, double containerHeight);

// The width of an artwork's image, as a ratio: width / height when both are
// positive, else 1.
double artworkAspectRatio(std::int64_t imageWidth, std::int64_t imageHeight);

// The pixel width to request so that 5x is sharp on a display of the given
// backing scale, never wider than the image itself (when its width is known).
// The backing scale is held to 1...16 and the width to the range of int.
int inspectionImageWidth(double apertureDiameter, double backingScale, std::int64_t artworkImageWidth);

// The zoom factor of one Ctrl+wheel step: 1 for a zero or non-finite delta,
// else 1 + delta x (0.012 precise, 0.12 otherwise), held to 0.5...1.5.
double scrollZoomFactor(double deltaY, bool precise);

// The vertical delta of a wheel event in the units scrollZoomFactor expects:
// pixels for precise devices (the angle / 8 when they give no pixels),
// notches (angle / 120) for the others.
double scrollDeltaY(double pixelDeltaY, double angleDeltaY, bool hasPixelDelta, bool precise);

}  // namespace ArtworkMonocularGeometry

struct ArtworkMonocularState {
    double scale = ArtworkMonocularGeometry::initialScale;
    MonocularSize offset;

    ArtworkMonocularState zoomed(double factor, double apertureDiameter, double artworkAspectRatio) const;
    ArtworkMonocularState panned(MonocularSize translation, double apertureDiameter, double artworkAspectRatio) const;

    // The percentage shown and spoken: scale x 100, rounded half away from 0.
    int percentage() const;

    bool operator==(const ArtworkMonocularState&) const = default;
};

}  // namespace ovra
