#pragma once
// The rights under which an artwork's image may be shown.

#include <array>
#include <string_view>
#include <utility>

#include "support/Enum.hpp"

namespace ovra {

enum class ArtworkLicense { publicDomain, cc0, ccBy4, ccBySa3, ccBySa4 };

template <>
struct EnumTraits<ArtworkLicense> {
    static constexpr std::array<std::pair<ArtworkLicense, std::string_view>, 5> cases{{
        {ArtworkLicense::publicDomain, "publicDomain"},
        {ArtworkLicense::cc0, "cc0"},
        {ArtworkLicense::ccBy4, "ccBy4"},
        {ArtworkLicense::ccBySa3, "ccBySa3"},
        {ArtworkLicense::ccBySa4, "ccBySa4"},
    }};
};

}  // namespace ovra
