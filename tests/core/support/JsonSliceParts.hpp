#pragma once
// Two members of a document read whole and read in slices, each entry written
// out in one canonical form, so that the two readings can be compared. Shared
// by the slice tests and the slice fuzz harness.

#include <string>
#include <string_view>
#include <vector>

#include "support/Json.hpp"

namespace ovra::fixtures {

// A value written out in one canonical form.
inline std::string canonicalText(const json::Value& value) {
    if (value.isNull()) return "null";
    if (value.isString()) return "\"" + value.string() + "\"";
    if (value.isArray()) {
        std::string out = "[";
        value.array().forEach([&](std::size_t, const json::Value& element) { out += canonicalText(element) + ","; });
        return out + "]";
    }
    if (value.isObject()) {
        std::string out = "{";
        value.object().forEach([&](std::string_view key, const json::Value& member) {
            out += std::string(key) + ":" + canonicalText(member) + ",";
        });
        return out + "}";
    }
    const std::string type = value.typeName();
    if (type == "boolean") return value.boolean() ? "true" : "false";
    if (type == "integer") return std::to_string(value.int64());
    return std::to_string(value.number());
}

// The members "items" (an array) and "names" (an object) of a document,
// each entry in canonical form.
struct JsonSliceParts {
    std::vector<std::string> items;
    std::vector<std::string> names;
    bool operator==(const JsonSliceParts&) const = default;

    // From the whole document.
    static JsonSliceParts whole(const json::Value& root) {
        const json::Object object = root.object();
        JsonSliceParts parts;
        parts.items = object.list("items", [](const json::Value& v) { return canonicalText(v); });
        object.decode("names", [&](const json::Value& v) {
            v.object().forEach([&](std::string_view key, const json::Value& member) {
                parts.names.push_back(std::string(key) + "=" + canonicalText(member));
            });
            return 0;
        });
        return parts;
    }

    // From the document read in slices.
    static JsonSliceParts pieces(json::PiecewiseObject& root) {
        JsonSliceParts parts;
        parts.items = root.list("items", [](const json::Value& v) { return canonicalText(v); });
        root.forEachMember("names", [&](std::string_view key, const json::Value& member) {
            parts.names.push_back(std::string(key) + "=" + canonicalText(member));
        });
        return parts;
    }
};

}  // namespace ovra::fixtures
