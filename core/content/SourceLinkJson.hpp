#pragma once
// Reading and writing a SourceLink as JSON, as the curated content files store
// it.

#include "content/SourceLink.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
SourceLink fromJson<SourceLink>(const json::Value& value);
json::OrderedJson toJson(const SourceLink& record);

}  // namespace ovra
