#include "menubar/MenuArtworkImage.hpp"

#include <QDateTime>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

#include "menubar/model/MenuBarPanelModel.hpp"
#include "ui/model/HexColor.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "state/FutureCompletion.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {

std::optional<QColor> colorFromHex(const std::string& text) {
    const std::optional<HexColor> color = parseHexColor(text);
    if (!color) return std::nullopt;
    return QColor::fromRgbF(static_cast<float>(color->red), static_cast<float>(color->green),
                            static_cast<float>(color->blue));
}

void drawFilling(QPainter& p, const QImage& image, const QRectF& frame) {
    if (image.isNull()) return;
    QRectF target(QPointF(), image.deviceIndependentSize().scaled(frame.size(), Qt::KeepAspectRatioByExpanding));
    target.moveCenter(frame.center());
    p.drawImage(target, image);
}

}  // namespace

MenuArtworkImage::MenuArtworkImage(ArtworkImageProviding* images, QWidget* parent) : QWidget(parent), images_(images) {
    setObjectName(QStringLiteral("menu-bar-artwork-image"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(&loader_, &ArtworkImageLoader::phaseChanged, this, [this] {
        if (loader_.phase() != ArtworkImageLoader::Phase::loaded) {
            previewOpacity_ = 0;
            update();
            return;
        }
        if (UiTheme::instance().reduceMotion()) {
            previewOpacity_ = 1;
            update();
            return;
        }
        auto* fade = new QVariantAnimation(this);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setDuration(160);
        fade->setEasingCurve(QEasingCurve::OutCubic);
        connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            previewOpacity_ = v.toDouble();
            update();
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

MenuArtworkImage::~MenuArtworkImage() { stop(); }

void MenuArtworkImage::setArtwork(const Artwork& artwork) {
    const bool same = artwork_ && artwork_->id == artwork.id;
    artwork_ = artwork;
    if (!same || !task_) restart();
}

void MenuArtworkImage::stop() {
    if (task_) task_->request_stop();
    task_.reset();
}

void MenuArtworkImage::restart() {
    if (!artwork_ || !isVisible()) return;
    const double scale = devicePixelRatioF();
    const std::string key = menuImageTaskKey(artwork_->id, scale);
    if (task_ && key == taskKey_) return;
    stop();
    taskKey_ = key;
    cachedThumbnail_ = QImage();
    dominantColor_.reset();
    update();
    if (!images_) return;
    std::stop_source source;
    task_ = source;
    requestedWidth_ = menuPreviewTargetWidth(artwork_->imageWidth, artwork_->imageHeight, scale);
    loader_.loadPreview(*artwork_, requestedWidth_, *images_, source.get_token());
    QFuture<std::optional<std::string>> color = images_->averageColorHex(artwork_->id);
    if (auto thumbnail = images_->peekMemoryCachedImage(artwork_->id, "thumbnail", 0)) cachedThumbnail_ = *thumbnail;
    update();
    whenFinished<std::optional<std::string>>(
        color, this, [this, source](QFuture<std::optional<std::string>> done, std::exception_ptr error) {
            if (source.stop_requested() || error) return;
            const auto text = done.result();
            dominantColor_ = text ? colorFromHex(*text) : std::nullopt;
            update();
        });
}

void MenuArtworkImage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each opening loads again; the pipeline's caches serve it.
    stop();
    restart();
}

void MenuArtworkImage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stop();
}

bool MenuArtworkImage::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) restart();
    return QWidget::event(event);
}

void MenuArtworkImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = rect();
    p.fillRect(frame, dominantColor_ ? *dominantColor_ : QColor(0, 0, 0, 64));
    drawFilling(p, cachedThumbnail_, frame);
    if (loader_.phase() == ArtworkImageLoader::Phase::loaded) {
        p.setOpacity(previewOpacity_);
        drawFilling(p, loader_.image(), frame);
    }
}

OverlaySpinner::OverlaySpinner(QWidget* parent, Clock clock)
    : QWidget(parent), clock_(std::move(clock)), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("menu-bar-spinner"));
    setFixedSize(11, 11);
    if (!clock_) clock_ = [] { return QDateTime::currentMSecsSinceEpoch() / 1000.0; };
    timer_->setInterval(16);
    connect(timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

double OverlaySpinner::angle() const { return overlaySpinnerDegrees(clock_(), UiTheme::instance().reduceMotion()); }

bool OverlaySpinner::isSpinning() const { return timer_->isActive(); }

void OverlaySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!UiTheme::instance().reduceMotion()) timer_->start();
}

void OverlaySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_->stop();
}

void OverlaySpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle());
    QPen pen(Qt::white, 1.75, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    p.setPen(pen);
    const double r = (11 - 1.75) / 2.0;
    // 0.7 of the circle, from the trailing side, clockwise.
    p.drawArc(QRectF(-r, -r, 2 * r, 2 * r), 0, static_cast<int>(-0.7 * 360 * 16));
}

}  // namespace ovra
