#pragma once
// The language the user chooses in the settings.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "support/Enum.hpp"

namespace ovra {

enum class LanguagePreference { system, english, japanese };

template <>
struct EnumTraits<LanguagePreference> {
    static constexpr std::array<std::pair<LanguagePreference, std::string_view>, 3> cases{{
        {LanguagePreference::system, "system"},
        {LanguagePreference::english, "english"},
        {LanguagePreference::japanese, "japanese"},
    }};
};

// The language to show: the fixed choice, or for `system` Japanese exactly
// when the first preferred language tag begins with "ja" (case-sensitive).
AppLanguage resolved(LanguagePreference preference, const std::vector<std::string>& preferredLanguages);

// The name of the choice as the settings list it.
std::string_view displayName(LanguagePreference preference, AppLanguage language);

}  // namespace ovra
