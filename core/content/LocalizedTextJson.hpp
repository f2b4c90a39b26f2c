#pragma once
// Reading and writing a LocalizedText as JSON, as every curated content file
// stores it.

#include "content/LocalizedText.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
LocalizedText fromJson<LocalizedText>(const json::Value& value);
json::OrderedJson toJson(const LocalizedText& record);

}  // namespace ovra
