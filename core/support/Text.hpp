#pragma once
// Unicode text helpers. All strings are UTF-8; every helper works on Unicode
// scalar values and grapheme clusters through ICU, never on bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ovra::text {

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view utf8);

// Canonical composition (NFC).
std::string nfc(std::string_view utf8);

// Case- and diacritic-insensitive folding used by search: NFD, full case
// fold, drop non-spacing marks (general category Mn), NFC. No width folding.
// Kana voicing marks are non-spacing marks and are dropped too.
std::string searchFold(std::string_view utf8);

// Replaces every full-width and half-width form (Unicode decomposition types
// <wide> and <narrow>) by its ordinary form: "ＭＯＮＥＴ" becomes "MONET",
// the ideographic space a space, half-width katakana the full-width kana
// (a half-width voicing mark becomes the combining one). Nothing else
// changes: "①" stays. Apply before searchFold for width-insensitive search.
std::string widthFold(std::string_view utf8);

// Full lower-casing with the root locale.
std::string lowercased(std::string_view utf8);

// True for a code point that is Unicode white space (line breaks included).
bool isWhitespace(char32_t codePoint);

// Removes Unicode white space and line breaks from both ends.
std::string trimWhitespace(std::string_view utf8);

// Splits on runs of Unicode white space; no empty words.
std::vector<std::string> splitWords(std::string_view utf8);

// Number of grapheme clusters ("characters").
std::size_t graphemeCount(std::string_view utf8);

// The first `count` grapheme clusters (the whole text when it is shorter).
std::string graphemePrefix(std::string_view utf8, std::size_t count);

// The grapheme clusters of the text, in order.
std::vector<std::string> graphemes(std::string_view utf8);

// Maximal runs of Unicode decimal digits (general category Nd); every other
// character separates runs.
std::vector<std::string> decimalDigitRuns(std::string_view utf8);

// Parses a run of ASCII digits "0"-"9" as a signed 64-bit integer; nothing for
// an empty run, any other character or a value that does not fit.
bool parseAsciiInt64(std::string_view digits, long long& out);

// The code points of a UTF-8 text (invalid bytes become U+FFFD).
std::u32string toUtf32(std::string_view utf8);
std::string fromUtf32(std::u32string_view text);
std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view text);

}  // namespace ovra::text
