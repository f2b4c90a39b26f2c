#pragma once
// The stored choice between following the desktop and a fixed light or dark look.

#include <array>
#include <string_view>
#include <utility>

#include "support/Enum.hpp"

namespace ovra {

enum class AppearancePreference { system, light, dark };

template <>
struct EnumTraits<AppearancePreference> {
    static constexpr std::array<std::pair<AppearancePreference, std::string_view>, 3> cases{{
        {AppearancePreference::system, "system"},
        {AppearancePreference::light, "light"},
        {AppearancePreference::dark, "dark"},
    }};
};

}  // namespace ovra
