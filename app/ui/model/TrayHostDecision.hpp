#pragma once
// Whether this session can show a tray icon. Qt's own answer cannot be
// trusted (an icon reports itself visible with no tray at all), so the
// decision rests on what the session bus says: a StatusNotifier watcher that
// has a host registered, on a windowing platform that can export an item.

#include <string>

namespace ovra {

struct TrayHostFacts {
    std::string platformName;     // QGuiApplication::platformName()
    bool watcherOnBus = false;    // "org.kde.StatusNotifierWatcher" has an owner
    bool hostRegistered = false;  // its IsStatusNotifierHostRegistered property
    bool operator==(const TrayHostFacts&) const = default;
};

bool trayHostAvailable(const TrayHostFacts& facts);

// What the tray setting shows: usable, or disabled with the no-tray note, or
// usable only after a restart (a host appeared after start-up; the process
// keeps the answer it had when it started).
enum class TraySettingState { available, noTray, restartNeeded };

TraySettingState traySettingState(bool availableAtStart, bool availableNow);

// Whether the main window offers the wallpaper panel (its header button, the
// View menu item and the launcher command): whenever the tray icon is not
// shown, for whatever reason (no tray host at start, or the icon turned
// off), once the probe for a host has answered.
bool wallpaperPanelOfferedInWindow(bool probeAnswered, bool trayAvailableAtStart, bool showsTrayIcon);

}  // namespace ovra
