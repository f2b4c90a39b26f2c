/*
 * Decodes small JSON texts and checks the values read or, on failure, the key path and reason of
 * the error. Most tests go through decodeFile, which reads an "items" list with decodeItem and so
 * exercises required, optional, enumerated, URL and list members at once; the tests of indexed
 * objects and map keys parse documents of their own. Errors are mostly caught by jsonErrorOf,
 * which turns them into values to compare. The last test covers writing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/Enum.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"
#include "core/support/JsonErrorPath.hpp"

namespace {

enum class Shade { light, dark };

}  // namespace

// A specialisation cannot be declared inside the unnamed namespace, which is why that closes above
// and opens again below. It also has to come before decodeItem, the first code to use it.
template <>
struct ovra::EnumTraits<Shade> {
    // The spelling must match exactly, including case: "Dark" is an unknown value in the failure
    // cases below.
    static constexpr std::array<std::pair<Shade, std::string_view>, 2> cases{
        {{Shade::light, "light"}, {Shade::dark, "dark"}}};
};

namespace {

using namespace ovra;

// Only the name and the count are required; the other members have a value for when the key is
// absent.
struct Item {
    std::string name;
    std::int64_t count = 0;
    std::optional<double> weight;
    Shade shade = Shade::light;
    std::optional<Url> link;
    std::vector<std::string> tags;
};

// Members are read in this order and the first bad one throws, so an item with several mistakes
// reports only the earliest of them.
Item decodeItem(const json::Value& value) {
    const json::Object o = value.object();
    Item item;
    item.name = o.string("name");
    item.count = o.int64("count");
    item.weight = o.optNumber("weight");
    // The fallback covers only an absent or null shade. An unknown name throws before value_or is
    // reached.
    item.shade = o.optEnumeration<Shade>("shade").value_or(Shade::light);
    item.link = o.optUrl("link");
    item.tags = o.optStringList("tags");
    return item;
}

// Each element is decoded under its own index, which is where paths such as "items[1].name" come
// from.
std::vector<Item> decodeFile(std::string_view bytes) {
    return json::decode(bytes, [](const json::Value& root) { return root.object().list("items", decodeItem); });
}

// The path must match in full, but reasonPart only has to occur somewhere in the reason, so the
// rest of the wording may change.
struct FailureCase {
    const char* label;
    std::string json;
    const char* path;
    const char* reasonPart;
};

TEST(JsonReader, FailuresNameTheKeyPath) {
    const std::vector<FailureCase> cases = {
        {"missing required key", R"({"items":[{"name":"a","count":1},{"count":2}]})", "items[1].name",
         "missing required key"},
        {"null required key", R"({"items":[{"name":null,"count":1}]})", "items[0].name", "missing required key"},
        {"wrong type", R"({"items":[{"name":"a","count":"1"}]})", "items[0].count", "expected an integer"},
        {"fractional integer", R"({"items":[{"name":"a","count":1.5}]})", "items[0].count", "fraction"},
        {"integer with exponent", R"({"items":[{"name":"a","count":1e2}]})", "items[0].count", "fraction"},
        {"integer written with .0", R"({"items":[{"name":"a","count":2.0}]})", "items[0].count", "fraction"},
        {"integer beyond signed 64 bits", R"({"items":[{"name":"a","count":9223372036854775808}]})", "items[0].count",
         "64-bit"},
        {"unknown enumeration value", R"({"items":[{"name":"a","count":1,"shade":"Dark"}]})", "items[0].shade",
         "unknown value \"Dark\""},
        {"string is not a boolean list", R"({"items":[{"name":"a","count":1,"tags":[true]}]})", "items[0].tags[0]",
         "expected a string"},
        {"invalid URL", R"({"items":[{"name":"a","count":1,"link":"not a url"}]})", "items[0].link", "not a valid URL"},
        {"missing list", R"({"other":[]})", "items", "missing required key"},
        {"root is not an object", R"([1,2])", "", "expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto error = ovra::fixtures::jsonErrorOf([&] { decodeFile(c.json); });
        // Has to be an ASSERT, because the lines below dereference the error.
        ASSERT_TRUE(error) << "decoding succeeded";
        EXPECT_EQ(error->path(), c.path);
        EXPECT_NE(error->reason().find(c.reasonPart), std::string::npos) << error->reason();
        // An error at the root has an empty path, and then no prefix is expected in the message.
        if (*c.path) {
            // Searching backwards from position 0 can match only at the start, so this tests that
            // the message begins with, for example, "items[0].count: ".
            EXPECT_EQ(std::string(error->what()).rfind(std::string(c.path) + ": ", 0), 0u);
        }
    }
}

TEST(JsonReader, AcceptedForms) {
    // Null optional equals a missing one, unknown keys are ignored, doubles
    // accept integer literals, a byte-order mark is skipped.
    const std::string bytes =
        "\xEF\xBB\xBF"
        R"({"items":[
        {"name":"a","count":-9223372036854775808,"weight":null,"tags":null,"extra":{"x":[1,2]}},
        {"name":"b","count":9223372036854775807,"weight":3,"shade":"dark","link":"https://example.org/a?b=c#d","tags":["x","y"]}
    ]})";
    const auto items = decodeFile(bytes);
    ASSERT_EQ(items.size(), 2u);
    // The smallest and the largest signed 64-bit value must arrive exactly, which a detour through
    // a double would not manage for the largest.
    EXPECT_EQ(items[0].count, INT64_MIN);
    EXPECT_FALSE(items[0].weight.has_value());
    EXPECT_TRUE(items[0].tags.empty());
    EXPECT_EQ(items[1].count, INT64_MAX);
    EXPECT_EQ(items[1].weight, 3.0);
    EXPECT_EQ(items[1].shade, Shade::dark);
    ASSERT_TRUE(items[1].link.has_value());
    EXPECT_EQ(items[1].link->host(), "example.org");
    EXPECT_EQ(items[1].tags, (std::vector<std::string>{"x", "y"}));
}

TEST(JsonReader, RejectsInvalidDocuments) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"invalid UTF-8", std::string("{\"items\":[{\"name\":\"a\xFF\",\"count\":1}]}")},
        {"overlong UTF-8", std::string("{\"items\":[{\"name\":\"\xC0\xAF\",\"count\":1}]}")},
        {"syntax error", R"({"items":[{"name":"a","count":1},]})"},
        {"empty input", ""},
        {"big integer", R"({"items":[{"name":"a","count":123456789012345678901234567890}]})"},
    };
    // Only the type of the error is checked here; neither the path nor the reason matters.
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        EXPECT_THROW(decodeFile(bytes), json::JsonError);
    }
    // A default view has no data pointer at all; it reads as empty input.
    EXPECT_THROW(decodeFile(std::string_view{}), json::JsonError);
    // Parses without the decode helper, so the empty view is tried on both ways in.
    EXPECT_THROW(json::Document::parse(std::string_view{}), json::JsonError);
    // The loop above already proves that this text throws; what is added here is the exact reason.
    try {
        decodeFile(std::string("{\"items\":[{\"name\":\"a\xFF\",\"count\":1}]}"));
    } catch (const json::JsonError& error) {
        EXPECT_EQ(error.reason(), "invalid UTF-8");
    }
}

TEST(JsonReader, StringsAreNormalisedToNfc) {
    // "e" followed by a combining acute accent becomes the precomposed letter.
    const auto items = decodeFile("{\"items\":[{\"name\":\"Cafe\xCC\x81\",\"count\":1}]}");
    // The five characters written as six bytes come back as four characters in five bytes.
    EXPECT_EQ(items[0].name, "Caf\xC3\xA9");
}

TEST(JsonReader, UrlsAreReadFromTheirNormalisedText) {
    // Exactly one outcome applies to each case: with a `url` the link must decode to that text,
    // and with nullptr it must fail with exactly `reason`.
    struct Case {
        const char* label;
        std::string link;  // as written in the file
        const char* url;   // the URL read, or nullptr when it fails
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"ASCII", "https://example.org/a?b=c#d", "https://example.org/a?b=c#d", ""},
        {"Kelvin sign composes to K", "https://example.org/\\u212A.jpg", "https://example.org/K.jpg", ""},
        {"Greek question mark composes to a semicolon",
         "https://example.org/a\xCD\xBE"
         "b",
         "https://example.org/a;b", ""},
        {"precomposed letter", "https://example.org/caf\xC3\xA9", nullptr,
         "not a valid URL: \"https://example.org/caf\xC3\xA9\""},
        {"decomposed letter, named in its NFC form", "https://example.org/cafe\\u0301", nullptr,
         "not a valid URL: \"https://example.org/caf\xC3\xA9\""},
        {"space", "https://example.org/a b", nullptr, "not a valid URL: \"https://example.org/a b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string bytes = R"({"items":[{"name":"a","count":1,"link":")" + c.link + R"("}]})";
        if (c.url != nullptr) {
            const auto items = decodeFile(bytes);
            ASSERT_TRUE(items[0].link.has_value());
            EXPECT_EQ(items[0].link->text(), c.url);
        } else {
            const auto error = ovra::fixtures::jsonErrorOf([&] { decodeFile(bytes); });
            ASSERT_TRUE(error) << "decoding succeeded";
            EXPECT_EQ(error->path(), "items[0].link");
            // The reason quotes the normalised text, so the decomposed and the precomposed letter
            // give the same message.
            EXPECT_EQ(error->reason(), c.reason);
        }
    }
}

// An indexed object answers every lookup as the object does: values, nulls,
// missing keys, repeated keys (the first one counts), long and escaped keys,
// objects with more members than the index lists, and copies.
TEST(JsonReader, IndexedObjectsFindWhatTheObjectFinds) {
    // `count` members: k0, k1, ... and last a repeated k0 (and k35 when it exists).
    auto members = [](int count) {
        // members(33) holds k0 to k31 and then k0 again. members(42) holds k0 to k40, followed by
        // the repeats of k35 and k0. The repeats carry 101 and 100, so a lookup that took the last
        // one would return a visibly different number.
        std::string out = "{";
        for (int i = 0; i < count - 1; ++i) out += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        return out + (count > 36 ? "\"k35\":100,\"k0\":101}" : "\"k0\":101}");
    };
    // Lengths on either side of the limit that the loops below use for listed keys, 31 bytes.
    const std::string longKey(31, 'x');
    const std::string longerKey(32, 'x');
    const std::vector<std::string> documents = {
        "{}",
        R"({"a":1,"b":null,"c":2,"a":3,"":4,"ab":5,"ba":6})",
        "{\"" + longKey + "\":7,\"" + longerKey + "\":8,\"" + longerKey + "x\":9,\"" + longerKey + "\":10}",
        R"({"caf\u00e9":11,"q\"uote":12,"nul\u0000":13,"slash\/":14,"café":15})",
        members(31),
        members(32),
        members(33),
        members(42),
    };
    // Mixes keys that are present in some documents with near misses. The key with a NUL byte is
    // given its length, since otherwise the string would end at that byte and equal "nul".
    const std::vector<std::string> keys = {"a",           "b",
                                           "c",           "",
                                           "ab",          "ba",
                                           "d",           longKey,
                                           longerKey,     longerKey + "x",
                                           longKey + "y", "caf\xC3\xA9",
                                           "q\"uote",     std::string("nul\0", 4),
                                           "nul",         "slash/",
                                           "k0",          "k1",
                                           "k31",         "k32",
                                           "k35",         "k39",
                                           "k40"};
    // Per length of a listed key, keys that differ in one byte only: the
    // first, a middle or the last one.
    std::vector<std::string> documentsOfOneLength;
    for (std::size_t n = 1; n < 32; ++n) {
        std::string out = "{";
        // The position n lies past the end and means no byte is changed. For n = 3 the keys are
        // aaa, baa, aba and aab, with the values 15, 12, 13 and 14, so a mix-up shows. Very short
        // lengths repeat a key, but with the same value.
        for (std::size_t at : {n, std::size_t{0}, n / 2, n - 1}) {
            std::string key(n, 'a');
            if (at < n) key[at] = 'b';
            out += "\"" + key + "\":" + std::to_string(n * 4 + at) + ",";
        }
        // Turns the comma after the last member into the closing brace; there is always one, as
        // the loop adds four members.
        out.back() = '}';
        documentsOfOneLength.push_back(out);
    }
    std::vector<std::string> allKeys = keys;
    // Goes on to 33 bytes, past the longest key in those documents, so keys too long for them are
    // looked up as well.
    for (std::size_t n = 1; n < 34; ++n) {
        for (std::size_t at : {n, std::size_t{0}, n / 2, n - 1}) {
            std::string key(n, 'a');
            if (at < n) key[at] = 'b';
            allKeys.push_back(key);
        }
    }
    std::vector<std::string> allDocuments = documents;
    allDocuments.insert(allDocuments.end(), documentsOfOneLength.begin(), documentsOfOneLength.end());
    for (const std::string& document : allDocuments) {
        SCOPED_TRACE(document);
        const json::Document parsed = json::Document::parse(document);
        const json::Value root = parsed.root();
        {
            // The plain object is the reference; the indexed one and its copy are compared with it
            // and not with values written out here.
            const json::Object plain = root.object();
            const json::IndexedObject indexed(root);
            const json::Object copy = indexed.object();
            for (const std::string& key : allKeys) {
                SCOPED_TRACE(key);
                const auto expected = plain.find(key);
                // The copy is asked as well, because it has to give the same answers as the object
                // it was taken from.
                for (const json::Object* object : {&indexed.object(), &copy}) {
                    const auto found = object->find(key);
                    // Stops the test on a mismatch, so that the next step never dereferences an
                    // empty result.
                    ASSERT_EQ(found.has_value(), expected.has_value());
                    if (expected) {
                        EXPECT_EQ(found->int64(), expected->int64());
                    }
                    // Repeats the lookup through the typed accessor, which must agree for missing
                    // and null members too.
                    EXPECT_EQ(object->optInt64(key), plain.optInt64(key));
                }
            }
            // No document above has the key "zz". The error must carry the same path and reason as
            // for a plain object.
            const auto error = ovra::fixtures::jsonErrorOf([&] { (void)indexed.object().int64("zz"); });
            ASSERT_TRUE(error);
            EXPECT_EQ(error->path(), "zz");
            EXPECT_EQ(error->reason(), "missing required key");
        }
    }
}

TEST(JsonReader, MapKeysCarryThePath) {
    const std::string bytes = R"({"names":{"a":"x","b":7}})";
    try {
        json::decode(bytes, [](const json::Value& root) {
            root.object().decode("names", [](const json::Value& names) {
                // "a" holds a string and passes; the number under "b" throws, and the path must
                // then name the map key.
                names.object().forEach([](std::string_view, const json::Value& v) { (void)v.string(); });
                return 0;
            });
            return 0;
        });
        // Reached only when nothing was thrown.
        FAIL();
    } catch (const json::JsonError& error) {
        EXPECT_EQ(error.path(), "names.b");
    }
}

TEST(JsonWriter, KeepsKeyOrderAndRefusesNonFiniteNumbers) {
    // "zeta" goes in before "alpha", so an object that sorted its keys would fail the comparison
    // below.
    json::OrderedJson object;
    object["zeta"] = 1;
    object["alpha"] = json::toJson(Shade::dark);
    // An empty optional leaves its key out altogether; it is not written as null.
    json::setOptional(object, "absent", std::optional<int>{});
    json::setOptional(object, "present", std::optional<int>{2});
    EXPECT_EQ(json::dump(object), R"({"zeta":1,"alpha":"dark","present":2})");
    // JSON has no spelling for NaN or infinity, so they must be refused before they reach the
    // output.
    EXPECT_THROW(json::finiteNumber(std::numeric_limits<double>::quiet_NaN(), "weight"), std::invalid_argument);
    EXPECT_THROW(json::finiteNumber(std::numeric_limits<double>::infinity(), "weight"), std::invalid_argument);
    EXPECT_EQ(json::finiteNumber(1.5, "weight"), 1.5);
}

}  // namespace
