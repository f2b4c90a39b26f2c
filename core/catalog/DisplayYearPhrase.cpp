#include "catalog/DisplayYearPhrase.hpp"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "support/Text.hpp"

namespace ovra {
namespace {

// One ICU regular expression, compiled once and shared by every caller.
class Pattern {
public:
    Pattern(const char* source, bool caseInsensitive) {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError{};
        expression_.reset(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8(source), caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, parseError, status));
        if (U_FAILURE(status) || !expression_) throw std::logic_error(std::string("bad pattern: ") + source);
    }

    // The whole first match and each group (empty for a group that took no
    // part), or nothing when the expression does not occur in the text.
    std::optional<std::vector<std::string>> matches(std::string_view text) const {
        const icu::UnicodeString input =
            icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(expression_->matcher(input, status));
        if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status)) return std::nullopt;
        std::vector<std::string> groups;
        for (int32_t i = 0; i <= matcher->groupCount(); ++i) {
            std::string piece;
            const int32_t start = matcher->start(i, status);
            if (U_SUCCESS(status) && start >= 0) matcher->group(i, status).toUTF8String(piece);
            status = U_ZERO_ERROR;
            groups.push_back(std::move(piece));
        }
        return groups;
    }

    bool test(std::string_view text) const { return matches(text).has_value(); }

    // The pieces between successive matches: n matches give n + 1 pieces.
    std::vector<std::string> split(std::string_view text) const {
        const icu::UnicodeString input =
            icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(expression_->matcher(input, status));
        std::vector<std::string> pieces;
        int32_t pieceStart = 0;
        while (U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status)) {
            const int32_t start = matcher->start(status);
            const int32_t end = matcher->end(status);
            std::string piece;
            input.tempSubStringBetween(pieceStart, start).toUTF8String(piece);
            pieces.push_back(std::move(piece));
            pieceStart = end;
        }
        std::string last;
        input.tempSubStringBetween(pieceStart).toUTF8String(last);
        pieces.push_back(std::move(last));
        return pieces;
    }

private:
    std::unique_ptr<icu::RegexPattern> expression_;
};

struct Patterns {
    Pattern undated{R"(^(date\s+unknown|not\s+dated|undated|n\.d\.)$)", true};
    Pattern circaPrefix{R"(^(c\.|ca\.|circa)\s*)", true};
    Pattern yearOrRange{"^\\d{3,4}([\u2013-]\\d{1,4})?$", false};
    Pattern decade{R"(^(\d{3,4}0)s$)", false};
    Pattern after{R"(^after\s+(c\.\s*)?(\d{3,4})$)", true};
    Pattern century{R"(^(\d{1,2})(?:st|nd|rd|th)\s+century$)", true};
    Pattern orLater{R"(^(.+?)\s+or\s+later$)", true};
    Pattern halfOf{R"(^(first|second)\s+half\s+of\s+the\s+(.+)$)", true};
    Pattern probably{R"(^probably\s+(\d{3,4})$)", true};
    Pattern dated{R"(^dated\s+(\d{3,4})$)", true};
    Pattern rangeSplit{"\\s*[\u2013\u2014]\\s*|\\s+to\\s+|-(?=\\s*(?:early|late|mid)\\b)", true};
    // Qualifiers of a decade, tried in order on lower-cased text.
    std::array<std::pair<Pattern, const char*>, 5> decadeQualifiers{{
        {Pattern(R"(^early\s+to\s+mid[-\s]+)", false), "前半から半ば"},
        {Pattern(R"(^mid[-\s]+to\s+late\s+)", false), "半ばから後半"},
        {Pattern(R"(^early\s+)", false), "前半"},
        {Pattern(R"(^late\s+)", false), "後半"},
        {Pattern(R"(^mid[-\s]+)", false), "半ば"},
    }};
};

const Patterns& patterns() {
    static const Patterns compiled;
    return compiled;
}

// The text without its first `count` characters (grapheme clusters).
std::string dropCharacters(std::string_view text, std::size_t count) {
    const std::vector<std::string> characters = text::graphemes(text);
    std::string rest;
    for (std::size_t i = count; i < characters.size(); ++i) rest += characters[i];
    return rest;
}

bool isAsciiDigits(std::string_view text, std::size_t minLength, std::size_t maxLength) {
    if (text.size() < minLength || text.size() > maxLength) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Splits at the first occurrence of `separator` only, keeping empty pieces.
std::vector<std::string> splitOnce(std::string_view text, std::string_view separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return {std::string(text)};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + separator.size()))};
}

std::optional<std::string> plainYearOrRange(const std::string& trimmed) {
    std::string rest = trimmed;
    bool approximate = false;
    const std::vector<std::string> lowered = text::graphemes(text::lowercased(trimmed));
    for (std::string_view prefix : {std::string_view("c."), std::string_view("ca."), std::string_view("circa")}) {
        if (lowered.size() < prefix.size()) continue;
        bool begins = true;
        for (std::size_t i = 0; i < prefix.size() && begins; ++i) begins = lowered[i] == prefix.substr(i, 1);
        if (!begins) continue;
        const std::vector<std::string> characters = text::graphemes(trimmed);
        std::size_t i = prefix.size();
        while (i < characters.size() && text::isWhitespace(text::toUtf32(characters[i]).front())) ++i;
        rest.clear();
        for (; i < characters.size(); ++i) rest += characters[i];
        approximate = true;
        break;
    }
    std::vector<std::string> pieces;
    for (const std::string& piece : splitOnce(rest, "\u2013")) {
        for (std::string& part : splitOnce(piece, "-")) pieces.push_back(std::move(part));
    }
    const bool valid = (pieces.size() == 1 && isAsciiDigits(pieces[0], 3, 4)) ||
                       (pieces.size() == 2 && isAsciiDigits(pieces[0], 3, 4) && isAsciiDigits(pieces[1], 1, 4));
    if (!valid) return std::nullopt;
    return rest + (approximate ? "年頃" : "年");
}

std::optional<std::string> decadePhrase(std::string_view phrase) {
    const Patterns& p = patterns();
    const std::string key = text::lowercased(text::trimWhitespace(phrase));
    for (const auto& [qualifier, label] : p.decadeQualifiers) {
        const auto match = qualifier.matches(key);
        if (!match) continue;
        const std::string rest = dropCharacters(key, text::graphemeCount((*match)[0]));
        if (const auto decade = p.decade.matches(rest)) return (*decade)[1] + "年代" + label;
        return std::nullopt;
    }
    if (const auto decade = p.decade.matches(key)) return (*decade)[1] + "年代";
    return std::nullopt;
}

// One side of a range: a decade phrase, or a year or range of years.
std::optional<std::string> side(std::string_view phrase) {
    if (auto decade = decadePhrase(phrase)) return decade;
    const std::string trimmed = text::trimWhitespace(phrase);
    if (patterns().yearOrRange.test(trimmed)) return trimmed + "年";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> DisplayYearPhrase::japanese(std::string_view displayYear) {
    const Patterns& p = patterns();
    const std::string original(displayYear);
    std::string t = text::trimWhitespace(displayYear);
    // Some patterns backtrack over runs of white space, which costs time in
    // the square of the run's length; no real date comes near this length.
    if (t.size() > maxLength) return original;

    if (auto plain = plainYearOrRange(t)) return plain;
    if (p.undated.test(t)) return std::nullopt;

    bool approximate = false;
    if (const auto circa = p.circaPrefix.matches(t)) {
        t = text::trimWhitespace(dropCharacters(t, text::graphemeCount((*circa)[0])));
        approximate = true;
    }
    if (p.yearOrRange.test(t)) return t + (approximate ? "年頃" : "年");
    if (approximate) {
        if (auto decade = decadePhrase(t)) return *decade + "頃";
        return original;
    }

    if (const auto century = p.century.matches(t)) return (*century)[1] + "世紀";

    if (const auto half = p.halfOf.matches(t)) {
        const char* label = text::lowercased((*half)[1]) == "first" ? "前半" : "後半";
        const std::string r = text::trimWhitespace((*half)[2]);
        if (const auto century = p.century.matches(r)) return (*century)[1] + "世紀" + label;
        if (auto decade = decadePhrase(r)) return *decade + label;
    }

    if (const auto probably = p.probably.matches(t)) return "おそらく" + (*probably)[1] + "年";
    if (const auto dated = p.dated.matches(t)) return (*dated)[1] + "年";
    if (const auto after = p.after.matches(t)) {
        return (*after)[2] + "年" + ((*after)[1].empty() ? "" : "頃") + "以降";
    }

    if (const auto later = p.orLater.matches(t)) {
        const std::string& g = (*later)[1];
        if (auto decade = decadePhrase(g)) return *decade + "以降";
        if (p.yearOrRange.test(g)) return g + "年以降";
    }

    std::vector<std::string> sides;
    for (std::string& piece : p.rangeSplit.split(t)) {
        if (!text::trimWhitespace(piece).empty()) sides.push_back(std::move(piece));
    }
    if (sides.size() == 2) {
        const auto from = side(sides[0]);
        const auto to = side(sides[1]);
        if (from && to) return *from + "から" + *to;
    }

    if (auto decade = decadePhrase(t)) return decade;
    return original;
}

}  // namespace ovra
