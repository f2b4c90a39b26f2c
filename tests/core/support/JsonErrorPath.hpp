#pragma once
// Checks that decoding fails with a JSON error at a given key path, as in
//   EXPECT_TRUE(failsAtKeyPath([&] { decode(text); }, "artworks[1].license"));

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "support/Json.hpp"

namespace ovra::fixtures {

// The JSON error `body` throws; nothing when it throws none.
template <class F>
std::optional<json::JsonError> jsonErrorOf(F&& body) {
    try {
        body();
    } catch (const json::JsonError& error) {
        return error;
    }
    return std::nullopt;
}

// With a `reason`, the error's reason must also be exactly that text.
template <class F>
::testing::AssertionResult failsAtKeyPath(F&& body, std::string_view path, std::string_view reason = {}) {
    const std::optional<json::JsonError> error = jsonErrorOf(body);
    if (!error) return ::testing::AssertionFailure() << "no JSON error (expected one at \"" << path << "\")";
    if (error->path() != path) {
        return ::testing::AssertionFailure()
               << "JSON error at \"" << error->path() << "\", expected \"" << path << "\": " << error->what();
    }
    if (!reason.empty() && error->reason() != reason) {
        return ::testing::AssertionFailure()
               << "JSON error at \"" << path << "\" says \"" << error->reason() << "\", expected \"" << reason << "\"";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace ovra::fixtures
