#pragma once
// Copies of historical images shipped with the core resources.

#include <filesystem>
#include <optional>

#include "content/HistoricalSourceImage.hpp"

namespace ovra::HistoricalSourceImageResources {

// The resource copy of the image in the core bundle's "BundledHistoricalImages"
// folder, or nothing when its file name is absent or unsafe, or the bundle has
// no such file.
std::optional<std::filesystem::path> bundledFileURL(const HistoricalSourceImage& image);

}  // namespace ovra::HistoricalSourceImageResources
