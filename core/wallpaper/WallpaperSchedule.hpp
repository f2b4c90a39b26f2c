#pragma once
// The persisted rotation state and its due test. A rotation day begins at
// 04:00 in the calendar's time zone: the hours after midnight belong to the
// day before.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "wallpaper/Calendar.hpp"
#include "wallpaper/RotationFrequency.hpp"
#include "catalog/SelectionMode.hpp"

namespace ovra {

struct WallpaperSchedule {
    static constexpr int dayStartHour = 4;

    RotationFrequency frequency = RotationFrequency::off;
    SelectionMode selectionMode;
    std::optional<Instant> lastChangedAt;  // when a picture was last set
    std::optional<std::string> lastArtworkId;

    bool operator==(const WallpaperSchedule&) const = default;

    WallpaperSchedule withFrequency(RotationFrequency newFrequency) const;
    WallpaperSchedule withSelectionMode(SelectionMode newMode) const;
    // A copy that records the picture set at that moment.
    WallpaperSchedule recordingChange(std::string artworkId, Instant at) const;

    // Off: never. Never changed: always. Otherwise when the rotation day of
    // now is another calendar day than that of the last change, in either
    // direction.
    bool isDue(Instant now, const Calendar& calendar) const;

    // The start of the rotation day that contains the instant.
    static Instant rotationDay(Instant instant, const Calendar& calendar);
};

}  // namespace ovra
