#include "catalog/ArtworkOrientation.hpp"

namespace ovra {

ArtworkOrientation orientationForAspectRatio(double aspectRatio) {
    // Comparisons with NaN are false, so NaN falls through to square.
    if (aspectRatio > 1.1) return ArtworkOrientation::landscape;
    if (aspectRatio < 0.9) return ArtworkOrientation::portrait;
    return ArtworkOrientation::square;
}

}  // namespace ovra
