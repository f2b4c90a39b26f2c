#pragma once
// Reading and writing an ArtworkHighlight as JSON, as stored in the highlights
// file.

#include "content/ArtworkHighlight.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
ArtworkHighlight fromJson<ArtworkHighlight>(const json::Value& value);
json::OrderedJson toJson(const ArtworkHighlight& record);

}  // namespace ovra
