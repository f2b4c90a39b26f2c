// Reading a document in slices against reading it whole: the same values, or
// the same error with the same key path, and the bytes left as they were.

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.hpp"
#include "support/Json.hpp"

using namespace ovra;

namespace {

std::string render(const json::Value& value) {
    if (value.isNull()) return "null";
    if (value.isString()) return "\"" + value.string() + "\"";
    if (value.isArray()) {
        std::string out = "[";
        value.array().forEach([&](std::size_t, const json::Value& element) { out += render(element) + ","; });
        return out + "]";
    }
    if (value.isObject()) {
        std::string out = "{";
        value.object().forEach([&](std::string_view key, const json::Value& member) {
            out += std::string(key) + ":" + render(member) + ",";
        });
        return out + "}";
    }
    const std::string type = value.typeName();
    if (type == "boolean") return value.boolean() ? "true" : "false";
    if (type == "integer") return std::to_string(value.int64());
    return std::to_string(value.number());
}

struct Parts {
    std::vector<std::string> items;
    std::vector<std::string> names;
    bool operator==(const Parts&) const = default;
};

Parts whole(const json::Value& root) {
    const json::Object object = root.object();
    Parts parts;
    parts.items = object.list("items", [](const json::Value& v) { return render(v); });
    object.decode("names", [&](const json::Value& v) {
        v.object().forEach([&](std::string_view key, const json::Value& member) {
            parts.names.push_back(std::string(key) + "=" + render(member));
        });
        return 0;
    });
    return parts;
}

Parts pieces(json::PiecewiseObject& root) {
    Parts parts;
    parts.items = root.list("items", [](const json::Value& v) { return render(v); });
    root.forEachMember("names", [&](std::string_view key, const json::Value& member) {
        parts.names.push_back(std::string(key) + "=" + render(member));
    });
    return parts;
}

struct Outcome {
    std::optional<Parts> parts;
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
    const Outcome expected = outcomeOf([&] { return json::decode(text, whole); });
    for (std::size_t slice : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
        PaddedBytes bytes(text.size());
        if (!text.empty()) std::memcpy(bytes.data(), text.data(), text.size());
        json::Parser parser;
        const Outcome sliced = outcomeOf([&] { return json::decodePiecewise(bytes, parser, pieces, whole, slice); });
        fuzz::require(sliced == expected, "slices read what the whole document holds");
        fuzz::require(bytes.view() == text, "the bytes are restored");
    }
    return 0;
}
