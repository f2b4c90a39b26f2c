#pragma once
// Reading and writing a Museum as JSON, as stored in the catalog file.

#include "catalog/Museum.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
Museum fromJson<Museum>(const json::Value& value);
json::OrderedJson toJson(const Museum& record);

}  // namespace ovra
