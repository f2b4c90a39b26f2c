#include "catalog/ArtworkAttributeCategory.hpp"

#include "catalog/LocalizedNames.hpp"

namespace ovra {
namespace {

// English and Japanese names, in declaration order.
constexpr LocalizedNames<3> categoryNames{{
    {"Objects", "持ちもの"},
    {"Creatures", "生きもの"},
    {"Nature & Plants", "自然と植物"},
}};

}  // namespace

std::string_view displayName(ArtworkAttributeCategory value) {
    return localizedName(categoryNames, static_cast<std::size_t>(value), AppLanguage::english);
}

std::string_view displayName(ArtworkAttributeCategory value, AppLanguage language) {
    return localizedName(categoryNames, static_cast<std::size_t>(value), language);
}

}  // namespace ovra
