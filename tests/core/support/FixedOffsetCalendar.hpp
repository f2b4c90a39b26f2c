/*
 * Converts instants to local calendar fields and back by shifting them a constant number of
 * seconds and counting in days of 86,400 seconds. Reading adds the offset and splits the sum into
 * day and second of day; the way back subtracts it again. The offset is the only state and is not
 * changed after construction, and every result holds a value.
 */
#pragma once
// A calendar at one fixed offset from UTC, for model tests that need local
// days but no changes of offset (UTC, Tokyo). Whole seconds only.

#include <chrono>
#include <cstdint>
#include <optional>

#include "wallpaper/Calendar.hpp"
#include "wallpaper/CivilDays.hpp"

namespace ovra::fixtures {

class FixedOffsetCalendar final : public Calendar {
public:
    explicit FixedOffsetCalendar(std::int32_t secondsEastOfUtc = 0) : offset_(secondsEastOfUtc) {}

    std::optional<CalendarFields> fields(Instant instant) const override {
        const std::int64_t local = seconds(instant) + offset_;
        // Floor division keeps times before 1970 right: with offset 0, second -1 is day -1, second
        // 86,399, so 23:59:59 on 31 December 1969.
        const std::int64_t day = civil::floorDiv(local, 86'400);
        const std::int64_t secondOfDay = civil::floorMod(local, 86'400);
        const civil::Date date = civil::civilFromDays(day);
        return CalendarFields{std::int32_t(date.year),
                              std::int32_t(date.month),
                              std::int32_t(date.day),
                              std::int32_t(secondOfDay / 3600),
                              std::int32_t(secondOfDay / 60 % 60),
                              std::int32_t(secondOfDay % 60),
                              std::int32_t(day - civil::daysFromCivil(date.year, 1, 1) + 1)};
    }

    std::optional<Instant> startOfDay(Instant instant) const override {
        const std::int64_t local = seconds(instant) + offset_;
        // In Tokyo (offset 32,400), instant 0 is 09:00 local on day 0, so the day starts at
        // -32,400.
        return at(civil::floorDiv(local, 86'400) * 86'400 - offset_);
    }

    std::optional<Instant> addingDays(Instant instant, std::int32_t days) const override {
        return instant + std::chrono::hours(24) * days;
    }

    // The instant of a local wall time; fields out of range carry over.
    std::optional<Instant> instant(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour = 0,
                                   std::int32_t minute = 0, std::int32_t second = 0) const {
        // Counting months from zero lets them carry: month 13 becomes January of the next year,
        // month 0 December of the year before.
        const std::int64_t monthIndex = std::int64_t{month} - 1;
        const std::int64_t days =
            civil::daysFromCivil(year + civil::floorDiv(monthIndex, 12), civil::floorMod(monthIndex, 12) + 1, 1) +
            (day - 1);
        return at(days * 86'400 + (std::int64_t{hour} * 60 + minute) * 60 + second - offset_);
    }

private:
    static std::int64_t seconds(Instant instant) {
        // Rounds down, not towards zero: half a second before the epoch gives -1.
        return std::chrono::floor<std::chrono::seconds>(instant.time_since_epoch()).count();
    }
    static Instant at(std::int64_t seconds) { return Instant(std::chrono::seconds(seconds)); }

    std::int32_t offset_;
};

}  // namespace ovra::fixtures
