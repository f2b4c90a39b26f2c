#pragma once
// The close-look viewer: one artwork through a round aperture over a dimmed,
// blurred copy of itself, zoomed 1x to 5x (Ctrl+wheel, pinch, buttons, Ctrl
// +/-, the accessibility adjustable action) and moved by dragging, the arrow
// keys or the accessibility look actions. The committed state changes at
// once; only what is drawn eases towards it (not under reduce motion).
//
// The inspection image is asked for once per artwork, and only once the
// viewer has a size: before layout the aperture is 0 wide, and a 1-pixel
// image would be cached and served to later requests.

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include "ui/ZoomPanCanvas.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "catalog/Artwork.hpp"
#include "viewers/ViewerAccessibility.hpp"
#include "viewers/model/ArtworkMonocularState.hpp"

class QLabel;
class QTimer;

namespace ovra {

class ApertureCompositor;
class ArtworkImageProviding;
class LanguageState;
class ApertureSurround;
class ArtworkImageLoader;
class HoverButton;
class ZoomShortcuts;
class ZoomedImageRenderer;
class MonocularViewport;

class ArtworkMonocularView : public ZoomPanCanvas {
    Q_OBJECT

public:
    ArtworkMonocularView(const LanguageState& shownLanguage, ArtworkImageProviding* images, const Artwork& artwork,
                         std::function<void()> onClose, std::function<bool()> reduceMotion, QWidget* parent = nullptr);
    ~ArtworkMonocularView() override;

    // Another artwork: back to 2x and loaded again.
    void setArtwork(const Artwork& artwork);
    const Artwork& artwork() const { return artwork_; }

    const ArtworkMonocularState& state() const { return state_; }
    ArtworkMonocularState displayedState() const;
    double diameter() const { return diameter_; }
    QRectF apertureRect() const;
    ArtworkImageLoader* loader() const { return loader_; }
    ZoomedImageRenderer* renderer() const { return renderer_; }
    ApertureSurround* surround() const { return surround_; }
    // Bytes held for the image: its mip chain, the composed surround and the
    // band a frame is composed in.
    std::int64_t heldBytes() const;
    int requestCount() const { return requestCount_; }
    int lastRequestWidth() const { return lastRequestWidth_; }

    void zoom(double factor, bool animated);
    void pan(MonocularSize translation);
    void reset();
    // Asks for the picture again after a failure (Try Again).
    void retry();
    // Zoom, reset and the drag hint wait for a picture.
    bool showsPicture() const;
    // Closes through the owner (Escape, the close button).
    void close();
    // The opacity transition of 0.2 s (ease in and out) that brings the
    // viewer in, and the one that takes it out: it no longer takes input,
    // fades and then deletes itself. Both are immediate under reduce motion.
    void fadeIn();
    void fadeOutAndDelete();
    bool isFading() const { return fade_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void zoomPanZoom(double factor, QPointF anchor, bool animated) override;
    void zoomPanPan(QPointF translation, bool animated) override;
    void zoomPanGestureChanged() override;
    void zoomPanGestureEnded(const Gesture& ended) override;

private:
    friend class MonocularViewport;
    void load();
    void layoutControls();
    // Repaints what moves with the image: the aperture and its ring.
    void updateAperture();
    void paintSurround(QPainter& p);
    // The surround layer a frame draws now (null: black).
    QImage surroundLayer();
    // Where the whole image is drawn now, in points.
    QRectF shownImageRect() const;
    void paintRing(QPainter& p, const QRectF& aperture, double dpr);
    void refreshControls();
    void commit(const ArtworkMonocularState& next, bool animated);
    double aspectRatio() const;
    bool reduceMotion() const;

    const LanguageState& shownLanguage_;
    ArtworkImageProviding* images_;
    Artwork artwork_;
    std::function<void()> onClose_;
    std::function<bool()> reduceMotion_;
    ArtworkImageLoader* loader_ = nullptr;
    ZoomedImageRenderer* renderer_ = nullptr;
    ApertureSurround* surround_ = nullptr;
    std::unique_ptr<ApertureCompositor> compositor_;
    // The ring round the aperture, drawn once per diameter and display
    // scale; a frame copies only the tiles it touches.
    QImage ring_;
    std::vector<QRect> ringTiles_;
    double ringDiameter_ = 0;
    std::optional<std::stop_source> task_;
    bool requested_ = false;
    int requestCount_ = 0;
    int lastRequestWidth_ = 0;

    ArtworkMonocularState state_;
    // What is drawn while easing from the previous committed state.
    ArtworkMonocularState shownFrom_;
    QVariantAnimation easing_;
    double diameter_ = 0;

    MonocularViewport* viewport_ = nullptr;
    HoverButton* close_ = nullptr;
    HoverButton* zoomOut_ = nullptr;
    HoverButton* reset_ = nullptr;
    HoverButton* zoomIn_ = nullptr;
    QLabel* hint_ = nullptr;
    QWidget* pill_ = nullptr;
    HoverButton* retry_ = nullptr;
    ZoomShortcuts* shortcuts_ = nullptr;
    QTimer* spinner_ = nullptr;
    int spinStep_ = 0;
    QPointer<QVariantAnimation> fade_;
};

// The aperture's accessible stand-in: a transparent widget over the circle
// that speaks the zoom and offers the adjustable and look actions.
class MonocularViewport : public QWidget, public AccessibleViewport {
    Q_OBJECT

public:
    explicit MonocularViewport(ArtworkMonocularView* owner);
    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& name) override;

private:
    ArtworkMonocularView* owner_;
};

}  // namespace ovra
