// The command registry is the one list the menus, the tray menu and the
// launcher are made from: the launcher lists the commands with a launcher
// entry, every command has its titles, no two commands share a shortcut, and
// no place lists a command twice.
#include "ui/model/CommandRegistry.hpp"

#include "mainwindow/model/CommandLauncher.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace ovra {
namespace {

// Membership is checked from the side of the definitions: a command must be listed exactly when
// its optional launcher entry is set, so a forgotten listing and a surplus one both fail. The
// catalog is then compared as a vector, where a different order or a repeat fails as well.
TEST(CommandRegistry, LauncherListsExactlyTheCommandsWithALauncherEntry) {
    std::set<CommandId> listed;
    // A set swallows repeats, so this part proves membership alone; the test on shortcuts and
    // places looks for repeats.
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

// The loop asks for non-empty strings, which a new command can meet without a change here. The two
// exact titles after it pin one command for each language, so swapped languages would be noticed.
TEST(CommandRegistry, EveryCommandHasATitleInBothLanguagesAndAKnownIcon) {
    for (const CommandDefinition& d : CommandRegistry::definitions()) {
        // The expectations below don't name the command, so the trace adds its raw value to a
        // failure.
        SCOPED_TRACE(rawValue(d.id));
        EXPECT_FALSE(CommandRegistry::title(d.id, AppLanguage::english).empty());
        EXPECT_FALSE(CommandRegistry::title(d.id, AppLanguage::japanese).empty());
        EXPECT_FALSE(d.icon.empty());
    }
    EXPECT_EQ(CommandRegistry::title(CommandId::quit, AppLanguage::japanese), "Ovraを終了");
    EXPECT_EQ(CommandRegistry::title(CommandId::openSettings, AppLanguage::english), "Settings…");
}

// Walks from the enums to the commands, so a tab that is added to its enum but gets no launcher
// entry fails here.
TEST(CommandRegistry, EveryTabAndAppearanceHasItsCommand) {
    for (MainWindowTab tab : allCases<MainWindowTab>()) {
        const auto entry = CommandRegistry::definition(CommandRegistry::showTab(tab)).launcher;
        // Reading through an empty optional is undefined, so the test stops here instead of going
        // on to the subtitle.
        ASSERT_TRUE(entry.has_value()) << rawValue(tab);
        EXPECT_EQ(entry->subtitle, AppText::launcherNavigate);
    }
    // Equal ids collapse in a set. If light and dark led to the same command, the set would be one
    // smaller than the list of appearances.
    std::set<CommandId> appearances;
    for (AppearancePreference p : allCases<AppearancePreference>())
        appearances.insert(CommandRegistry::useAppearance(p));
    EXPECT_EQ(appearances.size(), allCases<AppearancePreference>().size());
}

TEST(CommandRegistry, ShortcutsAreUniqueAndPlacesListACommandOnce) {
    // The set holds views and not copies, so the shortcut texts must stay alive while it is in
    // use.
    std::set<std::string_view> shortcuts;
    for (const CommandDefinition& d : CommandRegistry::definitions()) {
        // Several commands may go without a shortcut. Their empty strings are skipped, or the
        // second one would count as a duplicate. The second member of insert's result is false
        // when the value was already there.
        if (!d.shortcut.empty()) EXPECT_TRUE(shortcuts.insert(d.shortcut).second) << d.shortcut;
    }
    EXPECT_EQ(CommandRegistry::definition(CommandId::quit).shortcut, "Ctrl+Q");
    for (CommandPlace place : {CommandPlace::appMenu, CommandPlace::editMenu, CommandPlace::viewMenu,
                               CommandPlace::trayMenu, CommandPlace::launcher}) {
        // Starts empty for each place, because a command may stand in several places, as
        // closeWindow does in the application menu and the launcher.
        std::set<CommandId> seen;
        const auto entries = CommandRegistry::placements(place);
        // Calling front() on an empty list is undefined, so this has to stop the test before the
        // next line.
        ASSERT_FALSE(entries.empty());
        // The first entry has nothing above it to be separated from.
        EXPECT_FALSE(entries.front().separatorBefore);
        for (const CommandPlacement& entry : entries) EXPECT_TRUE(seen.insert(entry.id).second) << rawValue(entry.id);
    }
}

// The window's own commands: each row has its titles in both languages, its
// shortcut and the places that list it.
TEST(CommandRegistry, AboutCloseWindowAndFullScreenRowsHaveTitlesShortcutsAndPlaces) {
    struct Row {
        CommandId id;
        const char* english;
        const char* japanese;
        const char* shortcut;
        // The full list of places: a place left out here must not list the command.
        std::vector<CommandPlace> places;
    };
    const Row rows[] = {
        {CommandId::showAbout, "About Ovra", "Ovraについて", "", {CommandPlace::appMenu}},
        {CommandId::closeWindow,
         "Close Window",
         "ウィンドウを閉じる",
         "Ctrl+W",
         {CommandPlace::appMenu, CommandPlace::launcher}},
        {CommandId::toggleFullScreen,
         "Enter Full Screen",
         "フルスクリーンにする",
         "F11",
         {CommandPlace::viewMenu, CommandPlace::launcher}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(rawValue(row.id));
        EXPECT_EQ(CommandRegistry::title(row.id, AppLanguage::english), row.english);
        EXPECT_EQ(CommandRegistry::title(row.id, AppLanguage::japanese), row.japanese);
        EXPECT_EQ(CommandRegistry::definition(row.id).shortcut, row.shortcut);
        for (CommandPlace place : {CommandPlace::appMenu, CommandPlace::editMenu, CommandPlace::viewMenu,
                                   CommandPlace::trayMenu, CommandPlace::launcher}) {
            bool listed = false;
            for (const CommandPlacement& entry : CommandRegistry::placements(place)) listed |= entry.id == row.id;
            // Both sides are truth values, so a missing listing and an unexpected one both fail.
            // For showAbout the application menu compares true with true, and the other four
            // places compare false with false.
            EXPECT_EQ(listed, std::find(row.places.begin(), row.places.end(), place) != row.places.end())
                << static_cast<int>(place);
        }
    }
    // About follows the settings item in the application menu.
    const auto appMenu = CommandRegistry::placements(CommandPlace::appMenu);
    const auto settings = std::find_if(appMenu.begin(), appMenu.end(),
                                       [](const CommandPlacement& e) { return e.id == CommandId::openSettings; });
    // This check and the next guard the read after them: the settings item must be found, and it
    // must not be the last one, or settings + 1 would be the end iterator.
    ASSERT_NE(settings, appMenu.end());
    ASSERT_NE(settings + 1, appMenu.end());
    EXPECT_EQ((settings + 1)->id, CommandId::showAbout);
    // While full screen the menu offers the way back.
    EXPECT_EQ(CommandRegistry::title(CommandId::toggleFullScreen, AppLanguage::english, true), "Exit Full Screen");
    EXPECT_EQ(CommandRegistry::title(CommandId::toggleFullScreen, AppLanguage::japanese, true), "フルスクリーンを終了");
    // The launcher finds them by their words in either language.
    const auto found = [](std::string_view query, AppLanguage language) {
        std::vector<CommandId> out;
        const CommandLauncherState state{std::string(query), std::nullopt};
        for (const auto& item : state.filteredItems(CommandLauncherCatalog::items(language)))
            out.push_back(item.command);
        return out;
    };
    // The query and the catalog are in different languages here and in the next line. The word 全画面
    // is in neither Japanese title of the command, so it has to be found by more than its title.
    // The one-element vectors also rule out further matches.
    EXPECT_EQ(found("full screen", AppLanguage::japanese), std::vector<CommandId>{CommandId::toggleFullScreen});
    EXPECT_EQ(found("全画面", AppLanguage::english), std::vector<CommandId>{CommandId::toggleFullScreen});
    EXPECT_EQ(found("close window", AppLanguage::english), std::vector<CommandId>{CommandId::closeWindow});
}

}  // namespace
}  // namespace ovra
