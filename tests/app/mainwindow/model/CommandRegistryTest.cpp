// The command registry is the one list the menus, the tray menu and the
// launcher are made from: every launcher entry names one command, no two
// commands share a shortcut, and no place lists a command twice.
#include "mainwindow/model/CommandRegistry.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ovra {
namespace {

TEST(CommandRegistry, EveryLauncherActionBelongsToExactlyOneCommand) {
    for (CommandLauncherAction action : allCases<CommandLauncherAction>()) {
        int owners = 0;
        for (const CommandDefinition& d : CommandRegistry::definitions()) owners += d.launcherAction == action;
        EXPECT_EQ(owners, 1) << rawValue(action);
        EXPECT_EQ(CommandRegistry::definition(CommandRegistry::command(action)).launcherAction, action);
    }
}

TEST(CommandRegistry, LauncherListsEveryLauncherCommandOnceInItsTableOrder) {
    std::vector<CommandLauncherAction> listed;
    for (const CommandPlacement& entry : CommandRegistry::placements(CommandPlace::launcher)) {
        const auto action = CommandRegistry::definition(entry.id).launcherAction;
        ASSERT_TRUE(action.has_value()) << rawValue(entry.id);
        listed.push_back(*action);
    }
    // The catalog's entries are the registry's, with the wallpaper panel's
    // entry left to the window that offers the panel.
    std::vector<CommandLauncherAction> catalog;
    for (const auto& item : CommandLauncherCatalog::items(AppLanguage::english, {})) catalog.push_back(item.action);
    catalog.push_back(CommandLauncherAction::showWallpaperPanel);
    EXPECT_EQ(listed, catalog);
    EXPECT_EQ(std::set<CommandLauncherAction>(listed.begin(), listed.end()).size(),
              allCases<CommandLauncherAction>().size());
}

TEST(CommandRegistry, ShortcutsAreUniqueAndPlacesListACommandOnce) {
    std::set<std::string_view> shortcuts;
    for (const CommandDefinition& d : CommandRegistry::definitions()) {
        if (!d.shortcut.empty()) EXPECT_TRUE(shortcuts.insert(d.shortcut).second) << d.shortcut;
    }
    EXPECT_EQ(CommandRegistry::definition(CommandId::quit).shortcut, "Ctrl+Q");
    for (CommandPlace place : {CommandPlace::appMenu, CommandPlace::editMenu, CommandPlace::viewMenu,
                               CommandPlace::trayMenu, CommandPlace::launcher}) {
        std::set<CommandId> seen;
        const auto entries = CommandRegistry::placements(place);
        ASSERT_FALSE(entries.empty());
        EXPECT_FALSE(entries.front().separatorBefore);
        for (const CommandPlacement& entry : entries) EXPECT_TRUE(seen.insert(entry.id).second) << rawValue(entry.id);
    }
}

}  // namespace
}  // namespace ovra
