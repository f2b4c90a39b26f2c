#pragma once
// Reading and writing a UnitRect as JSON, as the preferences store it.

#include "wallpaper/UnitRect.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

// Throws std::invalid_argument for a non-finite component.
template <>
UnitRect fromJson<UnitRect>(const json::Value& value);
json::OrderedJson toJson(const UnitRect& record);

}  // namespace ovra
