#pragma once
// The strip under the detail's info panel: a banner for a failed apply, the
// wallpaper button, the like button and the More menu. It only shows what it
// is given and reports clicks; the overlay decides what they do.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

#include "catalog/AppLanguage.hpp"
#include "ui/StatusBannerView.hpp"

class QMenu;

namespace ovra {

class HoverButton;
class StatusBannerView;

struct DetailActionBarState {
    AppLanguage language = AppLanguage::english;
    bool isApplyingWallpaper = false;
    bool isCurrentWallpaper = false;
    bool isLiked = false;
    bool hasHighlights = false;
    bool areHighlightsVisible = true;
    // The artwork has at least one place for the map.
    bool hasPlaces = false;
    std::optional<QString> errorMessage;
};

class DetailActionBar : public QWidget {
    Q_OBJECT

public:
    explicit DetailActionBar(QWidget* parent = nullptr);
    ~DetailActionBar() override;

    void setState(const DetailActionBarState& state);
    const DetailActionBarState& state() const { return state_; }

    HoverButton* wallpaperButton() const { return wallpaper_; }
    HoverButton* likeButton() const { return like_; }
    HoverButton* moreButton() const { return more_; }
    StatusBannerView* banner() const { return banner_; }
    // The progress indicator turns only while a wallpaper is being applied.
    bool isSpinning() const { return spin_.isActive(); }
    // The More menu, built afresh from the state.
    QMenu* makeMoreMenu(QWidget* parent) const;

signals:
    void wallpaperClicked();
    void likeClicked();
    void highlightsToggled();
    void monocularRequested();
    void placesRequested();
    // The close button of the error line.
    void errorDismissed();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBanner();

    DetailActionBarState state_;
    QPointer<StatusBannerView> banner_;
    HoverButton* wallpaper_ = nullptr;
    HoverButton* like_ = nullptr;
    HoverButton* more_ = nullptr;
    QTimer spin_;
    int spinStep_ = 0;
};

}  // namespace ovra
