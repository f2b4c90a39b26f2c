#include "wallpaper/TimeZoneCalendar.hpp"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <stdexcept>

namespace ovra {
namespace {

// ICU counts milliseconds as a double. Instants are floored to whole
// milliseconds in integers first, so that a moment just before a boundary
// never rounds up onto it; every such count is exact in a double.
UDate toUDate(Instant instant) {
    const std::int64_t ms = std::chrono::floor<std::chrono::milliseconds>(instant.time_since_epoch()).count();
    return static_cast<UDate>(ms);
}

std::optional<Instant> fromUDate(UDate ms) {
    if (!std::isfinite(ms)) return std::nullopt;
    // The clock's 64-bit count holds only about ±292 years around 1970; whole
    // milliseconds inside these bounds convert without overflow.
    using std::chrono::milliseconds;
    constexpr auto earliest = std::chrono::duration_cast<milliseconds>(Instant::duration::min()).count();
    constexpr auto latest = std::chrono::duration_cast<milliseconds>(Instant::duration::max()).count();
    const double whole = std::floor(ms);
    if (whole < static_cast<double>(earliest) || whole > static_cast<double>(latest)) return std::nullopt;
    return Instant(std::chrono::duration_cast<Instant::duration>(milliseconds(static_cast<std::int64_t>(whole))));
}

}  // namespace

// A configured calendar that is only ever cloned, never changed, so that
// concurrent readers need no lock.
struct TimeZoneCalendar::Prototype {
    std::unique_ptr<icu::Calendar> calendar;
    std::unique_ptr<icu::Calendar> copy() const { return std::unique_ptr<icu::Calendar>(calendar->clone()); }
};

TimeZoneCalendar::TimeZoneCalendar(std::string_view timeZoneId) : zoneId_(timeZoneId) {
    const auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(timeZoneId.data(),
                                                                 static_cast<int32_t>(timeZoneId.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    if (!zone || *zone == icu::TimeZone::getUnknown()) {
        throw std::invalid_argument("unknown time zone: " + zoneId_);
    }
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone.release(), status);
    if (U_FAILURE(status)) throw std::invalid_argument("no calendar for time zone: " + zoneId_);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setLenient(true);
    prototype_ = std::make_unique<Prototype>();
    prototype_->calendar = std::move(calendar);
}

TimeZoneCalendar::~TimeZoneCalendar() = default;

std::optional<CalendarFields> TimeZoneCalendar::fields(Instant instant) const {
    const UDate ms = toUDate(instant);
    auto cal = prototype_->copy();
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(ms, status);
    CalendarFields f;
    f.year = cal->get(UCAL_EXTENDED_YEAR, status);
    f.month = cal->get(UCAL_MONTH, status) + 1;
    f.day = cal->get(UCAL_DATE, status);
    f.hour = cal->get(UCAL_HOUR_OF_DAY, status);
    f.minute = cal->get(UCAL_MINUTE, status);
    f.second = cal->get(UCAL_SECOND, status);
    f.dayOfYear = cal->get(UCAL_DAY_OF_YEAR, status);
    if (U_FAILURE(status)) return std::nullopt;
    return f;
}

std::optional<Instant> TimeZoneCalendar::startOfDay(Instant instant) const {
    const UDate ms = toUDate(instant);
    auto cal = prototype_->copy();
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(ms, status);
    const int32_t year = cal->get(UCAL_EXTENDED_YEAR, status);
    const int32_t dayOfYear = cal->get(UCAL_DAY_OF_YEAR, status);
    if (U_FAILURE(status)) return std::nullopt;
    cal->clear();
    cal->set(UCAL_EXTENDED_YEAR, year);
    cal->set(UCAL_DAY_OF_YEAR, dayOfYear);
    const UDate start = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(start);
}

std::optional<Instant> TimeZoneCalendar::addingDays(Instant instant, std::int32_t days) const {
    const UDate ms = toUDate(instant);
    auto cal = prototype_->copy();
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(ms, status);
    cal->add(UCAL_DATE, days, status);
    const UDate moved = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    // Keep the sub-millisecond part that ICU does not carry.
    const auto result = fromUDate(moved);
    if (!result) return std::nullopt;
    const auto fraction = instant.time_since_epoch() -
                          std::chrono::floor<std::chrono::milliseconds>(instant.time_since_epoch());
    if (*result > Instant::max() - fraction) return std::nullopt;
    return *result + fraction;
}

std::optional<Instant> TimeZoneCalendar::instant(std::int32_t year, std::int32_t month, std::int32_t day,
                                                 std::int32_t hour, std::int32_t minute,
                                                 std::int32_t second) const {
    auto cal = prototype_->copy();
    UErrorCode status = U_ZERO_ERROR;
    cal->clear();
    cal->set(UCAL_EXTENDED_YEAR, year);
    cal->set(UCAL_MONTH, month - 1);
    cal->set(UCAL_DATE, day);
    cal->set(UCAL_HOUR_OF_DAY, hour);
    cal->set(UCAL_MINUTE, minute);
    cal->set(UCAL_SECOND, second);
    const UDate ms = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(ms);
}

}  // namespace ovra
