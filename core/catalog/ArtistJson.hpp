#pragma once
// Reading and writing an Artist as JSON, as stored in the catalog file.

#include "catalog/Artist.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
Artist fromJson<Artist>(const json::Value& value);
json::OrderedJson toJson(const Artist& record);

}  // namespace ovra
