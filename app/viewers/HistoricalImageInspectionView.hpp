#pragma once
// A historical source image large on a black canvas: zoomed 1x to 8x about
// the pointer or the centre, moved by dragging, with a status row that says
// whether the detailed image has arrived, and a panel with the description
// and the source. Presented as a sheet; a preview image, when the caller has
// one, shows from the first frame.
//
// Escape closes the description panel first, then the inspector. While the
// panel covers the image, the image's controls, keys and accessibility are
// out of reach.

#include <QImage>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include "ui/ZoomPanCanvas.hpp"

#include <functional>
#include <optional>
#include <stop_token>

#include "content/HistoricalSourceImage.hpp"
#include "images/HistoricalImageInspection.hpp"
#include "viewers/ViewerAccessibility.hpp"

class QLabel;
class QPushButton;
class QShortcut;

namespace ovra {

class ActivitySpinner;
class ArtworkImageLoader;
class HistoricalSourceImageProviding;
class HoverButton;
class InspectionCanvas;
class LanguageState;
class ZoomShortcuts;
class ZoomedImageRenderer;

class HistoricalImageInspectionView : public QWidget {
    Q_OBJECT

public:
    HistoricalImageInspectionView(const LanguageState& shownLanguage, HistoricalSourceImageProviding* images,
                                  const HistoricalSourceImage& sourceImage, QImage previewImage,
                                  std::function<void()> dismiss, std::function<bool()> reduceMotion = {},
                                  QWidget* parent = nullptr);
    ~HistoricalImageInspectionView() override;

    const HistoricalImageInspection& inspection() const { return inspection_; }
    HistoricalImageInspection displayedInspection() const;
    bool showsDetails() const { return showsDetails_; }
    void setShowsDetails(bool shows);
    double aspectRatio() const;
    InspectionCanvas* canvas() const { return canvas_; }
    ArtworkImageLoader* loader() const { return loader_; }
    int requestCount() const { return requestCount_; }
    int lastRequestWidth() const { return lastRequestWidth_; }

    void zoom(double factor, bool animated = true);
    void zoomAt(double factor, InspectionPoint anchor, bool animated);
    void pan(InspectionSize translation, bool animated = true);
    void fit(bool animated);
    void retry();
    // One Escape: the panel if shown, else the inspector. Always handled.
    bool handleEscape();

    QSize sizeHint() const override { return {900, 760}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class InspectionCanvas;
    void load();
    void commit(const HistoricalImageInspection& next, bool animated);
    void refresh();
    bool reduceMotion() const;

    const LanguageState& shownLanguage_;
    HistoricalSourceImageProviding* images_;
    HistoricalSourceImage sourceImage_;
    QImage previewImage_;
    std::function<void()> dismiss_;
    std::function<bool()> reduceMotion_;
    ArtworkImageLoader* loader_ = nullptr;
    ZoomedImageRenderer* renderer_ = nullptr;
    std::optional<std::stop_source> task_;
    int requestCount_ = 0;
    int lastRequestWidth_ = 0;
    bool started_ = false;

    HistoricalImageInspection inspection_;
    std::optional<HistoricalImageInspection> liveInspection_;
    HistoricalImageInspection shownFrom_;
    QVariantAnimation easing_;
    bool showsDetails_ = false;

    QWidget* main_ = nullptr;
    QLabel* statusText_ = nullptr;
    ActivitySpinner* spinner_ = nullptr;
    QPushButton* retry_ = nullptr;
    QWidget* loaded_ = nullptr;
    InspectionCanvas* canvas_ = nullptr;
    HoverButton* zoomOut_ = nullptr;
    HoverButton* fit_ = nullptr;
    HoverButton* zoomIn_ = nullptr;
    HoverButton* details_ = nullptr;
    QWidget* panel_ = nullptr;
    ZoomShortcuts* shortcuts_ = nullptr;
    QShortcut* fitShortcut_ = nullptr;
};

// The black canvas with the image; the accessible viewport of the inspector.
class InspectionCanvas : public ZoomPanCanvas, public AccessibleViewport {
    Q_OBJECT

public:
    explicit InspectionCanvas(HistoricalImageInspectionView* owner, QWidget* parent);
    InspectionSize viewportSize() const { return {double(width()), double(height())}; }
    QRectF imageRect(const HistoricalImageInspection& state) const;

    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& name) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void zoomPanZoom(double factor, QPointF anchor, bool animated) override;
    void zoomPanPan(QPointF translation, bool animated) override;
    void zoomPanGestureChanged() override;
    void zoomPanGestureEnded(const Gesture& ended) override;
    bool zoomPanDoubleClicked(QPointF at) override;

private:
    // The state a gesture in progress shows: a pinch about its anchor, or a
    // drag (computed from the committed state, never the last live one).
    HistoricalImageInspection applying(const Gesture& g) const;

    HistoricalImageInspectionView* owner_;
};

}  // namespace ovra
