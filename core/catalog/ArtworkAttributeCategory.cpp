#include "catalog/ArtworkAttributeCategory.hpp"

namespace ovra {
namespace {

// English and Japanese names, in declaration order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> names{{
    {"Objects", "持ちもの"},
    {"Creatures", "生きもの"},
    {"Nature & Plants", "自然と植物"},
}};

}  // namespace

std::string_view displayName(ArtworkAttributeCategory value) {
    return displayName(value, AppLanguage::english);
}

std::string_view displayName(ArtworkAttributeCategory value, AppLanguage language) {
    // Cases are numbered in declaration order.
    const auto index = static_cast<std::size_t>(value);
    if (index >= names.size()) return {};
    return language == AppLanguage::japanese ? names[index].second : names[index].first;
}

}  // namespace ovra
