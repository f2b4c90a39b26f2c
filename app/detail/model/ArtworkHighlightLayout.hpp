#pragma once
// Where the highlight markers of an artwork sit: the aspect-fit rectangle of
// the image in the marker layer, and each marker's centre kept far enough
// inside it that the whole hit target stays on the picture.

#include <optional>
#include <string>
#include <vector>

#include "content/ArtworkHighlight.hpp"

namespace ovra {

struct HighlightPoint {
    double x = 0;
    double y = 0;
    bool operator==(const HighlightPoint&) const = default;
};

class ArtworkHighlightLayout {
public:
    static constexpr double hitTarget = 44;
    static constexpr double markerDiameter = 22;
    static constexpr double pulseStagger = 0.55;  // seconds per marker

    // The image's rectangle in a container of `width` × `height`; empty (at
    // the origin) for a container without area.
    static ArtworkHighlightLayout resolved(double width, double height, double imageAspectRatio);

    // The marker's centre: the highlight's point on the image, clamped so a
    // target of `targetWidth` × `targetHeight` stays inside the image.
    // Nothing for a point that is not a finite number.
    std::optional<HighlightPoint> point(const ArtworkHighlight& highlight, double targetWidth = hitTarget,
                                        double targetHeight = hitTarget) const;

    double x() const { return x_; }
    double y() const { return y_; }
    double width() const { return width_; }
    double height() const { return height_; }

    // "2 / 5" for the second of five; nothing with fewer than two.
    static std::optional<std::string> positionLabel(int index, int totalCount);
    // Seconds after which the marker at `index` starts pulsing.
    static double pulsePhaseOffset(int index) { return index * pulseStagger; }

private:
    double x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

}  // namespace ovra
