#pragma once
// The strip at the top of the window: the tab bar in the middle, and the
// appearance and settings buttons at the trailing edge.

#include <QWidget>

#include <array>
#include <functional>

#include "catalog/AppLanguage.hpp"
#include "mainwindow/model/TabTitles.hpp"
#include "services/preferences/AppPreferences.hpp"

class QMenu;

namespace ovra {

class HoverButton;

// Three items in a 294 × 34 capsule; clicking an item reports it and nothing else.
class TabBarWidget : public QWidget {
    Q_OBJECT

public:
    explicit TabBarWidget(QWidget* parent = nullptr);

    void setSelectedItem(MainWindowTabBarItem item);
    void setLanguage(AppLanguage language);
    MainWindowTabBarItem selectedItem() const { return selected_; }
    HoverButton* button(MainWindowTabBarItem item) const;

signals:
    void itemClicked(MainWindowTabBarItem item);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::array<HoverButton*, 3> buttons_{};
    MainWindowTabBarItem selected_ = MainWindowTabBarItem::gallery;
    AppLanguage language_ = AppLanguage::english;
};

// The symbol of the appearance button for a stored preference.
QString appearanceSymbol(AppearancePreference preference);

class HeaderBar : public QWidget {
    Q_OBJECT

public:
    explicit HeaderBar(QWidget* parent = nullptr);

    TabBarWidget* tabBar() const { return tabBar_; }
    HoverButton* appearanceButton() const { return appearance_; }
    HoverButton* settingsButton() const { return settings_; }
    // Present only where no tray shows the wallpaper panel.
    HoverButton* wallpaperPanelButton() const { return wallpaperPanel_; }
    void setWallpaperPanelButtonShown(bool shown);
    QWidget* accessory() const { return accessory_; }

    void setLanguage(AppLanguage language);
    void setAppearance(AppearancePreference preference);
    // While the close-look viewer is open: controls invisible, unclickable,
    // out of the accessibility tree.
    void setControlsHidden(bool hidden);
    // While a sheet is open the controls are disabled.
    void setControlsEnabled(bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TabBarWidget* tabBar_;
    QWidget* accessory_;
    HoverButton* appearance_;
    HoverButton* settings_;
    HoverButton* wallpaperPanel_;
};

}  // namespace ovra
