#include "detail/ArtworkHighlightOverlay.hpp"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "detail/model/ArtworkHighlightLayout.hpp"
#include "detail/model/DetailCardGeometry.hpp"
#include "ui/UiTheme.hpp"
#include "ui/model/Motion.hpp"

namespace ovra {

namespace {
constexpr double haloPeriod = 2.2;    // seconds, repeating without reversing
constexpr double breathPeriod = 1.6;  // seconds each way
}  // namespace

ArtworkHighlightMarkerButton::ArtworkHighlightMarkerButton(int index, QWidget* parent)
    : QAbstractButton(parent), index_(index) {
    setFixedSize(44, 44);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ArtworkHighlightMarkerButton::setAnimationTime(std::optional<double> seconds) {
    time_ = seconds;
    update();
}

bool ArtworkHighlightMarkerButton::hitButton(const QPoint& pos) const {
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= 22.0 * 22.0;
}

void ArtworkHighlightMarkerButton::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void ArtworkHighlightMarkerButton::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void ArtworkHighlightMarkerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double ring = 22;
    // Hover wash over a dark surface, in the button's circle.
    if (hovered_ || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, isDown() ? 70 : 45));
        p.drawEllipse(centre, 22, 22);
    }
    double discScale = 1;
    if (time_) {
        const double local = *time_ - ArtworkHighlightLayout::pulsePhaseOffset(index_);
        // Halo: grows from 1× to 2.2× while fading from 0.7 to 0. Before its
        // turn in the stagger it rests at 1× and 0.7.
        const double f =
            local >= 0 ? motionProgress(MotionCurve::easeOut, std::fmod(local, haloPeriod) / haloPeriod) : 0.0;
        const double scale = 1 + 1.2 * f;
        p.setBrush(Qt::NoBrush);
        QColor halo(255, 255, 255);
        halo.setAlphaF(float(0.9 * 0.7 * (1 - f)));
        p.setPen(QPen(halo, 1.5));
        const double haloRadius = ring / 2 * scale - 0.75;
        p.drawEllipse(centre, haloRadius, haloRadius);
        if (local >= 0) {
            // Disc: swells to 1.07× and back.
            const double cycle = std::fmod(local, 2 * breathPeriod) / breathPeriod;
            const double there = cycle <= 1 ? cycle : 2 - cycle;
            discScale = 1 + 0.07 * motionProgress(MotionCurve::easeInOut, there);
        }
    }
    const double r = ring / 2 * discScale;
    // Shadow, then the translucent disc and its ring.
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, int(0.45 * 255 / 4)));
        p.drawEllipse(centre, r + i, r + i);
    }
    p.setBrush(QColor(255, 255, 255, int(0.22 * 255)));
    p.drawEllipse(centre, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, int(0.95 * 255)), 2));
    p.drawEllipse(centre, r - 1, r - 1);
    if (hasFocus()) {
        p.setPen(QPen(UiTheme::instance().accent(), 2));
        p.drawEllipse(centre, 21, 21);
    }
}

ArtworkHighlightOverlay::ArtworkHighlightOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("artwork.highlights"));
    setAttribute(Qt::WA_NoSystemBackground);
    // Only the markers take clicks; the image under the layer keeps the rest.
    setAttribute(Qt::WA_TranslucentBackground);
    clock_ = [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
    tick_.setInterval(33);
    connect(&tick_, &QTimer::timeout, this, &ArtworkHighlightOverlay::advance);
    reduceMotion_ = UiTheme::instance().reduceMotion();
}

void ArtworkHighlightOverlay::setHighlights(const Artwork& artwork, const std::vector<ArtworkHighlight>& highlights,
                                            const QString& accessibilityHint, AppLanguage language) {
    // The same highlights of the same artwork (a toggle, a closed dialog, a
    // new language) keep their markers: only their texts and places change.
    const bool sameMarkers = artwork.id == artwork_.id && highlights.size() == markers_.size() &&
                             std::equal(highlights.begin(), highlights.end(), markers_.begin(),
                                        [](const ArtworkHighlight& h, const QPointer<ArtworkHighlightMarkerButton>& m) {
                                            return m && m->highlightID() == h.id;
                                        });
    if (!sameMarkers) {
        for (auto& m : markers_) delete m.data();
        markers_.clear();
    }
    artwork_ = artwork;
    highlights_ = highlights;
    const int total = int(highlights.size());
    for (int i = 0; i < total; ++i) {
        const ArtworkHighlight& h = highlights[std::size_t(i)];
        if (!sameMarkers) {
            auto* button = new ArtworkHighlightMarkerButton(i, this);
            button->setHighlightID(h.id);
            button->setObjectName(QString::fromStdString("artwork.highlight." + artwork.id + "." + h.id));
            const QString id = QString::fromStdString(h.id);
            connect(button, &QAbstractButton::clicked, this, [this, id] { emit markerClicked(id); });
            markers_.push_back(button);
        }
        ArtworkHighlightMarkerButton* button = markers_[std::size_t(i)];
        const QString title = QString::fromStdString(h.title.resolved(language));
        button->setToolTip(title);
        button->setAccessibleName(title);
        button->setAccessibleDescription(accessibilityHint);
    }
    startedAt_ = clock_();
    layoutMarkers();
    syncTicking();
    advance();
}

void ArtworkHighlightOverlay::setReduceMotion(bool reduce) {
    reduceMotion_ = reduce;
    syncTicking();
    advance();
}

void ArtworkHighlightOverlay::setClock(std::function<double()> clock) {
    clock_ = std::move(clock);
    startedAt_ = clock_();
}

std::vector<ArtworkHighlightMarkerButton*> ArtworkHighlightOverlay::markers() const {
    std::vector<ArtworkHighlightMarkerButton*> out;
    for (const auto& m : markers_)
        if (m && !m->isHidden()) out.push_back(m);
    return out;
}

ArtworkHighlightMarkerButton* ArtworkHighlightOverlay::marker(const std::string& highlightID) const {
    for (const auto& m : markers_)
        if (m && m->highlightID() == highlightID) return m;
    return nullptr;
}

void ArtworkHighlightOverlay::layoutMarkers() {
    const double aspect = DetailCardGeometry::aspectRatio(artwork_.imageWidth, artwork_.imageHeight);
    const auto layout = ArtworkHighlightLayout::resolved(width(), height(), aspect);
    for (std::size_t i = 0; i < markers_.size() && i < highlights_.size(); ++i) {
        ArtworkHighlightMarkerButton* button = markers_[i];
        if (!button) continue;
        const auto point = layout.point(highlights_[i]);
        // A point that is not a number has no place on the picture.
        button->setVisible(point.has_value());
        if (point) button->move(int(std::lround(point->x - 22)), int(std::lround(point->y - 22)));
    }
}

void ArtworkHighlightOverlay::syncTicking() {
    const bool run = isVisible() && !reduceMotion_ && !markers_.empty();
    if (run && !tick_.isActive()) tick_.start();
    if (!run) tick_.stop();
}

void ArtworkHighlightOverlay::advance() {
    const std::optional<double> t = reduceMotion_ ? std::nullopt : std::optional<double>(clock_() - startedAt_);
    for (auto& m : markers_)
        if (m) m->setAnimationTime(t);
}

void ArtworkHighlightOverlay::resizeEvent(QResizeEvent*) { layoutMarkers(); }

void ArtworkHighlightOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit backgroundClicked();
}

void ArtworkHighlightOverlay::showEvent(QShowEvent*) {
    startedAt_ = clock_();
    syncTicking();
}

void ArtworkHighlightOverlay::hideEvent(QHideEvent*) { syncTicking(); }

}  // namespace ovra
