#pragma once
// The crop selection dialog: the artwork with a window of the screen's shape
// over it, dragged along the free axis; confirming hands the window on as
// fractions of the image. It changes nothing outside itself.

#include <QImage>
#include <QWidget>

#include <stop_token>

#include "catalog/AppLanguage.hpp"
#include "catalog/Artwork.hpp"
#include "wallpaper/CropSelectionModel.hpp"
#include "catalog/ScreenProfile.hpp"
#include "wallpaper/UnitRect.hpp"

class QLabel;
class QPushButton;

namespace ovra {

class ArtworkImageLoader;
class ArtworkImageProviding;

// The image area: image, dimmed bands, window frame and handle; takes the drag.
class CropImageArea : public QWidget {
    Q_OBJECT

public:
    enum class Phase { idle, loading, loaded, failed };

    CropImageArea(CropSelectionModel& model, QWidget* parent = nullptr);

    void setImage(Phase phase, const QImage& image = {});
    Phase phase() const { return phase_; }
    bool isHovering() const { return hovering_; }
    QRectF imageFrame() const;

    QSize sizeHint() const override;

signals:
    void panChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    CropSelectionModel& model_;
    Phase phase_ = Phase::idle;
    QImage image_;
    bool hovering_ = false;
    bool pressed_ = false;
    QPointF pressPosition_;
};

class CropSelectionView : public QWidget {
    Q_OBJECT

public:
    // `images` is the application state's artwork image provider; without
    // one the placeholder stays and the window still works.
    CropSelectionView(const Artwork& artwork, const ScreenProfile& screenProfile, AppLanguage language,
                      const QString& localizedTitle, ArtworkImageProviding* images, QWidget* parent = nullptr);
    ~CropSelectionView() override;

    const CropSelectionModel& model() const { return model_; }
    CropImageArea* imageArea() const { return area_; }
    const ArtworkImageLoader& thumbnailLoader() const { return *thumbnailLoader_; }

    // While the picture that would be applied is still being looked at,
    // nothing can be confirmed.
    void setAwaitingPresentation(bool awaiting);
    // The picture that would be applied is too small to fill the screen: it
    // goes on a mat whole, so the dialog says so and confirms the whole image.
    void showWholePictureOnMat();
    bool isWholePictureOnMat() const { return wholePictureOnMat_; }

signals:
    void cancelled();
    void confirmed(const ovra::UnitRect& crop);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void loadImage();
    void stopLoading();
    void showLoaderPhase();
    void confirm();

    Artwork artwork_;
    CropSelectionModel model_;
    ArtworkImageProviding* images_;
    ArtworkImageLoader* thumbnailLoader_ = nullptr;
    // The running load's task: stopped when the dialog is hidden or goes away.
    std::stop_source loadTask_;
    CropImageArea* area_ = nullptr;
    QPushButton* useThisArea_ = nullptr;
    QLabel* matNotice_ = nullptr;
    bool awaitingPresentation_ = false;
    bool wholePictureOnMat_ = false;
    AppLanguage language_ = AppLanguage::english;
};

}  // namespace ovra
