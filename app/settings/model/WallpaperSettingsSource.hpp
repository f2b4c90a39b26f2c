#pragma once
// The four pools the wallpaper settings offer, and their mapping to and
// from the schedule's selection mode (themes and artists show as the
// recommendation, which this pane does not write until the user picks).

#include <array>

#include "catalog/Movement.hpp"
#include "catalog/SelectionMode.hpp"

namespace ovra {

enum class WallpaperSettingsSource { recommended, likes, movement, entireCatalog };

inline constexpr std::array<WallpaperSettingsSource, 4> wallpaperSettingsSources{
    WallpaperSettingsSource::recommended, WallpaperSettingsSource::likes, WallpaperSettingsSource::movement,
    WallpaperSettingsSource::entireCatalog};

WallpaperSettingsSource wallpaperSettingsSource(const SelectionMode& mode);
SelectionMode selectionMode(WallpaperSettingsSource source, Movement selectedMovement);

// The movement the pane remembers after the schedule changed to `mode`.
Movement rememberedMovement(const SelectionMode& mode, Movement selectedMovement);

}  // namespace ovra
