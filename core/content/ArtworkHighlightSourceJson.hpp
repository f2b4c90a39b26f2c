#pragma once
// Reading and writing an ArtworkHighlightSource as JSON, as stored in the
// highlights file.

#include "content/ArtworkHighlightSource.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
ArtworkHighlightSource fromJson<ArtworkHighlightSource>(const json::Value& value);
json::OrderedJson toJson(const ArtworkHighlightSource& record);

}  // namespace ovra
