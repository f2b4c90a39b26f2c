#pragma once
// The tray icon while a tray host exists and the preference asks for it: a
// click toggles the panel at the pointer, and its menu carries the panel's
// main actions for hosts that never send clicks (and for the keyboard).

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

#include "ui/model/CommandHandlers.hpp"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace ovra {

class LanguageState;
class PreferencesState;
class WallpaperState;
enum class PanelToggleOrigin;
class TrayHostProbe;

class TrayController : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QPoint&, PanelToggleOrigin)> togglePanel;
        std::function<void()> openMainWindow;
        std::function<void()> openSettings;
        std::function<void()> quit;
    };

    TrayController(const LanguageState& shownLanguage, PreferencesState& preferences, WallpaperState& wallpaper,
                   TrayHostProbe& probe, Actions actions, QObject* parent = nullptr);
    ~TrayController() override;

    // The icon is made only once this is called (after the main window's
    // first paint: making it asks the tray watcher over D-Bus) and once the
    // watcher has answered again in time.
    void allowIcon();

    QSystemTrayIcon* icon() const { return icon_; }
    // Made with the icon; null until then.
    QMenu* menu() const { return menu_; }
    bool isShown() const;

private:
    void update();
    void retitle();
    void makeMenu();

    const LanguageState& shownLanguage_;
    PreferencesState& preferences_;
    WallpaperState& wallpaper_;
    TrayHostProbe& probe_;
    Actions actions_;
    // The tray's own way of running the commands its menu lists.
    CommandHandlers handlers_;
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
    bool allowed_ = false;
    bool confirming_ = false;
    bool confirmed_ = false;
    std::vector<std::pair<CommandId, QAction*>> entries_;
};

}  // namespace ovra
