#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/Json.hpp"
#include "core/support/JsonErrorPath.hpp"
#include "core/support/JsonSliceParts.hpp"

namespace {

using namespace ovra;

using ovra::fixtures::JsonSliceParts;

// Every slice size reads what the whole document holds, and leaves the bytes
// as they were.
void expectSlicesReadTheWholeDocument(const std::string& document) {
    const JsonSliceParts expected = json::decode(document, JsonSliceParts::whole);
    for (std::size_t slice :
         {std::size_t{1}, std::size_t{5}, std::size_t{16}, json::PiecewiseObject::defaultSliceBytes}) {
        SCOPED_TRACE(slice);
        PaddedBytes bytes = PaddedBytes::copyOf(document);
        json::Parser parser;
        json::PiecewiseObject root(bytes, parser, slice);
        EXPECT_EQ(root.size("items"), expected.items.size());
        EXPECT_EQ(JsonSliceParts::pieces(root), expected);
        EXPECT_NO_THROW(root.finish());
        EXPECT_EQ(bytes.view(), document) << "the bytes are restored";
    }
}

TEST(JsonPiecewise, SlicesReadWhatTheWholeDocumentHolds) {
    const std::vector<std::string> documents = {
        R"({"items":[],"names":{}})",
        R"({"items":[1],"names":{"a":2}})",
        " \n{ \"items\" : [ 1 , 2.5 , -3 , true , null , \"x\" ] , \"names\" : { \"a\" : [ ] , \"b\" : { } } } \n",
        // Strings holding quotes, backslashes, brackets and commas.
        R"({"items":["a\"b","c\\","d\\\"e","[,]{,}","\\\\",",","\u005d"],"names":{"k\"ey":"v,]","x\\":"}"}})",
        // Nested values, and unknown members before, between and after.
        R"({"skip":[1,[2,{"a":[3]}]],"items":[{"a":[1,{"b":"]"}],"c":{}},[[],[[]]],{"d":"\\\""}],"n":5,)"
        R"("names":{"first":{"x":[1,2]},"second":[{"y":","}],"first":3},"tail":{"z":null}})",
        // A byte-order mark, escaped and non-ASCII keys, and a key spelled with an escape.
        "\xEF\xBB\xBF{\"it\\u0065ms\":[\"caf\xC3\xA9\",\"\\u00e9\"],\"names\":{\"\xE6\x97\xA5\":1,\"e\\u0301\":2}}",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        expectSlicesReadTheWholeDocument(document);
    }
}

// The scan reads 64 bytes at a time: quotes, escapes, runs of backslashes,
// brackets and commas inside strings at every offset from a block boundary,
// and strings that run on over several blocks.
TEST(JsonPiecewise, SlicesReadWhatTheWholeDocumentHoldsAcrossBlockBoundaries) {
    for (std::size_t backslashes = 0; backslashes <= 3; ++backslashes) {
        std::string items;
        for (std::size_t shift = 0; shift < 70; ++shift) {
            std::string text = std::string(shift, 'x') + std::string(2 * backslashes, '\\') + "\\\"[,]{,}";
            if (shift % 7 == 0) text += std::string(150, ',') + "]]}}";
            items += (items.empty() ? "" : ",") + std::string("{\"t\":\"") + text + "\",\"n\":[" +
                     std::to_string(shift) + ",[]]}";
        }
        const std::string document = R"({"lead":")" + std::string(backslashes * 13, 'y') + R"(","items":[)" + items +
                                     R"(],"names":{"a\\":"\"","b":[",",{"c":"}"}]}})";
        SCOPED_TRACE(document.substr(0, 120));
        expectSlicesReadTheWholeDocument(document);
    }
}

// Whatever slices cannot read is read from the whole document: the result,
// or the error with its key path, is the same as for the whole document.
TEST(JsonPiecewise, AnythingUnexpectedIsReadFromTheWholeDocument) {
    const std::vector<std::string> documents = {
        R"({"items":[1,2],"names":{"a":1}})",
        R"({"items":[1,2],"names":{"a":1},"items":[3]})",        // repeated member: the first counts
        R"({"names":{"a":1}})",                                  // missing member
        R"({"items":null,"names":{"a":1}})",                     // null member
        R"({"items":{"a":1},"names":{"a":1}})",                  // an object where an array belongs
        R"({"items":"[1]","names":{"a":1}})",                    // a string where an array belongs
        R"({"items":[1,2,],"names":{"a":1}})",                   // trailing comma
        R"({"items":[1,2],"names":{"a":1}} x)",                  // trailing text
        R"({"items":[1,2],"names":{"a":1},"other":[1,}]})",      // invalid unknown member
        R"({"items":[1,2],"names":{"a":1},"other":tru})",        // invalid unknown literal
        R"({"items":[1 2],"names":{"a":1}})",                    // missing comma
        R"({"items":[1,{"a":1]],"names":{"a":1}})",              // mismatched brackets
        R"({"items":[1,2],"names":{"a":1})",                     // unterminated
        R"({"items":[1,2],"names":{"a":1},"x":"unterminated})",  // unterminated string
        "{\"items\":[\"\xFF\"],\"names\":{\"a\":1}}",            // invalid UTF-8 in an element
        "{\"it\xFF\":[1],\"items\":[1],\"names\":{\"a\":1}}",    // invalid UTF-8 in a key
        "{\"items\":[\"a\nb\"],\"names\":{\"a\":1}}",            // a raw line break in a string
        R"([1,2])",
        R"("items")",
        "",
        R"({"items":[1,2],"names":{"a":1},"deep":)" + std::string(600, '[') + std::string(600, ']') + "}",
        R"({"items":[1,2],"names":{"a":1},"deeper":)" + std::string(2000, '[') + std::string(2000, ']') + "}",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document.substr(0, 80));
        std::optional<JsonSliceParts> expected;
        const auto expectedError =
            ovra::fixtures::jsonErrorOf([&] { expected = json::decode(document, JsonSliceParts::whole); });
        for (std::size_t slice : {std::size_t{1}, std::size_t{4}, json::PiecewiseObject::defaultSliceBytes}) {
            SCOPED_TRACE(slice);
            PaddedBytes bytes = PaddedBytes::copyOf(document);
            json::Parser parser;
            std::optional<JsonSliceParts> result;
            const auto error = ovra::fixtures::jsonErrorOf([&] {
                result = json::decodePiecewise(bytes, parser, JsonSliceParts::pieces, JsonSliceParts::whole, slice);
            });
            EXPECT_EQ(result, expected);
            ASSERT_EQ(error.has_value(), expectedError.has_value());
            if (error) {
                EXPECT_EQ(error->path(), expectedError->path());
                EXPECT_EQ(error->reason(), expectedError->reason());
            }
            EXPECT_EQ(bytes.view(), document) << "the bytes are restored";
        }
    }
}

// A decoding error in one element does not hide invalid JSON further on,
// just as when the whole document is parsed first.
TEST(JsonPiecewise, InvalidJsonAfterADecodingErrorIsTheError) {
    const auto decodeCounts = [](const json::Value& root) {
        return root.object().list("items", [](const json::Value& v) { return v.object().int64("count"); });
    };
    const auto pieceCounts = [](json::PiecewiseObject& root) {
        return root.list("items", [](const json::Value& v) { return v.object().int64("count"); });
    };
    const std::string valid = R"({"items":[{"count":1},{"count":"two"},{"count":3}]})";
    const std::string invalid = R"({"items":[{"count":1},{"count":"two"},{"count":3},{"count":}]})";
    for (const std::string& document : {valid, invalid}) {
        SCOPED_TRACE(document);
        const auto expected = ovra::fixtures::jsonErrorOf([&] { json::decode(document, decodeCounts); });
        ASSERT_TRUE(expected);
        PaddedBytes bytes = PaddedBytes::copyOf(document);
        json::Parser parser;
        const auto error =
            ovra::fixtures::jsonErrorOf([&] { json::decodePiecewise(bytes, parser, pieceCounts, decodeCounts); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->path(), expected->path());
        EXPECT_EQ(error->reason(), expected->reason());
    }
    EXPECT_TRUE(ovra::fixtures::failsAtKeyPath(
        [&] {
            PaddedBytes bytes = PaddedBytes::copyOf(valid);
            json::Parser parser;
            json::decodePiecewise(bytes, parser, pieceCounts, decodeCounts);
        },
        "items[1].count"));
}

}  // namespace
