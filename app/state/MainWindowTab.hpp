#pragma once
// The screens of the main window and the items of its tab bar and tab menu,
// as navigation names them; their titles live with the shell.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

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
inline MainWindowTabBarItem tabBarItem(MainWindowTab tab) {
    switch (tab) {
    case MainWindowTab::gallery: return MainWindowTabBarItem::gallery;
    case MainWindowTab::likes: return MainWindowTabBarItem::likes;
    case MainWindowTab::timeline:
    case MainWindowTab::graph: return MainWindowTabBarItem::artHistory;
    }
    return MainWindowTabBarItem::gallery;
}

// The tab an art-history view kind lives in.
inline MainWindowTab tabForArtHistoryView(ArtHistoryViewKind view) {
    return view == ArtHistoryViewKind::graph ? MainWindowTab::graph : MainWindowTab::timeline;
}

// The art-history view a tab shows, if it is one of the two.
inline std::optional<ArtHistoryViewKind> artHistoryView(MainWindowTab tab) {
    if (tab == MainWindowTab::timeline) return ArtHistoryViewKind::timeline;
    if (tab == MainWindowTab::graph) return ArtHistoryViewKind::graph;
    return std::nullopt;
}

}  // namespace ovra
