#pragma once
// Reads what can still be read from a damaged preferences file: a flat JSON
// object whose entries are taken one at a time, so that a trailing comma, a
// cut-off end or one mangled value costs only the entries it touches. An
// array cut off part-way (the likes are one) keeps its complete strings.

#include <string_view>

#include <nlohmann/json.hpp>

namespace ovra::PreferencesSalvage {

// The readable entries, in file order (a key written twice keeps its last
// value). Values nested deeper than `maximumDepth` are dropped. Empty when
// the bytes do not start a JSON object.
nlohmann::ordered_json readableEntries(std::string_view bytes, int maximumDepth);

}  // namespace ovra::PreferencesSalvage
