#pragma once
// The screens of the main window and the items of its tab bar and tab menu.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "catalog/AppLanguage.hpp"
#include "support/Enum.hpp"

namespace ovra {

// The tab screens, in declaration order.
enum class MainWindowTab { gallery, likes, timeline, graph };

// The three items of the tab bar and of the tab menu, in display order.
enum class MainWindowTabBarItem { gallery, artHistory, likes };

// Which of the two art-history screens a request or the Art History item means.
enum class ArtHistoryViewKind { timeline, graph };

template <>
struct EnumTraits<MainWindowTab> {
    static constexpr std::array<std::pair<MainWindowTab, std::string_view>, 4> cases{{
        {MainWindowTab::gallery, "gallery"},
        {MainWindowTab::likes, "likes"},
        {MainWindowTab::timeline, "timeline"},
        {MainWindowTab::graph, "graph"},
    }};
};

template <>
struct EnumTraits<MainWindowTabBarItem> {
    static constexpr std::array<std::pair<MainWindowTabBarItem, std::string_view>, 3> cases{{
        {MainWindowTabBarItem::gallery, "gallery"},
        {MainWindowTabBarItem::artHistory, "artHistory"},
        {MainWindowTabBarItem::likes, "likes"},
    }};
};

template <>
struct EnumTraits<ArtHistoryViewKind> {
    static constexpr std::array<std::pair<ArtHistoryViewKind, std::string_view>, 2> cases{{
        {ArtHistoryViewKind::timeline, "timeline"},
        {ArtHistoryViewKind::graph, "graph"},
    }};
};

// The item the tab bar highlights while a tab is shown.
MainWindowTabBarItem tabBarItem(MainWindowTab tab);

// The tab an art-history view kind lives in.
MainWindowTab tabForArtHistoryView(ArtHistoryViewKind view);

// The art-history view a tab shows, if it is one of the two.
std::optional<ArtHistoryViewKind> artHistoryView(MainWindowTab tab);

// The item's title in the tab bar: "Gallery", "Art History", "Saved".
std::string_view tabBarTitle(MainWindowTabBarItem item, AppLanguage language);

// The item's title in the View menu (Saved reads "保存した作品" in Japanese).
std::string_view tabMenuTitle(MainWindowTabBarItem item, AppLanguage language);

// The digit of the item's Ctrl shortcut: '1', '2' or '3'.
char tabShortcutDigit(MainWindowTabBarItem item);

// The help text of a tab-bar item: only on Gallery while Gallery is selected.
std::string_view tabBarHelp(MainWindowTabBarItem item, MainWindowTabBarItem selected, AppLanguage language);

}  // namespace ovra
