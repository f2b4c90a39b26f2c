#pragma once
// Build settings of usage reporting (CMake: OVRA_USAGE_ENDPOINT_URL,
// OVRA_USAGE_DEFAULT_SHARING, the project version; Debug builds define
// OVRA_DEBUG_BUILD).

#include <string_view>

namespace ovra::usage {

// Empty: reports go nowhere and no connection is ever opened.
inline constexpr std::string_view productionEndpoint = OVRA_USAGE_ENDPOINT_URL;
inline constexpr bool defaultSharing = OVRA_USAGE_DEFAULT_SHARING;
inline constexpr std::string_view applicationVersion = OVRA_APPLICATION_VERSION;
#ifdef OVRA_DEBUG_BUILD
inline constexpr bool isDebugBuild = true;
#else
inline constexpr bool isDebugBuild = false;
#endif

}  // namespace ovra::usage
