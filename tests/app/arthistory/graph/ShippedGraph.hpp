#pragma once
// The graph screen's widget tests run on the shipped art-history document:
// the test program lies too deep in the build tree to find the source tree's
// resources itself, so the bundle is named before anything reads it.

#include <memory>
#include <string>

#include "support/OvraCoreResources.hpp"

namespace ovra::fixtures {

inline void useShippedResources() {
    static const bool installed = [] {
        OvraCoreResources::setBundleOverride(std::make_shared<const ResourceBundle>(
            std::string(OVRA_TESTS_DIR) + "/../resources/OvraCore_OvraCore.bundle"));
        return true;
    }();
    (void)installed;
}

}  // namespace ovra::fixtures
