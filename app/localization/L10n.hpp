#pragma once
// The application's shared user-visible texts, in English and Japanese. A
// screen makes one from the application state's language whenever it draws;
// each member builds its text afresh from the language.

#include <QString>

#include <cstdint>
#include <exception>

#include "arthistory/ArtHistoryTimelineVocabulary.hpp"
#include "catalog/AppLanguage.hpp"
#include "catalog/ArtworkLicense.hpp"
#include "content/ArtworkContext.hpp"
#include "content/ArtworkHighlightSource.hpp"
#include "content/ArtworkRelation.hpp"
#include "content/HistoricalContextTopic.hpp"
#include "fastimagepipeline/RemoteImagePipelineError.hpp"
#include "services/preferences/AppPreferences.hpp"
#include "localization/AppText.hpp"
#include "localization/TextTable.hpp"
#include "localization/UiText.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"
#include "updatekit/UpdateModel.hpp"
#include "wallpaper/WallpaperTarget.hpp"

namespace ovra {

class L10n {
public:
    explicit L10n(AppLanguage language) : language_(language) {}

    AppLanguage language() const { return language_; }
    bool isJapanese() const { return language_ == AppLanguage::japanese; }

    // Fixed texts.
    template <class Id>
    QString text(Id id) const {
        return QString::fromUtf8(localized(id, language_));
    }
    QString text(const Bilingual& row) const { return QString::fromUtf8(row.in(language_)); }
    // The crop selection dialog.
    QString cropChooseArea() const;
    QString cropCancel() const;
    QString cropWillBeMatted() const;
    QString cropSetWholePicture() const;
    QString cropUseThisArea() const;

    // The artwork detail overlay.
    QString detailClose() const;
    QString detailSetAsWallpaper() const;
    QString detailCurrentWallpaper() const;
    QString detailSetAsWallpaperHelp() const;
    QString detailAlreadyWallpaperHelp() const;
    QString detailSave() const;
    QString detailRemoveFromSaved() const;
    QString detailMoreActions() const;
    QString detailHideHighlights() const;
    QString detailShowHighlights() const;
    QString detailHighlightSources() const;
    QString detailHighlightHint() const;
    QString detailWorkContextTitle() const;
    QString detailArtworkConnections() const;
    QString detailViewArtwork() const;
    QString detailConnectionSources() const;

    // Texts with an inserted title or name.
    QString wallpaperSet(const QString& title) const;
    QString alreadyFits(const QString& title) const;
    QString artworkEraContextTitle(const QString& era) const;
    QString artworkContextWiderSetting(const QString& name) const;
    QString timelineShowArtistArtworks(const QString& artist) const;
    QString graphRelation(const QString& kind, const QString& artist) const;
    QString graphSpotlightMovement(const QString& movement) const;
    QString graphPathTitle(const QString& from, const QString& to) const;
    QString noResults(const QString& query) const;
    QString noFilteredResults(const QString& query) const;
    QString browseAttribute(const QString& attribute) const;
    QString browseTheme(const QString& theme) const;
    QString attributeGuideHint(const QString& attribute) const;
    QString removeFilter(const QString& filter) const;
    QString backToArtwork(const QString& title) const;
    // Offline: the window's notice, a card's placeholder, the detail's
    // picture area; a picture that failed for another reason; its retry.
    QString offlineNotice() const;
    QString offlinePlaceholder() const;
    QString pictureWaitsForNetwork() const;
    QString pictureFailed() const;
    QString tryAgain() const;

    // No browser took an address: the address, to be opened by hand.
    QString browserDidNotOpen(const QString& address) const;
    QString exportedToPath(const QString& path) const;

    // Counts and numbers: whole numbers in plain decimal digits.
    QString artworkContextLensCount(std::int64_t n) const;
    QString relatedArtworkCount(std::int64_t n) const;
    QString openRelatedArtworksLabel(std::int64_t count) const;
    QString timelineArtworkCount(std::int64_t n) const;
    QString graphMapSummary(std::int64_t artists, std::int64_t lines) const;
    QString graphConnectionCount(std::int64_t n) const;
    QString graphWalkProgress(std::int64_t step, std::int64_t total) const;
    QString graphAllConnectionsBetween(std::int64_t n) const;
    QString graphPathLength(std::int64_t n) const;
    QString artistWorkCount(std::int64_t n) const;
    // The fraction times 100, rounded half away from zero.
    QString monocularZoomValue(double zoom) const;
    QString percent(double fraction) const;

    // Names of enumerated values.
    QString artworkHighlightSourceBasis(ArtworkHighlightSourceBasis basis) const;
    QString historicalImageLicense(ArtworkLicense license) const;
    QString artworkContextLens(ArtworkContext::LensKind lens) const;
    QString historicalContextTopic(HistoricalContextTopic topic) const;
    QString artworkRelationKind(ArtworkRelationKind kind) const;
    QString graphKindName(ArtHistoryTimelineConnectionKind kind) const;
    QString appearanceName(AppearancePreference appearance) const;
    QString wallpaperTargetName(WallpaperTarget target) const;
    QString updateSettingsNotice(UpdateSettingsNotice notice) const;

    // The message for a failed wallpaper application: the crop, mat and
    // pipeline errors have their own sentences; any other error is described
    // by errorDescription().
    QString wallpaperApplyFailed(std::exception_ptr error) const;
    // Why the prepared picture could not be set on the desktops.
    QString desktopPictureFailed(DesktopPictureError::Kind kind) const;

    // A sentence for any error, never the raw text of an exception: a full
    // disk, a refused permission, a failed connection (with its status), a
    // desktop without a way to set its picture, or a generic sentence with a
    // short code that names the kind of error.
    QString errorDescription(std::exception_ptr error) const;

    // A failed connection, with the HTTP status when there is one (> 0).
    QString connectionFailed(int statusCode) const;
    // A picture the image pipeline could not deliver, by kind of failure.
    QString imageFailed(RemoteImagePipelineError::Kind kind, int statusCode) const;
    // A download that failed below HTTP; `networkError` is the network
    // library's error number.
    QString transportFailed(int networkError) const;

    // The message when the catalog could not be loaded at start.
    QString catalogLoadFailed() const;
    // A manual wallpaper change interrupted by a cache clear.
    QString wallpaperApplyInterrupted() const;
    // The settings file was damaged at start: how many likes and other
    // settings could still be read (both 0: Ovra started from its defaults)
    // and where the damaged copy was kept.
    QString preferencesRecovered(std::int64_t likes, std::int64_t settings, const QString& damagedCopy) const;

private:
    QString pick(const char* english, const char* japanese) const;
    QString diskFullSentence() const;

    AppLanguage language_;
};

}  // namespace ovra
