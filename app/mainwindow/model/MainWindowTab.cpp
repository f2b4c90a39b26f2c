#include "mainwindow/model/MainWindowTab.hpp"

namespace ovra {

std::string_view tabBarTitle(MainWindowTabBarItem item, AppLanguage language) {
    const bool ja = language == AppLanguage::japanese;
    switch (item) {
    case MainWindowTabBarItem::gallery: return ja ? "ギャラリー" : "Gallery";
    case MainWindowTabBarItem::artHistory: return ja ? "美術史" : "Art History";
    case MainWindowTabBarItem::likes: return ja ? "保存" : "Saved";
    }
    return {};
}

std::string_view tabMenuTitle(MainWindowTabBarItem item, AppLanguage language) {
    if (item == MainWindowTabBarItem::likes) {
        return language == AppLanguage::japanese ? "保存した作品" : "Saved";
    }
    return tabBarTitle(item, language);
}

char tabShortcutDigit(MainWindowTabBarItem item) {
    return static_cast<char>('1' + caseIndex(item));
}

std::string_view tabBarHelp(MainWindowTabBarItem item, MainWindowTabBarItem selected, AppLanguage language) {
    if (item != MainWindowTabBarItem::gallery || selected != MainWindowTabBarItem::gallery) return {};
    return language == AppLanguage::japanese ? "もう一度クリックすると、検索と絞り込みを解除して最初に戻ります"
                                             : "Click again to clear the search and filters and start over";
}

}  // namespace ovra
