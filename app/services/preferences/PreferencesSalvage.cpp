#include "services/preferences/PreferencesSalvage.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace ovra::PreferencesSalvage {

namespace {

using Json = nlohmann::ordered_json;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Scanner {
public:
    explicit Scanner(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }
    char peek() const { return bytes_[pos_]; }
    std::size_t position() const { return pos_; }
    void advance() { ++pos_; }

    void skipSpace() {
        while (!atEnd() && isSpace(peek())) ++pos_;
    }

    // From an opening quote to just past its closing quote; none when the
    // string runs to the end.
    std::optional<std::string_view> string() {
        const std::size_t start = pos_;
        bool escaped = false;
        for (std::size_t i = pos_ + 1; i < bytes_.size(); ++i) {
            const char c = bytes_[i];
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                pos_ = i + 1;
                return bytes_.substr(start, pos_ - start);
            } else if (c == '\n') {
                // JSON strings hold no raw line break: this one was never closed.
                break;
            }
        }
        pos_ = bytes_.size();
        return std::nullopt;
    }

    // One value's text: a string, a bracketed array or object (brackets
    // inside strings do not count) or a bare literal up to the next
    // delimiter. `complete` is false when the text runs to the end.
    std::string_view value(bool& complete) {
        const std::size_t start = pos_;
        complete = true;
        if (atEnd()) {
            complete = false;
            return {};
        }
        if (peek() == '"') {
            if (!string()) complete = false;
            return bytes_.substr(start, pos_ - start);
        }
        if (peek() == '[' || peek() == '{') {
            int depth = 0;
            while (!atEnd()) {
                const char c = peek();
                if (c == '"') {
                    if (!string()) break;
                    continue;
                }
                ++pos_;
                if (c == '[' || c == '{') {
                    ++depth;
                } else if (c == ']' || c == '}') {
                    if (--depth == 0) return bytes_.substr(start, pos_ - start);
                }
            }
            complete = false;
            return bytes_.substr(start);
        }
        while (!atEnd() && peek() != ',' && peek() != '}' && peek() != ']' && !isSpace(peek())) ++pos_;
        return bytes_.substr(start, pos_ - start);
    }

    // Past the next comma outside strings and brackets, or up to the
    // object's closing brace.
    void skipToNextEntry() {
        while (!atEnd()) {
            skipSpace();
            if (atEnd() || peek() == '}') return;
            if (peek() == ',') {
                ++pos_;
                return;
            }
            bool complete = true;
            const std::size_t before = pos_;
            value(complete);
            if (pos_ == before) ++pos_;
        }
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

int depthOf(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<Json> parsed(std::string_view text) {
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// The complete elements at the start of an array that was cut off.
std::optional<Json> arrayPrefix(std::string_view text, int maximumDepth) {
    Scanner scanner(text);
    scanner.advance();  // '['
    Json elements = Json::array();
    for (;;) {
        scanner.skipSpace();
        if (scanner.atEnd()) break;
        if (scanner.peek() == ',') {
            scanner.advance();
            continue;
        }
        bool complete = true;
        const std::string_view element = scanner.value(complete);
        if (!complete || element.empty()) break;
        if (depthOf(element) > maximumDepth) break;
        auto value = parsed(element);
        // A bare literal at the very end may itself be cut off ("tru").
        if (!value || (scanner.atEnd() && !element.empty() && element.back() != '"')) break;
        elements.push_back(std::move(*value));
    }
    if (elements.empty()) return std::nullopt;
    return elements;
}

}  // namespace

Json readableEntries(std::string_view bytes, int maximumDepth) {
    Json entries = Json::object();
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    Scanner scanner(bytes);
    scanner.skipSpace();
    if (scanner.atEnd() || scanner.peek() != '{') return entries;
    scanner.advance();

    for (;;) {
        scanner.skipSpace();
        if (scanner.atEnd() || scanner.peek() == '}') break;
        if (scanner.peek() == ',') {
            scanner.advance();
            continue;
        }
        if (scanner.peek() != '"') {
            scanner.skipToNextEntry();
            continue;
        }
        const auto keyText = scanner.string();
        if (!keyText) break;
        const auto key = parsed(*keyText);
        scanner.skipSpace();
        if (!key || scanner.atEnd() || scanner.peek() != ':') {
            scanner.skipToNextEntry();
            continue;
        }
        scanner.advance();
        scanner.skipSpace();
        bool complete = true;
        const std::string_view valueText = scanner.value(complete);
        if (!complete) {
            if (!valueText.empty() && valueText.front() == '[') {
                if (auto prefix = arrayPrefix(valueText, maximumDepth - 1))
                    entries[key->get<std::string>()] = std::move(*prefix);
            }
            break;
        }
        // A bare literal cut off by the end of the file ("tru", "0.") is no value.
        const bool literalAtEnd =
            scanner.atEnd() && valueText.front() != '"' && valueText.front() != '[' && valueText.front() != '{';
        if (!literalAtEnd && depthOf(valueText) < maximumDepth) {
            if (auto value = parsed(valueText)) entries[key->get<std::string>()] = std::move(*value);
        }
        scanner.skipToNextEntry();
    }
    return entries;
}

}  // namespace ovra::PreferencesSalvage
