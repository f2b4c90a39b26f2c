#pragma once
// The tabs of the settings window in their order; Updates only while the
// update model reports updates as available.

#include <string_view>
#include <vector>

namespace ovra {

enum class SettingsTab { general, wallpaper, storage, updates, support };

std::vector<SettingsTab> visibleSettingsTabs(bool updatesAvailable);
std::string_view settingsTabSymbol(SettingsTab tab);
// "settings.tab.general" …
std::string_view settingsTabIdentifier(SettingsTab tab);

// The slider positions of the settings: whole percent ticks, so repeated
// steps never drift. value = tick / 100.
inline constexpr int opacityTickLow = 50, opacityTickHigh = 100, opacityTickStep = 5;
inline constexpr int textScaleTickLow = 80, textScaleTickHigh = 130, textScaleTickStep = 10;
int sliderTick(double value, int low, int high, int step);

}  // namespace ovra
