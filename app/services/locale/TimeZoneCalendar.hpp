#pragma once
// The Gregorian calendar in one time zone, as the system's time-zone library
// (QTimeZone) knows it: an IANA identifier such as "Europe/Berlin" (also the
// "right/" variants), a POSIX TZ rule such as "CET-1CEST,M3.5.0,M10.5.0/3",
// "UTC", or a fixed offset written "GMT+09:00" / "GMT-03:30". Safe to share
// between threads.

#include <QTimeZone>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wallpaper/Calendar.hpp"

namespace ovra {

class TimeZoneCalendar final : public Calendar {
public:
    // Throws std::invalid_argument when the zone is unknown or its
    // identifier names no zone ("../" paths, absolute paths, empty text).
    explicit TimeZoneCalendar(std::string_view timeZoneId);
    // A fixed offset east of UTC, named "GMT+hh:mm"; throws
    // std::invalid_argument beyond ±23:59 or for a part of a minute.
    static TimeZoneCalendar fixedOffset(int secondsEastOfUtc);

    TimeZoneCalendar(const TimeZoneCalendar& other);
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
    std::optional<Instant> instant(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour = 0,
                                   std::int32_t minute = 0, std::int32_t second = 0) const;

private:
    struct Change {
        std::int64_t at;  // UTC seconds since 1970
        std::int32_t before;
        std::int32_t after;
    };

    TimeZoneCalendar(std::string id, std::int32_t fixedOffset);

    // The offset east of UTC, in seconds, at a UTC time in milliseconds.
    std::int32_t offsetAt(std::int64_t utcMilliseconds) const;
    // The offset a local wall time (milliseconds as if UTC) is read in: a
    // skipped or repeated wall time in the offset before the change.
    std::int32_t offsetForLocal(std::int64_t localMilliseconds) const;
    // The last change of offset at or before a UTC time in milliseconds
    // (looked for within a few days), as whole seconds.
    std::optional<std::int64_t> previousChange(std::int64_t utcMilliseconds) const;
    // The changes of offset within three days of a UTC second, in order.
    std::vector<Change> changesAround(std::int64_t utcSeconds) const;
    std::optional<std::int64_t> resolveLocal(std::int64_t localMilliseconds) const;

    std::string zoneId_;
    std::optional<std::int32_t> fixedOffset_;
    QTimeZone zone_;
    // QTimeZone's const calls are not promised to be safe from several
    // threads at once on one object.
    mutable std::mutex mutex_;
};

}  // namespace ovra
