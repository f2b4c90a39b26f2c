#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Text.hpp"

namespace {

using namespace ovra;

TEST(Text, NfcOrderingAndEquality) {
    const std::string decomposed = "Cafe\xCC\x81";     // e + U+0301
    const std::string precomposed = "Caf\xC3\xA9";     // U+00E9
    EXPECT_NE(decomposed, precomposed);
    EXPECT_EQ(text::nfc(decomposed), precomposed);
    EXPECT_EQ(text::nfc(precomposed), precomposed);
    // Canonical reordering of combining marks: dot below (ccc 220) sorts
    // before dot above (ccc 230) whatever order they were written in.
    EXPECT_EQ(text::nfc("q\xCC\x87\xCC\xA3"), text::nfc("q\xCC\xA3\xCC\x87"));
    // After normalisation, byte order is scalar order.
    std::vector<std::string> ids = {text::nfc("\xC3\xA9t\xC3\xA9"), "zoo", text::nfc("e\xCC\x81" "a")};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids[0], "zoo");
}

TEST(Text, SearchFolding) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"café", "cafe"},
        {"CAFÉ", "cafe"},
        {"École", "ecole"},
        {"Cafe\xCC\x81", "cafe"},
        {"Straße", "strasse"},
        {"ＡＢＣ", "ａｂｃ"},  // no width folding
        // Kana voicing marks decompose to non-spacing marks and are dropped.
        {"ガ", "カ"},
        {"ぱ", "は"},
        {"北斎", "北斎"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(text::searchFold(input), expected);
    }
}

TEST(Text, LowercasingTrimmingAndSplitting) {
    EXPECT_EQ(text::lowercased("ÉCOLE Oil"), "école oil");
    EXPECT_EQ(text::lowercased("İ"), "i\xCC\x87");  // full lower-casing, root locale
    EXPECT_EQ(text::trimWhitespace("\u3000 \t oil on canvas\n\u00A0"), "oil on canvas");
    EXPECT_EQ(text::trimWhitespace(" \n "), "");
    EXPECT_EQ(text::splitWords("  water\u3000lilies\n monet "), (std::vector<std::string>{"water", "lilies", "monet"}));
    EXPECT_TRUE(text::splitWords(" \t").empty());
}

TEST(Text, GraphemesAndDigitRuns) {
    EXPECT_EQ(text::graphemeCount("abc"), 3u);
    EXPECT_EQ(text::graphemeCount("e\xCC\x81t\xC3\xA9"), 3u);
    EXPECT_EQ(text::graphemeCount("👨‍👩‍👧"), 1u);
    EXPECT_EQ(text::graphemeCount("a\r\nb"), 3u);
    EXPECT_EQ(text::graphemePrefix("e\xCC\x81tude", 2), "e\xCC\x81t");
    EXPECT_EQ(text::graphemePrefix("ab", 5), "ab");
    EXPECT_EQ(text::graphemes("gä"), (std::vector<std::string>{"g", "ä"}));

    EXPECT_EQ(text::decimalDigitRuns("c. 1885–1890, 5 May"), (std::vector<std::string>{"1885", "1890", "5"}));
    EXPECT_EQ(text::decimalDigitRuns("١٨٨٥ and 12"), (std::vector<std::string>{"١٨٨٥", "12"}));
    EXPECT_TRUE(text::decimalDigitRuns("undated").empty());

    long long value = 0;
    EXPECT_TRUE(text::parseAsciiInt64("1650", value));
    EXPECT_EQ(value, 1650);
    EXPECT_FALSE(text::parseAsciiInt64("١٨٨٥", value));
    EXPECT_FALSE(text::parseAsciiInt64("99999999999999999999", value));
    EXPECT_TRUE(text::parseAsciiInt64("9223372036854775807", value));
    EXPECT_FALSE(text::parseAsciiInt64("", value));
}

TEST(Text, Utf8Validation) {
    EXPECT_TRUE(text::isValidUtf8("plain 日本"));
    EXPECT_FALSE(text::isValidUtf8("\xE6\x97"));
    EXPECT_FALSE(text::isValidUtf8("\xED\xA0\x80"));  // surrogate
}

}  // namespace
