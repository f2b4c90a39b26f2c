#include "settings/model/SettingsTabs.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

std::vector<SettingsTab> visibleSettingsTabs(bool updatesAvailable) {
    std::vector<SettingsTab> tabs{SettingsTab::general, SettingsTab::wallpaper, SettingsTab::storage};
    if (updatesAvailable) tabs.push_back(SettingsTab::updates);
    tabs.push_back(SettingsTab::support);
    return tabs;
}

std::string_view settingsTabSymbol(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::general: return "gearshape";
    case SettingsTab::wallpaper: return "photo";
    case SettingsTab::storage: return "internaldrive";
    case SettingsTab::updates: return "arrow.down.circle";
    case SettingsTab::support: return "paperplane";
    }
    return "gearshape";
}

std::string_view settingsTabIdentifier(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::general: return "settings.tab.general";
    case SettingsTab::wallpaper: return "settings.tab.wallpaper";
    case SettingsTab::storage: return "settings.tab.storage";
    case SettingsTab::updates: return "settings.tab.updates";
    case SettingsTab::support: return "settings.tab.support";
    }
    return "";
}

int sliderTick(double value, int low, int high, int step) {
    if (!std::isfinite(value)) return std::clamp(100, low, high);
    const double ticks = std::round((value * 100.0 - low) / step);
    return std::clamp(low + static_cast<int>(ticks) * step, low, high);
}

}  // namespace ovra
