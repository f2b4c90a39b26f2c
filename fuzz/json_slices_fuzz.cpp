// Reading a document in slices against reading it whole: the same values, or
// the same error with the same key path, and the bytes left as they were.

#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.hpp"
#include "core/support/JsonSliceParts.hpp"
#include "support/Json.hpp"

using namespace ovra;

namespace {

using ovra::fixtures::JsonSliceParts;

struct Outcome {
    std::optional<JsonSliceParts> parts;
    std::string error;
    bool operator==(const Outcome&) const = default;
};

template <class F>
Outcome outcomeOf(F&& read) {
    Outcome outcome;
    try {
        outcome.parts = read();
    } catch (const json::JsonError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::bytes(data, size);
    const Outcome expected = outcomeOf([&] { return json::decode(text, JsonSliceParts::whole); });
    for (std::size_t slice : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
        PaddedBytes bytes = PaddedBytes::copyOf(text);
        json::Parser parser;
        const Outcome sliced = outcomeOf(
            [&] { return json::decodePiecewise(bytes, parser, JsonSliceParts::pieces, JsonSliceParts::whole, slice); });
        fuzz::require(sliced == expected, "slices read what the whole document holds");
        fuzz::require(bytes.view() == text, "the bytes are restored");
    }
    return 0;
}
