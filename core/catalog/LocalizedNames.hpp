#pragma once
// English and Japanese names of a vocabulary, kept in declaration order.

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "catalog/AppLanguage.hpp"

namespace ovra {

template <std::size_t N>
using LocalizedNames = std::array<std::pair<std::string_view, std::string_view>, N>;

// The name of the case numbered `index` in declaration order.
template <std::size_t N>
constexpr std::string_view localizedName(const LocalizedNames<N>& names, std::size_t index, AppLanguage language) {
    if (index >= N) return {};
    return language == AppLanguage::japanese ? names[index].second : names[index].first;
}

}  // namespace ovra
