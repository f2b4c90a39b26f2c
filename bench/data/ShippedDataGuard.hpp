#pragma once
// What a benchmark over the shipped data does when that data is not there:
// it stops with an error instead of timing an empty catalog or timeline.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ovra::bench {

// What a benchmark reads from the shipped bundle.
struct ShippedDataNeeds {
    bool catalog = true;
    bool timeline = false;
};

// Why the shipped data a benchmark needs cannot be used (the bundle is
// missing, the catalog has no artworks, the curated timeline did not load),
// or nothing when it can.
std::optional<std::string> shippedDataProblem(ShippedDataNeeds needs);

// Prints "<program>: <problem>" to standard error and exits with status 2
// when shippedDataProblem(needs) names one.
void requireShippedData(std::string_view program, ShippedDataNeeds needs);

// The card count of the start-up probe's line "first-paint cards=N" in a
// program's output, or nothing when no such line was printed yet.
std::optional<std::size_t> firstPaintCards(std::string_view output);

// Prints "<program>: <problem>" to standard error and exits with status 2.
[[noreturn]] void stopForMissingData(std::string_view program, std::string_view problem);

}  // namespace ovra::bench
