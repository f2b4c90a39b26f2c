#pragma once
// How often the desktop picture rotates.

#include <array>
#include <string_view>
#include <utility>

#include "catalog/AppLanguage.hpp"
#include "support/Enum.hpp"

namespace ovra {

enum class RotationFrequency { off, daily };

template <>
struct EnumTraits<RotationFrequency> {
    static constexpr std::array<std::pair<RotationFrequency, std::string_view>, 2> cases{{
        {RotationFrequency::off, "off"},
        {RotationFrequency::daily, "daily"},
    }};
};

// "Off"/"Daily" in English, "オフ"/"毎日" in Japanese.
std::string_view displayName(RotationFrequency frequency, AppLanguage language = AppLanguage::english);

}  // namespace ovra
