#pragma once
// Where the search field and the filter bar go: side by side when both fit
// in the width (top-aligned), otherwise one above the other (left-aligned).

#include <optional>
#include <vector>

namespace ovra {

struct GalleryControlsArrangement {
    struct Size {
        double width = 0;
        double height = 0;
        bool operator==(const Size&) const = default;
    };
    struct Frame {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        bool operator==(const Frame&) const = default;
    };

    std::vector<Frame> frames;
    Size size;

    // Ideal sizes of the children, the width available (none or infinite:
    // as wide as one row needs) and the spacing between them.
    static GalleryControlsArrangement make(const std::vector<Size>& sizes, std::optional<double> availableWidth,
                                           double spacing);
};

}  // namespace ovra
