/*
 * Keeps a one-pixel outline on a detail row in step with a hover model that the row both writes
 * and reads. Pointer events set the model's target; its change signal leads back to followRing,
 * which fades or jumps the ring's opacity, and paintEvent draws whatever opacity is current. None
 * of this acts until setHoverLink supplies a model and a non-empty artist ID.
 */
#include "arthistory/graph/ArtistGraphPanelRow.hpp"

#include <QPainter>

#include <algorithm>

#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/graph/model/ArtistGraphPanelModel.hpp"
#include "arthistory/shared/model/ArtHistoryDetailStyle.hpp"
#include "ui/UiTheme.hpp"
#include "ui/model/Motion.hpp"

namespace ovra {

ArtistGraphPanelRow::ArtistGraphPanelRow(QWidget* leading, const QString& title, const std::optional<QString>& subtitle,
                                         bool showsChevron, bool centersLeading, std::function<void()> action,
                                         QWidget* parent)
    : ArtHistoryDetailRow({title, subtitle, showsChevron, centersLeading}, leading, std::move(action), parent) {
    // The animation only supplies linear time from 0 to 1; the handler below eases it and maps it
    // between ringFrom_ and ringTarget_. Turning back from 0.4 towards 0, an eased progress of 0.5
    // shows 0.2.
    ringFade_.setStartValue(0.0);
    ringFade_.setEndValue(1.0);
    ringFade_.setDuration(ringFadeMilliseconds);
    connect(&ringFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        ringShown_ = ringFrom_ + (ringTarget_ - ringFrom_) * motionProgress(MotionCurve::easeOut, value.toDouble());
        update();
    });
    connect(&ringFade_, &QVariantAnimation::finished, this, [this] {
        ringShown_ = ringTarget_;
        update();
    });
}

ArtistGraphPanelRow::~ArtistGraphPanelRow() {
    // A row removed under the pointer gets no leave event: leave here.
    leaveRow();
}

void ArtistGraphPanelRow::setHoverLink(ArtistGraphHoverModel* hover, const std::string& artistID) {
    hover_ = hover;
    artistID_ = artistID;
    // A row made while its artist is pointed at shows the ring at once.
    ringFade_.stop();
    ringTarget_ = ringShown_ = showsRing() ? 1 : 0;
    if (hover) connect(hover, &ArtistGraphHoverModel::targetChanged, this, [this] { followRing(); });
    update();
}

void ArtistGraphPanelRow::followRing() {
    const double target = showsRing() ? 1 : 0;
    // Compares with the target, not the shown opacity, so a signal that leaves this row's state
    // unchanged doesn't restart a running fade.
    if (target == ringTarget_) return;
    ringTarget_ = target;
    ringFade_.stop();
    if (UiTheme::instance().reduceMotion() || !isVisible()) {
        ringShown_ = target;
        update();
        return;
    }
    // An interrupted fade turns back from where it stands.
    ringFrom_ = ringShown_;
    ringFade_.start();
}

bool ArtistGraphPanelRow::showsRing() const {
    return hover_ && !artistID_.empty() && hover_->target() == ArtistGraphSceneTarget::artist(artistID_);
}

void ArtistGraphPanelRow::paintEvent(QPaintEvent* event) {
    ArtHistoryDetailRow::paintEvent(event);
    if (!(ringShown_ > 0)) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Full ring opacity is 0.22, so a half-faded ring draws at 0.11.
    p.setPen(QPen(UiTheme::instance().primary(0.22 * std::min(ringShown_, 1.0)), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the whole stroke inside the widget, and the radius shrinks by the
    // same amount to stay concentric with the row's corner.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ArtHistoryDetailStyle::rowCornerRadius - 0.5,
                      ArtHistoryDetailStyle::rowCornerRadius - 0.5);
}

void ArtistGraphPanelRow::enterEvent(QEnterEvent* event) {
    ArtHistoryDetailRow::enterEvent(event);
    if (hover_ && !artistID_.empty()) hover_->setTarget(ArtistGraphPanel::hoverEntering(hover_->target(), artistID_));
}

void ArtistGraphPanelRow::leaveEvent(QEvent* event) {
    ArtHistoryDetailRow::leaveEvent(event);
    leaveRow();
}

void ArtistGraphPanelRow::leaveRow() {
    // Also runs from the destructor, while the members followRing uses still exist; hover_ is a
    // QPointer, so a destroyed model reads as null here.
    if (hover_ && !artistID_.empty()) hover_->setTarget(ArtistGraphPanel::hoverLeaving(hover_->target(), artistID_));
}

}  // namespace ovra
