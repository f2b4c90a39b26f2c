#pragma once
// The calendar that turns instants into local days and hours. Pure logic never
// reads the system's time zone: it is handed a calendar, and with it a zone.

#include <chrono>
#include <cstdint>
#include <optional>

namespace ovra {

// An absolute point in time.
using Instant = std::chrono::system_clock::time_point;

// The local fields of one instant in a calendar's time zone.
struct CalendarFields {
    std::int32_t year = 0;       // proleptic year (1 BC is 0)
    std::int32_t month = 0;      // 1 to 12
    std::int32_t day = 0;        // day of the month, from 1
    std::int32_t hour = 0;       // 0 to 23
    std::int32_t minute = 0;     // 0 to 59
    std::int32_t second = 0;     // 0 to 59 (60 never occurs)
    std::int32_t dayOfYear = 0;  // 1 for the first day of the year

    bool operator==(const CalendarFields&) const = default;
};

class Calendar {
public:
    virtual ~Calendar() = default;

    // The local fields of the instant; none when the calendar cannot give them.
    virtual std::optional<CalendarFields> fields(Instant instant) const = 0;

    // The first moment of the local day that contains the instant.
    virtual std::optional<Instant> startOfDay(Instant instant) const = 0;

    // The instant moved by whole calendar days, keeping the local time of day
    // where the zone allows it.
    virtual std::optional<Instant> addingDays(Instant instant, std::int32_t days) const = 0;

    // True when both instants fall on the same local year, month and day.
    bool isSameDay(Instant a, Instant b) const;
};

}  // namespace ovra
