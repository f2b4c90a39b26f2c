#pragma once
// The two scopes of an artwork's context: the work itself and its era.

#include <array>
#include <string_view>
#include <utility>

#include "support/Enum.hpp"

namespace ovra {

enum class ArtworkContextScope { work, era };

template <>
struct EnumTraits<ArtworkContextScope> {
    static constexpr std::array<std::pair<ArtworkContextScope, std::string_view>, 2> cases{{
        {ArtworkContextScope::work, "work"},
        {ArtworkContextScope::era, "era"},
    }};
};

}  // namespace ovra
