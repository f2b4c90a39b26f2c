#include "services/locale/TimeZoneCalendar.hpp"

#include <QDateTime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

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
std::optional<std::int32_t> namedFixedOffset(std::string_view id) {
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

// An identifier names a zone of the system's zone folder or is a POSIX rule;
// never a path of its own: no absolute path, no "." or ".." component, no
// empty component, no control characters.
bool isZoneName(std::string_view id) {
    if (id.empty() || id.size() > 255 || id.front() == '/' || id.back() == '/') return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = id.find('/', start);
        const std::string_view part =
            id.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    for (const char c : id) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

QTimeZone zoneFor(const std::string& id) {
    if (!isZoneName(id)) throw std::invalid_argument("unknown time zone: " + id);
    QTimeZone zone(QByteArray::fromStdString(id));
    if (!zone.isValid()) throw std::invalid_argument("unknown time zone: " + id);
    return zone;
}

}  // namespace

TimeZoneCalendar::TimeZoneCalendar(std::string_view timeZoneId) : zoneId_(timeZoneId) {
    fixedOffset_ = namedFixedOffset(zoneId_);
    if (!fixedOffset_) zone_ = zoneFor(zoneId_);
}

TimeZoneCalendar::TimeZoneCalendar(std::string id, std::int32_t fixedOffset)
    : zoneId_(std::move(id)), fixedOffset_(fixedOffset) {}

TimeZoneCalendar::TimeZoneCalendar(const TimeZoneCalendar& other)
    : zoneId_(other.zoneId_), fixedOffset_(other.fixedOffset_) {
    std::lock_guard lock(other.mutex_);
    zone_ = other.zone_;
}

TimeZoneCalendar TimeZoneCalendar::fixedOffset(int secondsEastOfUtc) {
    if (secondsEastOfUtc % 60 != 0 || secondsEastOfUtc < -(23 * 3600 + 59 * 60) ||
        secondsEastOfUtc > 23 * 3600 + 59 * 60) {
        throw std::invalid_argument("no fixed time zone for this offset");
    }
    const int minutes = std::abs(secondsEastOfUtc) / 60;
    char id[16];
    std::snprintf(id, sizeof id, "GMT%c%02d:%02d", secondsEastOfUtc < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return TimeZoneCalendar(std::string(id), secondsEastOfUtc);
}

std::int32_t TimeZoneCalendar::offsetAt(std::int64_t utcMilliseconds) const {
    if (fixedOffset_) return *fixedOffset_;
    std::lock_guard lock(mutex_);
    return zone_.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMilliseconds, Qt::UTC));
}

std::vector<TimeZoneCalendar::Change> TimeZoneCalendar::changesAround(std::int64_t utcSeconds) const {
    std::vector<Change> changes;
    if (fixedOffset_) return changes;
    constexpr std::int64_t window = 3 * 86'400;
    const QDateTime from = QDateTime::fromSecsSinceEpoch(utcSeconds - window, Qt::UTC);
    const QDateTime to = QDateTime::fromSecsSinceEpoch(utcSeconds + window, Qt::UTC);
    std::lock_guard lock(mutex_);
    std::int32_t previous = zone_.offsetFromUtc(from);
    for (const QTimeZone::OffsetData& transition : zone_.transitions(from, to)) {
        const std::int64_t at = transition.atUtc.toSecsSinceEpoch();
        const std::int32_t offset = transition.offsetFromUtc;
        if (at <= from.toSecsSinceEpoch() || offset == previous) {
            previous = offset;
            continue;
        }
        changes.push_back({at, previous, offset});
        previous = offset;
    }
    return changes;
}

std::int32_t TimeZoneCalendar::offsetForLocal(std::int64_t localMilliseconds) const {
    if (fixedOffset_) return *fixedOffset_;
    const std::int64_t seconds = floorDiv(localMilliseconds, 1000);
    // A change at `at` from offset a to offset b takes effect, in wall time,
    // at at + max(a, b): the skipped or repeated wall times before it are
    // read in the old offset.
    const auto changes = changesAround(seconds);
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        if (change->at + std::max(change->before, change->after) <= seconds) return change->after;
    }
    if (!changes.empty()) return changes.front().before;
    return offsetAt(localMilliseconds);
}

std::optional<std::int64_t> TimeZoneCalendar::previousChange(std::int64_t utcMilliseconds) const {
    const std::int64_t seconds = floorDiv(utcMilliseconds, 1000);
    const auto changes = changesAround(seconds);
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        if (change->at <= seconds) return change->at;
    }
    return std::nullopt;
}

std::optional<CalendarFields> TimeZoneCalendar::fields(Instant instant) const {
    const std::int64_t ms = toMilliseconds(instant);
    const std::int64_t local = ms + std::int64_t{offsetAt(ms)} * 1000;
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
    const std::int32_t offset = offsetForLocal(localMilliseconds);
    const std::int64_t utc = localMilliseconds - std::int64_t{offset} * 1000;
    if (offsetAt(utc) == offset) return utc;
    const auto change = previousChange(utc);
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
        const std::int32_t before = offsetAt(ms);
        const std::int64_t timeOfDay = wallTime(ms, before);
        // Whole days of 24 hours first; then, where the offset differs, the
        // difference, so that the wall-clock time stays the same.
        const std::int64_t plain = ms + std::int64_t{days} * millisecondsPerDay;
        const std::int32_t after = offsetAt(plain);
        moved = plain;
        if (after != before && wallTime(plain, after) != timeOfDay) {
            const std::int64_t shift = (std::int64_t{before} - after) * 1000 % millisecondsPerDay;
            moved = plain + shift;
            if (wallTime(moved, offsetAt(moved)) != timeOfDay) {
                // The time of day does not exist on the new day: the moment
                // the clocks jumped past it.
                const auto change = previousChange(shift > 0 ? moved : plain);
                if (!change) return std::nullopt;
                moved = *change * 1000;
            }
        }
    }
    // Keep the part below a millisecond.
    const auto result = fromMilliseconds(moved);
    if (!result) return std::nullopt;
    const auto fraction =
        instant.time_since_epoch() - std::chrono::floor<std::chrono::milliseconds>(instant.time_since_epoch());
    if (*result > Instant::max() - fraction) return std::nullopt;
    return *result + fraction;
}

std::optional<Instant> TimeZoneCalendar::instant(std::int32_t year, std::int32_t month, std::int32_t day,
                                                 std::int32_t hour, std::int32_t minute, std::int32_t second) const {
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
