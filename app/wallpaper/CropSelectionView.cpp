#include "wallpaper/CropSelectionView.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "localization/L10n.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "ui/IconRegistry.hpp"
#include "wallpaper/CropSelectionStyle.hpp"

namespace ovra {

namespace {

constexpr double cornerRadius = 10;
constexpr double handleGlyph = 16;
constexpr double handlePadding = 8;

}  // namespace

CropImageArea::CropImageArea(CropSelectionModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("cropSelection.imageArea"));
    setMouseTracking(true);
    setFixedHeight(int(CropSelectionModel::imageAreaHeight));
    setMinimumWidth(240);
}

QSize CropImageArea::sizeHint() const { return {480, int(CropSelectionModel::imageAreaHeight)}; }

QRectF CropImageArea::imageFrame() const { return model_.fittedImageFrame(QSizeF(size())); }

void CropImageArea::setImage(Phase phase, const QImage& image) {
    phase_ = phase;
    image_ = phase == Phase::loaded ? image : QImage();
    update();
}

void CropImageArea::setHovering(bool hovering) {
    if (hovering_ == hovering) return;
    hovering_ = hovering;
    update();
}

void CropImageArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    QPainterPath clip;
    clip.addRoundedRect(area, cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    painter.fillRect(area, QColor(0, 0, 0, qRound(0.05 * 255)));

    const QRectF frame = imageFrame();
    if (phase_ == Phase::loaded && !image_.isNull()) {
        painter.drawImage(frame, image_);
    } else {
        QColor placeholder = palette().color(QPalette::PlaceholderText);
        placeholder.setAlphaF(0.15f);
        painter.fillRect(area, placeholder);
    }

    const auto axis = model_.panAxis();
    if (axis == WallpaperCrop::PanAxis::none) return;

    for (const QRectF& band : model_.dimBands(frame)) painter.fillRect(band, QColor(0, 0, 0, qRound(0.60 * 255)));

    const QRectF window = model_.cropWindow(frame);
    const double line = hovering_ ? 3 : 2;
    painter.setPen(QPen(Qt::white, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(window.adjusted(line / 2, line / 2, -line / 2, -line / 2));

    const double diameter = handleGlyph + 2 * handlePadding;
    const QRectF handle(window.center().x() - diameter / 2, window.center().y() - diameter / 2, diameter, diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, qRound(0.45 * 255)));
    painter.drawEllipse(handle);
    const QString symbol = axis == WallpaperCrop::PanAxis::horizontal ? QStringLiteral("arrow.left.and.right")
                                                                      : QStringLiteral("arrow.up.and.down");
    const QPixmap icon = IconRegistry::pixmap(symbol, int(handleGlyph), Qt::white, devicePixelRatioF());
    painter.drawPixmap(handle.adjusted(handlePadding, handlePadding, -handlePadding, -handlePadding).toRect(), icon);
}

void CropImageArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (model_.panAxis() == WallpaperCrop::PanAxis::none) return;
    if (!model_.cropWindow(imageFrame()).contains(event->position())) return;
    pressed_ = true;
    pressPosition_ = event->position();
}

void CropImageArea::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_) {
        model_.drag(event->position() - pressPosition_, imageFrame());
        emit panChanged();
        update();
    }
    setHovering(pressed_ || (model_.panAxis() != WallpaperCrop::PanAxis::none &&
                             model_.cropWindow(imageFrame()).contains(event->position())));
}

void CropImageArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    model_.endDrag();
    setHovering(model_.cropWindow(imageFrame()).contains(event->position()));
}

void CropImageArea::leaveEvent(QEvent*) {
    if (!pressed_) setHovering(false);
}

CropSelectionView::CropSelectionView(const Artwork& artwork, const ScreenProfile& screenProfile, AppLanguage language,
                                     const QString& localizedTitle, ArtworkImageProviding* images, QWidget* parent)
    : QWidget(parent),
      artwork_(artwork),
      model_(artwork.imageWidth, artwork.imageHeight, screenProfile.aspectRatio),
      images_(images),
      thumbnailLoader_(new ArtworkImageLoader(this)) {
    const L10n texts(language);
    setObjectName(QStringLiteral("cropSelection"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(0, 8, 0, 8);

    auto* heading = new QLabel(texts.cropChooseArea(), this);
    heading->setObjectName(QStringLiteral("cropSelection.title"));
    heading->setFont(CropSelectionStyle::titleFont());
    layout->addWidget(heading);

    area_ = new CropImageArea(model_, this);
    layout->addWidget(area_);

    if (model_.panAxis() == WallpaperCrop::PanAxis::none) {
        auto* caption = new QLabel(texts.alreadyFits(localizedTitle), this);
        caption->setObjectName(QStringLiteral("cropSelection.caption"));
        caption->setWordWrap(true);
        caption->setFont(CropSelectionStyle::captionFont());
        QPalette secondary = caption->palette();
        secondary.setColor(QPalette::WindowText, secondary.color(QPalette::PlaceholderText));
        caption->setPalette(secondary);
        layout->addWidget(caption);
    }

    matNotice_ = new QLabel(texts.cropWillBeMatted(), this);
    matNotice_->setObjectName(QStringLiteral("cropSelection.matNotice"));
    matNotice_->setWordWrap(true);
    matNotice_->setFont(CropSelectionStyle::captionFont());
    matNotice_->hide();
    layout->addWidget(matNotice_);
    language_ = language;

    auto* buttons = new QHBoxLayout();
    auto* cancel = new QPushButton(texts.cropCancel(), this);
    cancel->setObjectName(QStringLiteral("cropSelection.cancel"));
    useThisArea_ = new QPushButton(texts.cropUseThisArea(), this);
    useThisArea_->setObjectName(QStringLiteral("cropSelection.useThisArea"));
    useThisArea_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(useThisArea_);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &CropSelectionView::cancelled);
    connect(useThisArea_, &QPushButton::clicked, this, &CropSelectionView::confirm);
    connect(thumbnailLoader_, &ArtworkImageLoader::phaseChanged, this, &CropSelectionView::showLoaderPhase);
}

CropSelectionView::~CropSelectionView() { stopLoading(); }

void CropSelectionView::setAwaitingPresentation(bool awaiting) {
    awaitingPresentation_ = awaiting;
    useThisArea_->setEnabled(!awaiting);
}

void CropSelectionView::showWholePictureOnMat() {
    wholePictureOnMat_ = true;
    matNotice_->show();
    useThisArea_->setText(L10n(language_).cropSetWholePicture());
    updateGeometry();
}

void CropSelectionView::confirm() {
    if (awaitingPresentation_) return;
    emit confirmed(wholePictureOnMat_ ? UnitRect::full() : model_.cropRect());
}

void CropSelectionView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: emit cancelled(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: confirm(); return;
    default: QWidget::keyPressEvent(event);
    }
}

void CropSelectionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each time it appears without its image (never loaded, stopped when it
    // was hidden, or failed) it asks again.
    if (thumbnailLoader_->phase() != ArtworkImageLoader::Phase::loaded) loadImage();
}

void CropSelectionView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (thumbnailLoader_->phase() == ArtworkImageLoader::Phase::loading) stopLoading();
}

void CropSelectionView::loadImage() {
    if (!images_) {
        area_->setImage(CropImageArea::Phase::failed);
        return;
    }
    loadTask_ = std::stop_source();
    thumbnailLoader_->loadThumbnail(artwork_, ImageLoadPriority::visibleThumbnail, {}, *images_, loadTask_.get_token());
}

void CropSelectionView::stopLoading() { loadTask_.request_stop(); }

void CropSelectionView::showLoaderPhase() {
    switch (thumbnailLoader_->phase()) {
    case ArtworkImageLoader::Phase::idle: area_->setImage(CropImageArea::Phase::idle); break;
    case ArtworkImageLoader::Phase::loading: area_->setImage(CropImageArea::Phase::loading); break;
    case ArtworkImageLoader::Phase::loaded:
        area_->setImage(CropImageArea::Phase::loaded, thumbnailLoader_->image());
        break;
    // The placeholder stays; the window still works.
    case ArtworkImageLoader::Phase::failed: area_->setImage(CropImageArea::Phase::failed); break;
    }
}

}  // namespace ovra

// Compiled here rather than with every other meta-object of the library.
#include "moc_CropSelectionView.cpp"
