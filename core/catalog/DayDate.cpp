#include "catalog/DayDate.hpp"

#include "support/Hasher.hpp"

namespace ovra {

bool DayDate::matches(std::int64_t otherMonth, std::int64_t otherDay) const {
    return month == otherMonth && day == otherDay;
}

DayDate DayDate::fromJson(const json::Value& value) {
    const json::Object object = value.object();
    return DayDate{object.int64("year"), object.int64("month"), object.int64("day")};
}

json::OrderedJson DayDate::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["year"] = year;
    out["month"] = month;
    out["day"] = day;
    return out;
}

}  // namespace ovra

std::size_t std::hash<ovra::DayDate>::operator()(const ovra::DayDate& date) const noexcept {
    return ovra::Hasher().combine(date.year).combine(date.month).combine(date.day).value();
}
