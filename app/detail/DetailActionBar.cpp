#include "detail/DetailActionBar.hpp"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "localization/AppText.hpp"
#include "localization/L10n.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/StatusBannerView.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

DetailActionBar::DetailActionBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("artwork.actions"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 16);
    column->setSpacing(8);
    // The error line floats over the lower edge of the texts above the bar
    // (it is a child of the panel that holds the bar), so showing or
    // hiding it moves nothing.
    banner_ = new StatusBannerView(false, parent ? parent : this);
    banner_->setObjectName(QStringLiteral("artwork.actions.banner"));
    banner_->setContentsMargins(10, 6, 10, 6);
    banner_->setDismissible(true);
    connect(banner_, &StatusBannerView::dismissed, this, &DetailActionBar::errorDismissed);

    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    wallpaper_ = new HoverButton(this);
    wallpaper_->setObjectName(QStringLiteral("artwork.wallpaper"));
    wallpaper_->setShape(ControlHighlightShape::capsule());
    wallpaper_->setTreatment(ControlHighlightTreatment::opaqueFill);
    wallpaper_->setCursor(Qt::PointingHandCursor);
    wallpaper_->setContentPainter([this](QPainter& p, const QRectF& r, const HoverButton& button) {
        const UiTheme& theme = UiTheme::instance();
        // Drawn 30 high inside the 40-high hit area.
        const QRectF capsule(r.left(), r.center().y() - 15, r.width(), 30);
        QPainterPath path;
        path.addRoundedRect(capsule, 15, 15);
        QColor fill = theme.accent();
        if (!button.isEnabled() && !state_.isApplyingWallpaper) fill.setAlphaF(0.55f);
        p.fillPath(path, fill);
        if (state_.isApplyingWallpaper) {
            // A small ring that turns while the apply runs.
            p.setPen(QPen(QColor(255, 255, 255, 220), 2, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(capsule.center() - QPointF(7, 7), QSizeF(14, 14)), (90 - spinStep_ * 30) * 16, -270 * 16);
            return;
        }
        p.setPen(Qt::white);
        p.setFont(UiTheme::font(13, true));
        p.drawText(capsule, Qt::AlignCenter, button.text());
    });
    connect(wallpaper_, &QAbstractButton::clicked, this, &DetailActionBar::wallpaperClicked);
    spin_.setInterval(80);
    connect(&spin_, &QTimer::timeout, this, [this] {
        spinStep_ = (spinStep_ + 1) % 12;
        wallpaper_->update();
    });
    // The button keeps the width of its label; the spacer takes the rest.
    wallpaper_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    row->addWidget(wallpaper_, 0);
    row->addStretch(1);

    like_ = new HoverButton(this);
    like_->setObjectName(QStringLiteral("artwork.like"));
    like_->setShape(ControlHighlightShape::capsule());
    like_->setTreatment(ControlHighlightTreatment::wash);
    like_->setCursor(Qt::PointingHandCursor);
    like_->setFixedSize(44, 40);
    like_->setContentPainter([this](QPainter& p, const QRectF& r, const HoverButton&) {
        const UiTheme& theme = UiTheme::instance();
        const QRectF capsule(r.left(), r.center().y() - 15, r.width(), 30);
        QPainterPath path;
        path.addRoundedRect(capsule, 15, 15);
        p.fillPath(path, theme.primary(0.18 * 0.6));
        const QColor ink = state_.isLiked ? QColor(255, 55, 95) : theme.primary();
        const QPixmap pm = IconRegistry::pixmap(state_.isLiked ? QStringLiteral("heart.fill") : QStringLiteral("heart"),
                                                16, ink, p.device()->devicePixelRatioF());
        p.drawPixmap(QRectF(capsule.center() - QPointF(8, 8), QSizeF(16, 16)), pm, QRectF(pm.rect()));
    });
    connect(like_, &QAbstractButton::clicked, this, &DetailActionBar::likeClicked);
    row->addWidget(like_);

    more_ = new HoverButton(this);
    more_->setObjectName(QStringLiteral("artwork.more"));
    more_->setShape(ControlHighlightShape::circle());
    more_->setTreatment(ControlHighlightTreatment::wash);
    more_->setCursor(Qt::PointingHandCursor);
    more_->setFixedSize(40, 40);
    more_->setContentPainter([](QPainter& p, const QRectF& r, const HoverButton&) {
        const UiTheme& theme = UiTheme::instance();
        p.setPen(Qt::NoPen);
        p.setBrush(theme.primary(0.18 * 0.6));
        p.drawEllipse(r.center(), 15, 15);
        const QPixmap pm =
            IconRegistry::pixmap(QStringLiteral("ellipsis"), 16, theme.primary(), p.device()->devicePixelRatioF());
        p.drawPixmap(QRectF(r.center() - QPointF(8, 8), QSizeF(16, 16)), pm, QRectF(pm.rect()));
    });
    connect(more_, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = makeMoreMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(more_->mapToGlobal(QPoint(0, more_->height())));
    });
    row->addWidget(more_);
    column->addLayout(row);
    wallpaper_->setMinimumHeight(40);
    setState(state_);
}

DetailActionBar::~DetailActionBar() {
    if (banner_ && banner_->parent() != this) delete banner_.data();
}

void DetailActionBar::placeBanner() {
    if (!banner_ || banner_->parentWidget() == this) return;
    // Over the last lines of the texts, just above the bar, as wide as the
    // bar's buttons.
    const QRect bar = geometry();
    const int width = std::max(40, bar.width() - 2 * 16);
    const int height = banner_->heightForWidth(width);
    banner_->setGeometry(bar.left() + 16, bar.top() - height, width, height);
    banner_->raise();
}

void DetailActionBar::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeBanner();
}

void DetailActionBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBanner();
}

QMenu* DetailActionBar::makeMoreMenu(QWidget* parent) const {
    const L10n l10n(state_.language);
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("artwork.more.menu"));
    const QColor ink = UiTheme::instance().primary();
    QAction* toggle = menu->addAction(
        IconRegistry::icon(state_.areHighlightsVisible ? QStringLiteral("eye.slash") : QStringLiteral("eye"), ink),
        state_.areHighlightsVisible ? l10n.detailHideHighlights() : l10n.detailShowHighlights());
    toggle->setObjectName(QStringLiteral("artwork.highlights.toggle"));
    toggle->setEnabled(state_.hasHighlights);
    connect(toggle, &QAction::triggered, this, &DetailActionBar::highlightsToggled);
    QAction* monocular = menu->addAction(IconRegistry::icon(QStringLiteral("scope"), ink),
                                         QString::fromUtf8(localized(AppText::detailExploreDetails, state_.language)));
    monocular->setObjectName(QStringLiteral("artwork.monocular.open"));
    connect(monocular, &QAction::triggered, this, &DetailActionBar::monocularRequested);
    if (state_.hasPlaces) {
        menu->addSeparator();
        QAction* places = menu->addAction(IconRegistry::icon(QStringLiteral("map"), ink),
                                          QString::fromUtf8(localized(AppText::detailShowOnMap, state_.language)));
        places->setObjectName(QStringLiteral("artwork.places.open"));
        connect(places, &QAction::triggered, this, &DetailActionBar::placesRequested);
    }
    return menu;
}

void DetailActionBar::setState(const DetailActionBarState& state) {
    state_ = state;
    const L10n l10n(state.language);
    banner_->setDismissible(true, state.language);
    banner_->setMessages(std::nullopt, state.errorMessage);
    banner_->setVisible(state.errorMessage.has_value());
    banner_->setBackdrop(UiTheme::instance().isDark() ? QColor(38, 38, 40) : QColor(246, 246, 248));
    placeBanner();
    const QString label = state.isCurrentWallpaper ? l10n.detailCurrentWallpaper() : l10n.detailSetAsWallpaper();
    wallpaper_->setText(label);
    wallpaper_->setAccessibleName(label);
    wallpaper_->setToolTip(state.isCurrentWallpaper ? l10n.detailAlreadyWallpaperHelp()
                                                    : l10n.detailSetAsWallpaperHelp());
    wallpaper_->setEnabled(!state.isApplyingWallpaper && !state.isCurrentWallpaper);
    if (state.isApplyingWallpaper && !spin_.isActive()) spin_.start();
    if (!state.isApplyingWallpaper) spin_.stop();
    const QFontMetrics metrics(UiTheme::font(13, true));
    wallpaper_->setMinimumWidth(metrics.horizontalAdvance(label) + 32);
    const QString likeLabel = state.isLiked ? l10n.detailRemoveFromSaved() : l10n.detailSave();
    like_->setToolTip(likeLabel);
    like_->setAccessibleName(likeLabel);
    more_->setToolTip(l10n.detailMoreActions());
    more_->setAccessibleName(l10n.detailMoreActions());
    wallpaper_->update();
    like_->update();
}

}  // namespace ovra
