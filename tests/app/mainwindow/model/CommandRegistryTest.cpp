// The command registry is the one list the menus, the tray menu and the
// launcher are made from: the launcher lists the commands with a launcher
// entry, every command has its titles, no two commands share a shortcut, and
// no place lists a command twice.
#include "ui/model/CommandRegistry.hpp"

#include "mainwindow/model/CommandLauncher.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ovra {
namespace {

TEST(CommandRegistry, LauncherListsExactlyTheCommandsWithALauncherEntry) {
    std::set<CommandId> listed;
    for (const CommandPlacement& entry : CommandRegistry::placements(CommandPlace::launcher)) listed.insert(entry.id);
    for (const CommandDefinition& d : CommandRegistry::definitions())
        EXPECT_EQ(listed.contains(d.id), d.launcher.has_value()) << rawValue(d.id);
    // The catalog reads the registry's list in its order.
    std::vector<CommandId> catalog;
    for (const auto& item : CommandLauncherCatalog::items(AppLanguage::english)) catalog.push_back(item.command);
    std::vector<CommandId> inOrder;
    for (const CommandPlacement& entry : CommandRegistry::placements(CommandPlace::launcher))
        inOrder.push_back(entry.id);
    EXPECT_EQ(catalog, inOrder);
}

TEST(CommandRegistry, EveryCommandHasATitleInBothLanguagesAndAKnownIcon) {
    for (const CommandDefinition& d : CommandRegistry::definitions()) {
        SCOPED_TRACE(rawValue(d.id));
        EXPECT_FALSE(CommandRegistry::title(d.id, AppLanguage::english).empty());
        EXPECT_FALSE(CommandRegistry::title(d.id, AppLanguage::japanese).empty());
        EXPECT_FALSE(d.icon.empty());
    }
    EXPECT_EQ(CommandRegistry::title(CommandId::quit, AppLanguage::japanese), "Ovraを終了");
    EXPECT_EQ(CommandRegistry::title(CommandId::openSettings, AppLanguage::english), "Settings…");
}

TEST(CommandRegistry, EveryTabAndAppearanceHasItsCommand) {
    for (MainWindowTab tab : allCases<MainWindowTab>()) {
        const auto entry = CommandRegistry::definition(CommandRegistry::showTab(tab)).launcher;
        ASSERT_TRUE(entry.has_value()) << rawValue(tab);
        EXPECT_EQ(entry->subtitle, AppText::launcherNavigate);
    }
    std::set<CommandId> appearances;
    for (AppearancePreference p : allCases<AppearancePreference>())
        appearances.insert(CommandRegistry::useAppearance(p));
    EXPECT_EQ(appearances.size(), allCases<AppearancePreference>().size());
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
