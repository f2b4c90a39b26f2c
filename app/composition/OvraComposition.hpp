#pragma once
// The composition root: builds every live service once, in a fixed order,
// then the live environment and the one application state, and shows the
// scenes (the main window and the tray icon).

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "state/AppState.hpp"

class QSystemTrayIcon;

#include "usage/UsageEvent.hpp"

namespace ovra {
class IdleMemoryRelease;
class MainWindowBinding;
class MenuBarPanel;
class PreferencesDatabase;
class SettingsView;
class TrayController;
class TrayHostProbe;
class UpdateModel;
}  // namespace ovra

namespace ovra {

class OvraComposition : public QObject {
    Q_OBJECT
public:
    // `resources`: where the application state reads the bundled catalogs.
    explicit OvraComposition(AppDistribution distribution, AppStateResources resources = AppStateResources::bundled(),
                             QObject* parent = nullptr);
    ~OvraComposition() override;

    // The production services, in their order of construction. `language`
    // is asked for the language of service error sentences.
    static AppStateServices liveServices(AppDistribution distribution, std::function<AppLanguage()> language);

    AppDistribution distribution() const { return distribution_; }
    AppState& appState() const { return *appState_; }

    // Shows the main window (creating it when needed), raises and activates it.
    void showMainWindow();
    // The same for another launch that passed on its activation token: the
    // windowing system lets the window come forward with it.
    void showMainWindowForActivation(const QString& activationToken);
    QWidget* mainWindow() const { return mainWindow_; }

    // Writes pending preferences and ends the application.
    void quit();
    // Writes what is pending in the preferences (the session is ending).
    void flushPreferences();

    // The one settings window, made on first use.
    void showSettings();
    // The wallpaper panel below a widget of the main window.
    void openWallpaperPanelBelow(QWidget* anchor);

    TrayHostProbe& trayHost() const { return *trayHost_; }
    TrayController* trayController() const { return tray_.get(); }
    MenuBarPanel* wallpaperPanel() const;
    SettingsView* settingsWindow() const;

private:
    // The damaged settings file's notice, once, over the main window.
    void showPreferencesNotice();
    QWidget* createMainWindow();
    MenuBarPanel* ensurePanel();

    AppDistribution distribution_;
    std::unique_ptr<AppState> appState_;
    std::shared_ptr<PreferencesDatabase> preferencesDatabase_;
    std::unique_ptr<MainWindowBinding> binding_;
    std::unique_ptr<IdleMemoryRelease> idleMemory_;
    QPointer<QWidget> mainWindow_;
    std::unique_ptr<UpdateModel> updates_;
    TrayHostProbe* trayHost_ = nullptr;
    std::unique_ptr<TrayController> tray_;
    bool trayAllowed_ = false;
    bool preferencesNoticeShown_ = false;
    QPointer<MenuBarPanel> panel_;
    QPointer<SettingsView> settings_;
};

}  // namespace ovra
