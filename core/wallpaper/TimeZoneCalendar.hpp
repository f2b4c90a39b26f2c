#pragma once
// The Gregorian calendar in one named time zone (an IANA identifier such as
// "Europe/Berlin"), backed by ICU. Safe to share between threads.

#include <memory>
#include <string>
#include <string_view>

#include "wallpaper/Calendar.hpp"

namespace ovra {

class TimeZoneCalendar final : public Calendar {
public:
    // Throws std::invalid_argument when the zone identifier is unknown.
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
    // time resolves to its first occurrence.
    std::optional<Instant> instant(std::int32_t year, std::int32_t month, std::int32_t day,
                                   std::int32_t hour = 0, std::int32_t minute = 0,
                                   std::int32_t second = 0) const;

private:
    struct Prototype;

    std::string zoneId_;
    std::unique_ptr<Prototype> prototype_;
};

}  // namespace ovra
