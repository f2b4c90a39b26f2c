#pragma once
// How the curated content loaders read their files from a resource bundle.

#include <string>
#include <string_view>

#include "support/OvraCoreResources.hpp"

namespace ovra::content {

// The whole content of the resource `name` with the extension "json". A
// missing file (or an absent bundle) fails with
// CatalogError::resourceNotFound; a read error is passed on unchanged.
std::string readJsonResource(const ResourceBundle& bundle, std::string_view name);

}  // namespace ovra::content
