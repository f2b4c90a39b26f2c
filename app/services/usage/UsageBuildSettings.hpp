#pragma once
// Build settings of usage reporting (CMake: OVRA_USAGE_ENDPOINT_URL,
// OVRA_USAGE_DEFAULT_SHARING, the project version; Debug builds define
// OVRA_DEBUG_BUILD). Only UsageBuildSettings.cpp is compiled with them, so a
// changed setting rebuilds that one file.

#include <string_view>

namespace ovra::usage {

// Empty: reports go nowhere and no connection is ever opened.
extern const std::string_view productionEndpoint;
extern const bool defaultSharing;
extern const std::string_view applicationVersion;
extern const bool isDebugBuild;

}  // namespace ovra::usage
