#pragma once
// The zoom and pan of the historical image inspector, and the geometry that
// keeps it valid: the image fitted into a viewport, zoomed 1x to 8x about a
// point, moved only as far as it still covers the viewport, and the pixel
// width at which to request the detailed image. Pure values throughout.
//
// Coordinates are viewport points, origin top-left, y downward. The image is
// drawn centred at its fitted size x scale, then moved by the offset.

#include <cstdint>
#include <optional>

namespace ovra {

struct InspectionSize {
    double width = 0;
    double height = 0;
    bool operator==(const InspectionSize&) const = default;
};

struct InspectionPoint {
    double x = 0;
    double y = 0;
    bool operator==(const InspectionPoint&) const = default;
};

class HistoricalImageInspection {
public:
    static constexpr double maximumScale = 8.0;

    // A non-finite scale becomes 1, the scale is held to 1...8, and
    // non-finite offset components become 0.
    HistoricalImageInspection(double scale = 1, InspectionSize offset = {});

    double scale() const { return scale_; }
    InspectionSize offset() const { return offset_; }

    // The largest size of the ratio inside the container; (0, 0) for an
    // empty or non-finite container. A ratio that is not finite and positive
    // counts as 1.
    static InspectionSize fittedSize(double aspectRatio, InspectionSize container);

    // The offset held so that the zoomed image covers the viewport wherever
    // it is larger than it; centred at scale 1.
    HistoricalImageInspection constrained(InspectionSize viewport, double aspectRatio) const;
    // Zoomed about the anchor (the viewport's centre when none), keeping the
    // image point under it in place, then constrained.
    HistoricalImageInspection zoomed(double factor, std::optional<InspectionPoint> anchor, InspectionSize viewport,
                                     double aspectRatio) const;
    HistoricalImageInspection panned(InspectionSize translation, InspectionSize viewport, double aspectRatio) const;

    // 1280 without a positive size; otherwise the width whose longest side
    // is at most 4096, at least 1.
    static int targetPixelWidth(std::int64_t imageWidth, std::int64_t imageHeight);

    bool operator==(const HistoricalImageInspection&) const = default;

private:
    double scale_ = 1;
    InspectionSize offset_;
};

}  // namespace ovra
