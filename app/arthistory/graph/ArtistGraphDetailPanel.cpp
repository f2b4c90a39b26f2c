#include "arthistory/graph/ArtistGraphDetailPanel.hpp"

#include <QAccessible>
#include <QFontMetricsF>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "arthistory/graph/ArtistGraphArtistPicker.hpp"
#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/shared/ArtistFacePool.hpp"
#include "arthistory/shared/TimelineArtworkThumbnail.hpp"
#include "arthistory/shared/model/ArtHistoryDetailStyle.hpp"
#include "arthistory/shared/model/ArtHistoryFontSizes.hpp"
#include "arthistorycanvas/ArtHistoryTimelineLayout.hpp"
#include "arthistory/shared/model/ArtHistoryAccentPalette.hpp"
#include "localization/GraphText.hpp"
#include "localization/L10n.hpp"
#include "state/AppState.hpp"
#include "state/FutureCompletion.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/model/Motion.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WrappedText.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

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

// A person's name, its words kept whole where it wraps; read out as written.
QLabel* nameLabel(const QString& name, const QFont& font, const QColor& color) {
    QLabel* label = textLabel(WrappedText::keepingNameWordsTogether(name), font, color);
    label->setAccessibleName(name);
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
HoverButton* labelledButton(const QString& text, const QString& leading, const QString& trailing,
                            QWidget* parent = nullptr) {
    constexpr bool prominent = false;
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

std::optional<QString> optionalText(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The hero's picture without an artwork: the accent (or the secondary
// colour) fading down into the canvas.
class HeroGradient : public QWidget {
public:
    HeroGradient(std::optional<ArtHistoryTimelineAccent> accent) : accent_(accent) {
        setObjectName(QStringLiteral("graph.detail.hero.gradient"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const UiTheme& theme = UiTheme::instance();
        QColor top = accent_ ? accentColor(*accent_) : theme.secondary();
        top.setAlphaF(accent_ ? 0.3f : 0.2f);
        QPainter p(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, theme.canvas());
        p.fillRect(rect(), theme.canvas());
        p.fillRect(rect(), gradient);
    }

private:
    std::optional<ArtHistoryTimelineAccent> accent_;
};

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

ArtistGraphPanelRow::ArtistGraphPanelRow(QWidget* leading, const QString& title, const std::optional<QString>& subtitle,
                                         bool showsChevron, bool centersLeading, std::function<void()> action,
                                         QWidget* parent)
    : ArtHistoryDetailRow({title, subtitle, showsChevron, centersLeading}, leading, std::move(action), parent) {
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
    p.setPen(QPen(UiTheme::instance().primary(0.22 * std::min(ringShown_, 1.0)), 1));
    p.setBrush(Qt::NoBrush);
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
    if (hover_ && !artistID_.empty()) hover_->setTarget(ArtistGraphPanel::hoverLeaving(hover_->target(), artistID_));
}

ArtistGraphPathConnector::ArtistGraphPathConnector(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("graph.detail.path.connector"));
    setFixedWidth(columnWidth);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor ArtistGraphPathConnector::lineColor() const {
    const UiTheme& theme = UiTheme::instance();
    return theme.primary(theme.isDark() ? 0.3 : 0.2);
}

void ArtistGraphPathConnector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRectF(width() / 2.0 - 0.5, 0, 1, height()), lineColor());
}

// Path rows.

namespace {

QFont weightedFont(double size, QFont::Weight weight) {
    QFont font = UiTheme::font(ArtHistoryFontSizes::forPointSize(size));
    font.setWeight(weight);
    return font;
}

// Lines of text drawn from a top-left corner, one line spacing apart.
void drawLines(QPainter& p, const QStringList& lines, const QFont& font, const QColor& color, const QPointF& at) {
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(color);
    double y = at.y();
    for (const QString& line : lines) {
        p.drawText(QPointF(at.x(), y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
}

// A text that wraps onto as many lines as it needs.
constexpr int everyLine = 1000;

}  // namespace

ArtistGraphPathRow::ArtistGraphPathRow(std::function<void()> action, QWidget* parent) : HoverButton(parent) {
    setShape(ControlHighlightShape::roundedRectangle(cornerRadius));
    setTreatment(ControlHighlightTreatment::wash);
    setScalesOnPress(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

QSize ArtistGraphPathRow::sizeHint() const {
    // The panel's column: its width less the body's padding.
    const int width = static_cast<int>(ArtHistoryDetailStyle::panelWidth) - 32;
    return QSize(width, heightForWidth(width));
}

QSize ArtistGraphPathRow::minimumSizeHint() const { return QSize(80, minimumHeight); }

ArtistGraphPathArtistRow::ArtistGraphPathArtistRow(QWidget* portrait, const QString& name,
                                                   const std::optional<QString>& caption, std::function<void()> action,
                                                   QWidget* parent)
    : ArtistGraphPathRow(std::move(action), parent), portrait_(portrait), name_(name), caption_(caption) {
    portrait_->setParent(this);
    portrait_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(caption_ ? name_ + QStringLiteral(", ") + *caption_ : name_);
    setContentPainter([this](QPainter& p, const QRectF&, const HoverButton&) { paintLabel(p); });
}

QFont ArtistGraphPathArtistRow::nameFont() { return UiTheme::font(TextStyle::artworkCaption); }

// DejaVu Sans draws its digits at one width: the dates line up.
QFont ArtistGraphPathArtistRow::captionFont() { return weightedFont(9.5, QFont::Medium); }

ArtistGraphPathArtistRow::Geometry ArtistGraphPathArtistRow::geometryFor(int width) const {
    Geometry g;
    // Face, spacing, the texts, spacing and the spacer that takes the rest.
    const double textLeft = horizontalPadding + portraitDiameter + spacing;
    const int textWidth = std::max(1, static_cast<int>(width - horizontalPadding - spacing - textLeft));
    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF captionMetrics(captionFont());
    g.name = WrappedText::lines(WrappedText::keepingNameWordsTogether(name_), nameFont(), textWidth, nameMaximumLines);
    double textHeight = g.name.size() * nameMetrics.lineSpacing();
    if (caption_) {
        g.caption = QFontMetrics(captionFont()).elidedText(*caption_, Qt::ElideRight, textWidth);
        textHeight += textSpacing + captionMetrics.lineSpacing();
    }
    const double stack = std::max<double>(portraitDiameter, textHeight);
    g.height = static_cast<int>(std::ceil(std::max<double>(minimumHeight, stack)));
    // The stack is centred in the row, the face and the texts on each other.
    const double middle = g.height / 2.0;
    g.portrait = QRect(horizontalPadding, static_cast<int>(std::lround(middle - portraitDiameter / 2.0)),
                       portraitDiameter, portraitDiameter);
    g.nameRect = QRectF(textLeft, middle - textHeight / 2, textWidth, g.name.size() * nameMetrics.lineSpacing());
    if (caption_)
        g.captionRect = QRectF(textLeft, g.nameRect.bottom() + textSpacing, textWidth, captionMetrics.lineSpacing());
    return g;
}

int ArtistGraphPathArtistRow::heightForWidth(int width) const { return geometryFor(width).height; }

void ArtistGraphPathArtistRow::resizeEvent(QResizeEvent* event) {
    portrait_->setGeometry(geometryFor(width()).portrait);
    ArtistGraphPathRow::resizeEvent(event);
}

void ArtistGraphPathArtistRow::paintLabel(QPainter& p) {
    const UiTheme& theme = UiTheme::instance();
    const Geometry g = geometryFor(width());
    drawLines(p, g.name, nameFont(), theme.primary(), g.nameRect.topLeft());
    if (caption_) drawLines(p, {g.caption}, captionFont(), theme.secondary(), g.captionRect.topLeft());
}

ArtistGraphPathStepRow::ArtistGraphPathStepRow(const QString& summary, const std::optional<QString>& title,
                                               std::function<void()> action, QWidget* parent)
    : ArtistGraphPathRow(std::move(action), parent),
      connector_(new ArtistGraphPathConnector(this)),
      summary_(summary),
      title_(title) {
    setAccessibleName(title_ ? summary_ + QStringLiteral(", ") + *title_ : summary_);
    setContentPainter([this](QPainter& p, const QRectF&, const HoverButton&) { paintLabel(p); });
}

QFont ArtistGraphPathStepRow::summaryFont() { return weightedFont(9.5, QFont::DemiBold); }

QFont ArtistGraphPathStepRow::titleFont() { return weightedFont(11, QFont::Medium); }

ArtistGraphPathStepRow::Geometry ArtistGraphPathStepRow::geometryFor(int width) const {
    Geometry g;
    // Connector column, spacing, the texts, spacing, the spacer, spacing and
    // the chevron.
    const double textLeft = horizontalPadding + ArtistGraphPathConnector::columnWidth + spacing;
    const double chevronLeft = width - horizontalPadding - chevronSize;
    const int textWidth = std::max(1, static_cast<int>(chevronLeft - 2 * spacing - textLeft));
    const QFontMetricsF summaryMetrics(summaryFont());
    const QFontMetricsF titleMetrics(titleFont());
    g.summary = WrappedText::lines(summary_, summaryFont(), textWidth, everyLine);
    double textHeight = g.summary.size() * summaryMetrics.lineSpacing();
    if (title_) {
        g.title = WrappedText::lines(*title_, titleFont(), textWidth, titleMaximumLines);
        textHeight += textSpacing + g.title.size() * titleMetrics.lineSpacing();
    }
    const double stack = textHeight + 2 * textPadding;
    g.height = static_cast<int>(std::ceil(std::max<double>(minimumHeight, stack)));
    // A short stack stands in the middle of the row's 44 points; a taller
    // one sets the row's height, its texts 8 from the top.
    const double top = (stack < minimumHeight ? (minimumHeight - stack) / 2 : 0) + textPadding;
    g.summaryRect = QRectF(textLeft, top, textWidth, g.summary.size() * summaryMetrics.lineSpacing());
    if (title_)
        g.titleRect = QRectF(textLeft, g.summaryRect.bottom() + textSpacing, textWidth,
                             g.title.size() * titleMetrics.lineSpacing());
    g.chevron = QRectF(chevronLeft, (g.height - chevronSize) / 2.0, chevronSize, chevronSize);
    return g;
}

int ArtistGraphPathStepRow::heightForWidth(int width) const { return geometryFor(width).height; }

void ArtistGraphPathStepRow::resizeEvent(QResizeEvent* event) {
    connector_->setGeometry(horizontalPadding, 0, ArtistGraphPathConnector::columnWidth, height());
    ArtistGraphPathRow::resizeEvent(event);
}

void ArtistGraphPathStepRow::paintLabel(QPainter& p) {
    const UiTheme& theme = UiTheme::instance();
    const Geometry g = geometryFor(width());
    drawLines(p, g.summary, summaryFont(), theme.secondary(), g.summaryRect.topLeft());
    if (title_) drawLines(p, g.title, titleFont(), theme.primary(), g.titleRect.topLeft());
    const QPixmap chevron = IconRegistry::pixmap(QStringLiteral("chevron.right"), chevronSize,
                                                 theme.primary(ThemeColors::tertiaryOpacity), devicePixelRatioF());
    p.drawPixmap(g.chevron, chevron, QRectF(chevron.rect()));
}

// The walk bar.

ArtistGraphWalkBar::ArtistGraphWalkBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("graph.detail.walk"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    previous_ = labelledButton(QString(), QStringLiteral("chevron.left"), QString());
    previous_->setObjectName(QStringLiteral("graph.detail.walk.previous"));
    next_ = new ArtHistoryDetailProminentButton(QString(), std::nullopt, QStringLiteral("chevron.right"), {});
    next_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
    const QString previous = qs(localized(GraphText::previous, language));
    previous_->setText(previous);
    previous_->setAccessibleName(previous);
    previous_->setFixedContentSize(QSize(QFontMetrics(UiTheme::font(11, true)).horizontalAdvance(previous) + 48, 40));
    const QString next = qs(localized(GraphText::next, language));
    next_->setText(next);
    next_->setAccessibleName(next);
    next_->updateGeometry();
    previous_->setToolTip(qs(localized(GraphText::previousHelp, language)));
    next_->setToolTip(qs(localized(GraphText::nextHelp, language)));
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

    back_ = new ArtHistoryDetailCornerButton(
        QStringLiteral("chevron.left"), {}, [this] { controller_.goBack(); }, this);
    back_->setObjectName(QStringLiteral("graph.detail.back"));
    close_ = new ArtHistoryDetailCornerButton(
        QStringLiteral("xmark"), {}, [this] { controller_.dismiss(); }, this);
    close_->setObjectName(QStringLiteral("graph.detail.close"));
}

void ArtistGraphDetailPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    back_->move(10, 10);
    close_->move(width - 10 - close_->width(), 10);
    back_->raise();
    close_->raise();
}

void ArtistGraphDetailPanel::paintEvent(QPaintEvent*) {
    // The chrome around the panel rounds, borders and shadows it.
    QPainter(this).fillRect(rect(), UiTheme::instance().canvas());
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
    back_->setLabel(qs(localized(GraphText::back, language)));
    back_->setVisible(!controller_.state().trail.empty());
    close_->setLabel(qs(localized(AppText::hideDetails, language)));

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
    const double height = ArtistGraphPanel::heroHeight(artwork);
    QWidget* picture = nullptr;
    if (artwork) {
        ThumbnailAlignment top;
        top.vertical = ThumbnailAlignment::Vertical::top;
        picture = new TimelineArtworkThumbnail(
            *artwork, top,
            TimelineArtworkThumbnailPresentation::fittedHero(
                ArtHistoryTimelineLayout::previewPixelWidth(width, devicePixelRatioF(), 1024)),
            app_.artworkImages());
    } else {
        picture = new HeroGradient(accent);
    }
    ArtHistoryDetailHeroPicture::Content content;
    content.height = std::max(height, 1.0);
    content.background = UiTheme::instance().canvas();
    content.openTitle = qs(localized(AppText::viewArtwork, app_.language()));
    if (artwork && app_.catalog()) content.workTitle = qs(app_.catalog()->title(*artwork, app_.language()));
    if (opensArtwork && artwork) content.open = [this, id = artwork->id] { controller_.openArtwork(id); };
    auto* heroPicture = new ArtHistoryDetailHeroPicture(std::move(content), picture);
    heroPicture->setObjectName(QStringLiteral("graph.detail.hero"));
    column->addWidget(heroPicture);
    // The caption stands 16 in from the panel's edges, in line with the
    // body below it: its own layout adds nothing.
    caption->setContentsMargins(16, 0, 16, 16);
    if (caption->layout()) caption->layout()->setContentsMargins(0, 0, 0, 0);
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
    auto* title = nameLabel(artistName, UiTheme::font(TextStyle::editorialTitle), theme.primary());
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
    QWidget* tag = details.profile
                       ? makeArtHistoryInfoTag(qs(std::string(displayName(details.profile->movement, language))),
                                               QStringLiteral("paintpalette"))
                       : nullptr;
    if (tag) tag->setObjectName(QStringLiteral("graph.detail.movement"));
    auto* artworks = new ArtHistoryInfoLink(l10n.timelineArtworkCount(details.artworkCount),
                                            QStringLiteral("photo.stack"), l10n.timelineShowArtistArtworks(artistName),
                                            [this, artistID] { controller_.showArtworksOf(artistID); });
    artworks->setObjectName(QStringLiteral("graph.detail.artworks"));
    auto* timeline = new ArtHistoryInfoLink(
        qs(localized(AppText::artHistoryViewTimeline, language)), QStringLiteral("calendar.day.timeline.left"),
        qs(localized(AppText::seeTimeline, language)), [this, artistID] { controller_.showTimelineOf(artistID); });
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

    auto* connections = new ArtHistoryDetailSection(qs(localized(AppText::artistConnections, language)),
                                                    QStringLiteral("point.3.connected.trianglepath.dotted"));
    connections->setObjectName(QStringLiteral("graph.detail.connections"));
    for (const auto& row : details.connections) {
        const auto pair = row.pair;
        auto* item = new ArtistGraphPanelRow(
            portrait(row.otherArtistID, 28), name(row.otherArtistID), lineSummary(row.subtitle), true, true,
            [this, pair] { controller_.drillInto(ArtistGraphSelection::connection(pair)); });
        item->setObjectName(QStringLiteral("graph.detail.connection.") + qs(row.otherArtistID));
        item->setHoverLink(&hover_, row.otherArtistID);
        connections->addContent(item);
    }
    block->addWidget(connections);
    addTraceSection(block, details.trace, qs(localized(GraphText::choosePainterToReach, language)));
    column->addWidget(body);
}

void ArtistGraphDetailPanel::addTraceSection(QVBoxLayout* column, const ArtistGraphTraceSection& trace,
                                             const QString& rowTitle) {
    const AppLanguage language = app_.language();
    const UiTheme& theme = UiTheme::instance();
    auto* box = new ArtHistoryDetailSection(qs(localized(GraphText::traceALink, language)),
                                            QStringLiteral("point.topleft.down.to.point.bottomright.curvepath"));
    box->setObjectName(QStringLiteral("graph.detail.traceSection"));
    if (trace.isEmpty()) {
        auto* empty =
            textLabel(qs(localized(GraphText::noLinkLeadsOn, language)), UiTheme::font(11), theme.secondary());
        empty->setObjectName(QStringLiteral("graph.detail.trace.empty"));
        box->addContent(empty);
    } else {
        auto* row = new ArtistGraphPanelRow(symbolLabel(QStringLiteral("magnifyingglass"), 10, theme.secondary()),
                                            rowTitle, std::nullopt, true, false, {});
        row->setObjectName(QStringLiteral("graph.detail.trace"));
        connect(row, &QAbstractButton::clicked, this, [this, row, copy = trace] { showPathPicker(row, copy); });
        box->addContent(row);
        box->addContent(
            textLabel(qs(localized(GraphText::shiftClickHint, language)), UiTheme::font(11), theme.secondary()));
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
        qs(localized(AppText::suggestionsNone, language)), language, [this](const std::string& id) {
            showsPathPicker_ = false;
            if (picker_) picker_->window()->findChild<PopoverHost*>()->close(picker_);
            controller_.traceTo(id);
        });
    picker_ = picker;
    pickerHost_ = host;
    showsPathPicker_ = true;
    // The picker stands on the row's leading side, its arrow pointing at it.
    host->open(
        picker, anchor, [this] { showsPathPicker_ = false; }, PopoverPlacement::leading);
    // Typing goes to the search field, as in the filter bar's picker.
    QTimer::singleShot(0, picker, [picker] { picker->setFocus(); });
    // A popover whose anchor goes away closes with it.
    connect(anchor, &QObject::destroyed, picker, [host = QPointer<PopoverHost>(host), picker] {
        if (host) host->close(picker);
    });
}

ArtistGraphDetailPanel::~ArtistGraphDetailPanel() {
    // Close the trace picker while this panel still stands: its close
    // handler writes here, and the window may be half torn down already.
    if (picker_ && pickerHost_) pickerHost_->close(picker_);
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
        column->addWidget(makeArtHistoryDetailYearLabel(QString::number(connection.year)));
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
    column->addWidget(makeArtHistoryDetailKindLabel(l10n.graphKindName(connection.kind),
                                                    QString::fromLatin1(symbols.at(connection.kind))));
    column->addWidget(textLabel(qs(ja ? connection.summary.japanese : connection.summary.english), UiTheme::font(12),
                                theme.primary()));
    const ArtworkCatalog* catalog = app_.catalog().get();
    if (showsTitle && catalog) {
        if (const Artwork* artwork = ArtistGraphPanel::featuredArtwork(connection, *catalog)) {
            const std::string id = artwork->id;
            auto* link = new ArtHistoryInfoLink(qs(localized(AppText::viewArtwork, language)), QStringLiteral("photo"),
                                                qs(catalog->title(*artwork, language)),
                                                [this, id] { controller_.openArtwork(id); });
            link->setObjectName(QStringLiteral("graph.detail.block.artwork.") + qs(connection.id));
            column->addWidget(link, 0, Qt::AlignLeft);
        }
    }
    // Only web addresses are offered; any other address gets no link.
    if (connection.sourceURL && isWebAddress(connection.sourceURL->text())) {
        const std::string url = connection.sourceURL->text();
        auto* source = new ArtHistoryInfoLink(qs(localized(AppText::openSource, language)),
                                              QStringLiteral("arrow.up.right.square"), qs(url),
                                              [this, url] { controller_.openSource(url); });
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
        captionColumn->addWidget(makeArtHistoryDetailYearLabel(QString::number(first.year)));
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
        auto* row = new ArtistGraphPanelRow(portrait(id, 24), name(id), std::nullopt, true, true,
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
    headerColumn->addWidget(
        makeArtHistoryDetailKindLabel(qs(localized(GraphText::traceALink, language)),
                                      QStringLiteral("point.topleft.down.to.point.bottomright.curvepath")));
    headerColumn->addWidget(nameLabel(name(ids.front()), UiTheme::font(TextStyle::editorialTitle), theme.primary()));
    auto* toRow = new QHBoxLayout;
    toRow->setSpacing(8);
    // The arrow stands on the first line's baseline.
    const QFont titleFont = UiTheme::font(TextStyle::editorialTitle);
    auto* arrow = symbolLabel(QStringLiteral("arrow.turn.down.right"), 13, theme.secondary());
    auto* arrowColumn = new QVBoxLayout;
    arrowColumn->setContentsMargins(
        0, std::max(0, static_cast<int>(std::lround(QFontMetricsF(titleFont).ascent())) - arrow->height()), 0, 0);
    arrowColumn->addWidget(arrow);
    arrowColumn->addStretch(1);
    toRow->addLayout(arrowColumn);
    toRow->addWidget(nameLabel(name(ids.back()), titleFont, theme.primary()), 1);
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
        auto* walk = new ArtHistoryDetailProminentButton(qs(localized(GraphText::walkStepByStep, language)),
                                                         QStringLiteral("figure.walk"), std::nullopt,
                                                         [this] { controller_.startWalk(); });
        walk->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        walk->setObjectName(QStringLiteral("graph.detail.walk.start"));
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
        auto* row = new ArtistGraphPathArtistRow(
            portrait(id, ArtistGraphPathArtistRow::portraitDiameter), name(id), optionalText(caption),
            [this, id] { controller_.drillInto(ArtistGraphSelection::artist(id)); });
        row->setObjectName(QStringLiteral("graph.detail.path.artist.") + qs(id));
        path->addWidget(row);
        if (entry.stepAfter) {
            const auto pair = entry.stepAfter->pair;
            const QString title = entry.stepConnection ? qs(ja ? entry.stepConnection->title.japanese
                                                               : entry.stepConnection->title.english)
                                                       : QString();
            auto* step = new ArtistGraphPathStepRow(
                lineSummary(ArtistGraphPanel::lineSummary(*entry.stepAfter, language)), optionalText(title),
                [this, pair] { controller_.drillInto(ArtistGraphSelection::connection(pair)); });
            step->setObjectName(QStringLiteral("graph.detail.path.step.") + qs(pair.first()) + QStringLiteral("-") +
                                qs(pair.second()));
            path->addWidget(step);
        }
    }
    block->addLayout(path);
    addTraceSection(block, details->trace, qs(localized(GraphText::traceToAnotherPainter, language)));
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
    captionColumn->addWidget(makeArtHistoryDetailYearLabel(QString::number(connection.year)));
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
        auto* row = new ArtistGraphPanelRow(portrait(id, 28), name(id), optionalText(subtitle), true, true,
                                            [this, id] { controller_.drillInto(ArtistGraphSelection::artist(id)); });
        row->setObjectName(QStringLiteral("graph.detail.walk.artist.") + qs(id));
        row->setHoverLink(&hover_, id);
        rows->addWidget(row);
    }
    if (details->linkCount >= 2) {
        const auto pair = details->edge.pair;
        auto* all = new ArtistGraphPanelRow(
            symbolLabel(QStringLiteral("point.3.connected.trianglepath.dotted"), 10, theme.secondary()),
            l10n.graphAllConnectionsBetween(details->linkCount), std::nullopt, true, false,
            [this, pair] { controller_.drillInto(ArtistGraphSelection::connection(pair)); });
        all->setObjectName(QStringLiteral("graph.detail.walk.all"));
        rows->addWidget(all);
    }
    block->addLayout(rows);
    column->addWidget(body);
}

}  // namespace ovra
