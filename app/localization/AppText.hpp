#pragma once
// The fixed texts of the main window, the command launcher and the gallery,
// and the texts several screens share, each in English and Japanese.

#include <cstdint>
#include <string>

#include "localization/TextTable.hpp"

namespace ovra {

enum class AppText {
    // The main window, its tabs and menus.
    tabGallery,
    tabArtHistory,
    tabSaved,
    tabSavedMenu,
    tabGalleryHelp,
    appearance,
    settings,
    menuSettings,
    // The application menu's title.
    menuApp,
    menuEdit,
    menuView,
    // Commands: their titles in menus, the tray menu and the launcher, and
    // their search words.
    commandFocusSearch,
    commandFind,
    commandShowWallpaperPanel,
    commandNextArtwork,
    commandOpenOvra,
    commandQuit,
    // The About command's title and the About window's.
    aboutOvra,
    commandCloseWindow,
    commandEnterFullScreen,
    commandExitFullScreen,
    commandToggleFullScreen,
    commandUseSystemAppearance,
    commandUseLightAppearance,
    commandUseDarkAppearance,
    keywordsSystemAppearance,
    keywordsLightAppearance,
    keywordsDarkAppearance,
    wallpaper,
    // The command launcher.
    launcherNavigate,
    launcherShowGallery,
    launcherShowTimeline,
    launcherShowGraph,
    launcherShowSaved,
    launcherOpenSettings,
    launcherApplication,
    launcherWindow,
    launcherSearchPlaceholder,
    launcherNoCommandsTitle,
    launcherNoCommandsDescription,
    launcherRunHint,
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
    keywordsWallpaperPanel,
    keywordsCloseWindow,
    keywordsFullScreen,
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
    // Shared by several screens.
    close,
    clearFilters,
    allMovements,
    hideDetails,
    viewArtwork,
    artistConnections,
    openSource,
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

template <>
std::span<const TextRow<AppText>> textRows<AppText>();

// An artist's artworks in the catalog: "12 in Ovra"; "Ovraに12作品".
std::string artistArtworkCount(std::int64_t count, AppLanguage language);
// What the artworks link of an artist does: "Show artworks by Painter A in Gallery".
std::string showArtistArtworks(const std::string& artist, AppLanguage language);

}  // namespace ovra
