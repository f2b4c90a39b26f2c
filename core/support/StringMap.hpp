#pragma once
// Hash maps keyed by identifiers that can be searched with a string_view.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ovra {

struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

template <class V>
using StringMap = std::unordered_map<std::string, V, TransparentStringHash, std::equal_to<>>;

// The value of `key`, or nullptr.
template <class V>
const V* findIn(const StringMap<V>& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace ovra
