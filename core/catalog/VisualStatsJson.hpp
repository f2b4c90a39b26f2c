#pragma once
// Reading and writing a VisualStats as JSON, as stored in the catalog file.

#include "catalog/VisualStats.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
VisualStats fromJson<VisualStats>(const json::Value& value);
// Throws std::invalid_argument when a number is not finite.
json::OrderedJson toJson(const VisualStats& record);

}  // namespace ovra
