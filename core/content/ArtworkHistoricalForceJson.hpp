#pragma once
// Reading and writing an ArtworkHistoricalForce as JSON, as stored in the
// historical-forces file.

#include "content/ArtworkHistoricalForce.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
ArtworkHistoricalForce fromJson<ArtworkHistoricalForce>(const json::Value& value);
json::OrderedJson toJson(const ArtworkHistoricalForce& record);

}  // namespace ovra
