#pragma once
// The crop selection dialog: the artwork with a window of the screen's shape
// over it, dragged along the free axis; confirming hands the window on as
// fractions of the image. It changes nothing outside itself.

#include <QImage>
#include <QWidget>

#include "catalog/AppLanguage.hpp"
#include "catalog/Artwork.hpp"
#include "wallpaper/CropSelectionModel.hpp"
#include "catalog/ScreenProfile.hpp"
#include "wallpaper/UnitRect.hpp"

class QLabel;
class QPushButton;

namespace ovra {

class CropImageSource;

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
    CropSelectionView(const Artwork& artwork, const ScreenProfile& screenProfile, AppLanguage language,
                      const QString& localizedTitle, CropImageSource& images, QWidget* parent = nullptr);

    const CropSelectionModel& model() const { return model_; }
    CropImageArea* imageArea() const { return area_; }

signals:
    void cancelled();
    void confirmed(const ovra::UnitRect& crop);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void loadImage();
    void confirm();

    Artwork artwork_;
    CropSelectionModel model_;
    CropImageSource& images_;
    CropImageArea* area_ = nullptr;
    QPushButton* useThisArea_ = nullptr;
    bool loadStarted_ = false;
};

}  // namespace ovra
