#include "wallpaper/TimeZoneCalendar.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "wallpaper/CivilDays.hpp"

namespace ovra {
namespace {

using civil::floorDiv;
using civil::floorMod;

constexpr std::int64_t millisecondsPerDay = 86'400'000;

// Instants are floored to whole milliseconds first, so that a moment just
// before a boundary never lands on it.
std::int64_t toMilliseconds(Instant instant) {
    return std::chrono::floor<std::chrono::milliseconds>(instant.time_since_epoch()).count();
}

std::optional<Instant> fromMilliseconds(std::int64_t ms) {
    // The clock's 64-bit count holds only about ±292 years around 1970; whole
    // milliseconds inside these bounds convert without overflow.
    using std::chrono::milliseconds;
    constexpr auto earliest = std::chrono::duration_cast<milliseconds>(Instant::duration::min()).count();
    constexpr auto latest = std::chrono::duration_cast<milliseconds>(Instant::duration::max()).count();
    if (ms < earliest || ms > latest) return std::nullopt;
    return Instant(std::chrono::duration_cast<Instant::duration>(milliseconds(ms)));
}

// "UTC", "GMT", and "GMT" followed by a sign, two digits of hours (to 23), a
// colon and two digits of minutes.
std::optional<std::int32_t> fixedOffset(std::string_view id) {
    if (id == "UTC" || id == "GMT") return 0;
    const auto digit = [&](std::size_t i) { return id[i] >= '0' && id[i] <= '9' ? id[i] - '0' : -1; };
    if (id.size() != 9 || id.substr(0, 3) != "GMT" || (id[3] != '+' && id[3] != '-') || id[6] != ':') {
        return std::nullopt;
    }
    for (const std::size_t i : {4, 5, 7, 8}) {
        if (digit(i) < 0) return std::nullopt;
    }
    const int hours = digit(4) * 10 + digit(5);
    const int minutes = digit(7) * 10 + digit(8);
    if (hours > 23 || minutes > 59) return std::nullopt;
    const std::int32_t seconds = (hours * 60 + minutes) * 60;
    return id[3] == '-' ? -seconds : seconds;
}

// The identifier comes from outside (the environment, /etc/timezone): it names
// a file below the zone folder only when it is a plain relative name, made of
// ASCII letters, digits and "/_-+", with no empty component. Without dots no
// component can be "." or "..".
bool isPlainZoneName(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    char previous = '/';
    for (const char c : id) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '/' || c == '_' || c == '-' || c == '+';
        if (!allowed || (c == '/' && previous == '/')) return false;
        previous = c;
    }
    return previous != '/';
}

TimeZoneRules readZoneFile(const std::string& zoneId) {
    const char* directory = std::getenv("TZDIR");
    const std::filesystem::path path =
        std::filesystem::path(directory && *directory ? directory : "/usr/share/zoneinfo") / zoneId;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) {
        throw std::invalid_argument("unknown time zone: " + zoneId);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::invalid_argument("unreadable time zone: " + zoneId);
    std::string content;
    char buffer[16384];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        content.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (content.size() > TimeZoneRules::maximumFileSize) {
            throw std::invalid_argument("time zone file too large: " + zoneId);
        }
    }
    if (file.bad()) throw std::invalid_argument("unreadable time zone: " + zoneId);
    try {
        return TimeZoneRules::parse(content);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(zoneId + ": " + e.what());
    }
}

TimeZoneRules rulesFor(const std::string& zoneId) {
    if (const auto offset = fixedOffset(zoneId)) return TimeZoneRules::fixed(*offset);
    if (!isPlainZoneName(zoneId)) throw std::invalid_argument("unknown time zone: " + zoneId);
    return readZoneFile(zoneId);
}

}  // namespace

TimeZoneCalendar::TimeZoneCalendar(std::string_view timeZoneId)
    : zoneId_(timeZoneId), rules_(rulesFor(zoneId_)) {}

TimeZoneCalendar::~TimeZoneCalendar() = default;

std::optional<CalendarFields> TimeZoneCalendar::fields(Instant instant) const {
    const std::int64_t ms = toMilliseconds(instant);
    const std::int64_t local = ms + std::int64_t{rules_.offsetAt(ms)} * 1000;
    const std::int64_t day = floorDiv(local, millisecondsPerDay);
    const std::int64_t secondOfDay = floorMod(local, millisecondsPerDay) / 1000;
    const civil::Date date = civil::civilFromDays(day);
    CalendarFields f;
    f.year = static_cast<std::int32_t>(date.year);
    f.month = static_cast<std::int32_t>(date.month);
    f.day = static_cast<std::int32_t>(date.day);
    f.hour = static_cast<std::int32_t>(secondOfDay / 3600);
    f.minute = static_cast<std::int32_t>(secondOfDay / 60 % 60);
    f.second = static_cast<std::int32_t>(secondOfDay % 60);
    f.dayOfYear = static_cast<std::int32_t>(day - civil::daysFromCivil(date.year, 1, 1) + 1);
    return f;
}

std::optional<Instant> TimeZoneCalendar::startOfDay(Instant instant) const {
    const auto f = fields(instant);
    if (!f) return std::nullopt;
    return this->instant(f->year, f->month, f->day);
}

// The UTC moment of a local wall time: read in the offset before any change
// that skips or repeats it; a skipped time becomes the moment of the change.
std::optional<std::int64_t> TimeZoneCalendar::resolveLocal(std::int64_t localMilliseconds) const {
    const std::int32_t offset = rules_.offsetForLocal(localMilliseconds);
    const std::int64_t utc = localMilliseconds - std::int64_t{offset} * 1000;
    if (rules_.offsetAt(utc) == offset) return utc;
    const auto change = rules_.previousChange(utc);
    if (!change) return std::nullopt;
    return *change * 1000;
}

std::optional<Instant> TimeZoneCalendar::addingDays(Instant instant, std::int32_t days) const {
    const std::int64_t ms = toMilliseconds(instant);
    std::int64_t moved = ms;
    if (days != 0) {
        const auto wallTime = [&](std::int64_t utc, std::int32_t offset) {
            return floorMod(utc + std::int64_t{offset} * 1000, millisecondsPerDay);
        };
        const std::int32_t before = rules_.offsetAt(ms);
        const std::int64_t timeOfDay = wallTime(ms, before);
        // Whole days of 24 hours first; then, where the offset differs, the
        // difference, so that the wall-clock time stays the same.
        const std::int64_t plain = ms + std::int64_t{days} * millisecondsPerDay;
        const std::int32_t after = rules_.offsetAt(plain);
        moved = plain;
        if (after != before && wallTime(plain, after) != timeOfDay) {
            const std::int64_t shift = (std::int64_t{before} - after) * 1000 % millisecondsPerDay;
            moved = plain + shift;
            if (wallTime(moved, rules_.offsetAt(moved)) != timeOfDay) {
                // The time of day does not exist on the new day: the moment
                // the clocks jumped past it.
                const auto change = rules_.previousChange(shift > 0 ? moved : plain);
                if (!change) return std::nullopt;
                moved = *change * 1000;
            }
        }
    }
    // Keep the part below a millisecond.
    const auto result = fromMilliseconds(moved);
    if (!result) return std::nullopt;
    const auto fraction = instant.time_since_epoch() -
                          std::chrono::floor<std::chrono::milliseconds>(instant.time_since_epoch());
    if (*result > Instant::max() - fraction) return std::nullopt;
    return *result + fraction;
}

std::optional<Instant> TimeZoneCalendar::instant(std::int32_t year, std::int32_t month, std::int32_t day,
                                                 std::int32_t hour, std::int32_t minute,
                                                 std::int32_t second) const {
    const std::int64_t monthIndex = std::int64_t{month} - 1;
    const std::int64_t fullYear = std::int64_t{year} + floorDiv(monthIndex, 12);
    // Far outside the clock's range either way; keeps the sums below exact.
    if (fullYear < -1'000'000 || fullYear > 1'000'000) return std::nullopt;
    const std::int64_t days = civil::daysFromCivil(fullYear, floorMod(monthIndex, 12) + 1, 1) + (std::int64_t{day} - 1);
    const std::int64_t timeOfDay = ((std::int64_t{hour} * 60 + minute) * 60 + second) * 1000;
    const auto utc = resolveLocal(days * millisecondsPerDay + timeOfDay);
    if (!utc) return std::nullopt;
    return fromMilliseconds(*utc);
}

}  // namespace ovra
