#include "wallpaper/WallpaperSchedule.hpp"

#include <cmath>

namespace ovra {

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

}  // namespace ovra
