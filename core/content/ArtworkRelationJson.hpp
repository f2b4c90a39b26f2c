#pragma once
// Reading and writing an ArtworkRelation and its sources as JSON, as stored in
// the artwork-relations file.

#include "content/ArtworkRelation.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
ArtworkRelation::Source fromJson<ArtworkRelation::Source>(const json::Value& value);
json::OrderedJson toJson(const ArtworkRelation::Source& record);

template <>
ArtworkRelation fromJson<ArtworkRelation>(const json::Value& value);
json::OrderedJson toJson(const ArtworkRelation& record);

}  // namespace ovra
