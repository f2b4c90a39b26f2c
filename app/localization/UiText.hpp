/*
 * Gives each fixed text a number that doubles as its row index in UiText.cpp, and declares the
 * accessor through which the templates in TextTable.hpp reach that table.
 */
#pragma once
// The fixed texts of the tray panel and the settings window, each in English
// and Japanese,.

#include "localization/TextTable.hpp"

namespace ovra {

// Values run from 0 without gaps, so don't assign explicit ones. Inserting an id shifts all the
// later ones, and its row goes to the same place in the table.
enum class UiText {
    panelSave,
    panelRemoveFromSaved,
    panelOpenGallery,
    panelMore,
    panelLess,
    panelEmptyTitle,
    panelEmptyDescription,
    panelUnknownYear,
    tabGeneral,
    tabStorage,
    tabUpdates,
    tabSupport,
    generalLanguage,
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
    wallpaperSourceMovement,
    wallpaperSourceEntireCatalog,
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
    updatesAutoCheck,
    updatesAutoDownload,
    dismissMessage,
};

// Must be visible before the first lookup of a UiText id, so that the definition in UiText.cpp is
// the one used.
template <>
std::span<const TextRow<UiText>> textRows<UiText>();

}  // namespace ovra
