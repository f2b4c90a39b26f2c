#pragma once
// The user's preferences as the application state holds them, with the small
// value types that keep each field inside its range.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "arthistorycanvas/ArtHistoryTimelineZoom.hpp"
#include "catalog/LanguagePreference.hpp"
#include "services/preferences/AppearancePreference.hpp"
#include "services/usage/UsageBuildSettings.hpp"
#include "support/Enum.hpp"

namespace ovra {

// A double held inside [low, high]: not-a-number and infinities become the
// default, anything else is clamped.
double clampedPreferenceValue(double value, double low, double high, double fallback);

struct WindowOpacity {
    static constexpr double low = 0.5, high = 1.0, fallback = 1.0;
    double value = fallback;

    static WindowOpacity clamped(double raw) { return {clampedPreferenceValue(raw, low, high, fallback)}; }
    bool operator==(const WindowOpacity&) const = default;
};

struct MenuBarTextScale {
    static constexpr double low = 0.8, high = 1.3, fallback = 1.0;
    double value = fallback;

    static MenuBarTextScale clamped(double raw) { return {clampedPreferenceValue(raw, low, high, fallback)}; }
    bool operator==(const MenuBarTextScale&) const = default;
};

// The gallery's zoom: level 0 shows 7 columns, 1 shows 6, 2 shows 5, 3 shows 4.
struct GalleryZoom {
    static constexpr std::array<std::int64_t, 4> columnLevels{7, 6, 5, 4};
    std::int64_t levelIndex = 2;

    // The level whose column count is nearest; ties take the lower level.
    static GalleryZoom fromColumns(std::int64_t columns);
    std::int64_t columns() const;
    bool operator==(const GalleryZoom&) const = default;
};

struct AppPreferences {
    LanguagePreference languagePreference = LanguagePreference::system;
    AppearancePreference appearancePreference = AppearancePreference::system;
    WindowOpacity windowOpacity;
    bool showMenuBarIcon = true;
    MenuBarTextScale menuBarTextScale;
    bool automaticallyClearCache = true;
    bool dailyShuffleGallery = true;
    GalleryZoom galleryZoom;
    ArtHistoryTimelineZoom timelineZoom;
    bool sharesAnonymousUsageData = usage::defaultSharing;
    bool showsSensitiveArtworks = false;

    bool operator==(const AppPreferences&) const = default;
};

}  // namespace ovra
