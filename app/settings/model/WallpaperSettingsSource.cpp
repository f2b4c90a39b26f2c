#include "settings/model/WallpaperSettingsSource.hpp"

namespace ovra {

WallpaperSettingsSource wallpaperSettingsSource(const SelectionMode& mode) {
    switch (mode.kind()) {
    case SelectionMode::Kind::movement: return WallpaperSettingsSource::movement;
    case SelectionMode::Kind::likes: return WallpaperSettingsSource::likes;
    case SelectionMode::Kind::entireCatalog: return WallpaperSettingsSource::entireCatalog;
    case SelectionMode::Kind::recommended:
    case SelectionMode::Kind::theme:
    case SelectionMode::Kind::artist: return WallpaperSettingsSource::recommended;
    }
    return WallpaperSettingsSource::recommended;
}

SelectionMode selectionMode(WallpaperSettingsSource source, Movement selectedMovement) {
    switch (source) {
    case WallpaperSettingsSource::recommended: return SelectionMode::recommended();
    case WallpaperSettingsSource::likes: return SelectionMode::likes();
    case WallpaperSettingsSource::movement: return SelectionMode::forMovement(selectedMovement);
    case WallpaperSettingsSource::entireCatalog: return SelectionMode::entireCatalog();
    }
    return SelectionMode::recommended();
}

Movement rememberedMovement(const SelectionMode& mode, Movement selectedMovement) {
    return mode.movement().value_or(selectedMovement);
}

}  // namespace ovra
