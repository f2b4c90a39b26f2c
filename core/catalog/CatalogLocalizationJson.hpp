#pragma once
// Reading and writing a catalog overlay as JSON, as stored in the overlay files "catalog.<language code>.json".

#include "catalog/CatalogLocalization.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

template <>
CatalogLocalization::ArtworkStrings fromJson<CatalogLocalization::ArtworkStrings>(const json::Value& value);
json::OrderedJson toJson(const CatalogLocalization::ArtworkStrings& record);

template <>
CatalogLocalization::ArtistStrings fromJson<CatalogLocalization::ArtistStrings>(const json::Value& value);
json::OrderedJson toJson(const CatalogLocalization::ArtistStrings& record);

template <>
CatalogLocalization::LocalizedName fromJson<CatalogLocalization::LocalizedName>(const json::Value& value);
json::OrderedJson toJson(const CatalogLocalization::LocalizedName& record);

// The three objects "artworks", "artists" and "museums" are required.
// A repeated key keeps its first entry.
// Entries in identifier order, optional members only when present.
template <>
CatalogLocalization fromJson<CatalogLocalization>(const json::Value& value);
json::OrderedJson toJson(const CatalogLocalization& record);

}  // namespace ovra
