/*
 * Checks the conversion between instants and local calendar fields, and the reading of the zone
 * files behind it, in four groups: the system's own zones, fixed GMT offsets, zone identifiers and
 * TZif content. The first group depends on the machine's installed zone data. The others build
 * their bytes with TZif, and either hand them straight to TimeZoneRules::parse or write them
 * through a ZoneFolder, which points TZDIR at a temporary folder that TimeZoneCalendar then reads.
 * A ZoneFolder must therefore exist before the calendar is constructed and outlive it. Expected
 * moments are written in UTC through utc(), so they do not rely on the code under test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "wallpaper/TimeZoneCalendar.hpp"
#include "wallpaper/TimeZoneRules.hpp"

namespace ovra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Builds an expected moment from a UTC date and time. The date must be a real one, since only the
// time part is a plain sum that carries over by itself.
Instant utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return std::chrono::sys_days(std::chrono::year(year) / month / day) + std::chrono::hours(hour) +
           std::chrono::minutes(minute) + std::chrono::seconds(second);
}

// Turns a moment into whole seconds since 1970, or "none", so that a failing comparison prints
// something readable and a missing result can be compared too. Fractions of a second are cut off,
// so a difference below one second would not show.
std::string text(std::optional<Instant> t) {
    if (!t) return "none";
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t->time_since_epoch()).count());
}

// ---- TZif content built in the tests ----

struct LocalTimeType {
    std::int32_t offset;
    bool daylight;
};

// Writes the low `size` bytes of the value, highest first, as TZif requires. Negative numbers
// arrive in two's complement: an offset of -18000 with size 4 becomes FF FF B9 B0. With size 4 the
// upper half of a 64-bit time is dropped.
void putBigEndian(std::string& out, std::uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A TZif file; the counts written in the header can be forced to lie.
struct TZif {
    // The same version byte goes into both headers. The value '\0' selects the oldest layout,
    // which bytes() writes as a single block without a footer.
    char version = '2';
    std::vector<std::int64_t> times;
    // Entry i is the index in `types` of the local time that begins at times[i], so both lists
    // need the same length for a well-formed file.
    std::vector<std::uint8_t> typeOfTime;
    std::vector<LocalTimeType> types = {{0, false}};
    std::string footer = "UTC0";
    std::uint32_t leapSeconds = 0;
    // When set, these replace the true counts in the header while the data itself stays as it is.
    // They apply to the block written with header64, so the leading 32-bit block keeps honest
    // counts.
    std::optional<std::uint32_t> headerTimeCount, headerTypeCount, headerStandardCount;

    // Writes one header and its data. The header takes 44 bytes: signature 4, version 1, reserved
    // 15 and six counts of 4. The data follows in the fixed order of times, type indices, types,
    // names, leap seconds and the two indicator lists. A reader finds each part from the counts
    // alone, so changing this order or a size shifts everything behind it.
    std::string block(int timeSize, bool header64) const {
        std::string out;
        const std::string names = "ABC";  // one designation for every type
        const auto typeCount = static_cast<std::uint32_t>(types.size());
        out += "TZif";
        out.push_back(version);
        out.append(15, '\0');
        putBigEndian(out, typeCount, 4);  // isutcnt
        putBigEndian(out, header64 && headerStandardCount ? *headerStandardCount : typeCount, 4);
        putBigEndian(out, leapSeconds, 4);
        putBigEndian(out, header64 && headerTimeCount ? *headerTimeCount : times.size(), 4);
        putBigEndian(out, header64 && headerTypeCount ? *headerTypeCount : typeCount, 4);
        // The count includes the terminating zero, so "ABC" is counted as 4 bytes.
        putBigEndian(out, names.size() + 1, 4);
        for (const auto t : times) putBigEndian(out, static_cast<std::uint64_t>(t), timeSize);
        for (const auto i : typeOfTime) out.push_back(static_cast<char>(i));
        for (const auto& t : types) {
            putBigEndian(out, static_cast<std::uint32_t>(t.offset), 4);
            out.push_back(t.daylight ? 1 : 0);
            // Index of the designation within the names; 0 makes every type share the single name.
            out.push_back(0);
        }
        out += names;
        out.push_back('\0');
        for (std::uint32_t i = 0; i < leapSeconds; ++i) {
            // Each leap record is a time followed by the running total of corrections, so times
            // and totals both rise by one from record to record.
            putBigEndian(out, 78796800 + i, timeSize);
            putBigEndian(out, i + 1, 4);
        }
        // One zero byte per type in each list, matching the two indicator counts at the start of
        // the header. A forced headerStandardCount changes the count but not these bytes.
        out.append(types.size(), '\0');  // standard/wall
        out.append(types.size(), '\0');  // UT/local
        return out;
    }

    // From version 2 on, a file holds the data twice: first with 4-byte times for old readers,
    // then with 8-byte times, followed by the footer between two newlines. The single block of the
    // oldest version passes header64 as true as well, so forced counts would take effect there
    // too.
    std::string bytes() const {
        if (version == '\0') return block(4, true);
        return block(4, false) + block(8, true) + "\n" + footer + "\n";
    }
};

// TZDIR pointing at a fresh folder for one test.
class ZoneFolder {
public:
    // The folder name contains the process id, so test processes running side by side do not
    // collide. Within one process the name is the same each time, so two ZoneFolder objects must
    // not be alive together: the second would delete the first one's files.
    ZoneFolder()
        : root_(fs::temp_directory_path() / ("ovra-zones-" + std::to_string(::getpid()))),
          zones_(root_ / "zoneinfo") {
        // Clears what an earlier process with the same id may have left behind after ending early.
        fs::remove_all(root_);
        fs::create_directories(zones_);
        // The value is copied into a string because the pointer from getenv may no longer be valid
        // once setenv has run.
        if (const char* previous = std::getenv("TZDIR")) previous_ = previous;
        ::setenv("TZDIR", zones_.c_str(), 1);
    }
    // Puts TZDIR back as it was. A variable that was not set before is removed rather than set to
    // an empty value, since those are different states for a reader of the environment.
    ~ZoneFolder() {
        if (previous_) ::setenv("TZDIR", previous_->c_str(), 1);
        else ::unsetenv("TZDIR");
        fs::remove_all(root_);
    }

    // Writes a file below the zone folder (or, with "../", beside it).
    void write(const std::string& name, const std::string& content) const {
        // Zones live one level below root_, so "../outside" lands in root_/outside: out of the
        // zone folder, yet still removed by the destructor.
        const fs::path path = zones_ / name;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the content is written out
        // before a calendar opens the file. Binary mode keeps bytes equal to a newline unchanged.
        std::ofstream(path, std::ios::binary) << content;
    }

private:
    // The order of declaration matters: zones_ is initialised from root_, so root_ has to come
    // first.
    fs::path root_, zones_;
    std::optional<std::string> previous_;
};

// ---- The system's zones ----

struct LocalTime {
    // Wall-clock fields as passed to instant(). They may lie outside their usual ranges, which
    // several cases use on purpose.
    int year, month, day, hour, minute;
};

// A wall time that a forward change skips gives the moment of the change, and one that occurs
// twice gives its first occurrence. In Berlin on 2024-03-31 clocks jump from 02:00 to 03:00 at
// 01:00Z, so 02:30 gives 01:00Z. On 2024-10-27, 02:30 occurs at 00:30Z and 01:30Z, and 00:30Z is
// expected.
TEST(TimeZoneCalendarSystemZones, WallTimesAroundChangesOfOffset) {
    struct Case {
        const char* zone;
        const char* what;
        LocalTime local;
        Instant expected;
    };
    // Fields out of range carry over before the offset is applied: in Tokyo, 2025-01-01 00:00 with
    // -60 minutes is 23:00 on December 31, which is 14:00Z. The cases go beyond one-hour changes
    // because code that assumes them would still pass for Berlin: Lord Howe moves by 30 minutes
    // and Apia leaves out all of 2011-12-30.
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

// For one instant, checks its local fields, the first moment of its local day and the result of
// moving by whole days. Moving keeps the wall time rather than adding 24 hours: from 2024-03-30
// 02:30 in Berlin, one day ahead is the skipped 02:30, which gives the change at 01:00Z.
TEST(TimeZoneCalendarSystemZones, FieldsDaysAndMovingByDays) {
    struct Case {
        const char* zone;
        const char* what;
        Instant instant;
        // Year, month, day, hour, minute, second and day of the year counted from 1: March 30 of a
        // leap year is 31 + 29 + 30 = 90. The last number follows the date, so Apia's December 31
        // is 365 even though the 30th did not take place.
        CalendarFields fields;
        // Not necessarily midnight: São Paulo's 2018-11-04 begins at 01:00 local time, which is
        // 03:00Z.
        Instant startOfDay;
        std::int32_t days;
        Instant moved;
    };
    // In a repeated hour, the expected occurrence is the one with the offset held at the start.
    // Berlin's 02:30 on October 27 is 00:30Z when reached from the 26th (+2 hours) and 01:30Z when
    // reached from the 28th (+1 hour). A day that did not take place is not counted: from Apia's
    // December 29, one day leads to the 31st and two days to January 1.
    const std::vector<Case> cases = {
        {"Europe/Berlin", "into the skipped hour", utc(2024, 3, 30, 1, 30), {2024, 3, 30, 2, 30, 0, 90},
         utc(2024, 3, 29, 23), 1, utc(2024, 3, 31, 1)},
        {"Europe/Berlin", "into the repeated hour from before", utc(2024, 10, 26, 0, 30), {2024, 10, 26, 2, 30, 0, 300},
         utc(2024, 10, 25, 22), 1, utc(2024, 10, 27, 0, 30)},
        {"Europe/Berlin", "into the repeated hour from after", utc(2024, 10, 28, 1, 30), {2024, 10, 28, 2, 30, 0, 302},
         utc(2024, 10, 27, 23), -1, utc(2024, 10, 27, 1, 30)},
        {"Australia/Lord_Howe", "after the half-hour repeat", utc(2024, 4, 6, 15), {2024, 4, 7, 1, 30, 0, 98},
         utc(2024, 4, 6, 13), -1, utc(2024, 4, 5, 14, 30)},
        {"Australia/Lord_Howe", "into the half-hour skip", utc(2024, 10, 4, 15, 45), {2024, 10, 5, 2, 15, 0, 279},
         utc(2024, 10, 4, 13, 30), 1, utc(2024, 10, 5, 15, 30)},
        {"America/Sao_Paulo", "the day that starts at 01:00", utc(2018, 11, 4, 12), {2018, 11, 4, 10, 0, 0, 308},
         utc(2018, 11, 4, 3), -1, utc(2018, 11, 3, 13)},
        {"America/Sao_Paulo", "midnight into the skipped midnight", utc(2018, 11, 3, 3), {2018, 11, 3, 0, 0, 0, 307},
         utc(2018, 11, 3, 3), 1, utc(2018, 11, 4, 3)},
        {"Pacific/Apia", "the first moment after the skipped day", utc(2011, 12, 30, 10), {2011, 12, 31, 0, 0, 0, 365},
         utc(2011, 12, 30, 10), 1, utc(2011, 12, 31, 10)},
        {"Pacific/Apia", "one day after the 29th is the 31st", utc(2011, 12, 29, 22), {2011, 12, 29, 12, 0, 0, 363},
         utc(2011, 12, 29, 10), 1, utc(2011, 12, 30, 22)},
        {"Pacific/Apia", "two days after the 29th", utc(2011, 12, 29, 22), {2011, 12, 29, 12, 0, 0, 363},
         utc(2011, 12, 29, 10), 2, utc(2011, 12, 31, 22)},
        {"Africa/Casablanca", "in the repeated hour, second time", utc(2024, 3, 10, 2, 30), {2024, 3, 10, 2, 30, 0, 70},
         utc(2024, 3, 9, 23), 1, utc(2024, 3, 11, 2, 30)},
        {"America/New_York", "a year ahead", utc(2024, 6, 1, 16), {2024, 6, 1, 12, 0, 0, 153}, utc(2024, 6, 1, 4), 365,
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

// Arguments at the limits of 32 bits must end in an empty result rather than in overflow or a
// wrapped date. Both a zone with changes and plain UTC are tried.
TEST(TimeZoneCalendarSystemZones, ExtremeArgumentsGiveNoInstant) {
    constexpr std::int32_t most = INT32_MAX;
    constexpr std::int32_t least = INT32_MIN;
    for (const char* zone : {"America/New_York", "UTC"}) {
        SCOPED_TRACE(zone);
        const TimeZoneCalendar calendar(zone);
        EXPECT_EQ(calendar.instant(most, most, most, most, most, most), std::nullopt);
        EXPECT_EQ(calendar.instant(least, least, least, least, least, least), std::nullopt);
        // One field far out of range is enough: this many days is more than five million years.
        EXPECT_EQ(calendar.instant(2000, 1, most), std::nullopt);
        EXPECT_EQ(calendar.instant(2000, 1, 1, least, least, least), std::nullopt);
        // Carried over into range, far-off fields still land on the right day.
        EXPECT_EQ(calendar.fields(*calendar.instant(1970, 1, 1, 24 * 20000, 0, 0))->year, 2024);
        // Starting at either end of the clock's range leaves no room to move further outwards.
        EXPECT_EQ(calendar.addingDays(Instant::max(), most), std::nullopt);
        EXPECT_EQ(calendar.addingDays(Instant::min(), least), std::nullopt);
        // An ordinary start with a far distance must be caught too. The value is -most because
        // that still fits in 32 bits.
        EXPECT_EQ(calendar.addingDays(utc(2025, 1, 1), -most), std::nullopt);
    }
}

// ---- Fixed zones ----

TEST(TimeZoneCalendarFixed, NamedOffsetsNeedNoZoneFiles) {
    // TZDIR now names a folder without any zone files, so the identifiers below cannot be served
    // from there.
    const ZoneFolder empty;
    struct Case {
        const char* id;
        std::int32_t offsetMinutes;
    };
    const std::vector<Case> cases = {
        {"UTC", 0}, {"GMT", 0}, {"GMT+00:00", 0}, {"GMT+09:00", 540}, {"GMT-03:30", -210}, {"GMT+05:45", 345},
        {"GMT-12:00", -720}, {"GMT+23:59", 1439},
    };
    // A day in the middle of the month keeps the arithmetic below simple, since the local day can
    // move to the 11th without crossing a month.
    const Instant noon = utc(2025, 6, 10, 12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const TimeZoneCalendar calendar(c.id);
        EXPECT_EQ(calendar.timeZoneId(), c.id);
        const auto local = calendar.fields(noon);
        ASSERT_TRUE(local);
        // Recovers the offset from the local fields. For GMT+23:59, noon becomes 11:59 on the
        // 11th: 1440 - 60 + 59 = 1439. For GMT-03:30 it becomes 08:30: -240 + 30 = -210.
        EXPECT_EQ((local->day - 10) * 24 * 60 + (local->hour - 12) * 60 + local->minute, c.offsetMinutes);
        EXPECT_EQ(calendar.instant(local->year, local->month, local->day, local->hour, local->minute), noon);
    }
    // The form is strict: capital GMT, a sign, two digits each for hours up to 23 and minutes up
    // to 59, and nothing after them. In the empty folder, a refused form cannot be found as a file
    // name either.
    for (const char* id : {"GMT+24:00", "GMT+09:60", "GMT+9:00", "GMT+09:00 ", "gmt+09:00", "UTC+09:00"}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(TimeZoneCalendar{id}, std::invalid_argument);
    }
}

// ---- Zone identifiers name files only as plain relative names ----

TEST(TimeZoneCalendarIdentifiers, OnlyPlainRelativeNamesAreRead) {
    const ZoneFolder folder;
    TZif tokyo;
    // The data gives the offset as seconds east of UTC, while the footer counts hours west, so the
    // same +9 hours appears as JST-9.
    tokyo.types = {{9 * 3600, false}};
    tokyo.footer = "JST-9";
    const std::string valid = tokyo.bytes();
    // The same readable content goes to places that must not be reached as well. A refusal below
    // is then due to the identifier and not to a missing or broken file.
    folder.write("Area/City_Name-2+", valid);
    folder.write("../outside", valid);
    folder.write("Area/.hidden", valid);

    // Midnight UTC read as 9 o'clock shows that the file was found and used.
    EXPECT_EQ(TimeZoneCalendar("Area/City_Name-2+").fields(utc(2025, 1, 1))->hour, 9);
    // Several of these would reach a valid file if handed to the file system as they are, such as
    // "Area//City_Name-2+" or "Area/../../outside". The explicit length 19 keeps the zero byte and
    // the x behind it in the string; code that stopped at the zero would see the valid
    // 17-character name.
    const std::vector<std::string> refused = {
        "../outside", "Area/../../outside", "Area/./City_Name-2+", "/etc/localtime", "Area//City_Name-2+",
        "Area/City_Name-2+/", "Area/.hidden", "Area", ".", "", "Area/City Name", "Area\\City",
        std::string("Area/City_Name-2+\0x", 19), "Área/City", "Missing/Zone", std::string(300, 'a'),
    };
    for (const auto& id : refused) {
        SCOPED_TRACE(id);
        EXPECT_THROW(TimeZoneCalendar{id}, std::invalid_argument);
    }
}

// ---- Rules read from TZif files ----

TEST(TimeZoneRulesFile, TransitionsThenTheFootersRule) {
    // New York's rule since 2007, with the file's data ending in 2007.
    TZif file;
    file.times = {1162098000, 1173596400};  // 2006-10-29 06:00Z to EST, 2007-03-11 07:00Z to EDT
    file.typeOfTime = {0, 1};
    file.types = {{-5 * 3600, false}, {-4 * 3600, true}};
    // Daylight time runs from the second Sunday of March to the first Sunday of November, with
    // each change at the default 02:00 of the local time then in force: 07:00Z in March and 06:00Z
    // in November.
    file.footer = "EST5EDT,M3.2.0,M11.1.0";
    for (const char version : {'2', '3', '4'}) {
        SCOPED_TRACE(version);
        file.version = version;
        const auto rules = TimeZoneRules::parse(file.bytes());
        // offsetAt() and previousChange() take milliseconds, while the transitions are kept in
        // seconds.
        const auto ms = [](Instant t) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
        };
        // A pair of checks one minute before and exactly at the change shows that the new offset
        // already holds at the moment of the transition.
        EXPECT_EQ(rules.offsetAt(ms(utc(2007, 3, 11, 6, 59))), -5 * 3600);
        EXPECT_EQ(rules.offsetAt(ms(utc(2007, 3, 11, 7))), -4 * 3600);
        // From the footer: 2007-11-04 06:00Z, 2024-03-10 07:00Z and 2261-11-03 06:00Z.
        EXPECT_EQ(rules.offsetAt(ms(utc(2007, 11, 4, 5, 59))), -4 * 3600);
        EXPECT_EQ(rules.offsetAt(ms(utc(2007, 11, 4, 6))), -5 * 3600);
        EXPECT_EQ(rules.offsetAt(ms(utc(2024, 3, 10, 6, 59))), -5 * 3600);
        EXPECT_EQ(rules.offsetAt(ms(utc(2024, 3, 10, 7))), -4 * 3600);
        // A 64-bit count of nanoseconds since 1970 runs out in April 2262, so this is the last
        // autumn change such a clock can express.
        EXPECT_EQ(rules.offsetAt(ms(utc(2261, 11, 3, 5, 59))), -4 * 3600);
        EXPECT_EQ(rules.offsetAt(ms(utc(2261, 11, 3, 6))), -5 * 3600);
        // The argument is in milliseconds but the result is in seconds, hence the division.
        EXPECT_EQ(rules.previousChange(ms(utc(2024, 6, 1))), ms(utc(2024, 3, 10, 7)) / 1000);
        // Before the first transition the first type holds.
        EXPECT_EQ(rules.offsetAt(ms(utc(1900, 1, 1))), -5 * 3600);
        EXPECT_EQ(rules.previousChange(ms(utc(2000, 1, 1))), std::nullopt);
    }
}

// A rule's dates and times are local, in the offset in force just before the change. For M4.1.6/24
// in 2025, the first Saturday of April is the 5th, 24:00 is the start of the 6th, and at -3 hours
// that is 03:00Z.
TEST(TimeZoneRulesFile, FooterRuleForms) {
    // Each footer alone (no transitions), with the UTC moments of the changes
    // in 2025 it gives, as (seconds since 1970, offset after).
    struct Case {
        const char* footer;
        std::vector<TimeZoneRules::Transition> changes2025;
    };
    const auto at = [](int month, int day, int hour, int minute = 0) {
        return std::chrono::duration_cast<std::chrono::seconds>(utc(2025, month, day, hour, minute).time_since_epoch())
            .count();
    };
    // The largest values also check carrying across days. With AAA167BBB, J1/167 is January 1 plus
    // 167 hours, January 7 23:00 local; 167 hours west of UTC makes it January 14 22:00Z. Daylight
    // time is one hour ahead unless the footer gives its offset, which leaves -166 hours.
    const std::vector<Case> cases = {
        // Mm.w.d, the last Sunday (week 5), default time 02:00.
        {"CET-1CEST,M3.5.0,M10.5.0/3", {{at(3, 30, 1), 7200}, {at(10, 26, 1), 3600}}},
        // Southern hemisphere: the year starts in daylight time.
        {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", {{at(4, 6, 3), -4 * 3600}, {at(9, 7, 4), -3 * 3600}}},
        // Negative times and times past 24 hours.
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", {{at(3, 30, 1), -3600}, {at(10, 26, 1), -7200}}},
        {"AAA3BBB,M3.2.0/26,M11.1.0/-3:30", {{at(3, 10, 5), -7200}, {at(11, 1, 22, 30), -3 * 3600}}},
        // Jn never counts February 29; n counts from 0 and does.
        {"AAA0BBB,J60/1,J300", {{at(3, 1, 1), 3600}, {at(10, 27, 1), 0}}},
        {"AAA0BBB,59/1,299/2:30", {{at(3, 1, 1), 3600}, {at(10, 27, 1, 30), 0}}},
        // An explicit daylight offset, and offsets and times up to 167 hours.
        {"<+1245>-12:45<+1345>-13:45,M9.5.0/2:45,M4.1.0/3:45",
         {{at(4, 5, 14), 12 * 3600 + 45 * 60}, {at(9, 27, 14), 13 * 3600 + 45 * 60}}},
        {"AAA167BBB,J1/167,J365/-167", {{at(1, 14, 22), -166 * 3600}, {at(12, 30, 23), -167 * 3600}}},
        // Daylight time all year.
        {"EST5EDT4,0/0,J365/25", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.footer);
        TZif file;
        file.footer = c.footer;
        const auto rules = TimeZoneRules::parse(file.bytes());
        std::vector<TimeZoneRules::Transition> in2025;
        for (const auto& t : rules.transitions()) {
            // Keeps transitions from the first moment of 2025 up to, but not including, the first
            // of 2026, counted in UTC.
            if (t.at >= at(1, 1, 0) && t.at < at(12, 31, 0) + 86400) in2025.push_back(t);
        }
        // The count must match before the loop, which uses the same index in both lists.
        ASSERT_EQ(in2025.size(), c.changes2025.size());
        for (std::size_t i = 0; i < in2025.size(); ++i) {
            EXPECT_EQ(in2025[i].at, c.changes2025[i].at) << i;
            EXPECT_EQ(in2025[i].offset, c.changes2025[i].offset) << i;
        }
    }
    // In a leap year Jn still skips February 29, n does not.
    const auto firstChange2024 = [](const char* footer) {
        TZif file;
        file.footer = footer;
        const auto start = std::chrono::duration_cast<std::chrono::seconds>(utc(2024, 1, 1).time_since_epoch()).count();
        const auto rules = TimeZoneRules::parse(file.bytes());
        for (const auto& t : rules.transitions()) {
            if (t.at >= start) return t.at;
        }
        return std::int64_t{0};
    };
    EXPECT_EQ(firstChange2024("AAA0BBB,J60/1,J300"),
              std::chrono::duration_cast<std::chrono::seconds>(utc(2024, 3, 1, 1).time_since_epoch()).count());
    EXPECT_EQ(firstChange2024("AAA0BBB,59/1,299/2:30"),
              std::chrono::duration_cast<std::chrono::seconds>(utc(2024, 2, 29, 1).time_since_epoch()).count());

    // Daylight time begins on January 1 at 00:00 EST, 05:00Z, and ends on December 31 at 25:00
    // EDT, also 05:00Z on the next January 1. Each period ends exactly where the next begins, so
    // the offset does not change.
    TZif allYear;
    allYear.footer = "EST5EDT4,0/0,J365/25";
    const auto rules = TimeZoneRules::parse(allYear.bytes());
    EXPECT_EQ(rules.offsetAt(std::int64_t{at(7, 1, 0)} * 1000), -4 * 3600);
    // 04:30Z is before the 2025 period starts at 05:00Z, so this offset has to come from the
    // period of 2024.
    EXPECT_EQ(rules.offsetAt(std::int64_t{at(1, 1, 4, 30)} * 1000), -4 * 3600);
}

// Without a footer, the last transition's type holds from then on. The first transition leads to
// type 1, so the 3600 expected just before it comes from type 0, the first in the list.
TEST(TimeZoneRulesFile, VersionOneFilesHaveNoFooter) {
    TZif file;
    file.version = '\0';
    file.times = {0, 86400};
    file.typeOfTime = {1, 0};
    file.types = {{3600, false}, {7200, true}};
    const auto rules = TimeZoneRules::parse(file.bytes());
    EXPECT_EQ(rules.offsetAt(-1), 3600);
    EXPECT_EQ(rules.offsetAt(0), 7200);
    // A hundred years of 365 days in milliseconds, far past the last transition; the LL suffix
    // keeps the product out of 32-bit arithmetic.
    EXPECT_EQ(rules.offsetAt(86'400'000LL * 365 * 100), 3600);
}

TEST(TimeZoneRulesFile, MalformedFilesAreRefused) {
    TZif good;
    good.times = {0, 100};
    good.typeOfTime = {1, 0};
    good.types = {{0, false}, {3600, true}};
    good.footer = "UTC0";
    // The unchanged file must parse, otherwise the cases below could throw for a reason other than
    // the one they name.
    ASSERT_NO_THROW(TimeZoneRules::parse(good.bytes()));
    const std::string bytes = good.bytes();

    // Applies one change to a copy of the good file, so every case differs from it in that respect
    // and leaves it intact for the next.
    const auto with = [&](auto change) {
        TZif file = good;
        change(file);
        return file.bytes();
    };
    struct Case {
        const char* what;
        std::string content;
    };
    // The cuts follow the layout: 30 bytes end inside the 44-byte header, footer size plus 2
    // removes the footer with both newlines, and 20 bytes reach back to the end of the first type
    // record. Numbers sit just past their limits, such as index 2 with two types or 168 hours.
    // INT32_MIN is listed separately because its negation does not fit in 32 bits, which would
    // defeat a check on the absolute value.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"signature only", "TZif"},
        {"another signature", "TZiF" + bytes.substr(4)},
        {"version 1", with([](TZif& f) { f.version = '1'; })},
        {"header cut short", bytes.substr(0, 30)},
        {"cut inside the data", bytes.substr(0, bytes.size() - 20)},
        {"no closing newline", bytes.substr(0, bytes.size() - 1)},
        {"no footer", bytes.substr(0, bytes.size() - good.footer.size() - 2)},
        {"more transitions counted than written", with([](TZif& f) { f.headerTimeCount = 3; })},
        {"a count as large as it gets", with([](TZif& f) { f.headerTimeCount = 0xffffffff; })},
        {"no time types", with([](TZif& f) { f.headerTypeCount = 0; })},
        {"indicator count differs", with([](TZif& f) { f.headerStandardCount = 1; })},
        {"type index out of range", with([](TZif& f) { f.typeOfTime = {1, 2}; })},
        {"times out of order", with([](TZif& f) { f.times = {100, 0}; })},
        {"two transitions at one time", with([](TZif& f) { f.times = {100, 100}; })},
        {"offset beyond 168 hours", with([](TZif& f) { f.types[1].offset = 168 * 3600; })},
        {"smallest offset", with([](TZif& f) { f.types[1].offset = INT32_MIN; })},
        {"leap seconds", with([](TZif& f) { f.leapSeconds = 1; })},
        {"daylight time without dates", with([](TZif& f) { f.footer = "EST5EDT"; })},
        {"month 13", with([](TZif& f) { f.footer = "EST5EDT,M13.1.0,M11.1.0"; })},
        {"week 6", with([](TZif& f) { f.footer = "EST5EDT,M3.6.0,M11.1.0"; })},
        {"J0", with([](TZif& f) { f.footer = "EST5EDT,J0,J300"; })},
        {"day 366", with([](TZif& f) { f.footer = "EST5EDT,0,366"; })},
        {"hour 168", with([](TZif& f) { f.footer = "EST5EDT,M3.2.0/168,M11.1.0"; })},
        {"offset 168 hours", with([](TZif& f) { f.footer = "EST168"; })},
        {"minute 60", with([](TZif& f) { f.footer = "EST5:60"; })},
        {"name too short", with([](TZif& f) { f.footer = "<AB>5"; })},
        {"unclosed name", with([](TZif& f) { f.footer = "<ABC5"; })},
        {"no offset", with([](TZif& f) { f.footer = "EST"; })},
        {"trailing text", with([](TZif& f) { f.footer = "EST5 "; })},
        {"larger than a megabyte", bytes + std::string(TimeZoneRules::maximumFileSize, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(TimeZoneRules::parse(c.content), std::invalid_argument);
    }

    // Through the calendar, a broken file is an unknown zone.
    const ZoneFolder folder;
    folder.write("Broken/Zone", bytes.substr(0, bytes.size() - 20));
    EXPECT_THROW(TimeZoneCalendar{"Broken/Zone"}, std::invalid_argument);
    // The intact file in the same folder shows that the refusal above came from the content and
    // not from the path.
    folder.write("Good/Zone", bytes);
    EXPECT_NO_THROW(TimeZoneCalendar{"Good/Zone"});
}

TEST(TimeZoneRulesFile, FarTransitionsOnlySetTheStartingOffset) {
    // zic's first transition at -2^59 ("the big bang") and one far past the clock's range.
    TZif file;
    // All three values have zeros in their low 32 bits, so the leading 32-bit block holds three
    // times of 0; the real times are found in the 64-bit block.
    file.times = {-(std::int64_t{1} << 59), 0, std::int64_t{1} << 62};
    file.typeOfTime = {1, 2, 0};
    file.types = {{0, false}, {3600, false}, {7200, false}};
    file.footer = "";
    const auto rules = TimeZoneRules::parse(file.bytes());
    // The type begun by the first transition, 3600, becomes the starting offset in place of type
    // 0.
    EXPECT_EQ(rules.initialOffset(), 3600);
    // Both far transitions are left out of the list, because milliseconds in 64 bits reach about
    // 9.2e15 seconds while 2^59 seconds is about 5.8e17.
    ASSERT_EQ(rules.transitions().size(), 1u);
    // Half the limit is still extremely far away, but leaves room for adding or subtracting an
    // offset without overflow.
    EXPECT_EQ(rules.offsetAt(INT64_MIN / 2), 3600);
    EXPECT_EQ(rules.offsetAt(INT64_MAX / 2), 7200);
    EXPECT_EQ(rules.offsetForLocal(INT64_MAX / 2), 7200);
}

}  // namespace
}  // namespace ovra
