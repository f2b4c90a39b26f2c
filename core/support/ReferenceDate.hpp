#pragma once
// A point in time as seconds since 2001-01-01 00:00:00 UTC, the form in which
// the learner records store their completion times.

#include <functional>

namespace ovra {

struct ReferenceDate {
    // 2001-01-01 00:00:00 UTC in seconds since 1970-01-01 00:00:00 UTC.
    static constexpr double unixOffset = 978307200.0;

    double secondsSince2001 = 0;

    static constexpr ReferenceDate fromUnixSeconds(double seconds) { return {seconds - unixOffset}; }
    constexpr double unixSeconds() const { return secondsSince2001 + unixOffset; }

    friend bool operator==(const ReferenceDate&, const ReferenceDate&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::ReferenceDate> {
    std::size_t operator()(const ovra::ReferenceDate& date) const noexcept {
        return std::hash<double>{}(date.secondsSince2001);
    }
};
