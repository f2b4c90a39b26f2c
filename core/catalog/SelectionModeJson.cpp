#include "catalog/SelectionModeJson.hpp"

namespace ovra {

namespace {

using Kind = SelectionMode::Kind;

}  // namespace

template <>
SelectionMode fromJson<SelectionMode>(const json::Value& value) {
    const json::Object object = value.object();
    std::optional<Kind> found;
    std::size_t caseKeys = 0;
    object.forEach([&](std::string_view key, const json::Value&) {
        if (auto kind = enumFromRaw<Kind>(key)) {
            ++caseKeys;
            found = kind;
        }
    });
    if (caseKeys != 1) throw json::JsonError({}, "Invalid number of keys found, expected one.");
    const std::string_view key = rawValue(*found);
    // A key whose value is null still counts as a case key; its payload then fails to decode.
    switch (*found) {
    case Kind::movement:
        return SelectionMode::forMovement(
            object.decode(key, [](const json::Value& v) { return v.object().enumeration<Movement>("_0"); }));
    case Kind::theme:
        return SelectionMode::forTheme(
            object.decode(key, [](const json::Value& v) { return v.object().enumeration<Theme>("_0"); }));
    case Kind::artist:
        return SelectionMode::forArtist(
            object.decode(key, [](const json::Value& v) { return v.object().string("artistId"); }));
    case Kind::recommended:
    case Kind::likes:
    case Kind::entireCatalog: break;
    }
    object.decode(key, [](const json::Value& v) { return v.object().size(); });
    switch (*found) {
    case Kind::likes: return SelectionMode::likes();
    case Kind::entireCatalog: return SelectionMode::entireCatalog();
    default: return SelectionMode::recommended();
    }
}

json::OrderedJson toJson(const SelectionMode& record) {
    json::OrderedJson payload = json::OrderedJson::object();
    switch (record.kind()) {
    case Kind::movement: payload["_0"] = json::toJson(*record.movement()); break;
    case Kind::theme: payload["_0"] = json::toJson(*record.theme()); break;
    case Kind::artist: payload["artistId"] = *record.artistId(); break;
    default: break;
    }
    json::OrderedJson out = json::OrderedJson::object();
    out[std::string(rawValue(record.kind()))] = std::move(payload);
    return out;
}

}  // namespace ovra
