#pragma once
// Every command of the application, declared once: its title (both
// languages, from the string table), icon, shortcut, launcher entry and the
// places that list it (the window's menus, the tray menu, the launcher). The
// window's actions, its menus, the tray menu and the launcher's list are all
// made from this table; the owner of a command (the window, the tray)
// registers what it does in its CommandHandlers.
//
// To add a command: add its id below (with its name), its row in
// CommandRegistry.cpp (at the same place; the build refuses a row out of
// place) and its entry in the lists that show it, its title in the string
// table, and register its handler where it is owned.

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "catalog/AppLanguage.hpp"
#include "localization/AppText.hpp"
#include "services/preferences/AppPreferences.hpp"
#include "state/MainWindowTab.hpp"
#include "support/Enum.hpp"

namespace ovra {

enum class CommandId {
    toggleLauncher,
    focusSearch,
    find,
    tabGallery,
    tabArtHistory,
    tabSaved,
    showTimeline,
    showGraph,
    openSettings,
    showAbout,
    useSystemAppearance,
    useLightAppearance,
    useDarkAppearance,
    showWallpaperPanel,
    showNextArtwork,
    openMainWindow,
    closeWindow,
    toggleFullScreen,
    quit,
};

template <>
struct EnumTraits<CommandId> {
    static constexpr auto cases = std::to_array<std::pair<CommandId, std::string_view>>({
        {CommandId::toggleLauncher, "launcher.toggle"},
        {CommandId::focusSearch, "search.focus"},
        {CommandId::find, "search.find"},
        {CommandId::tabGallery, "tab.gallery"},
        {CommandId::tabArtHistory, "tab.artHistory"},
        {CommandId::tabSaved, "tab.likes"},
        {CommandId::showTimeline, "tab.timeline"},
        {CommandId::showGraph, "tab.graph"},
        {CommandId::openSettings, "settings.open"},
        {CommandId::showAbout, "app.about"},
        {CommandId::useSystemAppearance, "appearance.system"},
        {CommandId::useLightAppearance, "appearance.light"},
        {CommandId::useDarkAppearance, "appearance.dark"},
        {CommandId::showWallpaperPanel, "wallpaperPanel.show"},
        {CommandId::showNextArtwork, "wallpaper.next"},
        {CommandId::openMainWindow, "window.open"},
        {CommandId::closeWindow, "window.close"},
        {CommandId::toggleFullScreen, "window.fullScreen"},
        {CommandId::quit, "app.quit"},
    });
};

// The places that list commands.
enum class CommandPlace { appMenu, editMenu, viewMenu, trayMenu, launcher };

// How the launcher lists a command.
struct CommandLauncherEntry {
    // The title there, when it differs from the command's own.
    std::optional<AppText> title;
    // The group line under the title.
    AppText subtitle;
    // Search words of both languages, searched whatever the language.
    AppText keywords;
    // A search word of the current language only.
    std::optional<AppText> ownLanguageWord;
};

struct CommandDefinition {
    CommandId id;
    // The title in menus, the tray menu and the launcher.
    AppText title;
    // The title while the command's subject is showing (the launcher's
    // toggle reads "Close…" while the launcher is open).
    std::optional<AppText> activeTitle;
    // Symbol name of the icon.
    std::string_view icon;
    // Portable key sequence text ("Ctrl+K"); empty for none.
    std::string_view shortcut;
    // Whether an open sheet holds the command back (the window's sheets are
    // modal to it; settings and appearance stay reachable).
    bool blockedBySheet = false;
    // The launcher's entry, when the launcher lists the command.
    std::optional<CommandLauncherEntry> launcher;
};

// One entry of a place's list; a separator goes before it when asked.
struct CommandPlacement {
    CommandId id;
    bool separatorBefore = false;
};

namespace CommandRegistry {
// Every command, in declaration order of `CommandId`.
std::span<const CommandDefinition> definitions();
const CommandDefinition& definition(CommandId id);
// The commands a place lists, in its order.
std::span<const CommandPlacement> placements(CommandPlace place);
// The command's title in the language (its active title when asked and it
// has one).
std::string_view title(CommandId id, AppLanguage language, bool active = false);
// The command that shows a tab, and the one that applies an appearance.
CommandId showTab(MainWindowTab tab);
CommandId useAppearance(AppearancePreference preference);
}  // namespace CommandRegistry

}  // namespace ovra
