#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/unorm2.h>

#include "support/Text.hpp"

namespace {

using namespace ovra;

TEST(Text, NfcOrderingAndEquality) {
    const std::string decomposed = "Cafe\xCC\x81";  // e + U+0301
    const std::string precomposed = "Caf\xC3\xA9";  // U+00E9
    EXPECT_NE(decomposed, precomposed);
    EXPECT_EQ(text::nfc(decomposed), precomposed);
    EXPECT_EQ(text::nfc(precomposed), precomposed);
    // Canonical reordering of combining marks: dot below (ccc 220) sorts
    // before dot above (ccc 230) whatever order they were written in.
    EXPECT_EQ(text::nfc("q\xCC\x87\xCC\xA3"), text::nfc("q\xCC\xA3\xCC\x87"));
    // After normalisation, byte order is scalar order.
    std::vector<std::string> ids = {text::nfc("\xC3\xA9t\xC3\xA9"), "zoo",
                                    text::nfc("e\xCC\x81"
                                              "a")};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids[0], "zoo");
}

TEST(Text, NfcOfTextsComposedOrNot) {
    const std::string ascii = "A quiet harbour at dawn, seen from the quay";
    struct Case {
        const char* label;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"ASCII", ascii, ascii},
        {"Latin-1 letters", "Caf\xC3\xA9 \xC3\x85ngstr\xC3\xB6m", "Caf\xC3\xA9 \xC3\x85ngstr\xC3\xB6m"},
        {"last code point before the combining marks (U+02FF)", "x\xCB\xBFy", "x\xCB\xBFy"},
        {"first combining mark composes (a + U+0300)", "a\xCC\x80", "\xC3\xA0"},
        {"combining mark alone", "\xCC\x81", "\xCC\x81"},
        {"marks reordered (dot above, dot below)", "q\xCC\x87\xCC\xA3", "q\xCC\xA3\xCC\x87"},
        {"mark after seven ASCII bytes", "abcdefe\xCC\x81", "abcdef\xC3\xA9"},
        {"mark after eight ASCII bytes", "abcdefge\xCC\x81", "abcdefg\xC3\xA9"},
        {"mark after sixteen bytes, Latin-1 before",
         "\xC3\xA9\xC3\xA9"
         "abcdefghije\xCC\x81",
         "\xC3\xA9\xC3\xA9"
         "abcdefghij\xC3\xA9"},
        {"Kelvin sign becomes K", "300 \xE2\x84\xAA", "300 K"},
        {"Greek question mark becomes a semicolon", "a\xCD\xBE", "a;"},
        {"Hangul syllable", "\xED\x95\x9C\xEA\xB5\xAD", "\xED\x95\x9C\xEA\xB5\xAD"},
        {"Hangul leading and vowel jamo compose", "\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80"},
        {"Hangul syllable and trailing jamo compose", "\xEA\xB0\x80\xE1\x86\xA8", "\xEA\xB0\x81"},
        {"kana", "\xE3\x81\x8C\xE3\x83\x95", "\xE3\x81\x8C\xE3\x83\x95"},
        {"kana and combining voicing mark compose", "\xE3\x81\x8B\xE3\x82\x99", "\xE3\x81\x8C"},
        // Bytes that are not UTF-8 are kept as they are.
        {"lone continuation byte",
         "a\x80"
         "b",
         "a\x80"
         "b"},
        {"truncated sequence", "\xC3", "\xC3"},
        {"overlong sequence", "\xC0\xAF", "\xC0\xAF"},
        {"lead byte before ASCII", "\xC3(", "\xC3("},
        {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
        {"byte 0xFF", "ab\xFF", "ab\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(text::nfc(c.text), c.expected);
    }
}

// Texts made only of code points below U+0300 and of these blocks of
// Japanese text are returned as they are. That rests on each of them being a
// starter that NFC keeps and never composes with what precedes it.
TEST(Text, CodePointsReturnedAsTheyAreAreComposedStarters) {
    const std::pair<UChar32, UChar32> blocks[] = {{0x0000, 0x02FF}, {0x3000, 0x3029}, {0x3030, 0x3096},
                                                  {0x309B, 0x30FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
                                                  {0xFF01, 0xFF5E}};
    for (const auto& [first, last] : blocks) {
        for (UChar32 c = first; c <= last; ++c) {
            SCOPED_TRACE(c);
            ASSERT_EQ(u_getCombiningClass(c), 0);
            ASSERT_EQ(u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK), UNORM_YES);
        }
    }
}

// Every code point of the Basic Multilingual Plane after starters and a mark
// that it may compose with or be reordered around: the same text as ICU's own
// normalisation of the whole text.
TEST(Text, NfcAgreesWithTheNormaliserOnEveryBmpCodePointInContext) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    // Latin, kana, a Hangul syllable and leading jamo, and a mark of the
    // highest combining class (U+0345).
    const std::string prefixes[] = {"a", "\xE3\x81\x8B", "\xEA\xB0\x80", "\xE1\x84\x80", "a\xCD\x85"};
    int differences = 0;
    for (UChar32 c = 1; c <= 0xFFFF && differences < 10; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        for (const std::string& prefix : prefixes) {
            icu::UnicodeString source = icu::UnicodeString::fromUTF8(prefix);
            source.append(c);
            std::string utf8;
            source.toUTF8String(utf8);
            std::string expected;
            normalizer->normalize(source, status).toUTF8String(expected);
            ASSERT_TRUE(U_SUCCESS(status));
            if (text::nfc(utf8) != expected) {
                ADD_FAILURE() << "U+" << std::hex << c << " after " << prefix;
                ++differences;
            }
        }
    }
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

TEST(Text, WidthFoldingReplacesWideAndNarrowForms) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ＭＯＮＥＴ", "MONET"},
        {"ｍｏｎｅｔ１８４０", "monet1840"},
        {"a\u3000b", "a b"},                   // ideographic space
        {"ｺﾞｯﾎ", "\u30B3\u3099\u30C3\u30DB"},  // half-width kana, voicing mark combining
        {"ｶﾞ", "\u30AB\u3099"},
        {"ゴッホ", "ゴッホ"},  // full-width kana untouched
        {"①", "①"},            // a circled digit is no width form
        {"Café", "Café"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(text::widthFold(input), expected);
    }
    // Before the search fold, both widths of a name meet.
    for (const char* input : {"ｺﾞｯﾎ", "ゴッホ", "ｺﾞｯﾎ"}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(text::searchFold(text::widthFold(input)), "コッホ");
    }
    EXPECT_EQ(text::searchFold(text::widthFold("ＭＯＮＥＴ")), "monet");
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
