#pragma once
// The iconographic attributes visible in an artwork, stored by raw value.

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtworkAttributeCategory.hpp"
#include "support/Enum.hpp"

namespace ovra {

// Grouped into ArtworkAttributeCategory blocks: objects, creatures, nature.
enum class ArtworkAttribute {
    book,
    key,
    mirror,
    scythe,
    compass,
    hammerAndAnvil,
    wheel,
    purse,
    coin,
    flag,
    axe,
    halberd,
    scales,
    bowAndArrow,
    sword,
    knife,
    armour,
    chariot,
    railway,
    ship,
    heart,
    eye,
    severedHead,
    breast,
    flayedSkin,
    hair,
    skull,
    umbrella,
    sandal,
    jewel,
    staff,
    jar,
    cross,
    chalice,
    crown,
    candle,
    musicalInstrument,
    deer,
    hare,
    ox,
    pig,
    sheep,
    cat,
    monkey,
    horseAndDonkey,
    lion,
    ermine,
    goat,
    dove,
    cock,
    eagle,
    peacock,
    swan,
    serpent,
    dragon,
    unicorn,
    butterfly,
    bee,
    fly,
    fish,
    whale,
    rainbow,
    moon,
    lightning,
    rain,
    lilyAndIris,
    rose,
    apple,
    grapesAndBread,
    shell,
    spring,
    pomegranate,
    palm,
    olive
};

template <>
struct EnumTraits<ArtworkAttribute> {
    static constexpr std::array<std::pair<ArtworkAttribute, std::string_view>, 74> cases{{
        {ArtworkAttribute::book, "book"},
        {ArtworkAttribute::key, "key"},
        {ArtworkAttribute::mirror, "mirror"},
        {ArtworkAttribute::scythe, "scythe"},
        {ArtworkAttribute::compass, "compass"},
        {ArtworkAttribute::hammerAndAnvil, "hammerAndAnvil"},
        {ArtworkAttribute::wheel, "wheel"},
        {ArtworkAttribute::purse, "purse"},
        {ArtworkAttribute::coin, "coin"},
        {ArtworkAttribute::flag, "flag"},
        {ArtworkAttribute::axe, "axe"},
        {ArtworkAttribute::halberd, "halberd"},
        {ArtworkAttribute::scales, "scales"},
        {ArtworkAttribute::bowAndArrow, "bowAndArrow"},
        {ArtworkAttribute::sword, "sword"},
        {ArtworkAttribute::knife, "knife"},
        {ArtworkAttribute::armour, "armour"},
        {ArtworkAttribute::chariot, "chariot"},
        {ArtworkAttribute::railway, "railway"},
        {ArtworkAttribute::ship, "ship"},
        {ArtworkAttribute::heart, "heart"},
        {ArtworkAttribute::eye, "eye"},
        {ArtworkAttribute::severedHead, "severedHead"},
        {ArtworkAttribute::breast, "breast"},
        {ArtworkAttribute::flayedSkin, "flayedSkin"},
        {ArtworkAttribute::hair, "hair"},
        {ArtworkAttribute::skull, "skull"},
        {ArtworkAttribute::umbrella, "umbrella"},
        {ArtworkAttribute::sandal, "sandal"},
        {ArtworkAttribute::jewel, "jewel"},
        {ArtworkAttribute::staff, "staff"},
        {ArtworkAttribute::jar, "jar"},
        {ArtworkAttribute::cross, "cross"},
        {ArtworkAttribute::chalice, "chalice"},
        {ArtworkAttribute::crown, "crown"},
        {ArtworkAttribute::candle, "candle"},
        {ArtworkAttribute::musicalInstrument, "musicalInstrument"},
        {ArtworkAttribute::deer, "deer"},
        {ArtworkAttribute::hare, "hare"},
        {ArtworkAttribute::ox, "ox"},
        {ArtworkAttribute::pig, "pig"},
        {ArtworkAttribute::sheep, "sheep"},
        {ArtworkAttribute::cat, "cat"},
        {ArtworkAttribute::monkey, "monkey"},
        {ArtworkAttribute::horseAndDonkey, "horseAndDonkey"},
        {ArtworkAttribute::lion, "lion"},
        {ArtworkAttribute::ermine, "ermine"},
        {ArtworkAttribute::goat, "goat"},
        {ArtworkAttribute::dove, "dove"},
        {ArtworkAttribute::cock, "cock"},
        {ArtworkAttribute::eagle, "eagle"},
        {ArtworkAttribute::peacock, "peacock"},
        {ArtworkAttribute::swan, "swan"},
        {ArtworkAttribute::serpent, "serpent"},
        {ArtworkAttribute::dragon, "dragon"},
        {ArtworkAttribute::unicorn, "unicorn"},
        {ArtworkAttribute::butterfly, "butterfly"},
        {ArtworkAttribute::bee, "bee"},
        {ArtworkAttribute::fly, "fly"},
        {ArtworkAttribute::fish, "fish"},
        {ArtworkAttribute::whale, "whale"},
        {ArtworkAttribute::rainbow, "rainbow"},
        {ArtworkAttribute::moon, "moon"},
        {ArtworkAttribute::lightning, "lightning"},
        {ArtworkAttribute::rain, "rain"},
        {ArtworkAttribute::lilyAndIris, "lilyAndIris"},
        {ArtworkAttribute::rose, "rose"},
        {ArtworkAttribute::apple, "apple"},
        {ArtworkAttribute::grapesAndBread, "grapesAndBread"},
        {ArtworkAttribute::shell, "shell"},
        {ArtworkAttribute::spring, "spring"},
        {ArtworkAttribute::pomegranate, "pomegranate"},
        {ArtworkAttribute::palm, "palm"},
        {ArtworkAttribute::olive, "olive"},
    }};
};

// The English name.
std::string_view displayName(ArtworkAttribute value);
// The name in the given language.
std::string_view displayName(ArtworkAttribute value, AppLanguage language);

// The group the attribute belongs to.
ArtworkAttributeCategory category(ArtworkAttribute attribute);
// The attributes of one group, in declaration order.
std::vector<ArtworkAttribute> attributes(ArtworkAttributeCategory category);

}  // namespace ovra
