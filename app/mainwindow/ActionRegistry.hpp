#pragma once
// The window's commands as QActions, made once and shared by the menu bar,
// the launcher, the tray menu and the keyboard shortcuts.

#include <QObject>

#include <array>

#include "catalog/AppLanguage.hpp"
#include "support/Enum.hpp"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace ovra {

enum class CommandId {
    toggleLauncher,
    focusSearch,
    find,
    tabGallery,
    tabArtHistory,
    tabSaved,
    openSettings,
    useSystemAppearance,
    useLightAppearance,
    useDarkAppearance,
    showWallpaperPanel,
};

template <>
struct EnumTraits<CommandId> {
    static constexpr std::array<std::pair<CommandId, std::string_view>, 11> cases{{
        {CommandId::toggleLauncher, "launcher.toggle"},
        {CommandId::focusSearch, "search.focus"},
        {CommandId::find, "search.find"},
        {CommandId::tabGallery, "tab.gallery"},
        {CommandId::tabArtHistory, "tab.artHistory"},
        {CommandId::tabSaved, "tab.likes"},
        {CommandId::openSettings, "settings.open"},
        {CommandId::useSystemAppearance, "appearance.system"},
        {CommandId::useLightAppearance, "appearance.light"},
        {CommandId::useDarkAppearance, "appearance.dark"},
        {CommandId::showWallpaperPanel, "wallpaperPanel.show"},
    }};
};

class ActionRegistry : public QObject {
    Q_OBJECT

public:
    // The actions belong to `window`, so their shortcuts work anywhere in it.
    explicit ActionRegistry(QWidget* window);

    QAction* action(CommandId id) const { return actions_[caseIndex(id)]; }

    // Titles in the language; the launcher item reads "Close…" while open.
    void retitle(AppLanguage language, bool launcherPresented);

    // The window's menus: Ovra (launcher, search field, settings), Edit
    // (Find), View (the three tabs, then a separator).
    void populateMenuBar(QMenuBar* bar, AppLanguage language);
    // The tray's entries the window offers.
    void populateTrayMenu(QMenu* menu);

private:
    std::array<QAction*, 11> actions_{};
    QMenu* appMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
};

}  // namespace ovra
