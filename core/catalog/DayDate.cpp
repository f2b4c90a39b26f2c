#include "catalog/DayDate.hpp"

#include "support/Hasher.hpp"

namespace ovra {

bool DayDate::matches(std::int64_t otherMonth, std::int64_t otherDay) const {
    return month == otherMonth && day == otherDay;
}

}  // namespace ovra

std::size_t std::hash<ovra::DayDate>::operator()(const ovra::DayDate& date) const noexcept {
    return ovra::Hasher().combine(date.year).combine(date.month).combine(date.day).value();
}
