#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/Json.hpp"

namespace ovra::looking_testing {

// Runs `decode` and expects it to fail with a JSON error at `path` (and, when
// given, with exactly `reason`).
template <class F>
void expectJsonErrorAt(F&& decode, std::string_view path, std::string_view reason = {}) {
    try {
        decode();
        ADD_FAILURE() << "expected a JSON error at \"" << path << "\"";
    } catch (const json::JsonError& error) {
        EXPECT_EQ(error.path(), path) << error.what();
        if (!reason.empty()) {
            EXPECT_EQ(error.reason(), reason);
        }
    }
}

}  // namespace ovra::looking_testing
