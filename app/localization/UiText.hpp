#pragma once
// The fixed texts of the tray panel and the settings window, each in English
// and Japanese, in one table that can be listed.

#include <array>
#include <cstddef>

namespace ovra {

enum class UiText {
    panelSave,
    panelRemoveFromSaved,
    panelNextArtwork,
    panelOpenGallery,
    panelSettings,
    panelQuit,
    panelMore,
    panelLess,
    panelEmptyTitle,
    panelEmptyDescription,
    panelUnknownYear,
    showWallpaperPanel,
    wallpaperPanelSubtitle,
    trayOpenOvra,
    traySettings,
    tabGeneral,
    tabWallpaper,
    tabStorage,
    tabUpdates,
    tabSupport,
    generalLanguage,
    generalAppearance,
    generalOpacity,
    generalStartup,
    generalLaunchAtLogin,
    generalTray,
    generalShowTrayIcon,
    generalNoTrayNote,
    generalTrayRestartNote,
    generalTextSize,
    generalPanelTextSize,
    generalPrivacy,
    generalShareUsage,
    generalShareUsageDescription,
    generalPrivacyPolicy,
    wallpaperApplyTo,
    wallpaperAutoRotate,
    wallpaperChange,
    wallpaperDailyDescription,
    wallpaperPickFrom,
    wallpaperSourceRecommended,
    wallpaperSourceLikes,
    wallpaperSourceMovement,
    wallpaperSourceEntireCatalog,
    wallpaperMovement,
    wallpaperGallery,
    wallpaperShuffle,
    wallpaperShuffleDescription,
    wallpaperContent,
    wallpaperShowSensitive,
    wallpaperShowSensitiveDescription,
    storageSavedArtworks,
    storageExport,
    storageExported,
    storageExportDescription,
    storageCachedImages,
    storageAutoClear,
    storageClear,
    storageClearing,
    storageCacheCleared,
    supportFeedback,
    supportSendFeedback,
    supportFeedbackDescription,
    supportSpreadTheWord,
    supportCopyLink,
    supportLinkCopied,
    supportPostOnX,
    supportShareDescription,
    supportPostText,
    updatesVersion,
    updatesCheckNow,
    updatesUpdates,
    updatesAutoCheck,
    updatesAutoDownload,
    dismissMessage,
};

struct UiTextEntry {
    UiText id;
    const char* english;
    const char* japanese;
};

// Every entry, in the order of the enumeration.
const std::array<UiTextEntry, 75>& uiTextTable();
const UiTextEntry& uiTextEntry(UiText id);

}  // namespace ovra
