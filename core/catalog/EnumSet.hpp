#pragma once
// A set of cases of a closed enumeration, kept as a bit set. Iteration and
// `members()` follow declaration order.

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "support/Enum.hpp"

namespace ovra {

// True when every case's underlying value is its position in declaration
// order, so the value can index a bit directly.
template <RawEnum E>
constexpr bool casesAreOrdinals() {
    std::size_t i = 0;
    for (const auto& entry : EnumTraits<E>::cases) {
        if (static_cast<std::size_t>(entry.first) != i) return false;
        ++i;
    }
    return true;
}

template <RawEnum E>
class EnumSet {
public:
    static constexpr std::size_t caseCount = EnumTraits<E>::cases.size();
    static_assert(caseCount <= 128, "EnumSet holds at most 128 cases");
    static_assert(casesAreOrdinals<E>(), "cases must be declared in order without explicit values");

    EnumSet() = default;
    EnumSet(std::initializer_list<E> values) {
        for (E value : values) insert(value);
    }

    bool contains(E value) const { return bits_.test(ordinal(value)); }
    void insert(E value) { bits_.set(ordinal(value)); }
    void erase(E value) { bits_.reset(ordinal(value)); }
    bool empty() const { return bits_.none(); }
    std::size_t size() const { return bits_.count(); }

    std::vector<E> members() const {
        std::vector<E> out;
        for (std::size_t i = 0; i < caseCount; ++i) {
            if (bits_.test(i)) out.push_back(static_cast<E>(i));
        }
        return out;
    }

    bool operator==(const EnumSet&) const = default;

private:
    static std::size_t ordinal(E value) { return static_cast<std::size_t>(value); }
    std::bitset<128> bits_;
};

}  // namespace ovra
