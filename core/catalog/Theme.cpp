#include "catalog/Theme.hpp"

namespace ovra {
namespace {

// English and Japanese names, in declaration order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> names{{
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
    return displayName(value, AppLanguage::english);
}

std::string_view displayName(Theme value, AppLanguage language) {
    // Cases are numbered in declaration order.
    const auto index = static_cast<std::size_t>(value);
    if (index >= names.size()) return {};
    return language == AppLanguage::japanese ? names[index].second : names[index].first;
}

}  // namespace ovra
