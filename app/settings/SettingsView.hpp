#pragma once
// The settings window: a row of tabs (icon and title) over one pane at a
// time. The window is as tall as the shown pane, 620 wide, and takes the
// windows' opacity preference. Updates appears only while available.

#include <QPointer>
#include <QWidget>

#include <vector>

#include "settings/model/SettingsTabs.hpp"

class QStackedWidget;
class QTabBar;

namespace ovra {

class AppState;
class TrayHostProbe;
class UpdateModel;

class SettingsView : public QWidget {
    Q_OBJECT
public:
    SettingsView(AppState& state, UpdateModel& updates, TrayHostProbe* tray, QWidget* parent = nullptr);

    QTabBar* tabBar() const { return tabBar_; }
    const std::vector<SettingsTab>& tabs() const { return tabs_; }
    void selectTab(SettingsTab tab);
    QWidget* pane(SettingsTab tab) const;

private:
    void rebuildTabs();
    void relabel();
    void showCurrent();
    void fitToCurrentPane();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape closes the window, as it does a dialog.
    void keyPressEvent(QKeyEvent* event) override;
    // Kept inside the screen it opens on.
    void showEvent(QShowEvent* event) override;

    AppState& state_;
    UpdateModel& updates_;
    QTabBar* tabBar_;
    QStackedWidget* stack_;
    std::vector<SettingsTab> tabs_;
    QWidget* panes_[5] = {};
};

}  // namespace ovra
