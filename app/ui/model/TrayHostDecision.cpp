#include "ui/model/TrayHostDecision.hpp"

namespace ovra {

bool trayHostAvailable(const TrayHostFacts& facts) {
    // Only a real window system exports items; offscreen and minimal never do.
    const bool windowed = facts.platformName == "xcb" || facts.platformName.rfind("wayland", 0) == 0;
    return windowed && facts.watcherOnBus && facts.hostRegistered;
}

TraySettingState traySettingState(bool availableAtStart, bool availableNow) {
    if (availableAtStart) return TraySettingState::available;
    return availableNow ? TraySettingState::restartNeeded : TraySettingState::noTray;
}

bool wallpaperPanelOfferedInWindow(bool probeAnswered, bool trayAvailableAtStart, bool showsTrayIcon) {
    if (!probeAnswered) return false;
    const bool trayIconShown = trayAvailableAtStart && showsTrayIcon;
    return !trayIconShown;
}

}  // namespace ovra
