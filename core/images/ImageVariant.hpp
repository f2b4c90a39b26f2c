#pragma once
// Which rendition of an artwork image a caller wants.

#include <array>
#include <string_view>
#include <utility>

#include "support/Enum.hpp"

namespace ovra {

enum class ImageVariant {
    thumbnail,  // grid, list and small views; always 500 wide
    preview,    // the artwork detail image
    wallpaper,  // desktop picture and close inspection
    original,   // the source file as published
};

template <>
struct EnumTraits<ImageVariant> {
    static constexpr std::array<std::pair<ImageVariant, std::string_view>, 4> cases{{
        {ImageVariant::thumbnail, "thumbnail"},
        {ImageVariant::preview, "preview"},
        {ImageVariant::wallpaper, "wallpaper"},
        {ImageVariant::original, "original"},
    }};
};

}  // namespace ovra
