#pragma once
// Closed enumerations with raw string values.
//
// An enumeration E opts in by specialising EnumTraits<E> with
//   static constexpr std::array<std::pair<E, std::string_view>, N> cases{...};
// listing every case in declaration order with its raw value.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovra {

template <class E>
struct EnumTraits;

template <class E>
concept RawEnum = requires {
    EnumTraits<E>::cases;
};

template <RawEnum E>
constexpr std::string_view rawValue(E value) {
    for (const auto& [c, raw] : EnumTraits<E>::cases) {
        if (c == value) return raw;
    }
    return {};
}

template <RawEnum E>
constexpr std::optional<E> enumFromRaw(std::string_view raw) {
    for (const auto& [c, r] : EnumTraits<E>::cases) {
        if (r == raw) return c;
    }
    return std::nullopt;
}

template <RawEnum E>
std::vector<E> allCases() {
    std::vector<E> out;
    out.reserve(EnumTraits<E>::cases.size());
    for (const auto& [c, raw] : EnumTraits<E>::cases) out.push_back(c);
    return out;
}

// Position of a case in declaration order.
template <RawEnum E>
constexpr std::size_t caseIndex(E value) {
    std::size_t i = 0;
    for (const auto& [c, raw] : EnumTraits<E>::cases) {
        if (c == value) return i;
        ++i;
    }
    return i;
}

}  // namespace ovra
