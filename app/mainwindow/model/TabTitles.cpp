#include "mainwindow/model/TabTitles.hpp"
#include "localization/AppText.hpp"

namespace ovra {

std::string_view tabBarTitle(MainWindowTabBarItem item, AppLanguage language) {
    const bool ja = language == AppLanguage::japanese;
    switch (item) {
    case MainWindowTabBarItem::gallery: return localized(AppText::tabGallery, ja);
    case MainWindowTabBarItem::artHistory: return localized(AppText::tabArtHistory, ja);
    case MainWindowTabBarItem::likes: return localized(AppText::tabSaved, ja);
    }
    return {};
}

std::string_view tabMenuTitle(MainWindowTabBarItem item, AppLanguage language) {
    if (item == MainWindowTabBarItem::likes) {
        return localized(AppText::tabSavedMenu, language);
    }
    return tabBarTitle(item, language);
}

char tabShortcutDigit(MainWindowTabBarItem item) { return static_cast<char>('1' + caseIndex(item)); }

std::string_view tabBarHelp(MainWindowTabBarItem item, MainWindowTabBarItem selected, AppLanguage language) {
    if (item != MainWindowTabBarItem::gallery || selected != MainWindowTabBarItem::gallery) return {};
    return localized(AppText::tabGalleryHelp, language);
}

}  // namespace ovra
