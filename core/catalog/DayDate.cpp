#include "catalog/DayDate.hpp"

#include "support/Hasher.hpp"

namespace ovra {

namespace {

// Whether month and day name a day of some year (29 February included). The
// catalog writes month 0 and day 0 for a life date of which only the year is
// known.
bool isCalendarDay(std::int64_t month, std::int64_t day) {
    static constexpr std::int64_t longest[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 && day <= longest[month - 1];
}

}  // namespace

// A date without a real day (a year-only date, or a month or day no calendar
// has) is nobody's anniversary: it matches nothing.
bool DayDate::matches(std::int64_t otherMonth, std::int64_t otherDay) const {
    return isCalendarDay(month, day) && month == otherMonth && day == otherDay;
}

}  // namespace ovra

std::size_t std::hash<ovra::DayDate>::operator()(const ovra::DayDate& date) const noexcept {
    return ovra::Hasher().combine(date.year).combine(date.month).combine(date.day).value();
}
