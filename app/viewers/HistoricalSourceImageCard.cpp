/*
 * Builds a card around one historical source image, and a bare thumbnail of an artwork. In both
 * classes setOnScreen starts and stops the load: it creates a stop source and hands its token to
 * an ArtworkImageLoader, whose phaseChanged signal runs refresh, and refresh shows or hides the
 * spinner and schedules a repaint. The paint code then picks the image, a failure icon or nothing
 * from the loader's current phase. Clicking the card's image runs openInspector, which presents a
 * larger view in the window's SheetHost and passes along the image loaded so far. The card keeps
 * guarded pointers to that view and its host, so its destructor can take the view down.
 */
#include "viewers/HistoricalSourceImageCard.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/model/ArtworkLoadingPalette.hpp"
#include "localization/L10n.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "state/LanguageState.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/KeyRouter.hpp"
#include "ui/SheetHost.hpp"
#include "ui/UiTheme.hpp"
#include "viewers/HistoricalImageInspectionView.hpp"
#include "ui/ActivitySpinner.hpp"
#include "viewers/ViewerSheet.hpp"
#include "viewers/model/HistoricalCardGeometry.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

// Idle counts as loading, so the spinner already shows between construction and the first request.
bool isLoading(const ArtworkImageLoader& loader) {
    return loader.phase() == ArtworkImageLoader::Phase::idle || loader.phase() == ArtworkImageLoader::Phase::loading;
}

// The source link: publisher, credit line and an arrow, clickable all over.
class SourceRow : public HoverButton {
public:
    SourceRow(const QString& publisher, const QString& credit, QWidget* parent) : HoverButton(parent) {
        setShape(ControlHighlightShape::roundedRectangle(6));
        setTreatment(ControlHighlightTreatment::wash);
        setCursor(Qt::PointingHandCursor);
        // The child labels and the arrow draw the row, so the content painter given to the button
        // has nothing to paint.
        setContentPainter([](QPainter&, const QRectF&, const HoverButton&) {});
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(8);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(4);
        const UiTheme& theme = UiTheme::instance();
        QFont f = UiTheme::font(TextStyle::caption);
        f.setWeight(QFont::DemiBold);
        auto* p = ViewerWidgets::label(publisher, f, theme.primary(), this);
        auto* c = ViewerWidgets::label(credit, UiTheme::font(10), theme.secondary(), this);
        c->setObjectName(QStringLiteral("credit"));
        // Mouse events pass through the labels to the button beneath, so the row reacts as one
        // target.
        for (QLabel* l : {p, c}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(p);
        texts->addWidget(c);
        row->addLayout(texts, 1);
        row->addSpacing(8);
        auto* arrow = new QLabel(this);
        arrow->setPixmap(IconRegistry::pixmap(QStringLiteral("arrow.up.right"), 10, theme.secondary(), 2));
        arrow->setFixedSize(10, 10);
        // The pixmap is requested with a fixed ratio of 2, and scaling the contents fits it to the
        // 10 by 10 label whatever its pixel size.
        arrow->setScaledContents(true);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(arrow, 0, Qt::AlignTop);
        setMinimumHeight(32);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    // A box layout answers -1 when nothing in it depends on the width; the maximum turns that into
    // 32, the same floor as the minimum height.
    int heightForWidth(int w) const override { return std::max(32, layout()->heightForWidth(w)); }
};

}  // namespace

// Titles, caption, licence and tooltips are resolved once, in the language current at
// construction; the load description is looked up again at each refresh. The closing refresh needs
// the loader, spinner and image button, so it must stay after all three are created. No load
// starts here: that waits for setOnScreen.
HistoricalSourceImageCard::HistoricalSourceImageCard(const LanguageState& shownLanguage,
                                                     HistoricalSourceImageProviding* images,
                                                     const HistoricalSourceImage& sourceImage,
                                                     const QString& identifier, QWidget* parent)
    : QWidget(parent),
      shownLanguage_(shownLanguage),
      images_(images),
      sourceImage_(sourceImage),
      identifier_(identifier) {
    setObjectName(identifier);
    const AppLanguage language = shownLanguage_.language();
    const UiTheme& theme = UiTheme::instance();
    loader_ = new ArtworkImageLoader(this);
    connect(loader_, &ArtworkImageLoader::phaseChanged, this, &HistoricalSourceImageCard::refresh);
    spinner_ = new ActivitySpinner(16, theme.secondary(), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    image_ = new HoverButton(this);
    image_->setObjectName(identifier + QStringLiteral(".image"));
    image_->setShape(ControlHighlightShape::roundedRectangle(10));
    image_->setTreatment(ControlHighlightTreatment::opaqueFill);
    image_->setCursor(Qt::PointingHandCursor);
    image_->setAccessibleName(qs(sourceImage_.title.resolved(language)));
    image_->setToolTip(qs(localized(ViewerText::enlargeDocument, language)));
    // The dimensions come from the source record, not from the loaded bitmap, so the area has its
    // final shape before any pixels arrive.
    const std::int64_t w = sourceImage_.imageWidth, h = sourceImage_.imageHeight;
    image_->setContentPainter([this, w, h](QPainter& p, const QRectF& r, const HoverButton&) {
        p.setRenderHint(QPainter::Antialiasing);
        const auto area = HistoricalCardGeometry::imageArea(w, h, r.width());
        // The box is centred across the button and starts at its top. The clip below spans the
        // full button width instead, so the rounded corners sit at the button's edges even where
        // the box is narrower.
        const QRectF box(r.center().x() - area.width / 2, r.top(), area.width, area.height);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(r.left(), r.top(), r.width(), area.height), 8, 8);
        p.save();
        p.setClipPath(clip);
        switch (loader_->phase()) {
        case ArtworkImageLoader::Phase::loaded: {
            const QImage& img = loader_->image();
            // Fits the whole bitmap into the box without distortion, in case its proportions
            // differ from the recorded ones. A 1000 by 500 bitmap in a 300 by 200 box becomes 300
            // by 150, with 25 units left above and below.
            const QSizeF fitted = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), img);
            break;
        }
        case ArtworkImageLoader::Phase::failed: {
            const QPixmap pm = IconRegistry::pixmap(QStringLiteral("photo.badge.exclamationmark"), 22,
                                                    UiTheme::instance().secondary(), p.device()->devicePixelRatioF());
            // The target is in logical units and the source rectangle in pixmap pixels, so the
            // icon stays 22 units wide at any device pixel ratio.
            p.drawPixmap(QRectF(box.center() - QPointF(11, 11), QSizeF(22, 22)), pm, QRectF(pm.rect()));
            break;
        }
        default: break;  // the spinner turns over it
        }
        // Drops the rounded clip before the border and badge are drawn, so the clip cannot shave
        // the border's outer edge.
        p.restore();
        p.setPen(QPen(UiTheme::instance().primary(0.1), 1));
        p.setBrush(Qt::NoBrush);
        // The one-unit pen is centred on its path; insetting by half a unit keeps the whole stroke
        // inside the area.
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), area.height).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // The enlarge badge at the bottom-trailing corner.
        const QRectF badge(r.left() + r.width() - 8 - 44, r.top() + area.height - 8 - 44, 44, 44);
        // For a 300 by 200 area at the origin, the badge spans 248 to 292 across and 148 to 192
        // down, which leaves 8 units to the right and bottom edges.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, int(0.65 * 255)));
        p.drawEllipse(badge);
        const QPixmap pm = IconRegistry::pixmap(QStringLiteral("arrow.up.left.and.arrow.down.right"), 16, Qt::white,
                                                p.device()->devicePixelRatioF());
        p.drawPixmap(QRectF(badge.center() - QPointF(8, 8), QSizeF(16, 16)), pm, QRectF(pm.rect()));
    });
    connect(image_, &QAbstractButton::clicked, this, &HistoricalSourceImageCard::openInspector);
    column->addWidget(image_);

    QFont titleFont = UiTheme::font(TextStyle::subheadline);
    titleFont.setWeight(QFont::DemiBold);
    auto* title = ViewerWidgets::label(qs(sourceImage_.title.resolved(language)), titleFont, theme.primary(), this);
    title->setObjectName(identifier + QStringLiteral(".title"));
    column->addWidget(title);
    auto* caption = ViewerWidgets::label(qs(sourceImage_.caption.resolved(language)), UiTheme::font(10),
                                         theme.secondary(), this, true, true);
    caption->setObjectName(identifier + QStringLiteral(".caption"));
    column->addWidget(caption);
    const QString licence = L10n(language).historicalImageLicense(sourceImage_.license);
    auto* source = new SourceRow(qs(sourceImage_.sourcePublisher),
                                 qs(sourceImage_.attribution) + QStringLiteral(" · ") + licence, this);
    source->setObjectName(identifier + QStringLiteral(".source"));
    source->setAccessibleName(qs(localized(ViewerText::openImageSource, language)));
    source->setAccessibleDescription(qs(sourceImage_.sourcePublisher) + QStringLiteral(". ") +
                                     qs(sourceImage_.attribution) + QStringLiteral(". ") + licence);
    // The click handler below captures this string by value, since it runs long after the
    // constructor's locals are gone.
    const QString url = qs(sourceImage_.sourcePageURL.text());
    source->setToolTip(url);
    // Only web pages are handed to the desktop.
    connect(source, &QAbstractButton::clicked, this, [url] { ExternalLink::open(url); });
    column->addWidget(source);
    refresh();
}

// Stops a running load first, then dismisses the inspector if it still exists. The cast from
// QObject matters during window teardown: once the SheetHost part of the host has been destroyed,
// qobject_cast yields null and dismiss is not called on it.
HistoricalSourceImageCard::~HistoricalSourceImageCard() {
    if (task_) task_->request_stop();
    // The inspector goes with the card that opened it.
    if (auto* host = qobject_cast<SheetHost*>(host_.data()); host && inspector_) host->dismiss(inspector_);
}

void HistoricalSourceImageCard::resizeEvent(QResizeEvent*) {
    // 32 is the layout's left and right margins of 16 each, so a 400-unit card leaves 368 for the
    // image. The image height depends on the width alone; the resize that follows from setting it
    // therefore computes the same height again and settles. Rounding up keeps a fractional last
    // row from being cut off.
    const int inner = std::max(0, width() - 32);
    image_->setFixedHeight(int(
        std::ceil(HistoricalCardGeometry::imageArea(sourceImage_.imageWidth, sourceImage_.imageHeight, inner).height)));
    refresh();
}

// Acts on changes only; repeating the current state does nothing. Leaving the screen requests a
// stop and drops the stop source. Coming back needs a new one, because a stop request cannot be
// withdrawn. With a null provider the card still counts as on screen, but nothing is requested.
void HistoricalSourceImageCard::setOnScreen(bool onScreen) {
    if (onScreen == onScreen_) return;
    onScreen_ = onScreen;
    if (!onScreen) {
        if (task_) task_->request_stop();
        task_.reset();
        return;
    }
    HistoricalSourceImageProviding* provider = images_;
    if (!provider) return;
    task_.emplace();
    loader_->loadHistoricalSourceImage(sourceImage_, 1280, ImageLoadPriority::visibleThumbnail, *provider,
                                       task_->get_token());
}

QString HistoricalSourceImageCard::imageLoadAccessibilityValue() const {
    const AppLanguage l = shownLanguage_.language();
    switch (loader_->phase()) {
    case ArtworkImageLoader::Phase::loaded: return qs(localized(ViewerText::historicalImageLoaded, l));
    case ArtworkImageLoader::Phase::failed: return qs(localized(ViewerText::historicalImageUnavailable, l));
    // Idle falls in here too, matching isLoading, so the spoken state agrees with the spinner.
    default: return qs(localized(ViewerText::historicalImageLoading, l));
    }
}

// Runs at the end of the constructor, on each phase change and on each resize, so it must give the
// same result when repeated.
void HistoricalSourceImageCard::refresh() {
    image_->setAccessibleDescription(imageLoadAccessibilityValue());
    spinner_->setVisible(isLoading(*loader_));
    const auto area =
        HistoricalCardGeometry::imageArea(sourceImage_.imageWidth, sourceImage_.imageHeight, std::max(0, width() - 32));
    // The spinner is a child of the card, not of the image button, so the 16-unit margin is added
    // to both coordinates. With a card 432 wide, an image area 300 high and a 16-unit spinner, it
    // lands at x = 16 + 200 - 8 = 208 and y = 16 + 150 - 8 = 158.
    spinner_->move(int(16 + std::max(0, width() - 32) / 2.0 - spinner_->width() / 2.0),
                   int(16 + area.height / 2 - spinner_->height() / 2.0));
    // The image button was created after the spinner and would otherwise be stacked above it.
    spinner_->raise();
    image_->update();
}

HistoricalImageInspectionView* HistoricalSourceImageCard::inspector() const { return inspector_; }

// Allows one inspector at a time: inspector_ is a QPointer that clears itself when the view is
// deleted, after which the card can open another. Without a SheetHost in the window the call does
// nothing.
void HistoricalSourceImageCard::openInspector() {
    if (inspector_) return;
    SheetHost* host = window()->findChild<SheetHost*>();
    if (!host) return;
    // Before the load has finished, the preview is a null QImage.
    const QImage preview = loader_->phase() == ArtworkImageLoader::Phase::loaded ? loader_->image() : QImage();
    QPointer<SheetHost> hostGuard(host);
    // The dismiss callback has to be passed to the constructor before the inspector's address is
    // known. Both callbacks therefore share this holder, which is filled right after construction.
    // Because it holds a QPointer, they also notice when the inspector has been deleted and
    // neither keep it alive nor touch it.
    auto guard = std::make_shared<QPointer<HistoricalImageInspectionView>>();
    auto* inspector =
        new HistoricalImageInspectionView(shownLanguage_, images_, sourceImage_, preview, [hostGuard, guard] {
            if (hostGuard && *guard) hostGuard->dismiss(*guard);
        });
    *guard = inspector;
    // Remembered for the destructor, which dismisses the inspector through this same host.
    host_ = host;
    inspector_ = inspector;
    // A click beside the inspector does not close it.
    host->present(inspector, [] {});
    // Escape: the inspector's own order (panel, then the inspector) before
    // the sheets below it.
    if (KeyRouter* router = KeyRouter::of(host)) {
        // The handler outlives neither check: with the inspector deleted or hidden it returns
        // false and leaves the key unhandled.
        router->addEscapeHandler(EscapeRank::closeLook, inspector, [guard] {
            if (!*guard || !(*guard)->isVisible()) return false;
            return (*guard)->handleEscape();
        });
    }
}

void HistoricalSourceImageCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Only the rounded shape is filled, so the corners show whatever lies behind the card.
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, UiTheme::instance().isDark() ? QColor(30, 30, 30) : QColor(255, 255, 255));
}

// Like the card, it starts no load by itself; refresh gives the spinner its first state and
// position.
ContextArtworkThumbnail::ContextArtworkThumbnail(ArtworkImageProviding* images, const Artwork& artwork, QWidget* parent)
    : QWidget(parent), images_(images), artwork_(artwork) {
    loader_ = new ArtworkImageLoader(this);
    connect(loader_, &ArtworkImageLoader::phaseChanged, this, &ContextArtworkThumbnail::refresh);
    spinner_ = new ActivitySpinner(16, UiTheme::instance().secondary(), this);
    refresh();
}

void ContextArtworkThumbnail::refresh() {
    spinner_->setVisible(isLoading(*loader_));
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
    update();
}

void ContextArtworkThumbnail::resizeEvent(QResizeEvent*) { refresh(); }

ContextArtworkThumbnail::~ContextArtworkThumbnail() {
    if (task_) task_->request_stop();
}

// Here task_ itself records that a load was started, so repeated on-screen calls do nothing until
// an off-screen call clears it. With a null provider task_ stays empty, and a later call goes
// through the same check again.
void ContextArtworkThumbnail::setOnScreen(bool onScreen) {
    if (!onScreen) {
        if (task_) task_->request_stop();
        task_.reset();
        return;
    }
    if (task_) return;
    ArtworkImageProviding* provider = images_;
    if (!provider) return;
    task_.emplace();
    loader_->loadThumbnail(artwork_, ImageLoadPriority::visibleThumbnail, {}, *provider, task_->get_token());
}

// The tint is painted first in every phase, so it also lies behind the failure icon and shows
// through transparent parts of a loaded image. It uses the first palette colour at 0.28 opacity,
// or the theme's secondary colour at 0.12 when the palette is empty.
void ContextArtworkThumbnail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    const auto colors = ArtworkLoadingPalette::colors(artwork_.visual);
    QColor fill;
    if (!colors.empty()) {
        fill = QColor::fromHsvF(float(colors.front().hue), float(colors.front().saturation),
                                float(colors.front().brightness), 0.28f);
    } else {
        fill = UiTheme::instance().secondary();
        fill.setAlphaF(0.12f);
    }
    p.fillRect(rect(), fill);
    switch (loader_->phase()) {
    case ArtworkImageLoader::Phase::loaded: {
        const QImage& img = loader_->image();
        // Unlike the card, this fills the frame and crops. A 200 by 100 image in an 80 by 80 frame
        // is scaled to 160 by 80 and drawn from x = -40, so 40 units are cut off on each side.
        const QSizeF filled = QSizeF(img.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled), img);
        break;
    }
    case ArtworkImageLoader::Phase::failed: {
        const QPixmap pm = IconRegistry::pixmap(QStringLiteral("exclamationmark.triangle"), 16,
                                                UiTheme::instance().secondary(), devicePixelRatioF());
        p.drawPixmap(QRectF(QPointF(width() / 2.0 - 8, height() / 2.0 - 8), QSizeF(16, 16)), pm, QRectF(pm.rect()));
        break;
    }
    default: break;  // the spinner turns over it
    }
}

}  // namespace ovra
