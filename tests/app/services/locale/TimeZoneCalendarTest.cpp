// The calendar of the application's time zones (through QTimeZone): local
// fields, day starts and moving by days around changes of offset, and the
// 04:00 rotation day in IANA zones, POSIX TZ rules and "right/" zones.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/SelectionMode.hpp"
#include "services/locale/TimeZoneCalendar.hpp"
#include "wallpaper/WallpaperSchedule.hpp"

namespace ovra {
namespace {

using namespace std::chrono_literals;

std::string text(std::optional<Instant> t) {
    if (!t) return "none";
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t->time_since_epoch()).count());
}

struct Local {
    int year, month, day, hour, minute, second;
};

Instant at(const TimeZoneCalendar& calendar, Local t) {
    const auto instant = calendar.instant(t.year, t.month, t.day, t.hour, t.minute, t.second);
    EXPECT_TRUE(instant.has_value());
    return instant.value_or(Instant{});
}

Instant utc(int year, int month, int day, int hour = 0, int minute = 0) {
    return std::chrono::sys_days(std::chrono::year(year) / month / day) + std::chrono::hours(hour) +
           std::chrono::minutes(minute);
}

WallpaperSchedule daily(std::optional<Instant> lastChangedAt) {
    return WallpaperSchedule{RotationFrequency::daily, SelectionMode::recommended(), lastChangedAt, "a1"};
}

TEST(WallpaperScheduleCalendar, LocalFieldsFollowTheZoneAcrossOffsetChanges) {
    const TimeZoneCalendar newYork("America/New_York");
    // 2024-03-10: clocks jump from 02:00 to 03:00; 2024-11-03: back from 02:00 to 01:00.
    struct Case {
        Instant instant;
        CalendarFields expected;
    };
    const std::vector<Case> cases = {
        {utc(2024, 3, 10, 6, 59), {2024, 3, 10, 1, 59, 0, 70}},
        {utc(2024, 3, 10, 7, 0), {2024, 3, 10, 3, 0, 0, 70}},
        {utc(2024, 11, 3, 5, 30), {2024, 11, 3, 1, 30, 0, 308}},
        {utc(2024, 11, 3, 6, 30), {2024, 11, 3, 1, 30, 0, 308}},
        {utc(2025, 1, 1, 4, 59), {2024, 12, 31, 23, 59, 0, 366}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::chrono::system_clock::to_time_t(c.instant));
        EXPECT_EQ(newYork.fields(c.instant), c.expected);
    }
    // A day that changes its offset has 23 or 25 hours.
    EXPECT_EQ(*newYork.startOfDay(utc(2024, 3, 10, 12)), utc(2024, 3, 10, 5));
    EXPECT_EQ(*newYork.addingDays(utc(2024, 3, 10, 5), 1), utc(2024, 3, 11, 4));
    EXPECT_EQ(*newYork.startOfDay(utc(2024, 11, 3, 12)), utc(2024, 11, 3, 4));
    EXPECT_EQ(*newYork.addingDays(utc(2024, 11, 3, 4), 1), utc(2024, 11, 4, 5));
    // A skipped wall time resolves to the moment of the jump, a repeated one to its first occurrence.
    EXPECT_EQ(at(newYork, {2024, 3, 10, 2, 30, 0}), utc(2024, 3, 10, 7, 0));
    EXPECT_EQ(at(newYork, {2024, 11, 3, 1, 30, 0}), utc(2024, 11, 3, 5, 30));
}

TEST(WallpaperScheduleCalendar, MidnightSkippedByTheZoneStartsTheDayAfterTheJump) {
    // Santiago moved its clocks from 00:00 to 01:00 on 2024-09-08.
    const TimeZoneCalendar santiago("America/Santiago");
    const Instant noon = at(santiago, {2024, 9, 8, 12, 0, 0});
    const auto start = santiago.startOfDay(noon);
    ASSERT_TRUE(start);
    EXPECT_EQ(santiago.fields(*start)->day, 8);
    EXPECT_EQ(santiago.fields(*start)->hour, 1);
    EXPECT_EQ(santiago.fields(*start - 1s)->day, 7);
}

TEST(WallpaperScheduleCalendar, MomentsJustBeforeABoundaryStayBeforeIt) {
    const TimeZoneCalendar tokyo("Asia/Tokyo");
    const Instant four = at(tokyo, {2025, 6, 11, 4, 0, 0});
    struct Case {
        Instant instant;
        CalendarFields expected;
    };
    const std::vector<Case> cases = {
        {four - 100ns, {2025, 6, 11, 3, 59, 59, 162}},
        {four - 1ns, {2025, 6, 11, 3, 59, 59, 162}},
        {four, {2025, 6, 11, 4, 0, 0, 162}},
        {four + 999'999ns, {2025, 6, 11, 4, 0, 0, 162}},
        // Before 1970 the count is negative and still floors towards the past.
        {Instant{} - 100ns, {1970, 1, 1, 8, 59, 59, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instant.time_since_epoch().count());
        EXPECT_EQ(tokyo.fields(c.instant), c.expected);
    }
    EXPECT_FALSE(daily(at(tokyo, {2025, 6, 10, 5, 0, 0})).isDue(four - 100ns, tokyo));
    EXPECT_TRUE(daily(at(tokyo, {2025, 6, 10, 5, 0, 0})).isDue(four, tokyo));
    const Instant midnight = at(tokyo, {2025, 6, 11, 0, 0, 0});
    EXPECT_EQ(tokyo.startOfDay(midnight - 1ns), at(tokyo, {2025, 6, 10, 0, 0, 0}));
    // Moving by days keeps the part below a millisecond.
    EXPECT_EQ(tokyo.addingDays(four - 100ns, 1), at(tokyo, {2025, 6, 12, 4, 0, 0}) - 100ns);
}

TEST(WallpaperScheduleCalendar, ResultsOutsideTheClocksRangeAreRefused) {
    // The clock counts nanoseconds since 1970 in 64 bits: 1677 to 2262.
    const TimeZoneCalendar utcCalendar("UTC");
    EXPECT_EQ(utcCalendar.instant(2300, 1, 1), std::nullopt);
    EXPECT_EQ(utcCalendar.instant(1600, 1, 1), std::nullopt);
    EXPECT_EQ(utcCalendar.addingDays(utc(2025, 1, 1, 0), 100'000), std::nullopt);
    EXPECT_EQ(utcCalendar.addingDays(utc(2025, 1, 1, 0), -150'000), std::nullopt);
    EXPECT_EQ(utcCalendar.addingDays(Instant::max(), 0), Instant::max());
    EXPECT_EQ(utcCalendar.startOfDay(Instant::min()), std::nullopt);
    EXPECT_EQ(utcCalendar.fields(Instant::max())->year, 2262);
    EXPECT_EQ(utcCalendar.startOfDay(Instant::max()), utc(2262, 4, 11, 0));
}

TEST(WallpaperScheduleCalendar, UnknownZoneIsRefused) {
    EXPECT_THROW(TimeZoneCalendar("Mars/Olympus_Mons"), std::invalid_argument);
}

TEST(WallpaperScheduleDue, RotationDayBeginsAtFourInTheMorning) {
    const TimeZoneCalendar tokyo("Asia/Tokyo");
    struct Case {
        const char* name;
        Local lastChange;
        Local now;
        bool due;
    };
    const std::vector<Case> cases = {
        {"03:30 belongs to the day before, due from 04:00", {2025, 6, 10, 3, 30, 0}, {2025, 6, 10, 4, 0, 0}, true},
        {"03:30 change, still the same rotation day at 03:59",
         {2025, 6, 10, 3, 30, 0},
         {2025, 6, 10, 3, 59, 59},
         false},
        {"05:00 change, not due at 23:59", {2025, 6, 10, 5, 0, 0}, {2025, 6, 10, 23, 59, 0}, false},
        {"05:00 change, not due at 03:59 next morning", {2025, 6, 10, 5, 0, 0}, {2025, 6, 11, 3, 59, 59}, false},
        {"05:00 change, due at 04:00:00 next morning", {2025, 6, 10, 5, 0, 0}, {2025, 6, 11, 4, 0, 0}, true},
        {"exactly 04:00 starts a rotation day", {2025, 6, 10, 4, 0, 0}, {2025, 6, 11, 3, 59, 59}, false},
        {"a clock set back a rotation day is due", {2025, 6, 10, 5, 0, 0}, {2025, 6, 9, 12, 0, 0}, true},
        {"a clock set back within the rotation day is not", {2025, 6, 10, 5, 0, 0}, {2025, 6, 10, 4, 30, 0}, false},
        {"across a year end", {2025, 12, 31, 22, 0, 0}, {2026, 1, 1, 3, 0, 0}, false},
        {"across a year end, next rotation day", {2025, 12, 31, 22, 0, 0}, {2026, 1, 1, 4, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(daily(at(tokyo, c.lastChange)).isDue(at(tokyo, c.now), tokyo), c.due);
    }
}

TEST(WallpaperScheduleDue, AroundFourOnBothSidesOfOffsetChanges) {
    struct Case {
        const char* zone;
        Local lastChange;
        Instant now;
        bool due;
    };
    const std::vector<Case> cases = {
        // New York, 2024-03-10 has 23 hours (EST -5 before, EDT -4 after).
        {"America/New_York", {2024, 3, 9, 5, 0, 0}, utc(2024, 3, 10, 7, 59), false},    // 03:59 EDT
        {"America/New_York", {2024, 3, 9, 5, 0, 0}, utc(2024, 3, 10, 8, 0), true},      // 04:00 EDT
        {"America/New_York", {2024, 3, 10, 3, 30, 0}, utc(2024, 3, 10, 7, 59), false},  // 03:30 -> 03:59
        {"America/New_York", {2024, 3, 10, 3, 30, 0}, utc(2024, 3, 10, 8, 0), true},
        {"America/New_York", {2024, 3, 10, 4, 0, 0}, utc(2024, 3, 11, 7, 59), false},  // 03:59 EDT next day
        {"America/New_York", {2024, 3, 10, 4, 0, 0}, utc(2024, 3, 11, 8, 0), true},
        // New York, 2024-11-03 has 25 hours (01:00 to 01:59 twice).
        {"America/New_York", {2024, 11, 2, 5, 0, 0}, utc(2024, 11, 3, 5, 30), false},  // 01:30 EDT
        {"America/New_York", {2024, 11, 2, 5, 0, 0}, utc(2024, 11, 3, 6, 30), false},  // 01:30 EST
        {"America/New_York", {2024, 11, 2, 5, 0, 0}, utc(2024, 11, 3, 8, 59), false},  // 03:59 EST
        {"America/New_York", {2024, 11, 2, 5, 0, 0}, utc(2024, 11, 3, 9, 0), true},    // 04:00 EST
        {"America/New_York", {2024, 11, 3, 4, 0, 0}, utc(2024, 11, 4, 8, 59), false},
        {"America/New_York", {2024, 11, 3, 4, 0, 0}, utc(2024, 11, 4, 9, 0), true},
        // Berlin, 2024-03-31 02:00 -> 03:00 and 2024-10-27 03:00 -> 02:00.
        {"Europe/Berlin", {2024, 3, 30, 23, 0, 0}, utc(2024, 3, 31, 1, 59), false},    // 03:59 CEST
        {"Europe/Berlin", {2024, 3, 30, 23, 0, 0}, utc(2024, 3, 31, 2, 0), true},      // 04:00 CEST
        {"Europe/Berlin", {2024, 10, 26, 12, 0, 0}, utc(2024, 10, 27, 2, 59), false},  // 03:59 CET
        {"Europe/Berlin", {2024, 10, 26, 12, 0, 0}, utc(2024, 10, 27, 3, 0), true},    // 04:00 CET
        // The same changes written as POSIX TZ rules (as TZ may hold them) and
        // as the zone files that count leap seconds.
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 3, 30, 23, 0, 0}, utc(2024, 3, 31, 1, 59), false},
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 3, 30, 23, 0, 0}, utc(2024, 3, 31, 2, 0), true},
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 10, 26, 12, 0, 0}, utc(2024, 10, 27, 2, 59), false},
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 10, 26, 12, 0, 0}, utc(2024, 10, 27, 3, 0), true},
        {"EST5EDT,M3.2.0,M11.1.0", {2024, 3, 9, 5, 0, 0}, utc(2024, 3, 10, 7, 59), false},
        {"EST5EDT,M3.2.0,M11.1.0", {2024, 3, 9, 5, 0, 0}, utc(2024, 3, 10, 8, 0), true},
        {"EST5EDT,M3.2.0,M11.1.0", {2024, 11, 2, 5, 0, 0}, utc(2024, 11, 3, 8, 59), false},
        {"EST5EDT,M3.2.0,M11.1.0", {2024, 11, 2, 5, 0, 0}, utc(2024, 11, 3, 9, 0), true},
        {"right/Europe/Berlin", {2024, 3, 30, 23, 0, 0}, utc(2024, 3, 31, 1, 59), false},
        {"right/Europe/Berlin", {2024, 3, 30, 23, 0, 0}, utc(2024, 3, 31, 2, 0), true},
        {"right/Europe/Berlin", {2024, 10, 26, 12, 0, 0}, utc(2024, 10, 27, 2, 59), false},
        {"right/Europe/Berlin", {2024, 10, 26, 12, 0, 0}, utc(2024, 10, 27, 3, 0), true},
    };
    for (const auto& c : cases) {
        if (std::string_view(c.zone).starts_with("right/") && !std::filesystem::exists("/usr/share/zoneinfo/right")) {
            continue;  // tzdata without the leap-second variants
        }
        const TimeZoneCalendar calendar(c.zone);
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.lastChange.month) + "/" +
                     std::to_string(c.lastChange.day) + " " + std::to_string(c.lastChange.hour) + ":" +
                     std::to_string(c.lastChange.minute) + " -> " +
                     std::to_string(std::chrono::system_clock::to_time_t(c.now)));
        EXPECT_EQ(daily(at(calendar, c.lastChange)).isDue(c.now, calendar), c.due);
    }
}

TEST(WallpaperScheduleDue, FrequencyAndFirstChange) {
    const TimeZoneCalendar calendar("UTC");
    const Instant now = utc(2025, 6, 10, 12);
    const WallpaperSchedule neverChanged{RotationFrequency::daily, SelectionMode::likes(), std::nullopt, std::nullopt};
    EXPECT_TRUE(neverChanged.isDue(now, calendar));
    EXPECT_FALSE(neverChanged.withFrequency(RotationFrequency::off).isDue(now, calendar));
    EXPECT_FALSE(daily(utc(2020, 1, 1, 12)).withFrequency(RotationFrequency::off).isDue(now, calendar));

    const auto recorded = neverChanged.withFrequency(RotationFrequency::off).recordingChange("b2", now);
    EXPECT_EQ(recorded.frequency, RotationFrequency::off);
    EXPECT_EQ(recorded.selectionMode, SelectionMode::likes());
    EXPECT_EQ(recorded.lastArtworkId, "b2");
    EXPECT_EQ(recorded.lastChangedAt, now);

    const auto moved = neverChanged.withSelectionMode(SelectionMode::forTheme(Theme::landscape));
    EXPECT_EQ(moved.selectionMode, SelectionMode::forTheme(Theme::landscape));
    EXPECT_EQ(moved.frequency, RotationFrequency::daily);
}

TEST(WallpaperScheduleDue, RotationDayIsStartOfTheCalendarDay) {
    const TimeZoneCalendar calendar("Europe/Berlin");
    // The 31st has 23 hours: 02:00 to 02:59 do not exist.
    EXPECT_EQ(WallpaperSchedule::rotationDay(at(calendar, {2024, 3, 31, 4, 30, 0}), calendar),
              at(calendar, {2024, 3, 31, 0, 0, 0}));
    for (const int hour : {0, 1, 3}) {
        SCOPED_TRACE(hour);
        EXPECT_EQ(WallpaperSchedule::rotationDay(at(calendar, {2024, 3, 31, hour, 30, 0}), calendar),
                  at(calendar, {2024, 3, 30, 0, 0, 0}));
    }
}

struct LocalTime {
    int year, month, day, hour, minute;
};

TEST(TimeZoneCalendarSystemZones, WallTimesAroundChangesOfOffset) {
    struct Case {
        const char* zone;
        const char* what;
        LocalTime local;
        Instant expected;
    };
    const std::vector<Case> cases = {
        {"Europe/Berlin", "skipped hour: the change", {2024, 3, 31, 2, 30}, utc(2024, 3, 31, 1)},
        {"Europe/Berlin", "repeated hour: summer time", {2024, 10, 27, 2, 30}, utc(2024, 10, 27, 0, 30)},
        {"Europe/Berlin", "winter", {2025, 1, 15, 12, 0}, utc(2025, 1, 15, 11)},
        {"Asia/Tokyo", "no changes", {2025, 1, 1, 0, 0}, utc(2024, 12, 31, 15)},
        {"Asia/Tokyo", "month 13 is next January", {2024, 13, 1, 0, 0}, utc(2024, 12, 31, 15)},
        {"Asia/Tokyo", "day 0 is the last of the month before", {2024, 3, 0, 9, 0}, utc(2024, 2, 29)},
        {"Asia/Tokyo", "hour 24 is the next day", {2024, 12, 31, 24, 0}, utc(2024, 12, 31, 15)},
        {"Asia/Tokyo", "negative minutes", {2025, 1, 1, 0, -60}, utc(2024, 12, 31, 14)},
        {"Australia/Lord_Howe", "half-hour repeat: first occurrence", {2024, 4, 7, 1, 45}, utc(2024, 4, 6, 14, 45)},
        {"Australia/Lord_Howe", "half-hour skip: the change", {2024, 10, 6, 2, 15}, utc(2024, 10, 5, 15, 30)},
        {"America/Sao_Paulo", "midnight skipped: the change", {2018, 11, 4, 0, 0}, utc(2018, 11, 4, 3)},
        {"America/Sao_Paulo", "23:30 repeated: first occurrence", {2018, 2, 17, 23, 30}, utc(2018, 2, 18, 1, 30)},
        {"Pacific/Apia", "a whole day skipped: the change", {2011, 12, 30, 12, 0}, utc(2011, 12, 30, 10)},
        {"Africa/Casablanca", "backward change: first occurrence", {2024, 3, 10, 2, 30}, utc(2024, 3, 10, 1, 30)},
        {"Africa/Casablanca", "forward change: the change", {2024, 4, 14, 2, 30}, utc(2024, 4, 14, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + ": " + c.what);
        const TimeZoneCalendar calendar(c.zone);
        EXPECT_EQ(text(calendar.instant(c.local.year, c.local.month, c.local.day, c.local.hour, c.local.minute)),
                  text(c.expected));
    }
}

TEST(TimeZoneCalendarSystemZones, FieldsDaysAndMovingByDays) {
    struct Case {
        const char* zone;
        const char* what;
        Instant instant;
        CalendarFields fields;
        Instant startOfDay;
        std::int32_t days;
        Instant moved;
    };
    const std::vector<Case> cases = {
        {"Europe/Berlin",
         "into the skipped hour",
         utc(2024, 3, 30, 1, 30),
         {2024, 3, 30, 2, 30, 0, 90},
         utc(2024, 3, 29, 23),
         1,
         utc(2024, 3, 31, 1)},
        {"Europe/Berlin",
         "into the repeated hour from before",
         utc(2024, 10, 26, 0, 30),
         {2024, 10, 26, 2, 30, 0, 300},
         utc(2024, 10, 25, 22),
         1,
         utc(2024, 10, 27, 0, 30)},
        {"Europe/Berlin",
         "into the repeated hour from after",
         utc(2024, 10, 28, 1, 30),
         {2024, 10, 28, 2, 30, 0, 302},
         utc(2024, 10, 27, 23),
         -1,
         utc(2024, 10, 27, 1, 30)},
        {"Australia/Lord_Howe",
         "after the half-hour repeat",
         utc(2024, 4, 6, 15),
         {2024, 4, 7, 1, 30, 0, 98},
         utc(2024, 4, 6, 13),
         -1,
         utc(2024, 4, 5, 14, 30)},
        {"Australia/Lord_Howe",
         "into the half-hour skip",
         utc(2024, 10, 4, 15, 45),
         {2024, 10, 5, 2, 15, 0, 279},
         utc(2024, 10, 4, 13, 30),
         1,
         utc(2024, 10, 5, 15, 30)},
        {"America/Sao_Paulo",
         "the day that starts at 01:00",
         utc(2018, 11, 4, 12),
         {2018, 11, 4, 10, 0, 0, 308},
         utc(2018, 11, 4, 3),
         -1,
         utc(2018, 11, 3, 13)},
        {"America/Sao_Paulo",
         "midnight into the skipped midnight",
         utc(2018, 11, 3, 3),
         {2018, 11, 3, 0, 0, 0, 307},
         utc(2018, 11, 3, 3),
         1,
         utc(2018, 11, 4, 3)},
        {"Pacific/Apia",
         "the first moment after the skipped day",
         utc(2011, 12, 30, 10),
         {2011, 12, 31, 0, 0, 0, 365},
         utc(2011, 12, 30, 10),
         1,
         utc(2011, 12, 31, 10)},
        {"Pacific/Apia",
         "one day after the 29th is the 31st",
         utc(2011, 12, 29, 22),
         {2011, 12, 29, 12, 0, 0, 363},
         utc(2011, 12, 29, 10),
         1,
         utc(2011, 12, 30, 22)},
        {"Pacific/Apia",
         "two days after the 29th",
         utc(2011, 12, 29, 22),
         {2011, 12, 29, 12, 0, 0, 363},
         utc(2011, 12, 29, 10),
         2,
         utc(2011, 12, 31, 22)},
        {"Africa/Casablanca",
         "in the repeated hour, second time",
         utc(2024, 3, 10, 2, 30),
         {2024, 3, 10, 2, 30, 0, 70},
         utc(2024, 3, 9, 23),
         1,
         utc(2024, 3, 11, 2, 30)},
        {"America/New_York",
         "a year ahead",
         utc(2024, 6, 1, 16),
         {2024, 6, 1, 12, 0, 0, 153},
         utc(2024, 6, 1, 4),
         365,
         utc(2025, 6, 1, 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + ": " + c.what);
        const TimeZoneCalendar calendar(c.zone);
        EXPECT_EQ(calendar.fields(c.instant), c.fields);
        EXPECT_EQ(text(calendar.startOfDay(c.instant)), text(c.startOfDay));
        EXPECT_EQ(text(calendar.addingDays(c.instant, c.days)), text(c.moved));
    }
}

TEST(TimeZoneCalendarSystemZones, ExtremeArgumentsGiveNoInstant) {
    constexpr std::int32_t most = INT32_MAX;
    constexpr std::int32_t least = INT32_MIN;
    for (const char* zone : {"America/New_York", "UTC"}) {
        SCOPED_TRACE(zone);
        const TimeZoneCalendar calendar(zone);
        EXPECT_EQ(calendar.instant(most, most, most, most, most, most), std::nullopt);
        EXPECT_EQ(calendar.instant(least, least, least, least, least, least), std::nullopt);
        EXPECT_EQ(calendar.instant(2000, 1, most), std::nullopt);
        EXPECT_EQ(calendar.instant(2000, 1, 1, least, least, least), std::nullopt);
        // Carried over into range, far-off fields still land on the right day.
        EXPECT_EQ(calendar.fields(*calendar.instant(1970, 1, 1, 24 * 20000, 0, 0))->year, 2024);
        EXPECT_EQ(calendar.addingDays(Instant::max(), most), std::nullopt);
        EXPECT_EQ(calendar.addingDays(Instant::min(), least), std::nullopt);
        EXPECT_EQ(calendar.addingDays(utc(2025, 1, 1), -most), std::nullopt);
    }
}

TEST(TimeZoneCalendarFixed, NamedOffsetsNeedNoZoneFiles) {
    struct Case {
        const char* id;
        std::int32_t offsetMinutes;
    };
    const std::vector<Case> cases = {
        {"UTC", 0},          {"GMT", 0},         {"GMT+00:00", 0},    {"GMT+09:00", 540},
        {"GMT-03:30", -210}, {"GMT+05:45", 345}, {"GMT-12:00", -720}, {"GMT+23:59", 1439},
    };
    const Instant noon = utc(2025, 6, 10, 12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const TimeZoneCalendar calendar(c.id);
        EXPECT_EQ(calendar.timeZoneId(), c.id);
        const auto local = calendar.fields(noon);
        ASSERT_TRUE(local);
        EXPECT_EQ((local->day - 10) * 24 * 60 + (local->hour - 12) * 60 + local->minute, c.offsetMinutes);
        EXPECT_EQ(calendar.instant(local->year, local->month, local->day, local->hour, local->minute), noon);
    }
    for (const char* id : {"GMT+24:00", "GMT+09:60", "GMT+9:00", "GMT+09:00 ", "GMT+09:00:00"}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(TimeZoneCalendar{id}, std::invalid_argument);
    }
}

TEST(TimeZoneCalendarIdentifiers, ZonesAreNamesOrRulesNeverPaths) {
    for (const char* id : {"Europe/Berlin", "Asia/Tokyo", "UTC", "CET-1CEST,M3.5.0,M10.5.0/3", "JST-9"}) {
        SCOPED_TRACE(id);
        EXPECT_NO_THROW(TimeZoneCalendar{id});
    }
    EXPECT_EQ(TimeZoneCalendar("JST-9").fields(utc(2025, 1, 1, 0))->hour, 9);
    const std::vector<std::string> refused = {
        "../outside",
        "Europe/../../etc/localtime",
        "Europe/./Berlin",
        "/etc/localtime",
        "Europe//Berlin",
        "Europe/Berlin/",
        ".",
        "",
        std::string("Europe/Berlin\0x", 15),
        "Missing/Zone",
        "Mars/Olympus_Mons",
        std::string(300, 'a'),
    };
    for (const auto& id : refused) {
        SCOPED_TRACE(id);
        EXPECT_THROW(TimeZoneCalendar{id}, std::invalid_argument);
    }
}

TEST(TimeZoneCalendarFixed, PresentOffsetsBecomeNamedFixedZones) {
    EXPECT_EQ(TimeZoneCalendar::fixedOffset(9 * 3600).timeZoneId(), "GMT+09:00");
    EXPECT_EQ(TimeZoneCalendar::fixedOffset(-(4 * 3600 + 30 * 60)).timeZoneId(), "GMT-04:30");
    EXPECT_EQ(TimeZoneCalendar::fixedOffset(0).timeZoneId(), "GMT+00:00");
    EXPECT_THROW(TimeZoneCalendar::fixedOffset(24 * 3600), std::invalid_argument);
    EXPECT_THROW(TimeZoneCalendar::fixedOffset(30), std::invalid_argument);
}

}  // namespace
}  // namespace ovra
