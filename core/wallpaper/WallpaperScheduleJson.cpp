#include "wallpaper/WallpaperScheduleJson.hpp"

#include <chrono>
#include <cmath>

#include "catalog/SelectionModeJson.hpp"

namespace ovra {

namespace {

using Seconds = std::chrono::duration<double>;

double secondsSince1970(Instant instant) {
    return std::chrono::duration_cast<Seconds>(instant.time_since_epoch()).count();
}

Instant instantFromSeconds(const json::Value& value) {
    const double seconds = value.number();
    // Instants count nanoseconds in 64 bits: about ±292 years around 1970.
    constexpr double limit = 9.2e9;
    if (!std::isfinite(seconds) || seconds > limit || seconds < -limit) {
        throw json::JsonError({}, "date out of range");
    }
    return Instant(std::chrono::duration_cast<Instant::duration>(Seconds(seconds)));
}

}  // namespace

template <>
WallpaperSchedule fromJson<WallpaperSchedule>(const json::Value& value) {
    const auto object = value.object();
    WallpaperSchedule schedule;
    schedule.frequency = object.enumeration<RotationFrequency>("frequency");
    schedule.selectionMode = object.decode("selectionMode", fromJson<SelectionMode>);
    schedule.lastChangedAt = object.optDecode("lastChangedAt", instantFromSeconds);
    schedule.lastArtworkId = object.optString("lastArtworkId");
    return schedule;
}

json::OrderedJson toJson(const WallpaperSchedule& record) {
    json::OrderedJson out = json::OrderedJson::object();
    out["frequency"] = json::toJson(record.frequency);
    out["selectionMode"] = toJson(record.selectionMode);
    json::setOptional(out, "lastChangedAt", record.lastChangedAt,
                      [](Instant at) { return json::finiteNumber(secondsSince1970(at), "lastChangedAt"); });
    json::setOptional(out, "lastArtworkId", record.lastArtworkId);
    return out;
}

}  // namespace ovra
