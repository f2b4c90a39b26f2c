#pragma once
// The language every displayed text is produced in.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/Enum.hpp"

namespace ovra {

enum class AppLanguage { english, japanese };

template <>
struct EnumTraits<AppLanguage> {
    static constexpr std::array<std::pair<AppLanguage, std::string_view>, 2> cases{{
        {AppLanguage::english, "en"},
        {AppLanguage::japanese, "ja"},
    }};
};

// The locale identifier of the language: "en_US" or "ja_JP".
std::string_view localeIdentifier(AppLanguage language);

// ", " in English, "、" in Japanese.
std::string_view listSeparator(AppLanguage language);

// The present parts, trimmed of white space, without the blank ones, joined
// with the language's list separator; nothing when no part remains.
std::optional<std::string> joiningList(AppLanguage language, const std::vector<std::optional<std::string>>& parts);

}  // namespace ovra
