#pragma once
// Reading and writing a HistoricalSourceImage as JSON, as the curated content
// files store it.

#include "content/HistoricalSourceImage.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
HistoricalSourceImage fromJson<HistoricalSourceImage>(const json::Value& value);
json::OrderedJson toJson(const HistoricalSourceImage& record);

}  // namespace ovra
