#include "arthistory/graph/ArtistGraphDetailPanel.hpp"

#include <QAccessible>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "arthistory/graph/ArtistGraphArtistPicker.hpp"
#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/shared/ArtistFacePool.hpp"
#include "arthistory/shared/model/ArtHistoryAccentPalette.hpp"
#include "localization/GraphText.hpp"
#include "localization/L10n.hpp"
#include "state/AppState.hpp"
#include "state/FutureCompletion.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }
QString qs(const char* text) { return QString::fromUtf8(text); }

QColor accentColor(ArtHistoryTimelineAccent accent) {
    const AccentColor c = ArtHistoryAccentPalette::color(accent, UiTheme::instance().colorScheme());
    return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue));
}

QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel* symbolLabel(const QString& symbol, int size, const QColor& color, QWidget* parent = nullptr) {
    auto* label = new QLabel(parent);
    label->setPixmap(IconRegistry::pixmap(symbol, size, color, label->devicePixelRatioF()));
    label->setFixedSize(size + 2, size + 2);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A button with a text and symbols before or after it.
HoverButton* labelledButton(const QString& text, const QString& leading, const QString& trailing, bool prominent,
                            QWidget* parent = nullptr) {
    auto* button = new HoverButton(parent);
    button->setText(text);
    button->setShape(ControlHighlightShape::roundedRectangle(9));
    button->setScalesOnPress(true);
    const QFont font = UiTheme::font(11, true);
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance(text) + 32 + (leading.isEmpty() ? 0 : 16) + (trailing.isEmpty() ? 0 : 16);
    button->setFixedContentSize(QSize(width, 40));
    button->setContentPainter([leading, trailing, prominent, font](QPainter& p, const QRectF& r, const HoverButton& b) {
        const UiTheme& theme = UiTheme::instance();
        const double opacity = b.isEnabled() ? 1.0 : 0.4;
        QPainterPath path;
        path.addRoundedRect(r, 9, 9);
        QColor fill = prominent ? theme.accent() : theme.primary(0.08);
        if (prominent) fill.setAlphaF(static_cast<float>(opacity));
        p.fillPath(path, fill);
        QColor ink = prominent ? QColor(Qt::white) : theme.primary();
        ink.setAlphaF(static_cast<float>(opacity * ink.alphaF()));
        p.setPen(ink);
        p.setFont(font);
        const QFontMetrics m(font);
        const double textWidth = m.horizontalAdvance(b.text());
        double x = r.center().x() - (textWidth + (leading.isEmpty() ? 0 : 16) + (trailing.isEmpty() ? 0 : 16)) / 2;
        if (!leading.isEmpty()) {
            p.drawPixmap(QRectF(x, r.center().y() - 6, 12, 12),
                         IconRegistry::pixmap(leading, 12, ink, b.devicePixelRatioF()), QRectF());
            x += 16;
        }
        p.drawText(QRectF(x, r.top(), textWidth + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, b.text());
        x += textWidth + 4;
        if (!trailing.isEmpty())
            p.drawPixmap(QRectF(x, r.center().y() - 6, 12, 12),
                         IconRegistry::pixmap(trailing, 12, ink, b.devicePixelRatioF()), QRectF());
    });
    return button;
}

// A link with a symbol: the outbound links, "View artwork", "Open source".
HoverButton* infoLink(const QString& text, const QString& symbol, const QString& help, std::function<void()> action,
                      QWidget* parent = nullptr) {
    auto* button = new HoverButton(parent);
    button->setText(text);
    button->setToolTip(help);
    button->setAccessibleName(text);
    button->setShape(ControlHighlightShape::roundedRectangle(6));
    const QFont font = UiTheme::font(11, true);
    button->setFixedContentSize(QSize(QFontMetrics(font).horizontalAdvance(text) + 30, 24));
    button->setContentPainter([symbol, font](QPainter& p, const QRectF& r, const HoverButton& b) {
        const QColor ink = UiTheme::instance().accent();
        p.drawPixmap(QRectF(r.left() + 4, r.center().y() - 6, 12, 12),
                     IconRegistry::pixmap(symbol, 12, ink, b.devicePixelRatioF()), QRectF());
        p.setPen(ink);
        p.setFont(font);
        p.drawText(r.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, b.text());
    });
    QObject::connect(button, &QAbstractButton::clicked, button, [action] { action(); });
    return button;
}

// A titled section with a symbol.
QWidget* section(const QString& title, const QString& symbol, QWidget* parent = nullptr) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    const QColor secondary = UiTheme::instance().secondary();
    header->addWidget(symbolLabel(symbol, 11, secondary));
    header->addWidget(textLabel(title, UiTheme::font(11, true), secondary));
    header->addStretch(1);
    column->addLayout(header);
    return box;
}

QVBoxLayout* columnOf(QWidget* widget) { return static_cast<QVBoxLayout*>(widget->layout()); }

}  // namespace

// Row portraits.

ArtistGraphRowPortrait::ArtistGraphRowPortrait(const std::string& artistID, double diameter, AppState& app,
                                               const ArtHistoryTimeline& timeline, QWidget* parent)
    : QWidget(parent), app_(app), diameter_(diameter) {
    const int side = static_cast<int>(std::ceil(diameter));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (const auto* profile = timeline.profile(artistID)) {
        tint_ = profile->movementAccent();
        if (app.catalog()) face_ = ArtistGraphArtists::faceArtwork(*profile, *app.catalog());
    }
    connect(&ArtistFacePool::instance(), &ArtistFacePool::faceReady, this, [this] { update(); });
}

void ArtistGraphRowPortrait::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, diameter_, diameter_);
    QPainterPath circle;
    circle.addEllipse(r);
    QColor tint = accentColor(tint_);
    QColor wash = tint;
    wash.setAlphaF(0.28f);
    p.fillPath(circle, wash);
    if (face_) {
        const QImage image = ArtistFacePool::instance().portrait(face_->artwork, face_->anchor, diameter_,
                                                                 devicePixelRatioF(), app_.artworkImages());
        if (!image.isNull()) {
            p.save();
            p.setClipPath(circle);
            p.drawImage(r, image);
            p.restore();
        }
    }
    tint.setAlphaF(0.5f);
    p.setPen(QPen(tint, 1.5));
    p.drawEllipse(r.adjusted(0.75, 0.75, -0.75, -0.75));
}

// Rows.

ArtistGraphPanelRow::ArtistGraphPanelRow(QWidget* leading, const QString& title, const QString& subtitle,
                                         bool showsChevron, bool centersLeading, std::function<void()> action,
                                         QWidget* parent)
    : QWidget(parent), action_(std::move(action)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(subtitle.isEmpty() ? title : title + QStringLiteral(", ") + subtitle);
    setMinimumHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(8);
    if (leading) row->addWidget(leading, 0, centersLeading ? Qt::AlignVCenter : Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const UiTheme& theme = UiTheme::instance();
    texts->addWidget(textLabel(title, UiTheme::font(12, true), theme.primary()));
    if (!subtitle.isEmpty()) texts->addWidget(textLabel(subtitle, UiTheme::font(10, true), theme.secondary()));
    row->addLayout(texts, 1);
    if (showsChevron) row->addWidget(symbolLabel(QStringLiteral("chevron.right"), 9, theme.primary(0.35)));
    for (QLabel* label : findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

ArtistGraphPanelRow::~ArtistGraphPanelRow() {
    // A row removed under the pointer gets no leave event: leave here.
    leaveRow();
}

void ArtistGraphPanelRow::setHoverLink(ArtistGraphHoverModel* hover, const std::string& artistID) {
    hover_ = hover;
    artistID_ = artistID;
    if (hover) connect(hover, &ArtistGraphHoverModel::targetChanged, this, [this] { update(); });
}

bool ArtistGraphPanelRow::showsRing() const {
    return hover_ && !artistID_.empty() && hover_->target() == ArtistGraphSceneTarget::artist(artistID_);
}

void ArtistGraphPanelRow::click() {
    if (action_) action_();
}

void ArtistGraphPanelRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const UiTheme& theme = UiTheme::instance();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (hovered_ || pressed_) p.fillPath(path, theme.primary(pressed_ ? 0.1 : 0.05));
    if (showsRing()) {
        p.setPen(QPen(theme.primary(0.22), 1));
        p.drawPath(path);
    }
}

void ArtistGraphPanelRow::enterEvent(QEnterEvent*) {
    hovered_ = true;
    if (hover_ && !artistID_.empty()) hover_->setTarget(ArtistGraphPanel::hoverEntering(hover_->target(), artistID_));
    update();
}

void ArtistGraphPanelRow::leaveEvent(QEvent*) {
    hovered_ = false;
    pressed_ = false;
    leaveRow();
    update();
}

void ArtistGraphPanelRow::leaveRow() {
    if (hover_ && !artistID_.empty()) hover_->setTarget(ArtistGraphPanel::hoverLeaving(hover_->target(), artistID_));
}

void ArtistGraphPanelRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    update();
}

void ArtistGraphPanelRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    update();
    if (rect().contains(event->position().toPoint()) && action_) {
        // The action may rebuild the panel and delete this row: call a copy last.
        const auto action = action_;
        action();
    }
}

void ArtistGraphPanelRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        const auto action = action_;
        if (action) action();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The walk bar.

ArtistGraphWalkBar::ArtistGraphWalkBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("graph.detail.walk"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    previous_ = labelledButton(QString(), QStringLiteral("chevron.left"), QString(), false);
    previous_->setObjectName(QStringLiteral("graph.detail.walk.previous"));
    next_ = labelledButton(QString(), QString(), QStringLiteral("chevron.right"), true);
    next_->setObjectName(QStringLiteral("graph.detail.walk.next"));
    progress_ = textLabel(QString(), UiTheme::font(11), UiTheme::instance().secondary());
    progress_->setObjectName(QStringLiteral("graph.detail.walk.progress"));
    progress_->setWordWrap(false);
    row->addWidget(previous_);
    row->addStretch(1);
    row->addWidget(progress_);
    row->addStretch(1);
    row->addWidget(next_);
    connect(previous_, &QAbstractButton::clicked, this, [this] {
        if (onStep) onStep(-1);
    });
    connect(next_, &QAbstractButton::clicked, this, [this] {
        if (onStep) onStep(+1);
    });
}

void ArtistGraphWalkBar::show(const ArtistGraphWalkControlsModel& model, AppLanguage language) {
    const auto relabel = [](HoverButton* button, const QString& text) {
        button->setText(text);
        button->setAccessibleName(text);
        button->setFixedContentSize(QSize(QFontMetrics(UiTheme::font(11, true)).horizontalAdvance(text) + 48, 40));
    };
    relabel(previous_, qs(graphText(GraphText::previous, language)));
    relabel(next_, qs(graphText(GraphText::next, language)));
    previous_->setToolTip(qs(graphText(GraphText::previousHelp, language)));
    next_->setToolTip(qs(graphText(GraphText::nextHelp, language)));
    previous_->setEnabled(model.canGoBack);
    next_->setEnabled(model.canGoOn);
    progress_->setText(QString::number(model.step + 1) + QStringLiteral(" / ") + QString::number(model.total));
    progress_->setAccessibleName(L10n(language).graphWalkProgress(model.step + 1, model.total));
    QWidget::show();
}

void ArtistGraphWalkBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const UiTheme& theme = UiTheme::instance();
    p.fillRect(rect(), theme.canvas());
    p.fillRect(QRectF(0, 0, width(), 1), theme.primary(theme.isDark() ? 0.16 : 0.08));
}

// The panel.

ArtistGraphDetailPanel::ArtistGraphDetailPanel(ArtistGraphScreenController& controller, AppState& app,
                                               ArtistGraphHoverModel& hover, QWidget* parent)
    : QWidget(parent), controller_(controller), app_(app), hover_(hover) {
    setObjectName(QStringLiteral("graph.detail"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroll_ = new OverlayScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    column->addWidget(scroll_, 1);
    walkBar_ = new ArtistGraphWalkBar(this);
    walkBar_->onStep = [this](std::int64_t by) { controller_.stepWalk(by); };
    column->addWidget(walkBar_);
    walkBar_->hide();

    back_ = new HoverButton(this);
    back_->setObjectName(QStringLiteral("graph.detail.back"));
    back_->setSymbol(QStringLiteral("chevron.left"), 12);
    back_->setShape(ControlHighlightShape::circle());
    back_->setFixedContentSize(QSize(28, 28));
    connect(back_, &QAbstractButton::clicked, this, [this] { controller_.goBack(); });
    close_ = new HoverButton(this);
    close_->setObjectName(QStringLiteral("graph.detail.close"));
    close_->setSymbol(QStringLiteral("xmark"), 12);
    close_->setShape(ControlHighlightShape::circle());
    close_->setFixedContentSize(QSize(28, 28));
    connect(close_, &QAbstractButton::clicked, this, [this] { controller_.dismiss(); });
}

void ArtistGraphDetailPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    back_->move(10, 10);
    close_->move(width - 10 - close_->width(), 10);
    back_->raise();
    close_->raise();
}

void ArtistGraphDetailPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const UiTheme& theme = UiTheme::instance();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(path, theme.canvas());
    p.setPen(QPen(theme.primary(0.12), 1));
    p.drawPath(path);
}

QString ArtistGraphDetailPanel::name(const std::string& artistID) const {
    if (!app_.catalog()) return qs(artistID);
    return qs(ArtistGraphArtists::name(artistID, *app_.catalog(), app_.language()));
}

QWidget* ArtistGraphDetailPanel::portrait(const std::string& artistID, double diameter) {
    return new ArtistGraphRowPortrait(artistID, diameter, app_, controller_.timeline());
}

QString ArtistGraphDetailPanel::lineSummary(const ArtistGraphLineSummary& summary) const {
    const L10n l10n(app_.language());
    QStringList parts;
    for (auto kind : summary.kinds) parts << l10n.graphKindName(kind);
    parts << qs(summary.years);
    return parts.join(QStringLiteral(" · "));
}

void ArtistGraphDetailPanel::rebuild() {
    ++builds_;
    const AppLanguage language = app_.language();
    back_->setToolTip(qs(graphText(GraphText::back, language)));
    back_->setAccessibleName(qs(graphText(GraphText::back, language)));
    back_->setVisible(!controller_.state().trail.empty());
    close_->setToolTip(qs(graphText(GraphText::hideDetails, language)));
    close_->setAccessibleName(qs(graphText(GraphText::hideDetails, language)));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("graph.detail.content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (const auto& selection = controller_.state().selection) {
        if (const auto* artist = selection->as<ArtistGraphSelection::Artist>()) {
            buildArtist(column, artist->id);
        } else if (const auto* connection = selection->as<ArtistGraphSelection::Connection>()) {
            buildConnection(column, connection->pair);
        } else if (const auto* path = selection->as<ArtistGraphSelection::Path>()) {
            buildPath(column, path->ids);
        } else if (const auto* walk = selection->as<ArtistGraphSelection::Walk>()) {
            buildWalk(column, walk->ids, walk->step);
        }
    }
    column->addStretch(1);
    // The old content may hold the row whose click got here: it goes once
    // the event is over.
    if (QWidget* old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    scroll_->setWidget(content);
    content_ = content;

    if (const auto walk = ArtistGraphPanel::walkControls(controller_.state().selection)) {
        walkBar_->show(*walk, language);
    } else {
        walkBar_->hide();
    }
    back_->raise();
    close_->raise();
}

QWidget* ArtistGraphDetailPanel::hero(const Artwork* artwork, std::optional<ArtHistoryTimelineAccent> accent,
                                      bool opensArtwork, QWidget* caption) {
    auto* box = new QWidget;
    box->setFixedWidth(width);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const int height = static_cast<int>(ArtistGraphPanel::heroHeight(artwork));
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("graph.detail.hero"));
    picture->setFixedSize(width, std::max(height, 1));
    const QColor canvas = UiTheme::instance().canvas();
    QColor top = accent ? accentColor(*accent) : UiTheme::instance().secondary();
    top.setAlphaF(accent ? 0.3f : 0.2f);
    const auto paintGradient = [picture, top, canvas] {
        QPixmap pixmap(picture->size() * picture->devicePixelRatioF());
        pixmap.setDevicePixelRatio(picture->devicePixelRatioF());
        pixmap.fill(canvas);
        QPainter p(&pixmap);
        QLinearGradient gradient(0, 0, 0, picture->height());
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, canvas);
        p.fillRect(QRectF(0, 0, picture->width(), picture->height()), gradient);
        return pixmap;
    };
    picture->setPixmap(paintGradient());
    if (artwork && app_.artworkImages()) {
        const int pixelWidth = std::max(1024, static_cast<int>(std::ceil(width * picture->devicePixelRatioF())));
        QPointer<QLabel> guard(picture);
        whenFinished<CachedImage>(
            app_.artworkImages()->preview(*artwork, ImageLoadPriority::visibleThumbnail, pixelWidth, {}), picture,
            [guard, height](QFuture<CachedImage> future, std::exception_ptr error) {
                if (!guard || error || future.resultCount() == 0) return;
                const QImage image = future.result().image;
                if (image.isNull()) return;
                // Fill the width, top aligned.
                const double dpr = guard->devicePixelRatioF();
                QImage scaled = image.scaledToWidth(static_cast<int>(width * dpr), Qt::SmoothTransformation);
                scaled = scaled.copy(0, 0, scaled.width(), std::min(scaled.height(), static_cast<int>(height * dpr)));
                scaled.setDevicePixelRatio(dpr);
                guard->setPixmap(QPixmap::fromImage(scaled));
            });
    }
    column->addWidget(picture);
    if (opensArtwork && artwork) {
        const std::string id = artwork->id;
        auto* open = infoLink(qs(graphText(GraphText::viewArtwork, app_.language())), QStringLiteral("photo"),
                              app_.catalog() ? qs(app_.catalog()->title(*artwork, app_.language())) : QString(),
                              [this, id] { controller_.openArtwork(id); });
        open->setObjectName(QStringLiteral("graph.detail.hero.open"));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(16, 0, 16, 0);
        row->addWidget(open);
        row->addStretch(1);
        column->addLayout(row);
    }
    caption->setContentsMargins(16, 0, 16, 16);
    caption->setAccessibleName(
        caption->findChildren<QLabel*>().isEmpty() ? QString() : caption->findChildren<QLabel*>().front()->text());
    column->addWidget(caption);
    return box;
}

void ArtistGraphDetailPanel::buildArtist(QVBoxLayout* column, const std::string& artistID) {
    const AppLanguage language = app_.language();
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();
    const ArtworkCatalog& catalog = app_.catalog() ? *app_.catalog() : *ArtworkCatalog::empty();
    const ArtistGraphArtistDetails details =
        ArtistGraphPanel::artistDetails(artistID, controller_.state(), controller_.restricted(), controller_.graph(),
                                        controller_.timeline(), catalog, language);
    const QString artistName = name(artistID);

    auto* caption = new QWidget;
    auto* captionColumn = new QVBoxLayout(caption);
    captionColumn->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto* dot = new QLabel;
    {
        QPixmap pixmap(9, 9);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(details.profile ? accentColor(details.profile->movementAccent()) : theme.secondary());
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0, 0, 9, 9));
        dot->setPixmap(pixmap);
    }
    nameRow->addWidget(dot);
    auto* title = textLabel(artistName, UiTheme::font(TextStyle::editorialTitle), theme.primary());
    title->setObjectName(QStringLiteral("graph.detail.name"));
    nameRow->addWidget(title, 1);
    captionColumn->addLayout(nameRow);
    if (!details.subtitle.empty())
        captionColumn->addWidget(textLabel(qs(details.subtitle), UiTheme::font(10, true), theme.secondary()));
    column->addWidget(hero(details.face ? &details.face->artwork : nullptr,
                           details.profile ? std::optional(details.profile->movementAccent()) : std::nullopt, false,
                           caption));

    auto* body = new QWidget;
    auto* block = new QVBoxLayout(body);
    block->setContentsMargins(16, 0, 16, 16);
    block->setSpacing(16);

    // The movement tag and the two ways out: on one row when they fit.
    auto* tag = details.profile ? new QWidget : nullptr;
    if (tag) {
        auto* tagRow = new QHBoxLayout(tag);
        tagRow->setContentsMargins(0, 0, 0, 0);
        tagRow->setSpacing(4);
        tagRow->addWidget(symbolLabel(QStringLiteral("paintpalette"), 11, theme.secondary()));
        tagRow->addWidget(textLabel(qs(std::string(displayName(details.profile->movement, language))),
                                    UiTheme::font(11, true), theme.secondary()));
    }
    auto* artworks = infoLink(l10n.timelineArtworkCount(details.artworkCount), QStringLiteral("photo.stack"),
                              l10n.timelineShowArtistArtworks(artistName),
                              [this, artistID] { controller_.showArtworksOf(artistID); });
    artworks->setObjectName(QStringLiteral("graph.detail.artworks"));
    auto* timeline =
        infoLink(qs(graphText(GraphText::timelineLink, language)), QStringLiteral("calendar.day.timeline.left"),
                 qs(graphText(GraphText::timelineLinkHelp, language)),
                 [this, artistID] { controller_.showTimelineOf(artistID); });
    timeline->setObjectName(QStringLiteral("graph.detail.timeline"));
    const int oneRow =
        (tag ? tag->sizeHint().width() + 8 : 0) + artworks->sizeHint().width() + 8 + timeline->sizeHint().width();
    auto* links = new QHBoxLayout;
    links->setSpacing(8);
    if (tag && oneRow <= width - 32) {
        links->addWidget(tag);
        links->addWidget(artworks);
        links->addWidget(timeline);
        links->addStretch(1);
        block->addLayout(links);
    } else {
        if (tag) block->addWidget(tag);
        links->addWidget(artworks);
        links->addWidget(timeline);
        links->addStretch(1);
        block->addLayout(links);
    }
    if (details.profile) {
        const auto& summary = details.profile->summary;
        auto* text = textLabel(qs(language == AppLanguage::japanese ? summary.japanese : summary.english),
                               UiTheme::font(12), theme.secondary());
        text->setObjectName(QStringLiteral("graph.detail.summary"));
        block->addWidget(text);
    }

    QWidget* connections = section(qs(graphText(GraphText::artistConnections, language)),
                                   QStringLiteral("point.3.connected.trianglepath.dotted"));
    connections->setObjectName(QStringLiteral("graph.detail.connections"));
    for (const auto& row : details.connections) {
        const auto pair = row.pair;
        auto* item = new ArtistGraphPanelRow(
            portrait(row.otherArtistID, 28), name(row.otherArtistID), lineSummary(row.subtitle), true, true,
            [this, pair] { controller_.drillInto(ArtistGraphSelection::connection(pair)); });
        item->setObjectName(QStringLiteral("graph.detail.connection.") + qs(row.otherArtistID));
        item->setHoverLink(&hover_, row.otherArtistID);
        columnOf(connections)->addWidget(item);
    }
    block->addWidget(connections);
    addTraceSection(block, details.trace, qs(graphText(GraphText::choosePainterToReach, language)));
    column->addWidget(body);
}

void ArtistGraphDetailPanel::addTraceSection(QVBoxLayout* column, const ArtistGraphTraceSection& trace,
                                             const QString& rowTitle) {
    const AppLanguage language = app_.language();
    const UiTheme& theme = UiTheme::instance();
    QWidget* box = section(qs(graphText(GraphText::traceALink, language)),
                           QStringLiteral("point.topleft.down.to.point.bottomright.curvepath"));
    box->setObjectName(QStringLiteral("graph.detail.traceSection"));
    if (trace.isEmpty()) {
        auto* empty =
            textLabel(qs(graphText(GraphText::noLinkLeadsOn, language)), UiTheme::font(11), theme.secondary());
        empty->setObjectName(QStringLiteral("graph.detail.trace.empty"));
        columnOf(box)->addWidget(empty);
    } else {
        auto* row = new ArtistGraphPanelRow(symbolLabel(QStringLiteral("magnifyingglass"), 10, theme.secondary()),
                                            rowTitle, QString(), true, false, {});
        row->setObjectName(QStringLiteral("graph.detail.trace"));
        const ArtistGraphTraceSection copy = trace;
        row->setAction([this, row, copy] { showPathPicker(row, copy); });
        columnOf(box)->addWidget(row);
        columnOf(box)->addWidget(
            textLabel(qs(graphText(GraphText::shiftClickHint, language)), UiTheme::font(11), theme.secondary()));
    }
    column->addWidget(box);
}

void ArtistGraphDetailPanel::showPathPicker(QWidget* anchor, const ArtistGraphTraceSection& trace) {
    auto* host = window() ? window()->findChild<PopoverHost*>() : nullptr;
    if (!host || !app_.catalog()) return;
    const AppLanguage language = app_.language();
    std::vector<std::string> graphIDs;
    for (const auto& node : controller_.graph().nodes()) graphIDs.push_back(node.artistID);
    auto* picker = new ArtistGraphArtistPicker(
        trace.artistIDs, ArtistGraphArtists::names(graphIDs, *app_.catalog(), language),
        {trace.details.begin(), trace.details.end()}, trace.selectedArtistID,
        qs(graphText(GraphText::noMatches, language)), language, [this](const std::string& id) {
            showsPathPicker_ = false;
            if (picker_) picker_->window()->findChild<PopoverHost*>()->close(picker_);
            controller_.traceTo(id);
        });
    picker_ = picker;
    showsPathPicker_ = true;
    host->open(picker, anchor, [this] { showsPathPicker_ = false; });
    // A popover whose anchor goes away closes with it.
    connect(anchor, &QObject::destroyed, picker, [host, picker] { host->close(picker); });
}

QWidget* ArtistGraphDetailPanel::connectionBlock(const ArtHistoryConnection& connection, bool showsTitle) {
    const AppLanguage language = app_.language();
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();
    const bool ja = language == AppLanguage::japanese;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("graph.detail.block.") + qs(connection.id));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (showsTitle) {
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(1);
        divider->setStyleSheet(
            QStringLiteral("background: %1; border: none;").arg(theme.primary(0.12).name(QColor::HexArgb)));
        column->addWidget(divider);
        column->addWidget(textLabel(qs(ja ? connection.title.japanese : connection.title.english),
                                    UiTheme::font(TextStyle::featuredTitle), theme.primary()));
        column->addWidget(textLabel(QString::number(connection.year), UiTheme::font(11, true), theme.secondary()));
    }
    static const std::map<ArtHistoryTimelineConnectionKind, const char*> symbols = {
        {ArtHistoryTimelineConnectionKind::circle, "person.3"},
        {ArtHistoryTimelineConnectionKind::exhibition, "building.columns"},
        {ArtHistoryTimelineConnectionKind::friendship, "person.2"},
        {ArtHistoryTimelineConnectionKind::influence, "paintbrush.pointed"},
        {ArtHistoryTimelineConnectionKind::mentorship, "graduationcap"},
        {ArtHistoryTimelineConnectionKind::parallel, "rectangle.split.2x1"},
        {ArtHistoryTimelineConnectionKind::rivalry, "flag.2.crossed"},
    };
    auto* kind = new QHBoxLayout;
    kind->setSpacing(6);
    kind->addWidget(symbolLabel(QString::fromLatin1(symbols.at(connection.kind)), 11, theme.accent()));
    kind->addWidget(textLabel(l10n.graphKindName(connection.kind), UiTheme::font(11, true), theme.accent()), 1);
    column->addLayout(kind);
    column->addWidget(textLabel(qs(ja ? connection.summary.japanese : connection.summary.english), UiTheme::font(12),
                                theme.primary()));
    const ArtworkCatalog* catalog = app_.catalog().get();
    if (showsTitle && catalog) {
        if (const Artwork* artwork = ArtistGraphPanel::featuredArtwork(connection, *catalog)) {
            const std::string id = artwork->id;
            auto* link = infoLink(qs(graphText(GraphText::viewArtwork, language)), QStringLiteral("photo"),
                                  qs(catalog->title(*artwork, language)), [this, id] { controller_.openArtwork(id); });
            link->setObjectName(QStringLiteral("graph.detail.block.artwork.") + qs(connection.id));
            column->addWidget(link, 0, Qt::AlignLeft);
        }
    }
    // Only web addresses are offered; any other address gets no link.
    if (connection.sourceURL && isWebAddress(connection.sourceURL->text())) {
        const std::string url = connection.sourceURL->text();
        auto* source = infoLink(qs(graphText(GraphText::openSource, language)), QStringLiteral("arrow.up.right.square"),
                                qs(url), [this, url] { controller_.openSource(url); });
        source->setObjectName(QStringLiteral("graph.detail.block.source.") + qs(connection.id));
        column->addWidget(source, 0, Qt::AlignLeft);
    }
    return box;
}

void ArtistGraphDetailPanel::buildConnection(QVBoxLayout* column, const ArtistRelationGraph::Pair& pair) {
    const AppLanguage language = app_.language();
    const UiTheme& theme = UiTheme::instance();
    const bool ja = language == AppLanguage::japanese;
    const auto details = ArtistGraphPanel::connectionDetails(pair, controller_.restricted(), controller_.timeline());
    const ArtworkCatalog* catalog = app_.catalog().get();
    if (!details.connections.empty()) {
        const ArtHistoryConnection& first = *details.connections.front();
        auto* caption = new QWidget;
        auto* captionColumn = new QVBoxLayout(caption);
        captionColumn->setSpacing(4);
        auto* title = textLabel(qs(ja ? first.title.japanese : first.title.english),
                                UiTheme::font(TextStyle::editorialTitle), theme.primary());
        title->setObjectName(QStringLiteral("graph.detail.title"));
        captionColumn->addWidget(title);
        captionColumn->addWidget(textLabel(QString::number(first.year), UiTheme::font(11, true), theme.secondary()));
        column->addWidget(
            hero(catalog ? ArtistGraphPanel::featuredArtwork(first, *catalog) : nullptr, std::nullopt, true, caption));
    } else {
        column->addSpacing(52);
    }
    auto* body = new QWidget;
    auto* block = new QVBoxLayout(body);
    block->setContentsMargins(16, 0, 16, 16);
    block->setSpacing(16);
    for (std::size_t i = 0; i < details.connections.size(); ++i)
        block->addWidget(connectionBlock(*details.connections[i], i > 0));
    auto* participants = new QVBoxLayout;
    participants->setSpacing(8);
    for (const auto& id : details.participants) {
        auto* row = new ArtistGraphPanelRow(portrait(id, 24), name(id), QString(), true, true,
                                            [this, id] { controller_.drillInto(ArtistGraphSelection::artist(id)); });
        row->setObjectName(QStringLiteral("graph.detail.participant.") + qs(id));
        row->setHoverLink(&hover_, id);
        participants->addWidget(row);
    }
    block->addLayout(participants);
    column->addWidget(body);
}

void ArtistGraphDetailPanel::buildPath(QVBoxLayout* column, const std::vector<std::string>& ids) {
    const AppLanguage language = app_.language();
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();
    const ArtworkCatalog& catalog = app_.catalog() ? *app_.catalog() : *ArtworkCatalog::empty();
    const auto details = ArtistGraphPanel::pathDetails(ids, controller_.state(), controller_.restricted(),
                                                       controller_.graph(), controller_.timeline(), catalog, language);
    if (!details) return;
    const bool ja = language == AppLanguage::japanese;

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("graph.detail.path"));
    header->setAccessibleName(l10n.graphPathTitle(name(ids.front()), name(ids.back())));
    header->setAccessibleDescription(l10n.graphPathLength(details->steps));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 60, 16, 16);
    headerColumn->setSpacing(8);
    auto* kind = new QHBoxLayout;
    kind->setSpacing(6);
    kind->addWidget(
        symbolLabel(QStringLiteral("point.topleft.down.to.point.bottomright.curvepath"), 11, theme.accent()));
    kind->addWidget(textLabel(qs(graphText(GraphText::traceALink, language)), UiTheme::font(11, true), theme.accent()),
                    1);
    headerColumn->addLayout(kind);
    headerColumn->addWidget(textLabel(name(ids.front()), UiTheme::font(TextStyle::editorialTitle), theme.primary()));
    auto* toRow = new QHBoxLayout;
    toRow->setSpacing(8);
    toRow->addWidget(symbolLabel(QStringLiteral("arrow.turn.down.right"), 13, theme.secondary()), 0, Qt::AlignTop);
    toRow->addWidget(textLabel(name(ids.back()), UiTheme::font(TextStyle::editorialTitle), theme.primary()), 1);
    headerColumn->addLayout(toRow);
    auto* length = textLabel(l10n.graphPathLength(details->steps), UiTheme::font(10, true), theme.secondary());
    length->setObjectName(QStringLiteral("graph.detail.path.length"));
    headerColumn->addWidget(length);
    for (QWidget* child : header->findChildren<QWidget*>()) child->setAccessibleName(QString());
    column->addWidget(header);

    auto* body = new QWidget;
    auto* block = new QVBoxLayout(body);
    block->setContentsMargins(16, 0, 16, 16);
    block->setSpacing(16);
    if (details->showsWalkButton) {
        auto* walk = labelledButton(qs(graphText(GraphText::walkStepByStep, language)), QStringLiteral("figure.walk"),
                                    QString(), true);
        walk->setObjectName(QStringLiteral("graph.detail.walk.start"));
        walk->setAccessibleName(walk->text());
        connect(walk, &QAbstractButton::clicked, this, [this] { controller_.startWalk(); });
        block->addWidget(walk, 0, Qt::AlignLeft);
    }
    auto* path = new QVBoxLayout;
    path->setSpacing(0);
    for (const auto& entry : details->entries) {
        const std::string id = entry.artistID;
        const auto* profile = controller_.timeline().profile(id);
        const QString caption = profile && app_.catalog()
                                    ? qs(ArtistGraphArtists::caption(*profile, *app_.catalog(), language))
                                    : QString();
        auto* row = new ArtistGraphPanelRow(portrait(id, 32), name(id), caption, false, true,
                                            [this, id] { controller_.drillInto(ArtistGraphSelection::artist(id)); });
        row->setObjectName(QStringLiteral("graph.detail.path.artist.") + qs(id));
        path->addWidget(row);
        if (entry.stepAfter) {
            const auto pair = entry.stepAfter->pair;
            const QString title = entry.stepConnection ? qs(ja ? entry.stepConnection->title.japanese
                                                               : entry.stepConnection->title.english)
                                                       : QString();
            auto* connector = new QWidget;
            connector->setFixedWidth(32);
            auto* step = new ArtistGraphPanelRow(
                connector, lineSummary(ArtistGraphPanel::lineSummary(*entry.stepAfter, language)), title, true, false,
                [this, pair] { controller_.drillInto(ArtistGraphSelection::connection(pair)); });
            step->setObjectName(QStringLiteral("graph.detail.path.step.") + qs(pair.first()) + QStringLiteral("-") +
                                qs(pair.second()));
            path->addWidget(step);
        }
    }
    block->addLayout(path);
    addTraceSection(block, details->trace, qs(graphText(GraphText::traceToAnotherPainter, language)));
    column->addWidget(body);
}

void ArtistGraphDetailPanel::buildWalk(QVBoxLayout* column, const std::vector<std::string>& ids, std::int64_t step) {
    const AppLanguage language = app_.language();
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();
    const bool ja = language == AppLanguage::japanese;
    const auto details = ArtistGraphPanel::walkDetails(ids, step, controller_.restricted(), controller_.timeline());
    if (!details) return;
    const ArtHistoryConnection& connection = *details->connection;
    const ArtworkCatalog* catalog = app_.catalog().get();
    auto* caption = new QWidget;
    auto* captionColumn = new QVBoxLayout(caption);
    captionColumn->setSpacing(4);
    auto* title = textLabel(qs(ja ? connection.title.japanese : connection.title.english),
                            UiTheme::font(TextStyle::editorialTitle), theme.primary());
    title->setObjectName(QStringLiteral("graph.detail.title"));
    captionColumn->addWidget(title);
    captionColumn->addWidget(textLabel(QString::number(connection.year), UiTheme::font(11, true), theme.secondary()));
    column->addWidget(
        hero(catalog ? ArtistGraphPanel::featuredArtwork(connection, *catalog) : nullptr, std::nullopt, true, caption));

    auto* body = new QWidget;
    auto* block = new QVBoxLayout(body);
    block->setContentsMargins(16, 0, 16, 16);
    block->setSpacing(16);
    block->addWidget(connectionBlock(connection, false));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    for (const std::string& id : {details->first, details->second}) {
        const auto* profile = controller_.timeline().profile(id);
        const QString subtitle =
            profile && catalog ? qs(ArtistGraphArtists::caption(*profile, *catalog, language)) : QString();
        auto* row = new ArtistGraphPanelRow(portrait(id, 28), name(id), subtitle, true, true,
                                            [this, id] { controller_.drillInto(ArtistGraphSelection::artist(id)); });
        row->setObjectName(QStringLiteral("graph.detail.walk.artist.") + qs(id));
        row->setHoverLink(&hover_, id);
        rows->addWidget(row);
    }
    if (details->linkCount >= 2) {
        const auto pair = details->edge.pair;
        auto* all = new ArtistGraphPanelRow(
            symbolLabel(QStringLiteral("point.3.connected.trianglepath.dotted"), 10, theme.secondary()),
            l10n.graphAllConnectionsBetween(details->linkCount), QString(), true, false,
            [this, pair] { controller_.drillInto(ArtistGraphSelection::connection(pair)); });
        all->setObjectName(QStringLiteral("graph.detail.walk.all"));
        rows->addWidget(all);
    }
    block->addLayout(rows);
    column->addWidget(body);
}

}  // namespace ovra
