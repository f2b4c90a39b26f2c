#include "wallpaper/WallpaperSchedule.hpp"

#include <cmath>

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

WallpaperSchedule WallpaperSchedule::withFrequency(RotationFrequency newFrequency) const {
    auto copy = *this;
    copy.frequency = newFrequency;
    return copy;
}

WallpaperSchedule WallpaperSchedule::withSelectionMode(SelectionMode newMode) const {
    auto copy = *this;
    copy.selectionMode = std::move(newMode);
    return copy;
}

WallpaperSchedule WallpaperSchedule::recordingChange(std::string artworkId, Instant at) const {
    auto copy = *this;
    copy.lastArtworkId = std::move(artworkId);
    copy.lastChangedAt = at;
    return copy;
}

Instant WallpaperSchedule::rotationDay(Instant instant, const Calendar& calendar) {
    const auto start = calendar.startOfDay(instant);
    if (!start) return instant;
    const auto fields = calendar.fields(instant);
    if (!fields || fields->hour >= dayStartHour) return *start;
    return calendar.addingDays(*start, -1).value_or(*start);
}

bool WallpaperSchedule::isDue(Instant now, const Calendar& calendar) const {
    if (frequency == RotationFrequency::off) return false;
    if (!lastChangedAt) return true;
    return !calendar.isSameDay(rotationDay(*lastChangedAt, calendar), rotationDay(now, calendar));
}

WallpaperSchedule WallpaperSchedule::fromJson(const json::Value& value) {
    const auto object = value.object();
    WallpaperSchedule schedule;
    schedule.frequency = object.enumeration<RotationFrequency>("frequency");
    schedule.selectionMode = object.decode("selectionMode", SelectionMode::fromJson);
    schedule.lastChangedAt = object.optDecode("lastChangedAt", instantFromSeconds);
    schedule.lastArtworkId = object.optString("lastArtworkId");
    return schedule;
}

json::OrderedJson WallpaperSchedule::toJson() const {
    json::OrderedJson out = json::OrderedJson::object();
    out["frequency"] = json::toJson(frequency);
    out["selectionMode"] = selectionMode.toJson();
    json::setOptional(out, "lastChangedAt", lastChangedAt,
                      [](Instant at) { return json::finiteNumber(secondsSince1970(at), "lastChangedAt"); });
    json::setOptional(out, "lastArtworkId", lastArtworkId);
    return out;
}

}  // namespace ovra
