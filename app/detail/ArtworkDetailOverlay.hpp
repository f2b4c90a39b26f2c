#pragma once
// The full-window card of one artwork over the main window's tabs: the image
// with its highlight markers, the info panel with the action bar, the close
// button, the related-artworks sheet and the crop dialog. It keeps the
// detail's short-lived presentation state and answers the detail's keys:
// Escape closes the innermost open thing (through the window's key router),
// Left and Right step through the list the detail came from.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalog/Artwork.hpp"
#include "catalog/ScreenProfile.hpp"
#include "content/RelatedArtwork.hpp"
#include "detail/model/ArtworkDetailPresentation.hpp"
#include "state/MainWindowTab.hpp"
#include "services/display/DisplayMetrics.hpp"

namespace ovra {

class AppState;
class ArtworkHighlightOverlay;
class ArtworkMonocularView;
class CropSelectionView;
class DetailArtworkImage;
class DetailInfoPanel;
class HoverButton;
class KeyRouter;
class PopoverHost;
class SheetHost;

// What the overlay uses of the window around it.
struct ArtworkDetailEnvironment {
    SheetHost* sheets = nullptr;
    PopoverHost* popovers = nullptr;
    KeyRouter* router = nullptr;
    // The launcher lies over the overlay: the arrows are its own then.
    std::function<bool()> isLauncherPresented;
    // The connected displays (the largest decides between mat and crop).
    std::function<std::vector<DisplayMetrics>()> displays;
    std::function<bool()> reduceMotion;
    // The window hides its header controls while the close-look viewer is up.
    std::function<void(bool)> setMonocularPresented;
};

class ArtworkDetailOverlay : public QWidget {
    Q_OBJECT

public:
    ArtworkDetailOverlay(AppState& state, ArtworkDetailEnvironment environment, const ScreenProfile& screenProfile,
                         MainWindowTab coveredTab, QWidget* parent = nullptr);
    ~ArtworkDetailOverlay() override;

    const Artwork& artwork() const { return artwork_; }
    const ArtworkDetailPresentation& presentation() const { return presentation_; }
    void setPresentation(const ArtworkDetailPresentation& presentation);
    bool isChoosingArea() const { return cropLayer_ != nullptr; }
    bool isFocusingImage() const { return isFocusingImage_; }
    void setFocusingImage(bool focusing);
    bool isCurrentWallpaper() const;

    // Escape's step for the overlay itself: true when something closed.
    bool cancelPresentation();
    // Steps to a related artwork within the list of this one and its relations.
    void showRelatedArtwork(const RelatedArtwork& related);
    // What the wallpaper button does.
    void setAsWallpaper();
    bool arrowsAllowed() const;

    DetailArtworkImage* image() const { return image_; }
    ArtworkHighlightOverlay* highlights() const { return highlights_; }
    DetailInfoPanel* panel() const { return panel_; }
    HoverButton* closeButton() const { return close_; }
    CropSelectionView* cropDialog() const;
    QWidget* relatedSheet() const { return relatedSheet_; }
    QWidget* highlightPopover() const { return popover_; }
    // The close-look viewer, the context and guide sheets and the places
    // popover while they are open.
    ArtworkMonocularView* monocular() const;
    QWidget* contextSheet() const { return contextSheet_; }
    QWidget* guideSheet() const { return guideSheet_; }
    QWidget* placesPopover() const { return placesPopover_; }
    void openMonocular();
    void closeMonocular();
    QRect imageRect() const { return imageRect_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void artworkChanged();
    void relayout();
    void refreshActionBar();
    void syncTabOrder();
    void syncHighlights();
    void syncPopover();
    void rebuildPopover();
    void rebuildPlaces();
    void syncSheets();
    void syncPlaces();
    void openCropDialog();
    void closeCropDialog();
    std::vector<RelatedArtwork> relatedArtworks() const;

    AppState& state_;
    ArtworkDetailEnvironment environment_;
    ScreenProfile screenProfile_;
    MainWindowTab coveredTab_;
    Artwork artwork_;
    ArtworkDetailPresentation presentation_;
    bool isFocusingImage_ = false;
    // False once the overlay is going: callbacks handed out do nothing then.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    DetailArtworkImage* image_ = nullptr;
    ArtworkHighlightOverlay* highlights_ = nullptr;
    DetailInfoPanel* panel_ = nullptr;
    HoverButton* close_ = nullptr;
    QPointer<QWidget> cropLayer_;
    QPointer<QWidget> relatedSheet_;
    QPointer<QWidget> popover_;
    QPointer<ArtworkMonocularView> monocular_;
    QPointer<QWidget> contextSheet_;
    std::optional<ArtworkContextScope> contextSheetScope_;
    QPointer<QWidget> guideSheet_;
    QPointer<QWidget> placesPopover_;
    std::optional<std::string> popoverHighlightID_;
    bool rebuildingPopover_ = false;
    QRect imageRect_;
};

}  // namespace ovra
