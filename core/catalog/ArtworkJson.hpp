#pragma once
// Reading and writing an Artwork as JSON, as stored in the catalog file.

#include "catalog/Artwork.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
Artwork fromJson<Artwork>(const json::Value& value);
json::OrderedJson toJson(const Artwork& record);

}  // namespace ovra
