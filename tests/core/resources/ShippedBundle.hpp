#pragma once

#include <filesystem>
#include <string>

#include "support/OvraCoreResources.hpp"

namespace ovra::fixtures {

// The resource bundle as it ships, in the source tree.
inline std::filesystem::path shippedBundle() {
    return std::filesystem::path(OVRA_TESTS_DIR).parent_path() / "resources" /
           std::string(ResourceBundle::directoryName);
}

}  // namespace ovra::fixtures
