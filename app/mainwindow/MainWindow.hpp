#pragma once
// The application's main window: a thin shell that renders the navigator's
// state (header strip, tab stack, overlays, sheets and popovers) and forwards
// user input and application changes to it.

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "catalog/AppLanguage.hpp"
#include "mainwindow/TabStack.hpp"
#include "mainwindow/model/CommandLauncher.hpp"
#include "ui/model/CommandRegistry.hpp"
#include "mainwindow/model/MainWindowNavigator.hpp"
#include "ui/model/WindowUtilities.hpp"

class QScreen;

namespace ovra {

class ActionRegistry;
class AppearanceMenuController;
class CommandLauncherWidget;
class HeaderBar;
class KeyRouter;
class OverlayLayer;
class PopoverHost;
class SheetHost;
class NoticeLineView;
class StatusBannerView;

struct MainWindowDependencies {
    // Detail, art-history request, appearance, settings and motion.
    MainWindowNavigatorEnvironment* environment = nullptr;
    // Builds a tab's screen; a tab it leaves out stays blank (tests).
    TabStack::Factory tabFactory;
};

class MainWindow : public QMainWindow, private MainWindowNavigatorListener {
    Q_OBJECT

public:
    explicit MainWindow(MainWindowDependencies dependencies, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindowNavigator& navigator() { return navigator_; }
    const MainWindowNavigator& navigator() const { return navigator_; }
    ActionRegistry& actions() const { return *actions_; }
    HeaderBar* header() const { return header_; }
    TabStack* tabStack() const { return tabs_; }
    OverlayLayer* overlay() const { return overlay_; }
    SheetHost* sheets() const { return sheets_; }
    PopoverHost* popovers() const { return popovers_; }
    KeyRouter* keyRouter() const { return router_; }
    StatusBannerView* banner() const { return banner_; }
    // One quiet line under the header while Ovra is offline (empty: none).
    void setOfflineNotice(const QString& text);
    NoticeLineView* offlineNotice() const { return offlineNotice_; }
    CommandLauncherWidget* launcher() const;
    AppLanguage language() const { return language_; }

    // Application changes the window follows.
    void setLanguage(AppLanguage language);
    void appearanceChanged();
    void setWindowOpacityPreference(double requested);
    void setStatusMessages(const std::optional<QString>& confirmation, const std::optional<QString>& error);
    // The catalog object was replaced: every mounted screen is made anew.
    void catalogReplaced();
    // The detail overlay appeared or went (the detail subsystem owns it).
    void detailPresentationChanged(bool presented);

    // Measures the window's screen and stores a changed profile.
    void measureScreen();
    // The screen the measurement reads; tests replace it.
    void setScreenSource(std::function<QScreen*()> source);

    // Whether a window-level command may run: not while a sheet is open here
    // or a modal dialog is up.
    bool commandsBlockedBySheet() const;

    void openAppearanceMenu();

    // Where a command came from: the launcher closes itself first and is
    // never held back by a sheet (it is never open under one).
    enum class CommandOrigin { menuOrShortcut, launcher };
    // Runs a command of the registry, whatever listed it.
    void perform(CommandId id, CommandOrigin origin);

    // Where no tray exists the window offers the wallpaper panel: a header
    // button, a View menu command and a launcher command.
    void setWallpaperPanelOffered(bool offered);
    bool isWallpaperPanelOffered() const { return wallpaperPanelOffered_; }

signals:
    void screenProfileChanged(const ScreenProfile& profile);
    void settingsRequested();
    void searchFocusRequested();
    void galleryResetRequestChanged(int counter);
    // Another tab is shown now.
    void tabSwitched(MainWindowTab to);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // MainWindowNavigatorListener
    void selectedTabChanged(MainWindowTab from, MainWindowTab to, MotionSpec animation) override;
    void launcherPresentedChanged(bool presented, MotionSpec animation) override;
    void galleryResetRequested(int counter) override;
    void gallerySearchFocusRequested() override;
    void monocularPresentedChanged(bool presented) override;

    void buildActions();
    void syncChrome();
    void watchScreen();
    // The window moved to another screen: watch that one and measure it.
    void windowScreenChanged(QScreen* screen);
    std::vector<CommandLauncherItem> launcherItems() const;

    MainWindowDependencies deps_;
    MainWindowNavigator navigator_;
    AppLanguage language_ = AppLanguage::english;
    ActionRegistry* actions_ = nullptr;
    KeyRouter* router_ = nullptr;
    QWidget* chrome_ = nullptr;
    HeaderBar* header_ = nullptr;
    QWidget* body_ = nullptr;
    StatusBannerView* banner_ = nullptr;
    NoticeLineView* offlineNotice_ = nullptr;
    std::optional<QString> confirmation_;
    std::optional<QString> error_;
    bool detailPresented_ = false;
    TabStack* tabs_ = nullptr;
    OverlayLayer* overlay_ = nullptr;
    SheetHost* sheets_ = nullptr;
    PopoverHost* popovers_ = nullptr;
    ScreenProfileTracker screenTracker_;
    std::function<QScreen*()> screenSource_;
    QPointer<QScreen> watchedScreen_;
    LaunchFocusOnce launchFocus_;
    AppearanceMenuController* appearanceMenu_ = nullptr;
    bool wallpaperPanelOffered_ = false;
};

}  // namespace ovra
