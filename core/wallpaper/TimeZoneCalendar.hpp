#pragma once
// The Gregorian calendar in one named time zone: an IANA identifier such as
// "Europe/Berlin", read from the system's zone files ($TZDIR, else
// /usr/share/zoneinfo), or "UTC", "GMT" and fixed offsets such as "GMT+09:00"
// and "GMT-03:30". Safe to share between threads.

#include <string>
#include <string_view>

#include "wallpaper/Calendar.hpp"
#include "wallpaper/TimeZoneRules.hpp"

namespace ovra {

class TimeZoneCalendar final : public Calendar {
public:
    // Throws std::invalid_argument when the zone identifier is unknown, or its
    // zone file cannot be read or is malformed.
    explicit TimeZoneCalendar(std::string_view timeZoneId);
    ~TimeZoneCalendar() override;

    TimeZoneCalendar(const TimeZoneCalendar&) = delete;
    TimeZoneCalendar& operator=(const TimeZoneCalendar&) = delete;

    const std::string& timeZoneId() const { return zoneId_; }

    std::optional<CalendarFields> fields(Instant instant) const override;
    std::optional<Instant> startOfDay(Instant instant) const override;
    std::optional<Instant> addingDays(Instant instant, std::int32_t days) const override;

    // The instant of a local wall-clock time. A time skipped by a forward
    // change of the offset resolves to the moment of the change; a repeated
    // time resolves to its first occurrence. Fields out of their range carry
    // over (month 13 is January of the next year, day 0 the last day of the
    // month before).
    std::optional<Instant> instant(std::int32_t year, std::int32_t month, std::int32_t day,
                                   std::int32_t hour = 0, std::int32_t minute = 0,
                                   std::int32_t second = 0) const;

private:
    std::optional<std::int64_t> resolveLocal(std::int64_t localMilliseconds) const;

    std::string zoneId_;
    TimeZoneRules rules_;
};

}  // namespace ovra
