#pragma once
// Reading and writing an ArtworkContext and its lenses as JSON, as stored in
// the context files.

#include "content/ArtworkContext.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
ArtworkContext::Lens fromJson<ArtworkContext::Lens>(const json::Value& value);
json::OrderedJson toJson(const ArtworkContext::Lens& record);

template <>
ArtworkContext fromJson<ArtworkContext>(const json::Value& value);
json::OrderedJson toJson(const ArtworkContext& record);

}  // namespace ovra
