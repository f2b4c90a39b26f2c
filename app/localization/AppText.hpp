#pragma once
// The fixed texts of the main window, the command launcher and the gallery,
// each in English and Japanese, in one table that can be listed. Plain C++:
// the screens' models read it as well as their widgets.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "catalog/AppLanguage.hpp"

namespace ovra {

enum class AppText {
    // The main window, its tabs and menus.
    tabGallery,
    tabArtHistory,
    tabSaved,
    tabSavedMenu,
    tabGalleryHelp,
    placeholderSaved,
    placeholderTimeline,
    placeholderGraph,
    placeholderDescription,
    appearance,
    settings,
    menuSettings,
    menuEdit,
    menuView,
    // The command launcher.
    launcherNavigate,
    launcherShowGallery,
    launcherShowTimeline,
    launcherShowGraph,
    launcherShowSaved,
    launcherOpenSettings,
    launcherApplication,
    launcherSearchPlaceholder,
    launcherNoCommandsTitle,
    launcherNoCommandsDescription,
    launcherRunHint,
    launcherCloseHint,
    launcherCurrentSelection,
    launcherAccessibleName,
    launcherCloseMenu,
    launcherOpenMenu,
    launcherWallpaperPanelWord,
    // Search words of the launcher's commands: the words of both languages are
    // searched whatever the language ("|" separates them in the table).
    keywordsGallery,
    keywordsTimeline,
    keywordsGraph,
    keywordsSaved,
    keywordsSettings,
    keywordsAppearance,
    keywordsWallpaperPanel,
    // The gallery.
    galleryExplore,
    gallerySearchResults,
    galleryFiltered,
    galleryTryOther,
    galleryNoMatchingArtworks,
    gallerySearchPlaceholder,
    gallerySearch,
    galleryClearSearch,
    galleryClearAll,
    savedEmptyTitle,
    savedEmptyDescription,
    facetTheme,
    facetAttributes,
    facetMovement,
    facetColor,
    facetArtist,
    categoryObjects,
    categoryCreatures,
    categoryNature,
    filterFitsScreen,
    filterWithGuide,
    filterWithGuideHelp,
    artistSearchPlaceholder,
    suggestionTitle,
    suggestionMuseum,
    suggestionsNone,
    backFurtherHint,
    seeTimeline,
    seeGraph,
    sourceLabel,
    // The artwork detail's ways into the viewers.
    detailExploreDetails,
    detailShowOnMap,
    detailWorkContextTitle,
    // The art-history screens' switch between the timeline and the graph.
    artHistoryViewTimeline,
    artHistoryViewGraph,
    artHistoryViewLabel,
    // Typography: the marks around a title (none in English), a list separator.
    titleOpeningMark,
    titleClosingMark,
    listSeparator,
};

struct AppTextEntry {
    AppText id;
    const char* english;
    const char* japanese;
};

// Every entry, in the order of the enumeration.
const std::array<AppTextEntry, 77>& appTextTable();
const AppTextEntry& appTextEntry(AppText id);

// The text in the language, UTF-8.
const char* appText(AppText id, AppLanguage language);
const char* appText(AppText id, bool japanese);

// The search words of an entry of keywords: its English words, then its
// Japanese ones ("|" separates them in the table).
std::vector<std::string> appTextKeywords(AppText id);

}  // namespace ovra
