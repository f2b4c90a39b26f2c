#pragma once
// A calendar date without time or time zone. Nothing is validated: a month
// of 13 or a day of 0 is stored as given.

#include <cstdint>
#include <optional>  // declares std::hash

namespace ovra {

struct DayDate {
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t day = 0;

    // True when month and day are the given ones, whatever the year.
    bool matches(std::int64_t month, std::int64_t day) const;

    bool operator==(const DayDate&) const = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::DayDate> {
    std::size_t operator()(const ovra::DayDate& date) const noexcept;
};
