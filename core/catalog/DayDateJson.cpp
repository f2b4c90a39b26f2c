#include "catalog/DayDateJson.hpp"

namespace ovra {

template <>
DayDate fromJson<DayDate>(const json::Value& value) {
    const json::Object object = value.object();
    return DayDate{object.int64("year"), object.int64("month"), object.int64("day")};
}

json::OrderedJson toJson(const DayDate& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["year"] = record.year;
    out["month"] = record.month;
    out["day"] = record.day;
    return out;
}

}  // namespace ovra
