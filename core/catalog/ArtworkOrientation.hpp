#pragma once
// The shape of an artwork's image.

#include <array>
#include <string_view>
#include <utility>

#include "support/Enum.hpp"

namespace ovra {

enum class ArtworkOrientation { landscape, square, portrait };

template <>
struct EnumTraits<ArtworkOrientation> {
    static constexpr std::array<std::pair<ArtworkOrientation, std::string_view>, 3> cases{{
        {ArtworkOrientation::landscape, "landscape"},
        {ArtworkOrientation::square, "square"},
        {ArtworkOrientation::portrait, "portrait"},
    }};
};

// Landscape above 1.1, portrait below 0.9, square otherwise (both bounds and
// a ratio that is not a number included).
ArtworkOrientation orientationForAspectRatio(double aspectRatio);

}  // namespace ovra
