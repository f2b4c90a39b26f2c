#include "gallery/model/GalleryControlsArrangement.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

GalleryControlsArrangement GalleryControlsArrangement::make(const std::vector<Size>& sizes,
                                                            std::optional<double> availableWidth, double spacing) {
    const std::size_t n = sizes.size();
    double total = 0;
    for (const auto& s : sizes) total += s.width;
    if (n > 1) total += double(n - 1) * spacing;
    const double width = availableWidth && std::isfinite(*availableWidth) ? std::max(*availableWidth, 0.0) : total;

    GalleryControlsArrangement result;
    result.frames.reserve(n);
    if (total <= width) {
        double x = 0;
        double tallest = 0;
        for (const auto& s : sizes) {
            result.frames.push_back({x, 0, s.width, s.height});
            x += s.width + spacing;
            tallest = std::max(tallest, s.height);
        }
        result.size = {width, tallest};
        return result;
    }
    double y = 0;
    for (const auto& s : sizes) {
        result.frames.push_back({0, y, s.width, s.height});
        y += s.height + spacing;
    }
    result.size = {width, std::max(y - (n > 0 ? spacing : 0), 0.0)};
    return result;
}

}  // namespace ovra
