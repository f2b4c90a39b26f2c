#include "wallpaper/UnitRectJson.hpp"

namespace ovra {

template <>
UnitRect fromJson<UnitRect>(const json::Value& value) {
    const auto object = value.object();
    return UnitRect{object.number("x"), object.number("y"), object.number("width"), object.number("height")};
}

json::OrderedJson toJson(const UnitRect& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["x"] = json::finiteNumber(record.x, "x");
    out["y"] = json::finiteNumber(record.y, "y");
    out["width"] = json::finiteNumber(record.width, "width");
    out["height"] = json::finiteNumber(record.height, "height");
    return out;
}

}  // namespace ovra
