#pragma once
// The desktop picture: the rotation schedule and its scheduler, the next
// rotation candidate and today's pick (each remembered for the situation it
// was chosen for), and applying an artwork. GUI thread only.

#include <QFuture>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "catalog/AppLanguage.hpp"
#include "services/images/CacheContextSnapshot.hpp"
#include "state/AppStateServices.hpp"
#include "state/CatalogHolder.hpp"
#include "state/StatusMessages.hpp"
#include "wallpaper/UnitRect.hpp"
#include "wallpaper/WallpaperPresentation.hpp"
#include "wallpaper/WallpaperSchedule.hpp"

namespace ovra {

enum class WallpaperApplyTrigger { manual, rotation };

// The moment, calendar and screen a choice of artwork is made for.
struct ArtworkSelectionContext {
    Instant date;
    std::shared_ptr<const Calendar> calendar;
    ScreenProfile screen;
};

// The situation a memoised next rotation candidate was computed for.
struct RotationCandidateKey {
    SelectionMode selectionMode;
    std::optional<std::string> lastArtworkId;
    ScreenProfile screen;
    std::optional<Instant> day;                       // recommended mode only
    std::unordered_set<std::string> likedArtworkIds;  // likes mode only
    bool operator==(const RotationCandidateKey&) const = default;
};

class WallpaperState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isApplyingWallpaper READ isApplyingWallpaper NOTIFY isApplyingWallpaperChanged)

public:
    // What the wallpaper asks of the rest of the state.
    struct Context {
        std::function<AppLanguage()> language;
        std::function<const std::unordered_set<std::string>&()> likedArtworkIds;
        // After a rotation or a next artwork, applied or not.
        std::function<void()> afterChange;
    };

    WallpaperState(const AppStateEnvironment& environment, const AppStateServices& services, PreferencesStore& store,
                   const CatalogHolder& catalogs, StatusMessages& messages, Context context, QObject* parent = nullptr);
    ~WallpaperState() override;

    // Starts the rotation scheduler; every hook holds the state weakly.
    void startScheduler();
    void stopScheduler();
    RotationScheduling* scheduler() const { return scheduler_.get(); }

    const WallpaperSchedule& schedule() const { return schedule_; }
    bool isApplyingWallpaper() const { return isApplyingWallpaper_; }

    QFuture<void> rotateNow();
    QFuture<void> showNextArtwork();
    // Never fails: a failure ends in the last error message.
    QFuture<void> apply(const Artwork& artwork, const UnitRect& crop, WallpaperApplyTrigger trigger);
    // Whether an apply would fill the screen or put the picture on a mat,
    // judged from the wallpaper-sized file it would use; no answer when
    // that cannot be told. Never fails.
    QFuture<std::optional<WallpaperPresentation>> presentationFor(const Artwork& artwork) const;
    // Artworks of the visible catalog; null when there is none.
    ArtworkHandle previewNextRotationCandidate();
    ArtworkHandle computeNextRotationCandidate(const ArtworkSelectionContext& context);
    void prefetchNextRotationCandidate();
    ArtworkHandle todaysPick();
    ArtworkHandle currentArtwork() const;
    void updateFrequency(RotationFrequency frequency);
    void updateSelectionMode(const SelectionMode& mode);

    RotationCandidateKey currentRotationCandidateKey() const;
    // The current artwork and the remembered next candidate, while it still fits.
    void addArtworksTo(CacheContextSnapshot& snapshot) const;
    // Forgets the remembered picks (the visible catalog changed).
    void forgetPicks();
    // Prefetches for the new likes when the rotation picks from them.
    void likesChanged();

signals:
    void scheduleChanged();
    void isApplyingWallpaperChanged();

private:
    struct RotationCandidateMemo {
        RotationCandidateKey key;
        std::optional<std::string> artworkId;
    };
    struct TodaysPickMemo {
        std::optional<Instant> day;
        ScreenProfile screen;
        std::optional<std::string> artworkId;
    };

    ArtworkSelectionContext selectionContext() const;
    RotationCandidateKey candidateKey(const ArtworkSelectionContext& context) const;
    const std::shared_ptr<const ArtworkCatalog>& catalog() const { return catalogs_.catalog(); }
    void setSchedule(WallpaperSchedule schedule);
    void setIsApplyingWallpaper(bool value);
    QFuture<void> applyThenRefresh(const Artwork& artwork, WallpaperApplyTrigger trigger);

    const AppStateEnvironment& environment_;
    const AppStateServices& services_;
    PreferencesStore& store_;
    const CatalogHolder& catalogs_;
    StatusMessages& messages_;
    Context context_;
    WallpaperSchedule schedule_;
    bool isApplyingWallpaper_ = false;
    std::unique_ptr<RotationScheduling> scheduler_;
    std::optional<RotationCandidateMemo> pendingRotationCandidate_;
    std::optional<TodaysPickMemo> todaysPickMemo_;
};

}  // namespace ovra
