#include "catalog/ArtworkAttribute.hpp"

#include "catalog/LocalizedNames.hpp"

namespace ovra {
namespace {

// English and Japanese names, in declaration order.
constexpr LocalizedNames<74> names{{
    {"Book", "書物"},
    {"Key", "鍵"},
    {"Mirror", "鏡"},
    {"Scythe & Sickle", "鎌"},
    {"Compasses", "コンパス"},
    {"Hammer & Anvil", "金槌と金床"},
    {"Wheel", "車輪"},
    {"Purse", "財布"},
    {"Coin", "硬貨"},
    {"Flag & Banner", "旗"},
    {"Axe", "斧"},
    {"Spear & Halberd", "矛槍"},
    {"Scales", "天秤"},
    {"Bow & Arrow", "弓矢"},
    {"Sword", "剣"},
    {"Knife", "小刀"},
    {"Armour", "甲冑"},
    {"Chariot", "戦車"},
    {"Railway", "鉄道"},
    {"Ship", "船"},
    {"Heart", "心臓"},
    {"Eye", "眼"},
    {"Severed Head", "生首"},
    {"Breast", "乳房"},
    {"Flayed Skin", "皮"},
    {"Hair", "髪"},
    {"Skull", "髑髏"},
    {"Umbrella & Parasol", "傘"},
    {"Sandal", "サンダル"},
    {"Jewel", "宝石"},
    {"Staff", "杖"},
    {"Jar & Vase", "壺"},
    {"Cross", "十字架"},
    {"Cup & Chalice", "杯と聖杯"},
    {"Crown", "冠"},
    {"Candle", "蝋燭"},
    {"Musical Instrument", "楽器"},
    {"Deer", "鹿"},
    {"Hare", "兎"},
    {"Ox & Cow", "牛"},
    {"Pig", "豚"},
    {"Sheep", "羊"},
    {"Cat", "猫"},
    {"Monkey", "猿"},
    {"Horse & Donkey", "馬とロバ"},
    {"Lion", "ライオン"},
    {"Ermine", "白貂"},
    {"Goat", "山羊"},
    {"Dove", "鳩"},
    {"Cock & Hen", "鶏"},
    {"Eagle", "鷲"},
    {"Peacock", "孔雀"},
    {"Swan", "白鳥"},
    {"Serpent", "蛇"},
    {"Dragon", "竜"},
    {"Unicorn", "一角獣"},
    {"Butterfly", "蝶"},
    {"Bee", "蜂"},
    {"Fly", "蝿"},
    {"Fish", "魚"},
    {"Whale", "鯨"},
    {"Rainbow", "虹"},
    {"Moon", "月"},
    {"Lightning", "雷"},
    {"Rain", "雨"},
    {"Lily & Iris", "ユリとアイリス"},
    {"Rose", "薔薇"},
    {"Apple", "林檎"},
    {"Grapes & Bread", "ブドウとパン"},
    {"Shell", "貝殻"},
    {"Spring & Fountain", "泉"},
    {"Pomegranate", "ザクロ"},
    {"Palm", "棕櫚"},
    {"Olive", "オリーブ"},
}};

}  // namespace

std::string_view displayName(ArtworkAttribute value) {
    return localizedName(names, static_cast<std::size_t>(value), AppLanguage::english);
}

std::string_view displayName(ArtworkAttribute value, AppLanguage language) {
    return localizedName(names, static_cast<std::size_t>(value), language);
}

ArtworkAttributeCategory category(ArtworkAttribute attribute) {
    // The groups are contiguous blocks of the declaration order.
    const auto index = static_cast<std::size_t>(attribute);
    if (index <= static_cast<std::size_t>(ArtworkAttribute::musicalInstrument)) return ArtworkAttributeCategory::object;
    if (index <= static_cast<std::size_t>(ArtworkAttribute::whale)) return ArtworkAttributeCategory::creature;
    return ArtworkAttributeCategory::nature;
}

std::vector<ArtworkAttribute> attributes(ArtworkAttributeCategory group) {
    std::vector<ArtworkAttribute> out;
    for (const auto& [attribute, raw] : EnumTraits<ArtworkAttribute>::cases) {
        if (category(attribute) == group) out.push_back(attribute);
    }
    return out;
}

}  // namespace ovra
