#include "catalog/Movement.hpp"

#include "catalog/LocalizedNames.hpp"

namespace ovra {
namespace {

// English and Japanese names, in declaration order.
constexpr LocalizedNames<19> names{{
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
    return localizedName(names, static_cast<std::size_t>(value), AppLanguage::english);
}

std::string_view displayName(Movement value, AppLanguage language) {
    return localizedName(names, static_cast<std::size_t>(value), language);
}

}  // namespace ovra
