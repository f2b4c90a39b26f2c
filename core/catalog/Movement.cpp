#include "catalog/Movement.hpp"

namespace ovra {
namespace {

// English and Japanese names, in declaration order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> names{{
    {"Renaissance", "ルネサンス"},
    {"Baroque", "バロック"},
    {"Rococo", "ロココ"},
    {"Neoclassicism", "新古典主義"},
    {"Romanticism", "ロマン主義"},
    {"Realism", "写実主義"},
    {"Pre-Raphaelite", "ラファエル前派"},
    {"Academic Art", "アカデミック美術"},
    {"Impressionism", "印象派"},
    {"Post-Impressionism", "ポスト印象派"},
    {"Symbolism", "象徴主義"},
    {"Art Nouveau", "アール・ヌーヴォー"},
    {"Expressionism", "表現主義"},
    {"Cubism", "キュビスム"},
    {"Art Deco", "アール・デコ"},
    {"Chinese Painting", "中国絵画"},
    {"Japanese Painting", "日本絵画"},
    {"Korean Painting", "朝鮮絵画"},
    {"Indian Painting", "インド絵画"},
}};

}  // namespace

std::string_view displayName(Movement value) {
    return displayName(value, AppLanguage::english);
}

std::string_view displayName(Movement value, AppLanguage language) {
    // Cases are numbered in declaration order.
    const auto index = static_cast<std::size_t>(value);
    if (index >= names.size()) return {};
    return language == AppLanguage::japanese ? names[index].second : names[index].first;
}

}  // namespace ovra
