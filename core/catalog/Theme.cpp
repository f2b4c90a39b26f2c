#include "catalog/Theme.hpp"

#include "catalog/LocalizedNames.hpp"

namespace ovra {
namespace {

// English and Japanese names, in declaration order.
constexpr LocalizedNames<10> names{{
    {"Abstract", "抽象"},
    {"Drawings", "素描"},
    {"Figurative", "人物"},
    {"Illustration", "イラストレーション"},
    {"Landscape", "風景"},
    {"Mythology", "神話"},
    {"Plants & Animals", "動植物"},
    {"Posters", "ポスター"},
    {"Religion", "宗教"},
    {"Still Life", "静物"},
}};

}  // namespace

std::string_view displayName(Theme value) {
    return localizedName(names, static_cast<std::size_t>(value), AppLanguage::english);
}

std::string_view displayName(Theme value, AppLanguage language) {
    return localizedName(names, static_cast<std::size_t>(value), language);
}

}  // namespace ovra
