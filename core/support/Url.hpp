#pragma once
// A URL as read from a data file: it keeps the exact text it was parsed from
// and exposes its RFC 3986 components.

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ovra {

class Url {
public:
    // Parses an RFC 3986 URI reference. Fails on the empty text, on characters
    // that a URI cannot hold (spaces, controls, non-ASCII), on a malformed
    // percent escape, a malformed scheme or a malformed port.
    static std::optional<Url> parse(std::string_view text);

    const std::string& text() const { return text_; }
    // Components as written (empty when absent). `scheme` excludes ":".
    std::string_view scheme() const { return part(scheme_); }
    std::string_view host() const { return part(host_); }
    std::string_view path() const { return part(path_); }
    std::string_view query() const { return part(query_); }
    std::string_view fragment() const { return part(fragment_); }
    bool hasScheme() const { return scheme_.length > 0; }
    bool hasHost() const { return hasAuthority_ && host_.length > 0; }
    std::optional<int> port() const { return port_; }
    // Scheme and host lower-cased with ASCII rules, for comparisons.
    std::string lowercasedScheme() const;
    std::string lowercasedHost() const;
    // Last path segment, percent-decoded ("" when the path ends in "/").
    std::string lastPathComponent() const;

    friend bool operator==(const Url& a, const Url& b) { return a.text_ == b.text_; }
    friend std::strong_ordering operator<=>(const Url& a, const Url& b) { return a.text_ <=> b.text_; }

private:
    struct Range {
        std::size_t start = 0;
        std::size_t length = 0;
    };
    std::string_view part(Range r) const { return std::string_view(text_).substr(r.start, r.length); }

    std::string text_;
    Range scheme_, host_, path_, query_, fragment_;
    bool hasAuthority_ = false;
    std::optional<int> port_;
};

// Percent-decodes a text; invalid escapes are kept as written.
std::string percentDecode(std::string_view text);
// Percent-encodes every byte outside the RFC 3986 unreserved set and `keep`.
std::string percentEncode(std::string_view text, std::string_view keep = "");

}  // namespace ovra

template <>
struct std::hash<ovra::Url> {
    std::size_t operator()(const ovra::Url& u) const noexcept { return std::hash<std::string>{}(u.text()); }
};
