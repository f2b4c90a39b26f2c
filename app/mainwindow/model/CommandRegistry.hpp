#pragma once
// Every command of the application, declared once: its shortcut, and where
// it is listed (the window's menus, the tray menu, the command launcher).
// The window's actions, its menus, the tray menu and the launcher's list are
// all made from this table, so they cannot drift apart.

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "mainwindow/model/CommandLauncher.hpp"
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
    useSystemAppearance,
    useLightAppearance,
    useDarkAppearance,
    showWallpaperPanel,
    showNextArtwork,
    openMainWindow,
    quit,
};

template <>
struct EnumTraits<CommandId> {
    static constexpr std::array<std::pair<CommandId, std::string_view>, 16> cases{{
        {CommandId::toggleLauncher, "launcher.toggle"},
        {CommandId::focusSearch, "search.focus"},
        {CommandId::find, "search.find"},
        {CommandId::tabGallery, "tab.gallery"},
        {CommandId::tabArtHistory, "tab.artHistory"},
        {CommandId::tabSaved, "tab.likes"},
        {CommandId::showTimeline, "tab.timeline"},
        {CommandId::showGraph, "tab.graph"},
        {CommandId::openSettings, "settings.open"},
        {CommandId::useSystemAppearance, "appearance.system"},
        {CommandId::useLightAppearance, "appearance.light"},
        {CommandId::useDarkAppearance, "appearance.dark"},
        {CommandId::showWallpaperPanel, "wallpaperPanel.show"},
        {CommandId::showNextArtwork, "wallpaper.next"},
        {CommandId::openMainWindow, "window.open"},
        {CommandId::quit, "app.quit"},
    }};
};

// The places that list commands.
enum class CommandPlace { appMenu, editMenu, viewMenu, trayMenu, launcher };

struct CommandDefinition {
    CommandId id;
    // Portable key sequence text ("Ctrl+K"); empty for none.
    std::string_view shortcut;
    // The launcher's name for the command, when the launcher lists it.
    std::optional<CommandLauncherAction> launcherAction;
    // Whether an open sheet holds the command back (the window's sheets are
    // modal to it; settings and appearance stay reachable).
    bool blockedBySheet = false;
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
// The command behind a launcher entry (every launcher action has exactly one).
CommandId command(CommandLauncherAction action);
}  // namespace CommandRegistry

}  // namespace ovra
