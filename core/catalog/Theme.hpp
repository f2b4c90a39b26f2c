#pragma once
// The subject themes of an artwork, stored by raw value.

#include <array>
#include <string_view>
#include <utility>

#include "catalog/AppLanguage.hpp"
#include "support/Enum.hpp"

namespace ovra {

enum class Theme {
    abstract,
    drawings,
    figurative,
    illustration,
    landscape,
    mythology,
    plantsAndAnimals,
    posters,
    religion,
    stillLife
};

template <>
struct EnumTraits<Theme> {
    static constexpr std::array<std::pair<Theme, std::string_view>, 10> cases{{
        {Theme::abstract, "abstract"},
        {Theme::drawings, "drawings"},
        {Theme::figurative, "figurative"},
        {Theme::illustration, "illustration"},
        {Theme::landscape, "landscape"},
        {Theme::mythology, "mythology"},
        {Theme::plantsAndAnimals, "plantsAndAnimals"},
        {Theme::posters, "posters"},
        {Theme::religion, "religion"},
        {Theme::stillLife, "stillLife"},
    }};
};

// The English name.
std::string_view displayName(Theme value);
// The name in the given language.
std::string_view displayName(Theme value, AppLanguage language);

}  // namespace ovra
