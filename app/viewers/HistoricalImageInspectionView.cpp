/*
 * Shows one historical image on black with zoom, pan and a description panel that can cover it.
 * inspection_ holds the committed scale and offset, liveInspection_ the state of a gesture in
 * progress, and displayedInspection works out from these and the easing what is painted. Zooming,
 * fitting and panning by button, shortcut, gesture or accessible action end in commit, which
 * stores the new state and calls refresh. The pixels take another path: the first show calls load,
 * loader_ reports its phases, and a loaded image goes to renderer_, from which the canvas draws.
 * InspectionCanvas keeps no zoom state of its own but reads and writes that of its owner.
 */
#include "viewers/HistoricalImageInspectionView.hpp"

#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

#include "localization/L10n.hpp"
#include "ui/ZoomShortcuts.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "state/LanguageState.hpp"
#include "ui/Accessibility.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/ActivitySpinner.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/UiTheme.hpp"
#include "viewers/ViewerSheet.hpp"
#include "viewers/ZoomedImageRenderer.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

// Rounds to whole percent: a scale of 1 gives "100%" and 1.256 gives "126%".
QString percentText(double scale) { return QString::number(std::lround(scale * 100)) + QStringLiteral("%"); }

// Blends scale and offset by the same share t, from a at 0 to b at 1. Between scales 1 and 3, a t
// of 0.5 gives 2.
HistoricalImageInspection mixed(const HistoricalImageInspection& a, const HistoricalImageInspection& b, double t) {
    return HistoricalImageInspection(a.scale() + (b.scale() - a.scale()) * t,
                                     {a.offset().width + (b.offset().width - a.offset().width) * t,
                                      a.offset().height + (b.offset().height - a.offset().height) * t});
}

}  // namespace

// Builds the widgets and connections but loads nothing; that waits for the first showEvent. The
// language state is held by reference and the image provider by plain pointer, so both must
// outlive the view. The provider may be null.
HistoricalImageInspectionView::HistoricalImageInspectionView(const LanguageState& shownLanguage,
                                                             HistoricalSourceImageProviding* images,
                                                             const HistoricalSourceImage& sourceImage,
                                                             QImage previewImage, std::function<void()> dismiss,
                                                             std::function<bool()> reduceMotion, QWidget* parent)
    : QWidget(parent),
      shownLanguage_(shownLanguage),
      images_(images),
      sourceImage_(sourceImage),
      previewImage_(std::move(previewImage)),
      dismiss_(std::move(dismiss)),
      reduceMotion_(std::move(reduceMotion)) {
    ViewerAccessibility::install();
    setObjectName(QStringLiteral("historical.inspection.") + qs(sourceImage_.id));
    setMinimumSize(600, 550);
    setFocusPolicy(Qt::StrongFocus);
    const AppLanguage language = shownLanguage_.language();
    const QColor dim(255, 255, 255, int(0.75 * 255));
    loader_ = new ArtworkImageLoader(this);
    renderer_ = new ZoomedImageRenderer(this);
    // The preview gives the canvas something to draw until the detailed image arrives. A failed
    // load passes no image on, so the preview then stays.
    if (!previewImage_.isNull()) renderer_->setImageNow(previewImage_);
    connect(loader_, &ArtworkImageLoader::phaseChanged, this, [this] {
        // Other phases only change the status row. The renderer is given an image in the loaded
        // phase alone, so a retry does not take away what is already drawn.
        if (loader_->phase() == ArtworkImageLoader::Phase::loaded) renderer_->setImage(loader_->image());
        refresh();
    });
    connect(renderer_, &ZoomedImageRenderer::readyChanged, this, [this] {
        // The canvas is created further down, after this connection, so the handler has to check
        // for it. The same holds for the easing below.
        if (canvas_) canvas_->update();
    });
    // The animation carries no zoom state, just a number from 0 to 1. Each step asks for a
    // repaint, and displayedInspection reads the number as its share of the way.
    easing_.setStartValue(0.0);
    easing_.setEndValue(1.0);
    easing_.setDuration(180);
    easing_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&easing_, &QVariantAnimation::valueChanged, this, [this] {
        if (canvas_) canvas_->update();
    });

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    main_ = new QWidget(this);
    stack->addWidget(main_);
    auto* column = new QVBoxLayout(main_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout();
    top->setContentsMargins(16, 8, 16, 0);
    top->setSpacing(12);
    QFont titleFont = UiTheme::font(TextStyle::subheadline);
    titleFont.setWeight(QFont::DemiBold);
    auto* title = ViewerWidgets::label(qs(sourceImage_.title.resolved(language)), titleFont, Qt::white, main_);
    title->setObjectName(QStringLiteral("historical.inspection.title"));
    top->addWidget(title, 1);
    auto* close = ViewerWidgets::darkSymbolButton(QStringLiteral("xmark"), qs(localized(AppText::close, language)),
                                                  QStringLiteral("historical.inspection.close"), main_, 0);
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (dismiss_) dismiss_();
    });
    top->addWidget(close);
    column->addLayout(top);

    auto* status = new QHBoxLayout();
    status->setContentsMargins(16, 0, 16, 0);
    status->setSpacing(8);
    // A small white spinner before the words while the detailed image loads.
    spinner_ = new ActivitySpinner(14, Qt::white, main_);
    spinner_->setObjectName(QStringLiteral("historical.inspection.progress"));
    status->addWidget(spinner_, 0, Qt::AlignVCenter);
    statusText_ = ViewerWidgets::label({}, UiTheme::font(TextStyle::caption), dim, main_, false);
    statusText_->setObjectName(QStringLiteral("historical.inspection.status"));
    statusText_->setMinimumHeight(28);
    // One label plays both parts. refresh changes its text and its object name when the image is
    // loaded, and this pointer leads to the same widget.
    loaded_ = statusText_;
    status->addWidget(statusText_);
    retry_ = new QPushButton(qs(localized(ViewerText::tryAgain, language)), main_);
    retry_->setObjectName(QStringLiteral("historical.inspection.retry"));
    retry_->setFlat(true);
    retry_->setMinimumSize(44, 44);
    retry_->setCursor(Qt::PointingHandCursor);
    retry_->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; text-decoration: underline; }"));
    connect(retry_, &QPushButton::clicked, this, &HistoricalImageInspectionView::retry);
    status->addWidget(retry_);
    status->addStretch(1);
    column->addLayout(status);

    // The canvas takes its state from this view but is a child of main_, so it is disabled
    // together with main_ when the panel opens.
    canvas_ = new InspectionCanvas(this, main_);
    canvas_->setObjectName(QStringLiteral("historical.inspection.viewport"));
    canvas_->setAccessibleName(qs(sourceImage_.title.resolved(language)));
    column->addWidget(canvas_, 1);

    auto* controls = new QHBoxLayout();
    controls->setContentsMargins(16, 8, 16, 0);
    controls->setSpacing(12);
    zoomOut_ = ViewerWidgets::darkSymbolButton(QStringLiteral("minus.magnifyingglass"),
                                               qs(localized(ViewerText::zoomOut, language)),
                                               QStringLiteral("historical.inspection.out"), main_);
    zoomIn_ = ViewerWidgets::darkSymbolButton(QStringLiteral("plus.magnifyingglass"),
                                              qs(localized(ViewerText::zoomIn, language)),
                                              QStringLiteral("historical.inspection.in"), main_);
    details_ = ViewerWidgets::darkSymbolButton(QStringLiteral("info.circle"),
                                               qs(localized(ViewerText::descriptionAndSource, language)),
                                               QStringLiteral("historical.inspection.details"), main_);
    // The button's text is the current percentage, set by refresh, and a click returns to the
    // whole image. The accessible name tells what the click does, since the number alone would
    // not.
    fit_ = new HoverButton(main_);
    fit_->setObjectName(QStringLiteral("historical.inspection.fit"));
    fit_->setShape(ControlHighlightShape::roundedRectangle(10));
    fit_->setTreatment(ControlHighlightTreatment::washOverDarkSurface);
    fit_->setMinimumSize(76, 44);
    fit_->setCursor(Qt::PointingHandCursor);
    fit_->setAccessibleName(qs(localized(ViewerText::fitWholeImage, language)));
    fit_->setContentPainter([](QPainter& p, const QRectF& r, const HoverButton& b) {
        QFont f = UiTheme::font(TextStyle::body);
        f.setWeight(QFont::Medium);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, b.text());
    });
    // Each press asks for half or twice the committed scale, so zooming in from 100% asks for
    // 200%. refresh disables the button whose limit is reached.
    connect(zoomOut_, &QAbstractButton::clicked, this, [this] { zoom(0.5); });
    connect(zoomIn_, &QAbstractButton::clicked, this, [this] { zoom(2); });
    connect(fit_, &QAbstractButton::clicked, this, [this] { fit(true); });
    connect(details_, &QAbstractButton::clicked, this, [this] { setShowsDetails(true); });
    controls->addWidget(zoomOut_);
    controls->addWidget(fit_);
    controls->addWidget(zoomIn_);
    controls->addStretch(1);
    controls->addWidget(details_);
    column->addLayout(controls);
    auto* hint = ViewerWidgets::label(qs(localized(ViewerText::inspectorHint, language)),
                                      UiTheme::font(TextStyle::caption), dim, main_, false);
    hint->setContentsMargins(16, 4, 16, 12);
    column->addWidget(hint);

    // The description panel, over the whole inspector while shown.
    panel_ = new QWidget(this);
    // The panel is a child of the view and not of main_, so it stays usable while main_ is
    // disabled. No layout holds it either, so resizeEvent and setShowsDetails must set its size.
    panel_->setObjectName(QStringLiteral("historical.inspection.details.panel"));
    // A plain child widget paints no background by default, and the image would show through the
    // panel without this.
    panel_->setAutoFillBackground(true);
    QPalette pp = panel_->palette();
    pp.setColor(QPalette::Window, UiTheme::instance().canvas());
    panel_->setPalette(pp);
    {
        const UiTheme& theme = UiTheme::instance();
        auto* pl = new QVBoxLayout(panel_);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setSpacing(0);
        auto* header = new QHBoxLayout();
        header->setContentsMargins(20, 0, 20, 0);
        header->addWidget(ViewerWidgets::label(qs(localized(ViewerText::descriptionAndSource, language)),
                                               UiTheme::font(TextStyle::headline), theme.primary(), panel_, false));
        header->addStretch(1);
        auto* back = new QPushButton(qs(localized(ViewerText::backToImage, language)), panel_);
        back->setObjectName(QStringLiteral("historical.inspection.details.close"));
        back->setMinimumSize(44, 44);
        back->setFlat(true);
        back->setCursor(Qt::PointingHandCursor);
        connect(back, &QPushButton::clicked, this, [this] { setShowsDetails(false); });
        header->addWidget(back);
        pl->addLayout(header);
        auto* scroll = new OverlayScrollArea(panel_);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->viewport()->setAutoFillBackground(false);
        auto* body = new QWidget(scroll);
        auto* bl = new QVBoxLayout(body);
        bl->setContentsMargins(20, 20, 20, 20);
        bl->setSpacing(16);
        QFont t3 = UiTheme::font(15, true);
        bl->addWidget(
            ViewerWidgets::label(qs(sourceImage_.title.resolved(language)), t3, theme.primary(), body, true, true));
        bl->addWidget(ViewerWidgets::label(qs(sourceImage_.caption.resolved(language)), UiTheme::font(TextStyle::body),
                                           theme.primary(), body, true, true));
        bl->addWidget(
            ViewerWidgets::label(qs(sourceImage_.attribution), UiTheme::font(10), theme.secondary(), body, true, true));
        bl->addWidget(ViewerWidgets::label(L10n(language).historicalImageLicense(sourceImage_.license),
                                           UiTheme::font(10), theme.primary(), body, true, true));
        auto* source = new QPushButton(IconRegistry::icon(QStringLiteral("arrow.up.right"), theme.primary()),
                                       qs(sourceImage_.sourcePublisher), body);
        source->setObjectName(QStringLiteral("historical.inspection.source"));
        source->setFlat(true);
        source->setMinimumHeight(44);
        // Reversing the direction puts the arrow icon after the publisher's name instead of before
        // it.
        source->setLayoutDirection(Qt::RightToLeft);
        source->setCursor(Qt::PointingHandCursor);
        source->setAccessibleName(qs(localized(ViewerText::openImageSource, language)));
        source->setAccessibleDescription(qs(sourceImage_.sourcePublisher));
        const QString url = qs(sourceImage_.sourcePageURL.text());
        connect(source, &QPushButton::clicked, this, [url] { ExternalLink::open(url); });
        bl->addWidget(source, 0, Qt::AlignLeft);
        bl->addStretch(1);
        scroll->setWidget(body);
        pl->addWidget(scroll, 1);
    }
    panel_->hide();

    shortcuts_ = new ZoomShortcuts(
        this, [this](ZoomShortcutDirection d) { zoom(d == ZoomShortcutDirection::zoomIn ? 2 : 0.5); });
    shortcuts_->setSuspended(false);
    fitShortcut_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this, [this] { fit(true); });
    // Works wherever the focus is within the window, also in the panel, which is why refresh has
    // to switch it off while the panel is up.
    fitShortcut_->setContext(Qt::WindowShortcut);
    // Has to come last: refresh uses the loader, the buttons, the canvas and both kinds of
    // shortcut, and all of them must exist by now.
    refresh();
}

// Asks a load still under way to stop. The request does not wait for it to end.
HistoricalImageInspectionView::~HistoricalImageInspectionView() {
    if (task_) task_->request_stop();
}

// A callback given by the creator takes precedence over the theme. It is asked on each animated
// commit, so a changed setting counts from the next movement on.
bool HistoricalImageInspectionView::reduceMotion() const {
    return reduceMotion_ ? reduceMotion_() : UiTheme::instance().reduceMotion();
}

// Uses the size recorded with the source and not that of the loaded pixels, so the frame stays the
// same when the preview gives way to the detailed image. 3000 by 2000 gives 1.5. A missing size
// gives 1, which also avoids dividing by zero.
double HistoricalImageInspectionView::aspectRatio() const {
    if (sourceImage_.imageWidth >= 1 && sourceImage_.imageHeight >= 1)
        return double(sourceImage_.imageWidth) / double(sourceImage_.imageHeight);
    return 1;
}

// A gesture comes first, then a running easing, then the committed state. Halfway by value from
// 100% to 200%, the easing gives 150%. The result is constrained once more for the current
// viewport, since a blend of two states has not been through the limits itself.
HistoricalImageInspection HistoricalImageInspectionView::displayedInspection() const {
    HistoricalImageInspection shown = liveInspection_.value_or(inspection_);
    if (!liveInspection_ && easing_.state() == QAbstractAnimation::Running)
        shown = mixed(shownFrom_, inspection_, easing_.currentValue().toDouble());
    return shown.constrained(canvas_->viewportSize(), aspectRatio());
}

// Serves the first load and each retry. Without a provider it returns before it touches the
// previous request.
void HistoricalImageInspectionView::load() {
    ArtworkImageProviding* unused = nullptr;
    (void)unused;
    HistoricalSourceImageProviding* provider = images_;
    if (!provider) return;
    if (task_) task_->request_stop();
    // A stop request cannot be taken back, so each load gets a fresh source. The earlier load
    // keeps its token from the stopped one.
    task_.emplace();
    lastRequestWidth_ = HistoricalImageInspection::targetPixelWidth(sourceImage_.imageWidth, sourceImage_.imageHeight);
    ++requestCount_;
    loader_->loadHistoricalSourceImage(sourceImage_, lastRequestWidth_, ImageLoadPriority::detailPreview, *provider,
                                       task_->get_token());
    refresh();
}

void HistoricalImageInspectionView::retry() { load(); }

// The one way a finished zoom, pan or fit reaches inspection_. It eases when asked to, but not
// under reduced motion or while the view is hidden.
void HistoricalImageInspectionView::commit(const HistoricalImageInspection& next, bool animated) {
    if (animated && !reduceMotion() && isVisible()) {
        // Must be read before inspection_ changes, as displayedInspection depends on it. Taking
        // what is on screen also lets a new movement start inside a running one: a zoom
        // interrupted at 150% goes on from 150% without a jump.
        shownFrom_ = displayedInspection();
        inspection_ = next;
        // start() has no effect on a running animation, so it is stopped first to begin again from
        // 0.
        easing_.stop();
        easing_.start();
    } else {
        // With the easing stopped, displayedInspection returns the new state at once instead of a
        // blend with the old one.
        easing_.stop();
        inspection_ = next;
    }
    refresh();
}

// Counts from the committed state and not from what is on screen, so two quick presses add up even
// while the first is still easing. No anchor is passed, unlike in zoomAt.
void HistoricalImageInspectionView::zoom(double factor, bool animated) {
    commit(inspection_.zoomed(factor, std::nullopt, canvas_->viewportSize(), aspectRatio()), animated);
}

void HistoricalImageInspectionView::zoomAt(double factor, InspectionPoint anchor, bool animated) {
    commit(inspection_.zoomed(factor, anchor, canvas_->viewportSize(), aspectRatio()), animated);
}

void HistoricalImageInspectionView::pan(InspectionSize translation, bool animated) {
    commit(inspection_.panned(translation, canvas_->viewportSize(), aspectRatio()), animated);
}

// A default-constructed inspection is the whole image fitted to the view, so no viewport size is
// needed here.
void HistoricalImageInspectionView::fit(bool animated) { commit(HistoricalImageInspection(), animated); }

void HistoricalImageInspectionView::setShowsDetails(bool shows) {
    if (shows == showsDetails_) return;
    showsDetails_ = shows;
    // Set on each change as well as in resizeEvent, because no layout keeps the panel at the size
    // of the view.
    panel_->setGeometry(rect());
    panel_->setVisible(shows);
    panel_->raise();
    // The image and its controls are out of reach under the panel.
    main_->setEnabled(!shows);
    AccessibilityHidden::setHidden(main_, shows);
    refresh();
    // The panel's own button is now hidden and cannot keep the focus. Back on the view, the focus
    // lets keyPressEvent receive Escape.
    if (!shows) setFocus();
}

// Goes back one step at a time: with the panel open, the first Escape closes it and the next one
// dismisses the view. Returns true in both cases, so the key counts as handled.
bool HistoricalImageInspectionView::handleEscape() {
    if (showsDetails_) {
        setShowsDetails(false);
        return true;
    }
    if (dismiss_) dismiss_();
    return true;
}

// Derives the status row, buttons and shortcuts from the loader's phase, inspection_ and
// showsDetails_, so it has to run after a change to any of them. It reads the committed scale:
// during an easing the percentage already shows the target, and during a pinch it keeps the old
// value until the gesture ends.
void HistoricalImageInspectionView::refresh() {
    const AppLanguage language = shownLanguage_.language();
    const auto phase = loader_->phase();
    retry_->setVisible(phase == ArtworkImageLoader::Phase::failed);
    // Idle counts as loading, because the view is idle only until a load begins.
    spinner_->setVisible(phase == ArtworkImageLoader::Phase::idle || phase == ArtworkImageLoader::Phase::loading);
    switch (phase) {
    case ArtworkImageLoader::Phase::idle:
    case ArtworkImageLoader::Phase::loading:
        statusText_->setText(qs(localized(ViewerText::loadingDetailedImage, language)));
        statusText_->setAccessibleDescription({});
        break;
    case ArtworkImageLoader::Phase::loaded: {
        statusText_->setText(qs(localized(ViewerText::detailedImageLoaded, language)));
        // The pixel size goes into the accessible description alone, for example "1200 × 800". The
        // other phases clear it, so a retry does not keep an old size.
        const QImage& image = loader_->image();
        statusText_->setAccessibleDescription(QString::number(image.width()) + QStringLiteral(" × ") +
                                              QString::number(image.height()));
        break;
    }
    case ArtworkImageLoader::Phase::failed:
        statusText_->setText(qs(localized(ViewerText::couldntLoadTheDetailedImage, language)));
        statusText_->setAccessibleDescription({});
        break;
    }
    statusText_->setObjectName(phase == ArtworkImageLoader::Phase::loaded
                                   ? QStringLiteral("historical.inspection.loaded")
                                   : QStringLiteral("historical.inspection.status"));
    const double scale = inspection_.scale();
    // At a scale of 1 the whole image is in view, so zooming out ends there. The shortcuts are
    // given the same two limits further down.
    zoomOut_->setEnabled(scale > 1);
    zoomIn_->setEnabled(scale < HistoricalImageInspection::maximumScale);
    fit_->setText(percentText(scale));
    fit_->setAccessibleDescription(percentText(scale));
    shortcuts_->setCanZoom(scale<HistoricalImageInspection::maximumScale, scale> 1);
    // No zoom keys while the panel is up.
    shortcuts_->setSuspended(showsDetails_);
    fitShortcut_->setEnabled(!showsDetails_);
    fit_->update();
    canvas_->update();
}

void HistoricalImageInspectionView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

void HistoricalImageInspectionView::resizeEvent(QResizeEvent*) {
    if (panel_) panel_->setGeometry(rect());
}

// Loads on the first show only; hiding the view and showing it again keeps the image. The focus is
// taken on each show, so that keys work without a click.
void HistoricalImageInspectionView::showEvent(QShowEvent*) {
    if (!started_) {
        started_ = true;
        load();
    }
    setFocus();
}

void HistoricalImageInspectionView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        handleEscape();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Keeps a plain pointer to the view, whose private state it uses throughout, so the owner must
// live as long as the canvas.
InspectionCanvas::InspectionCanvas(HistoricalImageInspectionView* owner, QWidget* parent)
    : ZoomPanCanvas(parent), owner_(owner) {
    // Tells Qt not to clear the background before painting. paintEvent must then cover the whole
    // rectangle itself, as it does with its black fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(120);
    setDragThreshold(3);
    setCursor(Qt::OpenHandCursor);
}

// Centres the scaled image in the canvas and then shifts it by the offset. With a fitted size of
// 800 by 400 in a canvas of 800 by 600, scale 2 and no offset give 1600 by 800 placed at x -400, y
// -100.
QRectF InspectionCanvas::imageRect(const HistoricalImageInspection& state) const {
    const InspectionSize fitted = HistoricalImageInspection::fittedSize(owner_->aspectRatio(), viewportSize());
    const double w = fitted.width * state.scale(), h = fitted.height * state.scale();
    return QRectF(width() / 2.0 - w / 2 + state.offset().width, height() / 2.0 - h / 2 + state.offset().height, w, h);
}

void InspectionCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    ZoomedImageRenderer* renderer = owner_->renderer_;
    // An image, even just the preview, takes precedence over the failure icon. With no image and
    // no failure yet, the canvas stays black. The icon is 34 px wide and high, hence the 17 taken
    // off to centre it.
    if (renderer->hasImage()) {
        renderer->draw(p, imageRect(owner_->displayedInspection()), QRectF(rect()), p.device()->devicePixelRatioF());
    } else if (owner_->loader_->phase() == ArtworkImageLoader::Phase::failed) {
        const QPixmap pm = IconRegistry::pixmap(QStringLiteral("photo.badge.exclamationmark"), 34,
                                                QColor(255, 255, 255, 160), devicePixelRatioF());
        p.drawPixmap(QRectF(QPointF(width() / 2.0 - 17, height() / 2.0 - 17), QSizeF(34, 34)), pm, QRectF(pm.rect()));
    }
}

void InspectionCanvas::resizeEvent(QResizeEvent*) {
    // The new size's limits apply at once, to what is shown and what is kept.
    owner_->inspection_ = owner_->inspection_.constrained(viewportSize(), owner_->aspectRatio());
    // The kept state was changed without commit, so the controls and the repaint have to be seen
    // to here.
    owner_->refresh();
}

HistoricalImageInspection InspectionCanvas::applying(const Gesture& g) const {
    if (g.magnification != 1)
        return owner_->inspection_.zoomed(g.magnification, InspectionPoint{g.anchor.x(), g.anchor.y()}, viewportSize(),
                                          owner_->aspectRatio());
    return owner_->inspection_.panned({g.translation.x(), g.translation.y()}, viewportSize(), owner_->aspectRatio());
}

// Changes the live state alone and repaints. inspection_ must stay as it was while the gesture
// runs, since each step is worked out from it.
void InspectionCanvas::zoomPanGestureChanged() {
    if (gesture().isActive)
        owner_->liveInspection_ = applying(gesture());
    else
        owner_->liveInspection_.reset();
    update();
}

// The live state has to go first, as it would otherwise hide the committed one in
// displayedInspection. No animation is wanted, because the image is already where the gesture left
// it.
void InspectionCanvas::zoomPanGestureEnded(const Gesture& ended) {
    owner_->liveInspection_.reset();
    owner_->commit(applying(ended), false);
}

// Switches between two views: an enlarged image goes back to fitting, and a fitted one goes to
// three times its scale about the point clicked.
bool InspectionCanvas::zoomPanDoubleClicked(QPointF at) {
    if (owner_->inspection_.scale() > 1)
        owner_->fit(true);
    else
        owner_->zoomAt(3, {at.x(), at.y()}, true);
    return true;
}

void InspectionCanvas::zoomPanZoom(double factor, QPointF anchor, bool animated) {
    // Ctrl+wheel zooms about the pointer.
    owner_->zoomAt(factor, {anchor.x(), anchor.y()}, animated);
}

void InspectionCanvas::zoomPanPan(QPointF translation, bool animated) {
    owner_->pan({translation.x(), translation.y()}, animated);
}

// Reads what is on screen, so unlike the percentage on the button it also follows a gesture or an
// easing under way.
QString InspectionCanvas::accessibleValue() const { return percentText(owner_->displayedInspection().scale()); }

// doAccessibleAction relies on this order: fit first, then left, right, upper and lower to match
// its steps. A new name must be added in both.
QStringList InspectionCanvas::accessibleActionNames() const {
    const AppLanguage l = owner_->shownLanguage_.language();
    return {qs(localized(ViewerText::fitWholeImage, l)), qs(localized(ViewerText::viewLeftArea, l)),
            qs(localized(ViewerText::viewRightArea, l)), qs(localized(ViewerText::viewUpperArea, l)),
            qs(localized(ViewerText::viewLowerArea, l))};
}

void InspectionCanvas::doAccessibleAction(const QString& name) {
    // The panel covers the image, so actions on it are ignored until the panel closes.
    if (owner_->showsDetails_) return;
    if (name == QAccessibleActionInterface::increaseAction()) return owner_->zoom(2);
    if (name == QAccessibleActionInterface::decreaseAction()) return owner_->zoom(0.5);
    // Names are compared as text, so the list is built anew in the language shown now.
    const QStringList names = accessibleActionNames();
    if (name == names[0]) return owner_->fit(false);
    // The steps move the image and not the view, so the signs look reversed: shifting the image
    // 100 px to the right brings its left area into sight. Names count from 1 here because 0 is
    // the fit action, hence steps[i - 1].
    const InspectionSize steps[] = {{100, 0}, {-100, 0}, {0, 100}, {0, -100}};
    for (int i = 1; i < names.size(); ++i)
        if (name == names[i]) return owner_->pan(steps[i - 1]);
}

}  // namespace ovra
