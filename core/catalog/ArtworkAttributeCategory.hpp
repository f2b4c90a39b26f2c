#pragma once
// The three groups of iconographic attributes.

#include <array>
#include <string_view>
#include <utility>

#include "catalog/AppLanguage.hpp"
#include "support/Enum.hpp"

namespace ovra {

enum class ArtworkAttributeCategory { object, creature, nature };

template <>
struct EnumTraits<ArtworkAttributeCategory> {
    static constexpr std::array<std::pair<ArtworkAttributeCategory, std::string_view>, 3> cases{{
        {ArtworkAttributeCategory::object, "object"},
        {ArtworkAttributeCategory::creature, "creature"},
        {ArtworkAttributeCategory::nature, "nature"},
    }};
};

// The English name.
std::string_view displayName(ArtworkAttributeCategory value);
// The name in the given language.
std::string_view displayName(ArtworkAttributeCategory value, AppLanguage language);

}  // namespace ovra
