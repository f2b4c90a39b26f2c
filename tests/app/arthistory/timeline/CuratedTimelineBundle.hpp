#pragma once
// The shipped resource bundle of the source tree for the tests that use the
// curated timeline: the test program sits too deep in the build tree to
// find it on its own.

#include "support/OvraCoreResources.hpp"

namespace ovra::fixtures {

inline OvraCoreResources::ScopedOverride curatedTimelineBundle() {
    return OvraCoreResources::ScopedOverride(std::filesystem::path(OVRA_TESTS_DIR) / ".." / "resources" /
                                             "OvraCore_OvraCore.bundle");
}

}  // namespace ovra::fixtures
