#include "support/Url.hpp"

#include <array>
#include <cctype>

namespace ovra {
namespace {

constexpr bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
constexpr bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
constexpr bool isSubDelim(char c) {
    switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=': return true;
    default: return false;
    }
}
// Characters allowed anywhere in a URI reference (escapes checked separately).
constexpr bool isUriChar(char c) {
    return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '/' || c == '?' || c == '#' || c == '[' || c == ']' ||
           c == '@' || c == '%';
}
// Every byte's class, looked up instead of tested case by case: whether a
// URI may hold it, and whether parsing needs a closer look at it.
constexpr unsigned char uriChar = 1;
constexpr unsigned char uriSpecial = 2;  // '%', '/', '?', '#', '[' and ']'
constexpr auto uriCharTable = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 128; ++c) {
        const char ch = static_cast<char>(c);
        if (!isUriChar(ch)) continue;
        const bool special = ch == '%' || ch == '/' || ch == '?' || ch == '#' || ch == '[' || ch == ']';
        table[static_cast<std::size_t>(c)] = special ? uriChar | uriSpecial : uriChar;
    }
    return table;
}();
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}
std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // One pass checks the characters and notes the first delimiter and
    // whether there is a bracket at all.
    std::size_t firstDelimiter = std::string_view::npos;
    bool anyBracket = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const unsigned char kind = uriCharTable[static_cast<unsigned char>(c)];
        if (kind == uriChar) continue;
        if (kind == 0) return std::nullopt;
        switch (c) {
        case '%':
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
            break;
        case '/':
        case '?':
        case '#':
            if (firstDelimiter == std::string_view::npos) firstDelimiter = i;
            break;
        case '[':
        case ']': anyBracket = true; break;
        default: break;
        }
    }

    Url url;
    url.text_ = std::string(text);
    std::size_t position = 0;

    // Scheme: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":" before any "/", "?" or "#".
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos && (firstDelimiter == std::string_view::npos || colon < firstDelimiter)) {
        const std::string_view scheme = text.substr(0, colon);
        if (scheme.empty() || !isAlpha(scheme[0])) return std::nullopt;
        for (char c : scheme) {
            if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) return std::nullopt;
        }
        url.scheme_ = {0, colon};
        position = colon + 1;
    }

    // Fragment and query.
    const std::size_t hash = text.find('#', position);
    const std::size_t end = hash == std::string_view::npos ? text.size() : hash;
    if (hash != std::string_view::npos) {
        if (text.find('#', hash + 1) != std::string_view::npos) return std::nullopt;
        url.fragment_ = {hash + 1, text.size() - hash - 1};
    }
    const std::size_t question = text.substr(0, end).find('?', position);
    const std::size_t hierEnd = question == std::string_view::npos ? end : question;
    if (question != std::string_view::npos) url.query_ = {question + 1, end - question - 1};

    // Authority.
    if (text.substr(position, hierEnd - position).starts_with("//")) {
        url.hasAuthority_ = true;
        const std::size_t authorityStart = position + 2;
        std::size_t authorityEnd = text.find('/', authorityStart);
        if (authorityEnd == std::string_view::npos || authorityEnd > hierEnd) authorityEnd = hierEnd;
        std::string_view authority = text.substr(authorityStart, authorityEnd - authorityStart);
        std::size_t hostStart = authorityStart;
        const std::size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            hostStart += at + 1;
            authority = authority.substr(at + 1);
        }
        std::size_t hostLength = authority.size();
        if (!authority.empty() && authority[0] == '[') {
            const std::size_t close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            hostLength = close + 1;
            const std::string_view rest = authority.substr(close + 1);
            if (!rest.empty() && rest[0] != ':') return std::nullopt;
        } else {
            const std::size_t portColon = authority.find(':');
            if (portColon != std::string_view::npos) hostLength = portColon;
            if (anyBracket && authority.substr(0, hostLength).find_first_of("[]") != std::string_view::npos) {
                return std::nullopt;
            }
        }
        url.host_ = {hostStart, hostLength};
        if (hostLength < authority.size()) {
            const std::string_view port = authority.substr(hostLength + 1);
            if (!port.empty()) {
                if (port.size() > 5) return std::nullopt;
                int value = 0;
                for (char c : port) {
                    if (!isDigit(c)) return std::nullopt;
                    value = value * 10 + (c - '0');
                }
                if (value > 65535) return std::nullopt;
                url.port_ = value;
            }
        }
        position = authorityEnd;
    }
    url.path_ = {position, hierEnd - position};
    // Brackets are only allowed around an IP literal host.
    if (anyBracket && text.substr(position, hierEnd - position).find_first_of("[]") != std::string_view::npos) {
        return std::nullopt;
    }
    return url;
}

std::string Url::lowercasedScheme() const { return asciiLower(scheme()); }
std::string Url::lowercasedHost() const { return asciiLower(host()); }

std::string Url::lastPathComponent() const {
    const std::string_view p = path();
    const std::size_t slash = p.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? p : p.substr(slash + 1);
    return percentDecode(last);
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string percentEncode(std::string_view text, std::string_view keep) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (isUnreserved(c) || keep.find(c) != std::string_view::npos) {
            out.push_back(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 0x0F]);
        }
    }
    return out;
}

}  // namespace ovra
