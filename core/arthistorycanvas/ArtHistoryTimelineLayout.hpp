#pragma once
// Sizing of the timeline's pictures.

#include <cstdint>

namespace ovra {

struct ArtHistoryTimelineLayout {
    struct Size {
        double width = 0;
        double height = 0;
        bool operator==(const Size&) const = default;
    };

    // The pixel width to request for a picture shown `pointWidth` points wide;
    // never below `minimum` and never below 1.
    static std::int64_t previewPixelWidth(double pointWidth, double displayScale, std::int64_t minimum);

    // The largest size of the artwork's aspect ratio inside the container;
    // (0, 0) when an input is not finite or not positive.
    static Size fittedArtworkSize(double containerWidth, double containerHeight, double artworkAspectRatio);
};

}  // namespace ovra
