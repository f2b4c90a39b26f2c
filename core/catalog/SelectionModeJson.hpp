#pragma once
// Reading and writing a SelectionMode as JSON, as the preferences store it.

#include "catalog/SelectionMode.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

// An object with exactly one key, the case name, holding {"_0": raw} for
// movement and theme, {"artistId": id} for artist and {} otherwise.
// Keys that are no case names are ignored; any other number of case keys
// than one fails with "Invalid number of keys found, expected one.".
template <>
SelectionMode fromJson<SelectionMode>(const json::Value& value);
json::OrderedJson toJson(const SelectionMode& record);

}  // namespace ovra
