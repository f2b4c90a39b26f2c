#pragma once
// The art movement of an artwork: one per artwork, stored by raw value.

#include <array>
#include <string_view>
#include <utility>

#include "catalog/AppLanguage.hpp"
#include "support/Enum.hpp"

namespace ovra {

enum class Movement {
    renaissance,
    baroque,
    rococo,
    neoclassicism,
    romanticism,
    realism,
    preRaphaelite,
    academic,
    impressionism,
    postImpressionism,
    symbolism,
    artNouveau,
    expressionism,
    cubism,
    artDeco,
    chinesePainting,
    japanesePainting,
    koreanPainting,
    indianPainting
};

template <>
struct EnumTraits<Movement> {
    static constexpr std::array<std::pair<Movement, std::string_view>, 19> cases{{
        {Movement::renaissance, "renaissance"},
        {Movement::baroque, "baroque"},
        {Movement::rococo, "rococo"},
        {Movement::neoclassicism, "neoclassicism"},
        {Movement::romanticism, "romanticism"},
        {Movement::realism, "realism"},
        {Movement::preRaphaelite, "preRaphaelite"},
        {Movement::academic, "academic"},
        {Movement::impressionism, "impressionism"},
        {Movement::postImpressionism, "postImpressionism"},
        {Movement::symbolism, "symbolism"},
        {Movement::artNouveau, "artNouveau"},
        {Movement::expressionism, "expressionism"},
        {Movement::cubism, "cubism"},
        {Movement::artDeco, "artDeco"},
        {Movement::chinesePainting, "chinesePainting"},
        {Movement::japanesePainting, "japanesePainting"},
        {Movement::koreanPainting, "koreanPainting"},
        {Movement::indianPainting, "indianPainting"},
    }};
};

// The English name.
std::string_view displayName(Movement value);
// The name in the given language.
std::string_view displayName(Movement value, AppLanguage language);

}  // namespace ovra
