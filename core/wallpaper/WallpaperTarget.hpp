#pragma once
// Where a new desktop picture goes.

#include <array>
#include <string_view>
#include <utility>

#include "support/Enum.hpp"

namespace ovra {

enum class WallpaperTarget { allDesktops, currentDesktop };

template <>
struct EnumTraits<WallpaperTarget> {
    static constexpr std::array<std::pair<WallpaperTarget, std::string_view>, 2> cases{{
        {WallpaperTarget::allDesktops, "allDesktops"},
        {WallpaperTarget::currentDesktop, "currentDesktop"},
    }};
};

}  // namespace ovra
