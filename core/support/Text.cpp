#include "support/Text.hpp"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

namespace ovra::text {
namespace {

bool isAscii(std::string_view s) {
    for (unsigned char c : s) {
        if (c >= 0x80) return false;
    }
    return true;
}

// True when no byte is 0xCC or above: the text is ASCII and two-byte
// sequences up to U+02FF (or bytes that are no UTF-8 at all, which
// normalisation keeps as they are). Every code point below U+0300, the first
// combining mark, is a starter that NFC neither changes nor composes with what
// precedes it, so such a text is its own NFC. Eight bytes at a time while they
// are ASCII.
bool isBelowCombiningMarks(std::string_view s) {
    const char* p = s.data();
    std::size_t n = s.size();
    while (n >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if ((word & 0x8080808080808080u) != 0) {
            for (int i = 0; i < 8; ++i) {
                if (static_cast<unsigned char>(p[i]) >= 0xCC) return false;
            }
        }
        p += 8;
        n -= 8;
    }
    for (; n > 0; ++p, --n) {
        if (static_cast<unsigned char>(*p) >= 0xCC) return false;
    }
    return true;
}

icu::UnicodeString toUnicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// ICU's shared normalizer instances live for the whole process.
const icu::Normalizer2& checkedNormalizer(const icu::Normalizer2* (*get)(UErrorCode&), const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = get(status);
    if (U_FAILURE(status) || n == nullptr) throw std::runtime_error(std::string("ICU normalizer unavailable: ") + name);
    return *n;
}

const icu::Normalizer2& nfcNormalizer() {
    static const icu::Normalizer2& instance = checkedNormalizer(&icu::Normalizer2::getNFCInstance, "NFC");
    return instance;
}

const icu::Normalizer2& nfdNormalizer() {
    static const icu::Normalizer2& instance = checkedNormalizer(&icu::Normalizer2::getNFDInstance, "NFD");
    return instance;
}

const icu::Normalizer2& nfkdNormalizer() {
    static const icu::Normalizer2& instance = checkedNormalizer(&icu::Normalizer2::getNFKDInstance, "NFKD");
    return instance;
}

// Runs `body` on a character break iterator over `text`. Break iterators are
// expensive to create, so each thread keeps one.
template <class F>
void withGraphemeIterator(const icu::UnicodeString& text, F&& body) {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) throw std::runtime_error("ICU character break iterator unavailable");
        return it;
    }();
    iterator->setText(text);
    body(*iterator);
}

// The maximal runs of code points for which `belongs` holds (an invalid
// byte sequence is passed as a negative value).
template <class Predicate>
std::vector<std::string> maximalRuns(std::string_view utf8, Predicate belongs) {
    std::vector<std::string> runs;
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    int32_t runStart = -1;
    while (i < length) {
        const int32_t here = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (belongs(c)) {
            if (runStart < 0) runStart = here;
        } else if (runStart >= 0) {
            runs.emplace_back(
                utf8.substr(static_cast<std::size_t>(runStart), static_cast<std::size_t>(here - runStart)));
            runStart = -1;
        }
    }
    if (runStart >= 0) runs.emplace_back(utf8.substr(static_cast<std::size_t>(runStart)));
    return runs;
}

}  // namespace

bool isValidUtf8(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

namespace {

// The blocks of Japanese (and Chinese) text whose every code point is a
// starter that NFC keeps and never composes with what precedes it:
// ideographic punctuation (up to U+3029), kana without the two combining
// voicing marks U+3099 and U+309A, the unified ideographs and the full-width
// ASCII forms.
bool isComposedStarterOfAsianText(char32_t c) {
    if (c >= 0x4E00) return c <= 0x9FFF || (c >= 0xFF01 && c <= 0xFF5E);
    if (c >= 0x3400) return c <= 0x4DBF;
    return (c >= 0x3000 && c <= 0x3029) || (c >= 0x3030 && c <= 0x3096) || (c >= 0x309B && c <= 0x30FF);
}

// True when the text is well-formed UTF-8 made only of code points below
// U+0300 and of the blocks above, so that it is its own NFC; false when it
// holds anything else, which is left to the normaliser.
bool isComposedAsianText(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    const auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < n;) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
        } else if (lead >= 0xC2 && lead < 0xCC) {
            if (i + 1 >= n || !continuation(p[i + 1])) return false;
            i += 2;
        } else if ((lead & 0xF0) == 0xE0) {
            if (i + 2 >= n || !continuation(p[i + 1]) || !continuation(p[i + 2])) return false;
            const char32_t c = (char32_t{lead & 0x0Fu} << 12) | (char32_t{p[i + 1] & 0x3Fu} << 6) | (p[i + 2] & 0x3Fu);
            if (!isComposedStarterOfAsianText(c)) return false;
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string nfc(std::string_view utf8) {
    if (isBelowCombiningMarks(utf8) || isComposedAsianText(utf8)) return std::string(utf8);
    // Most text is already composed: check it in UTF-8 before converting.
    UErrorCode status = U_ZERO_ERROR;
    const icu::StringPiece piece(utf8.data(), static_cast<int32_t>(utf8.size()));
    if (nfcNormalizer().isNormalizedUTF8(piece, status) && U_SUCCESS(status)) return std::string(utf8);
    const icu::UnicodeString source = toUnicode(utf8);
    status = U_ZERO_ERROR;
    const icu::UnicodeString result = nfcNormalizer().normalize(source, status);
    if (U_FAILURE(status)) return std::string(utf8);
    return toUtf8(result);
}

std::string searchFold(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    if (isAscii(utf8)) {
        std::string out(utf8);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    icu::UnicodeString decomposed = nfdNormalizer().normalize(toUnicode(utf8), status);
    if (U_FAILURE(status)) return std::string(utf8);
    decomposed.foldCase(U_FOLD_CASE_DEFAULT);
    // Case folding can produce new decomposable sequences; decompose again
    // before dropping the marks.
    status = U_ZERO_ERROR;
    icu::UnicodeString folded = nfdNormalizer().normalize(decomposed, status);
    if (U_FAILURE(status)) return std::string(utf8);
    icu::UnicodeString stripped;
    for (int32_t i = 0; i < folded.length();) {
        const UChar32 c = folded.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
        i += U16_LENGTH(c);
    }
    status = U_ZERO_ERROR;
    const icu::UnicodeString composed = nfcNormalizer().normalize(stripped, status);
    if (U_FAILURE(status)) return toUtf8(stripped);
    return toUtf8(composed);
}

std::string widthFold(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    const icu::UnicodeString source = toUnicode(utf8);
    icu::UnicodeString out;
    bool changed = false;
    for (int32_t i = 0; i < source.length();) {
        const UChar32 c = source.char32At(i);
        i += U16_LENGTH(c);
        const auto type = static_cast<UDecompositionType>(u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE));
        icu::UnicodeString decomposition;
        if ((type == U_DT_WIDE || type == U_DT_NARROW) && nfkdNormalizer().getDecomposition(c, decomposition)) {
            out.append(decomposition);
            changed = true;
        } else {
            out.append(c);
        }
    }
    return changed ? toUtf8(out) : std::string(utf8);
}

std::string lowercased(std::string_view utf8) {
    if (isAscii(utf8)) {
        std::string out(utf8);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    icu::UnicodeString s = toUnicode(utf8);
    s.toLower(icu::Locale::getRoot());
    return toUtf8(s);
}

bool isWhitespace(char32_t codePoint) { return u_isUWhiteSpace(static_cast<UChar32>(codePoint)) != 0; }

std::string trimWhitespace(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(s, next, length, c);
        if (c < 0 || !isWhitespace(static_cast<char32_t>(c))) break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(s, 0, previous, c);
        if (c < 0 || !isWhitespace(static_cast<char32_t>(c))) break;
        end = previous;
    }
    return std::string(utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

std::vector<std::string> splitWords(std::string_view utf8) {
    return maximalRuns(utf8, [](UChar32 c) { return c < 0 || !isWhitespace(static_cast<char32_t>(c)); });
}

std::vector<std::string> graphemes(std::string_view utf8) {
    std::vector<std::string> out;
    if (utf8.empty()) return out;
    const icu::UnicodeString text = toUnicode(utf8);
    withGraphemeIterator(text, [&](icu::BreakIterator& it) {
        int32_t start = it.first();
        for (int32_t end = it.next(); end != icu::BreakIterator::DONE; start = end, end = it.next()) {
            out.push_back(toUtf8(text.tempSubStringBetween(start, end)));
        }
    });
    return out;
}

std::size_t graphemeCount(std::string_view utf8) {
    if (utf8.empty()) return 0;
    if (isAscii(utf8)) {
        // CR LF is one grapheme cluster; every other ASCII character is one.
        std::size_t count = utf8.size();
        for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
            if (utf8[i] == '\r' && utf8[i + 1] == '\n') --count;
        }
        return count;
    }
    std::size_t count = 0;
    const icu::UnicodeString text = toUnicode(utf8);
    withGraphemeIterator(text, [&](icu::BreakIterator& it) {
        it.first();
        while (it.next() != icu::BreakIterator::DONE) ++count;
    });
    return count;
}

std::string graphemePrefix(std::string_view utf8, std::size_t count) {
    if (count == 0) return {};
    const icu::UnicodeString text = toUnicode(utf8);
    int32_t end = text.length();
    withGraphemeIterator(text, [&](icu::BreakIterator& it) {
        it.first();
        std::size_t taken = 0;
        for (int32_t boundary = it.next(); boundary != icu::BreakIterator::DONE; boundary = it.next()) {
            if (++taken == count) {
                end = boundary;
                break;
            }
        }
    });
    return toUtf8(text.tempSubStringBetween(0, end));
}

std::vector<std::string> decimalDigitRuns(std::string_view utf8) {
    return maximalRuns(utf8, [](UChar32 c) { return c >= 0 && u_charType(c) == U_DECIMAL_DIGIT_NUMBER; });
}

bool parseAsciiInt64(std::string_view digits, long long& out) {
    if (digits.empty()) return false;
    std::size_t i = 0;
    bool negative = false;
    if (digits[0] == '-' || digits[0] == '+') {
        negative = digits[0] == '-';
        i = 1;
        if (digits.size() == 1) return false;
    }
    unsigned long long value = 0;
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (; i < digits.size(); ++i) {
        const char c = digits[i];
        if (c < '0' || c > '9') return false;
        const unsigned d = static_cast<unsigned>(c - '0');
        if (value > (limit - d) / 10) return false;
        value = value * 10 + d;
    }
    if (negative) {
        out = value == 9223372036854775808ULL ? INT64_MIN : -static_cast<long long>(value);
    } else {
        out = static_cast<long long>(value);
    }
    return true;
}

std::u32string toUtf32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return out;
}

std::string fromUtf32(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        uint8_t buffer[4];
        int32_t length = 0;
        [[maybe_unused]] UBool error = false;
        const UChar32 cp = (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) ? 0xFFFD : static_cast<UChar32>(c);
        U8_APPEND(buffer, length, 4, cp, error);
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
    return out;
}

std::u16string toUtf16(std::string_view utf8) {
    const icu::UnicodeString s = toUnicode(utf8);
    return std::u16string(s.getBuffer(), static_cast<std::size_t>(s.length()));
}

std::string fromUtf16(std::u16string_view text) {
    return toUtf8(icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace ovra::text
