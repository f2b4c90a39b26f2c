#pragma once
// Reading and writing an ArtworkAttributeGuide and its bearers as JSON, as
// stored in the attribute-guides file.

#include "content/ArtworkAttributeGuide.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
ArtworkAttributeGuide::Bearer fromJson<ArtworkAttributeGuide::Bearer>(const json::Value& value);
json::OrderedJson toJson(const ArtworkAttributeGuide::Bearer& record);

template <>
ArtworkAttributeGuide fromJson<ArtworkAttributeGuide>(const json::Value& value);
json::OrderedJson toJson(const ArtworkAttributeGuide& record);

}  // namespace ovra
