#pragma once
// A 128-bit universally unique identifier in its standard text form
// (8-4-4-4-12 hexadecimal digits).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ovra {

class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    constexpr Uuid() = default;
    explicit constexpr Uuid(const Bytes& bytes) : bytes_(bytes) {}

    // Exactly 36 characters with hyphens after the 8th, 12th, 16th and 20th
    // digit; digits of either case. Anything else (braces, "urn:uuid:", bare
    // digits) gives nothing.
    static std::optional<Uuid> parse(std::string_view text);

    // A version 4 identifier from 128 random bits.
    static Uuid version4(std::uint64_t high, std::uint64_t low);

    // Upper-case digits.
    std::string text() const;
    const Bytes& bytes() const { return bytes_; }

    friend bool operator==(const Uuid&, const Uuid&) = default;

private:
    Bytes bytes_{};
};

}  // namespace ovra

template <>
struct std::hash<ovra::Uuid> {
    std::size_t operator()(const ovra::Uuid& uuid) const noexcept;
};
