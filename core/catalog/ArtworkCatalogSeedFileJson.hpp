#pragma once
// Reading and writing the catalog file (its artists, museums and artworks)
// as JSON.

#include "catalog/ArtworkCatalog.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
ArtworkCatalog::SeedFile fromJson<ArtworkCatalog::SeedFile>(const json::Value& value);
json::OrderedJson toJson(const ArtworkCatalog::SeedFile& record);

}  // namespace ovra
