#pragma once
// Reading and writing a DayDate as JSON, as stored in the catalog file.

#include "catalog/DayDate.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
DayDate fromJson<DayDate>(const json::Value& value);
json::OrderedJson toJson(const DayDate& record);

}  // namespace ovra
