#pragma once
// Feeds values one after another into one hash, in the order given.
// Enumerations with raw values are fed by their raw strings; an optional is
// fed as a presence marker (0 or 1) followed by its value; a list as its
// length followed by its elements.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Enum.hpp"

namespace ovra {

class Hasher {
public:
    template <class T>
    Hasher& combine(const T& value) {
        if constexpr (RawEnum<T>) {
            mix(std::hash<std::string_view>{}(rawValue(value)));
        } else {
            mix(std::hash<T>{}(value));
        }
        return *this;
    }

    template <class T>
    Hasher& combine(const std::optional<T>& value) {
        mix(value ? 1u : 0u);
        if (value) combine(*value);
        return *this;
    }

    template <class T>
    Hasher& combine(const std::vector<T>& values) {
        mix(values.size());
        for (const T& v : values) combine(v);
        return *this;
    }

    std::size_t value() const { return state_; }

private:
    void mix(std::size_t h) {
        // Boost-style combination widened to 64 bits.
        state_ ^= h + 0x9e3779b97f4a7c15ULL + (state_ << 12) + (state_ >> 4);
    }
    std::size_t state_ = 0;
};

}  // namespace ovra
