#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/Json.hpp"
#include "support/JsonWriter.hpp"
#include "wallpaper/TimeZoneCalendar.hpp"
#include "wallpaper/WallpaperSchedule.hpp"
#include "wallpaper/WallpaperTarget.hpp"
#include "catalog/SelectionModeJson.hpp"
#include "wallpaper/WallpaperScheduleJson.hpp"

namespace ovra {
namespace {

using namespace std::chrono_literals;

struct Local {
    int year, month, day, hour, minute, second;
};

Instant at(const TimeZoneCalendar& calendar, Local t) {
    const auto instant = calendar.instant(t.year, t.month, t.day, t.hour, t.minute, t.second);
    EXPECT_TRUE(instant.has_value());
    return instant.value_or(Instant{});
}

Instant utc(int year, int month, int day, int hour, int minute = 0) {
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
        {"03:30 change, still the same rotation day at 03:59", {2025, 6, 10, 3, 30, 0}, {2025, 6, 10, 3, 59, 59}, false},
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
        {"America/New_York", {2024, 3, 9, 5, 0, 0}, utc(2024, 3, 10, 7, 59), false},   // 03:59 EDT
        {"America/New_York", {2024, 3, 9, 5, 0, 0}, utc(2024, 3, 10, 8, 0), true},     // 04:00 EDT
        {"America/New_York", {2024, 3, 10, 3, 30, 0}, utc(2024, 3, 10, 7, 59), false}, // 03:30 -> 03:59
        {"America/New_York", {2024, 3, 10, 3, 30, 0}, utc(2024, 3, 10, 8, 0), true},
        {"America/New_York", {2024, 3, 10, 4, 0, 0}, utc(2024, 3, 11, 7, 59), false},  // 03:59 EDT next day
        {"America/New_York", {2024, 3, 10, 4, 0, 0}, utc(2024, 3, 11, 8, 0), true},
        // New York, 2024-11-03 has 25 hours (01:00 to 01:59 twice).
        {"America/New_York", {2024, 11, 2, 5, 0, 0}, utc(2024, 11, 3, 5, 30), false},  // 01:30 EDT
        {"America/New_York", {2024, 11, 2, 5, 0, 0}, utc(2024, 11, 3, 6, 30), false},  // 01:30 EST
        {"America/New_York", {2024, 11, 2, 5, 0, 0}, utc(2024, 11, 3, 8, 59), false},  // 03:59 EST
        {"America/New_York", {2024, 11, 2, 5, 0, 0}, utc(2024, 11, 3, 9, 0), true},   // 04:00 EST
        {"America/New_York", {2024, 11, 3, 4, 0, 0}, utc(2024, 11, 4, 8, 59), false},
        {"America/New_York", {2024, 11, 3, 4, 0, 0}, utc(2024, 11, 4, 9, 0), true},
        // Berlin, 2024-03-31 02:00 -> 03:00 and 2024-10-27 03:00 -> 02:00.
        {"Europe/Berlin", {2024, 3, 30, 23, 0, 0}, utc(2024, 3, 31, 1, 59), false},   // 03:59 CEST
        {"Europe/Berlin", {2024, 3, 30, 23, 0, 0}, utc(2024, 3, 31, 2, 0), true},     // 04:00 CEST
        {"Europe/Berlin", {2024, 10, 26, 12, 0, 0}, utc(2024, 10, 27, 2, 59), false}, // 03:59 CET
        {"Europe/Berlin", {2024, 10, 26, 12, 0, 0}, utc(2024, 10, 27, 3, 0), true},   // 04:00 CET
    };
    for (const auto& c : cases) {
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

TEST(WallpaperScheduleJson, RoundTripAndSelectionModeKeys) {
    const WallpaperSchedule schedule{RotationFrequency::daily, SelectionMode::forMovement(Movement::impressionism),
                                     Instant(std::chrono::seconds(1750000000)), "monet-1"};
    const std::string text = json::dump(toJson(schedule));
    EXPECT_EQ(text,
              R"({"frequency":"daily","selectionMode":{"movement":{"_0":"impressionism"}},)"
              R"("lastChangedAt":1750000000.0,"lastArtworkId":"monet-1"})");
    EXPECT_EQ(json::decode(text, fromJson<WallpaperSchedule>), schedule);

    const WallpaperSchedule bare{RotationFrequency::off, SelectionMode::entireCatalog(), std::nullopt, std::nullopt};
    EXPECT_EQ(json::dump(toJson(bare)), R"({"frequency":"off","selectionMode":{"entireCatalog":{}}})");
    EXPECT_EQ(json::decode(json::dump(toJson(bare)), fromJson<WallpaperSchedule>), bare);

    struct Bad {
        const char* text;
        const char* message;
    };
    const std::vector<Bad> bad = {
        {R"({"frequency":"weekly","selectionMode":{"likes":{}}})", "frequency"},
        {R"({"frequency":"daily","selectionMode":{"likes":{},"recommended":{}}})",
         "Invalid number of keys found, expected one."},
        {R"({"frequency":"daily","selectionMode":{"other":{}}})", "Invalid number of keys found, expected one."},
        {R"({"frequency":"daily","selectionMode":{"likes":{}},"lastChangedAt":1e300})", "lastChangedAt"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        try {
            json::decode(b.text, fromJson<WallpaperSchedule>);
            ADD_FAILURE() << "decoded";
        } catch (const json::JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(b.message), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(json::decode(R"({"frequency":"daily","selectionMode":{"artist":{"artistId":"x"},"extra":1}})",
                           fromJson<WallpaperSchedule>)
                  .selectionMode,
              SelectionMode::forArtist("x"));
}

TEST(WallpaperScheduleNames, FrequencyAndTargetRawValues) {
    EXPECT_EQ(allCases<RotationFrequency>(), (std::vector{RotationFrequency::off, RotationFrequency::daily}));
    EXPECT_EQ(rawValue(RotationFrequency::daily), "daily");
    EXPECT_EQ(displayName(RotationFrequency::off), "Off");
    EXPECT_EQ(displayName(RotationFrequency::daily, AppLanguage::japanese), "毎日");
    EXPECT_EQ(enumFromRaw<WallpaperTarget>("currentDesktop"), WallpaperTarget::currentDesktop);
    EXPECT_EQ(allCases<WallpaperTarget>().front(), WallpaperTarget::allDesktops);
}

}  // namespace
}  // namespace ovra
