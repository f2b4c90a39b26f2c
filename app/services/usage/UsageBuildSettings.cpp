#include "services/usage/UsageBuildSettings.hpp"

namespace ovra::usage {

// Constant-initialised: other files' static objects may read them.
constinit const std::string_view productionEndpoint = OVRA_USAGE_ENDPOINT_URL;
constinit const bool defaultSharing = OVRA_USAGE_DEFAULT_SHARING;
constinit const std::string_view applicationVersion = OVRA_APPLICATION_VERSION;
#ifdef OVRA_DEBUG_BUILD
constinit const bool isDebugBuild = true;
#else
constinit const bool isDebugBuild = false;
#endif

}  // namespace ovra::usage
