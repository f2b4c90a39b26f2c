#pragma once
// The titles, shortcuts and help of the items of the main window's tab bar
// and tab menu.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "catalog/AppLanguage.hpp"
#include "state/MainWindowTab.hpp"
#include "support/Enum.hpp"

namespace ovra {

// The item's title in the tab bar: "Gallery", "Art History", "Saved".
std::string_view tabBarTitle(MainWindowTabBarItem item, AppLanguage language);

// The item's title in the View menu (Saved takes `AppText::tabSavedMenu`,
// longer than its tab-bar title in Japanese).
std::string_view tabMenuTitle(MainWindowTabBarItem item, AppLanguage language);

// The digit of the item's Ctrl shortcut: '1', '2' or '3'.
char tabShortcutDigit(MainWindowTabBarItem item);

// The help text of a tab-bar item: only on Gallery while Gallery is selected.
std::string_view tabBarHelp(MainWindowTabBarItem item, MainWindowTabBarItem selected, AppLanguage language);

}  // namespace ovra
