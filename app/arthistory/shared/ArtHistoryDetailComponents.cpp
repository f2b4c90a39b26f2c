/*
 * Widgets that make up a detail panel: the sliding frame with its shadow and border, a corner
 * button, captions, sections, rows, links, a prominent button and a hero picture. The buttons hand
 * a content painter to HoverButton and run a stored action on click. Sizes come from
 * ArtHistoryDetailStyle and colours mostly from UiTheme, read at paint time, so a repaint is
 * enough after a theme change. Size hints and painters add up the same paddings, icon sizes and
 * gaps separately, so a change to one of these must be made in both places.
 */
#include "arthistory/shared/ArtHistoryDetailComponents.hpp"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "arthistory/shared/ArtHistoryColors.hpp"
#include "arthistory/shared/model/ArtHistoryDetailStyle.hpp"
#include "ui/Accessibility.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WrappedText.hpp"

namespace ovra {

namespace Style = ArtHistoryDetailStyle;

namespace {

using ArtHistoryColors::withAlpha;

QFont weighted(double size, QFont::Weight weight) {
    QFont font = UiTheme::font(size);
    font.setWeight(weight);
    return font;
}

QFont monospaced(double size, QFont::Weight weight) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // The hint lets Qt pick another fixed-width font where this family isn't installed.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(static_cast<int>(size));
    font.setWeight(weight);
    return font;
}

// The stand-in for a translucent material: the canvas colour nearly opaque.
QColor materialColor() { return withAlpha(UiTheme::instance().canvas(), 0.88); }

void drawSymbol(QPainter& p, const QString& name, double size, const QPointF& topLeft, const QColor& color, qreal dpr) {
    // Whole logical pixels, at least 1, since the registry is asked for an integer size.
    const int logical = std::max(1, static_cast<int>(std::lround(size)));
    const QPixmap pm = IconRegistry::pixmap(name, logical, color, dpr);
    // The target is in logical units and the source in the pixmap's own pixels, so the whole image
    // fills the square at any pixel ratio. A null pixmap draws nothing.
    if (!pm.isNull()) p.drawPixmap(QRectF(topLeft, QSizeF(logical, logical)), pm, QRectF(pm.rect()));
}

// Alpha of a rounded rectangle blurred by three box passes (≈ a Gaussian of
// the given radius), as an image of `size` with the shape inset by `margin`.
QImage blurredShape(QSize size, double margin, double radius, double blur, qreal dpr) {
    // Rounded up and at least 1 in each direction, because an image without pixels would be null
    // and have no rows to work on.
    const QSize px(std::max(1, static_cast<int>(std::ceil(size.width() * dpr))),
                   std::max(1, static_cast<int>(std::ceil(size.height() * dpr))));
    // One byte of coverage for each pixel, which lets the passes below treat a row as a plain
    // array.
    QImage image(px, QImage::Format_Alpha8);
    image.fill(0);
    {
        // The painter has its own block so that it has ended before the loops read and write the
        // rows directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        QPainterPath path;
        path.addRoundedRect(QRectF(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin), radius,
                            radius);
        p.fillPath(path, Qt::black);
    }
    // Half the window of one pass, in device pixels. A blur of 20 at ratio 1 gives lround(6.67) =
    // 7, so a pass averages 2 * 7 + 1 = 15 pixels.
    const int box = std::max(1, static_cast<int>(std::lround(blur * dpr / 3)));
    const int w = px.width(), h = px.height();
    // Holds the unblurred copy of the current row or column, since the results are written back in
    // place. Sized for the longer side so that both directions can share it.
    std::vector<int> line(static_cast<std::size_t>(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < w; ++x) line[static_cast<std::size_t>(x)] = row[x];
            int sum = 0;
            // The window around pixel 0. Positions outside the image repeat the edge pixel, so the
            // divisor is the same everywhere.
            for (int x = -box; x <= box; ++x) sum += line[static_cast<std::size_t>(std::clamp(x, 0, w - 1))];
            for (int x = 0; x < w; ++x) {
                row[x] = static_cast<uchar>(sum / (2 * box + 1));
                // Slides the window by one: the pixel entering on the right is added and the one
                // leaving on the left is subtracted. The cost for each pixel therefore doesn't
                // grow with the blur.
                sum += line[static_cast<std::size_t>(std::min(x + box + 1, w - 1))] -
                       line[static_cast<std::size_t>(std::max(x - box, 0))];
            }
        }
        // The same running sum down the columns, on the rows just blurred; together the two
        // directions spread the shape both ways.
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) line[static_cast<std::size_t>(y)] = image.scanLine(y)[x];
            int sum = 0;
            for (int y = -box; y <= box; ++y) sum += line[static_cast<std::size_t>(std::clamp(y, 0, h - 1))];
            for (int y = 0; y < h; ++y) {
                image.scanLine(y)[x] = static_cast<uchar>(sum / (2 * box + 1));
                sum += line[static_cast<std::size_t>(std::min(y + box + 1, h - 1))] -
                       line[static_cast<std::size_t>(std::max(y - box, 0))];
            }
        }
    }
    // Set only after the work in device pixels is done, so that the image is drawn at its logical
    // size.
    image.setDevicePixelRatio(dpr);
    return image;
}

}  // namespace

// MARK: chrome

class ArtHistoryDetailPanelChrome::Shadow : public QWidget {
public:
    explicit Shadow(QWidget* parent) : QWidget(parent) {
        // The shadow reaches beyond the panel, so clicks there must go on to what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    // Room around the panel for the blur to fade out. place() enlarges the widget by this amount
    // and blurredShape() insets the shape by it, so the two cancel and the shape lies exactly
    // behind the panel.
    static constexpr int margin = 40;

protected:
    void paintEvent(QPaintEvent*) override {
        const auto appearance = Style::chrome(UiTheme::instance().colorScheme());
        const qreal dpr = devicePixelRatioF();
        const QString key = QStringLiteral("%1x%2@%3").arg(width()).arg(height()).arg(dpr);
        // Blurring is costly, so the image is kept while the size and pixel ratio stay the same.
        // Moving the panel or a plain repaint reuses it.
        if (key != key_) {
            key_ = key;
            shape_ = blurredShape(size(), margin, Style::panelCornerRadius, appearance.shadowBlur, dpr);
        }
        QPainter p(this);
        p.setOpacity(appearance.shadowOpacity);
        // The alpha image paints in the pen colour: black.
        p.setPen(Qt::black);
        p.drawImage(QPointF(appearance.shadowOffsetX, appearance.shadowOffsetY), shape_);
    }

private:
    QString key_;
    QImage shape_;
};

class ArtHistoryDetailPanelChrome::Border : public QWidget {
public:
    explicit Border(QWidget* parent) : QWidget(parent) {
        // The border covers the whole content, so it has to let clicks through to it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const UiTheme& theme = UiTheme::instance();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme.primary(Style::chrome(theme.colorScheme()).borderOpacity), 1));
        p.setBrush(Qt::NoBrush);
        // A pen of width 1 is centred on its path. Half a pixel of inset keeps the stroke inside
        // the widget, and the radius shrinks by the same half to stay parallel to the outer
        // corner.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Style::panelCornerRadius - 0.5,
                          Style::panelCornerRadius - 0.5);
    }
};

ArtHistoryDetailPanelChrome::ArtHistoryDetailPanelChrome(QWidget* content, QWidget* container)
    : QWidget(container), content_(content), shadow_(new Shadow(container)), border_(new Border(this)) {
    setObjectName(QStringLiteral("artHistory.detail.panel"));
    // The content becomes a child of the panel and is deleted with it. The shadow is a child of
    // the container instead, because the panel's mask would cut it off.
    content_->setParent(this);
    content_->setFixedWidth(static_cast<int>(Style::panelWidth));
    // The border was created before the content was moved in, so without this the content would
    // lie on top of it.
    border_->raise();
    shadow_->stackUnder(this);
    shadow_->hide();
    hide();
    // The animation runs from 0 to 1 in both directions; presented_ decides how its value is read.
    // progress_ is 1 when the panel is fully in place and 0 when it is gone.
    transition_.setStartValue(0.0);
    transition_.setEndValue(1.0);
    transition_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&transition_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        progress_ = presented_ ? t : 1 - t;
        update();
    });
    connect(&transition_, &QVariantAnimation::finished, this, &ArtHistoryDetailPanelChrome::finishTransition);
    connect(&UiTheme::instance(), &UiTheme::changed, this, [this] {
        if (shadow_) shadow_->update();
        border_->update();
    });
}

ArtHistoryDetailPanelChrome::~ArtHistoryDetailPanelChrome() {
    // The shadow belongs to the container; it leaves with the panel.
    delete shadow_.data();
}

QRect ArtHistoryDetailPanelChrome::panelRect() const { return geometry(); }

void ArtHistoryDetailPanelChrome::place(const QRect& containerRect) {
    const int inset = static_cast<int>(Style::panelInset);
    const int width = static_cast<int>(Style::panelWidth);
    // QRect::right() is the last column inside, not the edge: it is 999 for a width of 1000 from
    // 0, hence the + 1. A container lower than two insets gives a height of 0 instead of a
    // negative one.
    const QRect panel(containerRect.right() + 1 - inset - width, containerRect.top() + inset, width,
                      std::max(0, containerRect.height() - 2 * inset));
    setGeometry(panel);
    const int m = Shadow::margin;
    if (!shadow_) return;
    shadow_->setGeometry(panel.adjusted(-m, -m, m, m));
    // Stacked again at each placement, so the shadow follows if the panel has been raised among
    // its siblings.
    shadow_->stackUnder(this);
}

void ArtHistoryDetailPanelChrome::resizeEvent(QResizeEvent* event) {
    content_->setGeometry(rect());
    border_->setGeometry(rect());
    // The mask is built from the current rectangle, so it has to be renewed with each new size.
    applyMask();
    QWidget::resizeEvent(event);
}

void ArtHistoryDetailPanelChrome::applyMask() {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), Style::panelCornerRadius, Style::panelCornerRadius);
    // The mask cuts the child widgets to the rounded shape as well, which painting on the panel
    // alone couldn't do. Clicks in the cut corners miss the panel.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void ArtHistoryDetailPanelChrome::setPresented(bool presented, bool animated) {
    // In a settled state only the visibility is brought into line. While a transition runs, even a
    // request for the same state goes on, so a call without animation can end the movement early.
    if (presented == presented_ && !isTransitioning()) {
        setVisible(presented);
        if (shadow_) shadow_->setVisible(presented);
        return;
    }
    // Stored before the animation starts, because its value handler reads presented_ to know the
    // direction.
    presented_ = presented;
    // Stopping early doesn't emit finished, so finishTransition() isn't run for the movement that
    // was cut off.
    transition_.stop();
    if (!animated) {
        progress_ = presented ? 1 : 0;
        finishTransition();
        return;
    }
    // The content is drawn from a capture while it moves.
    show();
    // An interrupted transition leaves the content hidden, so it is shown again before it is
    // captured.
    content_->show();
    capture_ = content_->grab();
    // From here until finishTransition() the panel shows only the capture, drawn by paintEvent().
    // Content, border and shadow stay out of sight, so none of them stands still while the picture
    // moves.
    content_->hide();
    border_->hide();
    if (shadow_) shadow_->hide();
    // Set by hand so that a paint before the first animation value already shows the starting
    // state.
    progress_ = presented ? 0 : 1;
    transition_.setDuration(presented ? 200 : 140);
    transition_.start();
}

// Reached from the finished signal and straight from setPresented(). Dropping the capture turns
// paintEvent() off. Content and border are made visible even when the panel is being hidden, which
// leaves them ready for the next time it is shown.
void ArtHistoryDetailPanelChrome::finishTransition() {
    capture_ = QPixmap();
    content_->setVisible(true);
    border_->setVisible(true);
    setVisible(presented_);
    if (shadow_) shadow_->setVisible(presented_);
    update();
}

void ArtHistoryDetailPanelChrome::paintEvent(QPaintEvent*) {
    if (capture_.isNull()) return;
    QPainter p(this);
    p.setOpacity(progress_);
    // At a progress of 0.25 the capture has a quarter of its opacity and is moved right by three
    // quarters of the panel width plus inset. The panel clips it, so it appears to enter from the
    // panel's right side.
    p.drawPixmap(QPointF((1 - progress_) * (Style::panelWidth + Style::panelInset), 0), capture_);
}

// MARK: corner button

ArtHistoryDetailCornerButton::ArtHistoryDetailCornerButton(const QString& systemImage, const QString& label,
                                                           std::function<void()> action, QWidget* parent)
    : HoverButton(parent) {
    setShape(ControlHighlightShape::circle());
    setTreatment(ControlHighlightTreatment::wash);
    setScalesOnPress(true);
    setSymbol(systemImage, 12);
    setFixedContentSize(QSize(static_cast<int>(Style::cornerButtonFrame), static_cast<int>(Style::cornerButtonFrame)));
    setLabel(label);
    setContentPainter([](QPainter& p, const QRectF& r, const HoverButton& button) {
        const UiTheme& theme = UiTheme::instance();
        const auto appearance = Style::cornerButton(theme.colorScheme());
        const double d = Style::cornerButtonCircle;
        const QRectF disc(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
        // A soft shadow: a few widening rings of falling opacity.
        p.setPen(Qt::NoPen);
        // Drawn from the widest to the narrowest. With a shadow radius of 6 the rings grow by 3, 2
        // and 1 points and take a quarter, a third and a half of the shadow opacity. They overlap,
        // so the shade is darkest next to the disc.
        for (int i = 3; i >= 1; --i) {
            const double grow = appearance.shadowRadius * i / 6.0;
            p.setBrush(QColor(0, 0, 0, static_cast<int>(255 * appearance.shadowOpacity / (i + 1))));
            p.drawEllipse(disc.adjusted(-grow, -grow, grow, grow).translated(0, appearance.shadowOffsetY));
        }
        p.setBrush(materialColor());
        p.drawEllipse(disc);
        QFont font;
        const QColor ink = theme.primary();
        // Half of the symbol size of 12 is taken off each coordinate, which centres the symbol in
        // the disc.
        drawSymbol(p, button.symbol(), 12, r.center() - QPointF(6, 6), ink, button.devicePixelRatioF());
    });
    // An empty action is accepted, and the click then does nothing. The row, the link and the
    // prominent button below follow the same rule.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

// The button shows only a symbol, so its wording has to reach the user through the tooltip and the
// accessible name.
void ArtHistoryDetailCornerButton::setLabel(const QString& label) {
    setToolTip(label);
    setAccessibleName(label);
}

// MARK: captions

ArtHistoryDetailCaption::ArtHistoryDetailCaption(Kind kind, const QString& title, const QString& systemImage,
                                                 QWidget* parent)
    : QWidget(parent), kind_(kind), title_(title), symbol_(systemImage) {
    setAccessibleName(title);
    // The width may shrink below the hint but not grow past it; paintEvent() shortens the text
    // when there is less room.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
}

// Used for measuring and for drawing, so both see the same font. The return after the switch
// covers a value outside the listed kinds.
QFont ArtHistoryDetailCaption::captionFont() const {
    switch (kind_) {
    case Kind::year: return monospaced(10, QFont::DemiBold);
    case Kind::kind: return weighted(10, QFont::Bold);
    case Kind::sectionHeader: return weighted(11, QFont::Bold);
    case Kind::infoTag: return weighted(9, QFont::Medium);
    }
    return UiTheme::font(10);
}

// Capitals are usually wider, so the hint and the painter both have to use this text. The
// accessible name keeps the title as it was given.
QString ArtHistoryDetailCaption::shownText() const { return kind_ == Kind::kind ? title_.toUpper() : title_; }

QSize ArtHistoryDetailCaption::sizeHint() const {
    const QFont font = captionFont();
    // Measured on this widget, as it draws: a measure of the default device
    // can come out narrower and elide a text that has room.
    const QFontMetricsF fm(font, this);
    double width = std::ceil(fm.horizontalAdvance(shownText())) + 1;
    if (!symbol_.isEmpty()) width += IconRegistry::sizeForFont(font.pixelSize()) + 4;
    // The 16 are the 8 points that paintEvent() takes off at each end of the pill. Tags have a
    // fixed height, while the other kinds take theirs from the font.
    if (kind_ == Kind::infoTag) return QSize(static_cast<int>(width) + 16, static_cast<int>(Style::linkHeight));
    return QSize(static_cast<int>(width), static_cast<int>(std::ceil(fm.height())));
}

void ArtHistoryDetailCaption::paintEvent(QPaintEvent*) {
    const UiTheme& theme = UiTheme::instance();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = captionFont();
    QRectF r(rect());
    if (kind_ == Kind::infoTag) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme.primary(Style::tagFillOpacity));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        r.adjust(8, 0, -8, 0);
    }
    const QColor ink = theme.secondary();
    if (!symbol_.isEmpty()) {
        const int size = IconRegistry::sizeForFont(font.pixelSize());
        drawSymbol(p, symbol_, size, QPointF(r.left(), r.center().y() - size / 2.0), ink, devicePixelRatioF());
        r.setLeft(r.left() + size + 4);
    }
    p.setFont(font);
    p.setPen(ink);
    // The extra half point absorbs rounding, so text that just fits isn't shortened.
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font, this).elidedText(shownText(), Qt::ElideRight, r.width() + 0.5));
}

// This and the next two functions differ only in the kind they pass; a year label has no symbol.
// Qt's parent ownership applies to the result.
ArtHistoryDetailCaption* makeArtHistoryDetailYearLabel(const QString& text, QWidget* parent) {
    return new ArtHistoryDetailCaption(ArtHistoryDetailCaption::Kind::year, text, {}, parent);
}

ArtHistoryDetailCaption* makeArtHistoryDetailKindLabel(const QString& title, const QString& systemImage,
                                                       QWidget* parent) {
    return new ArtHistoryDetailCaption(ArtHistoryDetailCaption::Kind::kind, title, systemImage, parent);
}

ArtHistoryDetailCaption* makeArtHistoryInfoTag(const QString& title, const QString& systemImage, QWidget* parent) {
    return new ArtHistoryDetailCaption(ArtHistoryDetailCaption::Kind::infoTag, title, systemImage, parent);
}

// MARK: section

ArtHistoryDetailSection::ArtHistoryDetailSection(const QString& title, const QString& systemImage, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    layout_->addWidget(
        new ArtHistoryDetailCaption(ArtHistoryDetailCaption::Kind::sectionHeader, title, systemImage, this), 0,
        Qt::AlignLeft);
}

// Widgets are stacked below the header in the order of the calls.
void ArtHistoryDetailSection::addContent(QWidget* widget) { layout_->addWidget(widget); }

// MARK: row

namespace {
QFont rowTitleFont() { return weighted(11, QFont::Medium); }
QFont rowSubtitleFont() { return weighted(9, QFont::Medium); }
constexpr double chevronSize = 9;
}  // namespace

ArtHistoryDetailRow::ArtHistoryDetailRow(Content content, QWidget* leading, std::function<void()> action,
                                         QWidget* parent)
    : HoverButton(parent), content_(std::move(content)), leading_(leading) {
    setShape(ControlHighlightShape::roundedRectangle(Style::rowCornerRadius));
    setTreatment(ControlHighlightTreatment::wash);
    setScalesOnPress(true);
    if (leading_) {
        leading_->setParent(this);
        // Clicks on the leading view must reach the row, which is the actual button.
        leading_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const std::optional<std::string> subtitle =
        content_.subtitle ? std::optional<std::string>(content_.subtitle->toStdString()) : std::nullopt;
    setToolTip(QString::fromStdString(Style::rowTooltip(content_.title.toStdString(), subtitle)));
    setAccessibleName(content_.subtitle ? content_.title + QStringLiteral(", ") + *content_.subtitle : content_.title);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The text wraps, so the height depends on the width; layouts then ask heightForWidth() for
    // the real width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setContentPainter([this](QPainter& p, const QRectF& r, const HoverButton&) { paintContent(p, r); });
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

// The single source for the row's wrapping, height and positions. The height query, the placing of
// the leading view and the painter all call it, so they agree as long as they pass the same width.
// Nothing is cached: the text is wrapped again at each call.
ArtHistoryDetailRow::Geometry ArtHistoryDetailRow::geometryFor(int width) const {
    Geometry g;
    const Style::RowLayout rules = Style::rowLayout(content_.subtitle.has_value(), content_.centersLeading);
    // The larger of hint and minimum in each direction. Without a leading view this is an invalid
    // size with height -1, which the max() for stackBottom discards.
    const QSize leadingSize = leading_ ? leading_->sizeHint().expandedTo(leading_->minimumSize()) : QSize();
    double textLeft = rules.horizontalPadding;
    if (leading_) textLeft += leadingSize.width() + Style::rowSpacing;
    double textRight = width - rules.horizontalPadding;
    // The chevron's room comes off the text width before wrapping, so the lines never run under
    // it.
    if (content_.showsChevron) textRight -= chevronSize + Style::rowSpacing;
    // At least 1, so that a very narrow row still passes a positive width to the wrapping.
    const int textWidth = std::max(1, static_cast<int>(textRight - textLeft));
    const QFontMetricsF titleMetrics(rowTitleFont());
    const QFontMetricsF subtitleMetrics(rowSubtitleFont());
    g.title = WrappedText::lines(content_.title, rowTitleFont(), textWidth, Style::rowMaximumLines);
    double textHeight = g.title.size() * titleMetrics.lineSpacing();
    if (content_.subtitle) {
        g.subtitle = WrappedText::lines(*content_.subtitle, rowSubtitleFont(), textWidth, Style::rowMaximumLines);
        textHeight += Style::rowTextSpacing + g.subtitle.size() * subtitleMetrics.lineSpacing();
    }
    // The stack: text from 0; the leading view centred on it or standing on
    // the title's first baseline.
    double leadingTop = 0;
    if (leading_) {
        // In the second case the view's lower edge stands on the first baseline: an ascent of 10
        // and a height of 24 put its top at -14, above the text.
        leadingTop = rules.centresLeading ? (textHeight - leadingSize.height()) / 2
                                          : titleMetrics.ascent() - leadingSize.height();
    }
    const double stackTop = std::min(0.0, leadingTop);
    const double stackBottom = std::max(textHeight, leadingTop + leadingSize.height());
    const double stackHeight = stackBottom - stackTop;
    g.height = static_cast<int>(std::ceil(std::max(Style::rowMinimumHeight, stackHeight + 2 * rules.verticalPadding)));
    // Moves the stack from its own coordinates into the row. Text 30 high with a centred view of
    // 40 gives a leadingTop of -5 and a stack of 40. In a row of 56 the origin is 8 + 5 = 13, so
    // the text starts at 13 and the view at 8.
    const double origin = (g.height - stackHeight) / 2 - stackTop;
    g.titleRect = QRectF(textLeft, origin, textWidth, g.title.size() * titleMetrics.lineSpacing());
    if (content_.subtitle)
        g.subtitleRect = QRectF(textLeft, g.titleRect.bottom() + Style::rowTextSpacing, textWidth,
                                g.subtitle.size() * subtitleMetrics.lineSpacing());
    if (leading_)
        g.leading = QRect(static_cast<int>(rules.horizontalPadding), static_cast<int>(std::lround(origin + leadingTop)),
                          leadingSize.width(), leadingSize.height());
    return g;
}

QStringList ArtHistoryDetailRow::titleLines() const { return geometryFor(width()).title; }
QStringList ArtHistoryDetailRow::subtitleLines() const { return geometryFor(width()).subtitle; }

int ArtHistoryDetailRow::heightForWidth(int width) const { return geometryFor(width).height; }

QSize ArtHistoryDetailRow::sizeHint() const {
    // A hint for a row a little narrower than the panel. Where a layout gives another width,
    // heightForWidth() supplies the matching height.
    const int width = static_cast<int>(Style::panelWidth) - 32;
    return QSize(width, heightForWidth(width));
}

QSize ArtHistoryDetailRow::minimumSizeHint() const { return QSize(80, static_cast<int>(Style::rowMinimumHeight)); }

void ArtHistoryDetailRow::resizeEvent(QResizeEvent* event) {
    // The leading view is a real child widget, not painted by the row, so it has to be moved
    // whenever wrapping changes the geometry.
    if (leading_) leading_->setGeometry(geometryFor(width()).leading);
    HoverButton::resizeEvent(event);
}

void ArtHistoryDetailRow::paintContent(QPainter& p, const QRectF& r) {
    const UiTheme& theme = UiTheme::instance();
    p.setPen(Qt::NoPen);
    p.setBrush(theme.primary(Style::rowFillOpacity));
    p.drawRoundedRect(r, Style::rowCornerRadius, Style::rowCornerRadius);
    const Geometry g = geometryFor(width());
    const QFontMetricsF titleMetrics(rowTitleFont());
    p.setFont(rowTitleFont());
    p.setPen(theme.primary());
    double y = g.titleRect.top();
    for (const QString& line : g.title) {
        // drawText() at a point expects the baseline, so the ascent is added to the top of the
        // line.
        p.drawText(QPointF(g.titleRect.left(), y + titleMetrics.ascent()), line);
        y += titleMetrics.lineSpacing();
    }
    if (content_.subtitle) {
        const QFontMetricsF subtitleMetrics(rowSubtitleFont());
        p.setFont(rowSubtitleFont());
        p.setPen(theme.secondary());
        // Starts again from the subtitle's own rectangle, which already includes the gap after the
        // title.
        y = g.subtitleRect.top();
        for (const QString& line : g.subtitle) {
            p.drawText(QPointF(g.subtitleRect.left(), y + subtitleMetrics.ascent()), line);
            y += subtitleMetrics.lineSpacing();
        }
    }
    if (content_.showsChevron) {
        const QPointF at(r.right() - 8 - chevronSize, r.center().y() - chevronSize / 2);
        drawSymbol(p, QStringLiteral("chevron.right"), chevronSize, at, theme.primary(ThemeColors::tertiaryOpacity),
                   devicePixelRatioF());
    }
}

// MARK: information link

namespace {
QFont linkFont() { return weighted(9, QFont::DemiBold); }
constexpr double linkChevron = 7;
}  // namespace

ArtHistoryInfoLink::ArtHistoryInfoLink(const QString& title, const QString& systemImage, const QString& help,
                                       std::function<void()> action, QWidget* parent)
    : HoverButton(parent), title_(title), symbol_(systemImage) {
    setShape(ControlHighlightShape::capsule());
    setTreatment(ControlHighlightTreatment::wash);
    setScalesOnPress(true);
    setToolTip(help);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(Style::linkHitHeight));
    setContentPainter([this](QPainter& p, const QRectF&, const HoverButton&) {
        const UiTheme& theme = UiTheme::instance();
        // The plate can be lower than the widget, so the contents are centred on the plate and not
        // on the rectangle passed in.
        const QRectF plate = plateRect();
        p.setPen(Qt::NoPen);
        p.setBrush(theme.primary(Style::tagFillOpacity));
        p.drawRoundedRect(plate, plate.height() / 2, plate.height() / 2);
        const QFont font = linkFont();
        const int icon = IconRegistry::sizeForFont(font.pixelSize());
        double x = plate.left() + 8;
        const QColor ink = theme.secondary();
        if (!symbol_.isEmpty()) {
            drawSymbol(p, symbol_, icon, QPointF(x, plate.center().y() - icon / 2.0), ink, devicePixelRatioF());
            x += icon + 4;
        }
        p.setFont(font);
        p.setPen(ink);
        const QFontMetricsF fm(font);
        // Centres the text by its baseline: with an ascent of 9 and a descent of 3 the baseline
        // lies 3 below the middle, leaving 6 above and 6 below.
        p.drawText(QPointF(x, plate.center().y() + (fm.ascent() - fm.descent()) / 2), title_);
        x += fm.horizontalAdvance(title_) + 4;
        drawSymbol(p, QStringLiteral("chevron.right"), linkChevron, QPointF(x, plate.center().y() - linkChevron / 2),
                   ink, devicePixelRatioF());
    });
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

QSize ArtHistoryInfoLink::sizeHint() const {
    const QFont font = linkFont();
    // Repeats the painter's steps: 8 at each end, the text, a gap of 4 and the chevron, plus icon
    // and gap if there is one. Text of 50 and an icon of 12 give 16 + 50 + 4 + 7 + 12 + 4 = 93.
    // The width policy is fixed, so a missing term here would cut off the chevron.
    int width = 16 + QFontMetrics(font).horizontalAdvance(title_) + 4 + static_cast<int>(linkChevron);
    if (!symbol_.isEmpty()) width += IconRegistry::sizeForFont(font.pixelSize()) + 4;
    return QSize(width, static_cast<int>(Style::linkHitHeight));
}

QRectF ArtHistoryInfoLink::plateRect() const {
    const double top = (height() - Style::linkHeight) / 2;
    return QRectF(0, top, width(), Style::linkHeight);
}

// The whole widget counts as the button, including any part outside the visible plate.
bool ArtHistoryInfoLink::hitButton(const QPoint& pos) const { return rect().contains(pos); }

// MARK: prominent button

namespace {
QFont prominentFont() { return weighted(11, QFont::DemiBold); }
constexpr double prominentSymbol = 10;
}  // namespace

ArtHistoryDetailProminentButton::ArtHistoryDetailProminentButton(const QString& title,
                                                                 std::optional<QString> leadingSystemImage,
                                                                 std::optional<QString> trailingSystemImage,
                                                                 std::function<void()> action, QWidget* parent)
    : HoverButton(parent), leading_(std::move(leadingSystemImage)), trailing_(std::move(trailingSystemImage)) {
    // The title is kept as the button's own text, which the painter and sizeHint() read back, so a
    // later setText() changes both. The accessible name set below would not follow.
    setText(title);
    setShape(ControlHighlightShape::roundedRectangle(Style::prominentCornerRadius));
    setTreatment(ControlHighlightTreatment::opaqueFill);
    setScalesOnPress(true);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(Style::prominentHeight));
    setContentPainter([this](QPainter& p, const QRectF& r, const HoverButton&) {
        p.setPen(Qt::NoPen);
        p.setBrush(fillColor());
        p.drawRoundedRect(r, Style::prominentCornerRadius, Style::prominentCornerRadius);
        const QFont font = prominentFont();
        const QFontMetricsF fm(font);
        // The full width is summed first so that symbols and text are centred as one group. Text
        // of 60 with both symbols makes 60 + 18 + 18 = 96, so drawing starts 48 left of the
        // middle.
        double width = fm.horizontalAdvance(text());
        if (leading_) width += prominentSymbol + 8;
        if (trailing_) width += prominentSymbol + 8;
        double x = r.center().x() - width / 2;
        const QColor white(255, 255, 255);
        const double symbolTop = r.center().y() - prominentSymbol / 2;
        if (leading_) {
            drawSymbol(p, *leading_, prominentSymbol, QPointF(x, symbolTop), white, devicePixelRatioF());
            x += prominentSymbol + 8;
        }
        p.setFont(font);
        p.setPen(white);
        p.drawText(QPointF(x, r.center().y() + (fm.ascent() - fm.descent()) / 2), text());
        x += fm.horizontalAdvance(text()) + 8;
        if (trailing_) drawSymbol(p, *trailing_, prominentSymbol, QPointF(x, symbolTop), white, devicePixelRatioF());
    });
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

QColor ArtHistoryDetailProminentButton::fillColor() const {
    // The enabled state is read at each paint. The accent's own alpha is scaled, not replaced.
    return withAlpha(UiTheme::instance().accent(), isEnabled() ? 1.0 : Style::prominentDisabledOpacity);
}

QSize ArtHistoryDetailProminentButton::sizeHint() const {
    const QFontMetrics fm(prominentFont());
    // The painter's sum plus the padding at both ends; symbols count only when they are present.
    int width = fm.horizontalAdvance(text()) + 2 * static_cast<int>(Style::prominentPadding);
    if (leading_) width += static_cast<int>(prominentSymbol) + 8;
    if (trailing_) width += static_cast<int>(prominentSymbol) + 8;
    return QSize(width, static_cast<int>(Style::prominentHeight));
}

// MARK: hero

class ArtHistoryDetailHeroPicture::Overlay : public QWidget {
public:
    // The hero is also the parent, so the pointer stays valid for as long as the overlay exists.
    Overlay(ArtHistoryDetailHeroPicture* hero) : QWidget(hero), hero_(hero) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, withAlpha(hero_->content_.background, 0));
        // The stops blend the lower layers into the background colour from top to bottom; their
        // positions are fractions of the height.
        for (const Style::FadeStop& stop : Style::heroFadeStops)
            fade.setColorAt(stop.position, withAlpha(hero_->content_.background, stop.opacity));
        p.fillRect(rect(), fade);
        // Without a cue the overlay is only the fade.
        if (!hero_->showsCue()) return;
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF cue = hero_->cueRect();
        p.setPen(Qt::NoPen);
        p.setBrush(materialColor());
        p.drawRoundedRect(cue, cue.height() / 2, cue.height() / 2);
        const QFont font = weighted(11, QFont::DemiBold);
        const int icon = IconRegistry::sizeForFont(font.pixelSize());
        const QColor ink = UiTheme::instance().primary();
        drawSymbol(p, QStringLiteral("arrow.up.left.and.arrow.down.right"), icon,
                   QPointF(cue.left() + 8, cue.center().y() - icon / 2.0), ink, devicePixelRatioF());
        p.setFont(font);
        p.setPen(ink);
        const QFontMetricsF fm(font);
        // These offsets, 8, icon and 4, are the ones cueRect() adds up for its width, with 8 more
        // at the right end.
        p.drawText(QPointF(cue.left() + 8 + icon + 4, cue.center().y() + (fm.ascent() - fm.descent()) / 2),
                   hero_->content_.openTitle);
    }

private:
    ArtHistoryDetailHeroPicture* hero_;
};

ArtHistoryDetailHeroPicture::ArtHistoryDetailHeroPicture(Content content, QWidget* picture, QWidget* parent)
    : HoverButton(parent), content_(std::move(content)), picture_(picture) {
    setShape(ControlHighlightShape::roundedRectangle(0));
    setTreatment(ControlHighlightTreatment::opaqueFill);
    setScalesOnPress(false);
    setFixedSize(static_cast<int>(Style::panelWidth), static_cast<int>(std::lround(content_.height)));
    if (picture_) {
        picture_->setParent(this);
        picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Created after the picture has been moved in, so it lies above it. Both get their geometry by
    // hand below, because the fixed size was set before the overlay existed.
    overlay_ = new Overlay(this);
    if (picture_) picture_->setGeometry(rect());
    overlay_->setGeometry(rect());
    if (content_.open) {
        setToolTip(content_.openTitle);
        const std::optional<std::string> work =
            content_.workTitle ? std::optional<std::string>(content_.workTitle->toStdString()) : std::nullopt;
        setAccessibleName(QString::fromStdString(Style::heroAccessibleName(content_.openTitle.toStdString(), work)));
        setAccessibleDescription(content_.openTitle);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (content_.open) content_.open();
        });
    } else {
        // Without an action the picture is mere decoration: clicks pass through, it can't take the
        // focus, and assistive technology doesn't see it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        AccessibilityHidden::setHidden(this, true);
    }
    // Deliberately empty, because the picture and the overlay are children that draw themselves.
    setContentPainter([](QPainter&, const QRectF&, const HoverButton&) {});
}

QRectF ArtHistoryDetailHeroPicture::cueRect() const {
    if (!showsCue()) return {};
    const QFont font = weighted(11, QFont::DemiBold);
    const double width = 8 + IconRegistry::sizeForFont(font.pixelSize()) + 4 +
                         QFontMetricsF(font).horizontalAdvance(content_.openTitle) + 8;
    // Anchored to the lower right corner, so a longer title grows to the left. Text of 100 and an
    // icon of 14 give a width of 8 + 14 + 4 + 100 + 8 = 134.
    return QRectF(this->width() - Style::heroCueInset - width, height() - Style::heroCueInset - Style::heroCueHeight,
                  width, Style::heroCueHeight);
}

void ArtHistoryDetailHeroPicture::resizeEvent(QResizeEvent* event) {
    if (picture_) picture_->setGeometry(rect());
    overlay_->setGeometry(rect());
    // Keeps the fade and the cue above the picture even if the stacking has changed since
    // construction.
    overlay_->raise();
    HoverButton::resizeEvent(event);
}

}  // namespace ovra
