/*
 * Shows an artwork through a round aperture in the middle of the widget, where it can be zoomed
 * and dragged. The committed zoom and offset are in state_; displayedState adds a running easing
 * and the gesture in progress, and painting reads only that result. Buttons, shortcuts, accessible
 * actions and finished gestures all end in commit, which limits repainting to the aperture. A
 * request for the picture needs a size and a visible widget, so both the resize and the show event
 * try load, and requested_ lets one through. The loader's phase then drives the renderer, the
 * spinner and the controls.
 */
#include "viewers/ArtworkMonocularView.hpp"

#include <QAccessibleActionInterface>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "localization/L10n.hpp"
#include "ui/QtStrings.hpp"
#include "ui/ZoomShortcuts.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "state/LanguageState.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "viewers/ApertureCompositor.hpp"
#include "viewers/ApertureSurround.hpp"
#include "viewers/ViewerSheet.hpp"
#include "viewers/ZoomedImageRenderer.hpp"

namespace ovra {

namespace G = ArtworkMonocularGeometry;

namespace {

// In points; one arrow key press and one accessible look action move the picture by the same
// distance.
constexpr double panStep = 28;

// Blends scale and offset in a straight line: from scale 2 to 3 at t = 0.25 gives 2.25. t is not
// limited here; the easing supplies values from 0 to 1.
ArtworkMonocularState mix(const ArtworkMonocularState& a, const ArtworkMonocularState& b, double t) {
    return {a.scale + (b.scale - a.scale) * t,
            {a.offset.width + (b.offset.width - a.offset.width) * t,
             a.offset.height + (b.offset.height - a.offset.height) * t}};
}

}  // namespace

// The zoom controls' pill: a capsule of black at 0.62 with a white border at
// 0.16 and a soft shadow (black at 0.32, 12 points, 5 down), drawn from a
// picture made once per size and display scale.
class MonocularZoomPill : public QWidget {
public:
    // Has to hold the whole shadow: the blur reaches about 12 points out and the silhouette is
    // moved 5 down, 17 in all, so 24 leaves some to spare.
    static constexpr int shadowMargin = 24;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const double dpr = p.device()->devicePixelRatioF();
        // The widget is larger than the capsule by the margin on each side; everything below is
        // placed by the capsule, not by the widget's edges.
        const QRectF capsule = QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
        // The picture is kept in device pixels, so comparing its size with the scaled widget size
        // notices both a resize and a move to a display of another scale.
        if (shadow_.isNull() || shadow_.size() != size() * dpr) {
            // The capsule's silhouette, blurred by three box passes.
            QImage mask(size() * dpr, QImage::Format_ARGB32_Premultiplied);
            mask.fill(Qt::transparent);
            {
                QPainter m(&mask);
                m.setRenderHint(QPainter::Antialiasing);
                m.scale(dpr, dpr);
                m.setPen(Qt::NoPen);
                m.setBrush(QColor(0, 0, 0, int(0.32 * 255)));
                m.drawRoundedRect(capsule.translated(0, 5), capsule.height() / 2, capsule.height() / 2);
            }
            // Three passes of radius r reach 3r pixels, so a third of 12 points each gives the
            // wanted 12: at scale 2 the radius is 8 and the reach 24 device pixels. At least 1, or
            // the edge would stay hard at very small scales.
            shadow_ = boxBlurred(mask, std::max(1, int(12 * dpr / 3)));
        }
        p.drawImage(QRectF(rect()), shadow_);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        p.fillPath(path, QColor(0, 0, 0, int(0.62 * 255)));
        p.setPen(QPen(QColor(255, 255, 255, int(0.16 * 255)), 1));
        p.setBrush(Qt::NoBrush);
        // Moved in by half the pen's width, so the one-point border lies inside the capsule.
        const QRectF edge = capsule.adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(edge, edge.height() / 2, edge.height() / 2);
    }

private:
    // Blurs with a running sum, so the cost per pixel does not depend on the radius. The image is
    // taken by value and is both the source and the result.
    static QImage boxBlurred(QImage image, int radius) {
        // Alpha only matters (the colour is black): three passes each way.
        const int w = image.width(), h = image.height();
        std::vector<int> alpha(size_t(w) * size_t(h)), line(size_t(std::max(w, h)));
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = qAlpha(row[x]);
        }
        const auto pass = [&](bool horizontal) {
            const int n = horizontal ? w : h, lines = horizontal ? h : w;
            for (int l = 0; l < lines; ++l) {
                // Lets one loop serve rows and columns: the same index i walks along x or along y
                // of line l.
                const auto at = [&](int i) -> int& {
                    return horizontal ? alpha[size_t(l) * w + i] : alpha[size_t(i) * w + l];
                };
                int sum = 0;
                // The window around index 0 reaches past the start; clamping repeats the edge
                // pixel there, as the steps below do at both ends.
                for (int i = -radius; i <= radius; ++i) sum += at(std::clamp(i, 0, n - 1));
                // Results go to `line` first, because the sum still has to subtract original
                // values the window leaves behind. With radius 1, the values 0 0 30 0 0 become 0
                // 10 10 10 0: the sum is 0, 30, 30, 30, 0 and is divided by 3.
                for (int i = 0; i < n; ++i) {
                    line[size_t(i)] = sum / (2 * radius + 1);
                    sum += at(std::min(n - 1, i + radius + 1)) - at(std::max(0, i - radius));
                }
                for (int i = 0; i < n; ++i) at(i) = line[size_t(i)];
            }
        };
        for (int k = 0; k < 3; ++k) {
            pass(true);
            pass(false);
        }
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Black with any alpha is already premultiplied, so the value can be written into the
            // image as it is.
            for (int x = 0; x < w; ++x) row[x] = qRgba(0, 0, 0, alpha[size_t(y) * w + x]);
        }
        return image;
    }

    // Kept between paints and made again only when its size in device pixels changes.
    QImage shadow_;
};

// Builds the child widgets and wires them up; no picture is requested yet, as there is no size.
// The language state is kept by reference and must outlive the view.
ArtworkMonocularView::ArtworkMonocularView(const LanguageState& shownLanguage, ArtworkImageProviding* images,
                                           const Artwork& artwork, std::function<void()> onClose,
                                           std::function<bool()> reduceMotion, QWidget* parent)
    : ZoomPanCanvas(parent),
      shownLanguage_(shownLanguage),
      images_(images),
      artwork_(artwork),
      onClose_(std::move(onClose)),
      reduceMotion_(std::move(reduceMotion)) {
    ViewerAccessibility::install();
    setObjectName(QStringLiteral("artwork.monocular"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent has to fill the whole region it is asked
    // for, black included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    setDragThreshold(1);
    setArrowStep(panStep);
    loader_ = new ArtworkImageLoader(this);
    renderer_ = new ZoomedImageRenderer(this);
    surround_ = new ApertureSurround(this);
    compositor_ = std::make_unique<ApertureCompositor>();
    connect(surround_, &ApertureSurround::ready, this, qOverload<>(&QWidget::update));
    // The renderer holds a picture only in the loaded phase and is cleared in every other one. It
    // is updated first, before the repaint is asked for.
    connect(loader_, &ArtworkImageLoader::phaseChanged, this, [this] {
        if (loader_->phase() == ArtworkImageLoader::Phase::loaded)
            renderer_->setImage(loader_->image());
        else
            renderer_->clear();
        // Idle counts as loading, since the aperture shows the arc in both. With reduced motion
        // the timer stays off and the arc is drawn standing still.
        const bool spinning = loader_->phase() == ArtworkImageLoader::Phase::loading ||
                              loader_->phase() == ArtworkImageLoader::Phase::idle;
        if (spinning && !this->reduceMotion())
            spinner_->start();
        else
            spinner_->stop();
        refreshControls();
        layoutControls();
        update();
    });
    connect(renderer_, &ZoomedImageRenderer::readyChanged, this, qOverload<>(&QWidget::update));
    spinner_ = new QTimer(this);
    // Twelve steps of 80 ms make one turn in just under a second.
    spinner_->setInterval(80);
    connect(spinner_, &QTimer::timeout, this, [this] {
        spinStep_ = (spinStep_ + 1) % 12;
        update(apertureRect().toAlignedRect());
    });

    easing_.setStartValue(0.0);
    easing_.setEndValue(1.0);
    easing_.setDuration(200);
    easing_.setEasingCurve(QEasingCurve::OutCubic);
    // The signal only asks for a repaint; the eased value itself is read in displayedState when
    // the frame is drawn.
    connect(&easing_, &QVariantAnimation::valueChanged, this, &ArtworkMonocularView::updateAperture);

    viewport_ = new MonocularViewport(this);
    const AppLanguage language = shownLanguage_.language();
    close_ = ViewerWidgets::darkSymbolButton(QStringLiteral("xmark"), qs(localized(AppText::close, language)),
                                             QStringLiteral("artwork.monocular.close"), this, 0);
    close_->setContentPainter([](QPainter& p, const QRectF& r, const HoverButton&) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, int(0.16 * 255)), 1));
        p.setBrush(QColor(0, 0, 0, int(0.62 * 255)));
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        const QPixmap pm =
            IconRegistry::pixmap(QStringLiteral("xmark"), 16, Qt::white, p.device()->devicePixelRatioF());
        p.drawPixmap(QRectF(r.center() - QPointF(8, 8), QSizeF(16, 16)), pm, QRectF(pm.rect()));
    });
    connect(close_, &QAbstractButton::clicked, this, &ArtworkMonocularView::close);

    hint_ = ViewerWidgets::label(qs(localized(ViewerText::monocularHint, language)), UiTheme::font(TextStyle::caption),
                                 QColor(255, 255, 255, int(0.82 * 255)), this, false);
    hint_->setObjectName(QStringLiteral("artwork.monocular.hint"));
    hint_->setAlignment(Qt::AlignCenter);

    // The three zoom buttons are children of the pill, so they are placed within it and move along
    // with it.
    pill_ = new MonocularZoomPill(this);
    pill_->setObjectName(QStringLiteral("artwork.monocular.controls"));
    zoomOut_ = ViewerWidgets::darkSymbolButton(QStringLiteral("minus"), qs(localized(ViewerText::zoomOut, language)),
                                               QStringLiteral("artwork.monocular.zoomOut"), pill_);
    zoomIn_ = ViewerWidgets::darkSymbolButton(QStringLiteral("plus"), qs(localized(ViewerText::zoomIn, language)),
                                              QStringLiteral("artwork.monocular.zoomIn"), pill_);
    reset_ = new HoverButton(pill_);
    reset_->setObjectName(QStringLiteral("artwork.monocular.reset"));
    reset_->setShape(ControlHighlightShape::capsule());
    reset_->setTreatment(ControlHighlightTreatment::washOverDarkSurface);
    reset_->setCursor(Qt::PointingHandCursor);
    reset_->setFixedSize(64, 44);
    reset_->setToolTip(qs(localized(ViewerText::resetToTwice, language)));
    reset_->setAccessibleName(qs(localized(ViewerText::resetToTwice, language)));
    reset_->setContentPainter([](QPainter& p, const QRectF& r, const HoverButton& b) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.fillPath(path, QColor(255, 255, 255, int(0.12 * 255)));
        p.setPen(Qt::white);
        p.setFont(UiTheme::font(UiTheme::font(TextStyle::caption).pixelSize(), true));
        p.drawText(r, Qt::AlignCenter, b.text());
    });
    // 0.8 and 1.25 are reciprocal, so one step in followed by one step out returns to the same
    // zoom as long as no limit was met.
    connect(zoomOut_, &QAbstractButton::clicked, this, [this] { zoom(0.8, true); });
    connect(zoomIn_, &QAbstractButton::clicked, this, [this] { zoom(1.25, true); });
    connect(reset_, &QAbstractButton::clicked, this, &ArtworkMonocularView::reset);
    // Reachable by Tab, but a click does not take the focus, so the viewer keeps receiving the
    // arrow keys and Escape.
    for (QWidget* w : {static_cast<QWidget*>(zoomOut_), static_cast<QWidget*>(reset_), static_cast<QWidget*>(zoomIn_)})
        w->setFocusPolicy(Qt::TabFocus);

    // A picture that failed: the error in the aperture, and Try Again.
    retry_ = new HoverButton(this);
    retry_->setObjectName(QStringLiteral("artwork.monocular.retry"));
    retry_->setShape(ControlHighlightShape::capsule());
    retry_->setTreatment(ControlHighlightTreatment::washOverDarkSurface);
    retry_->setCursor(Qt::PointingHandCursor);
    retry_->setText(L10n(language).tryAgain());
    retry_->setAccessibleName(retry_->text());
    retry_->setContentPainter([](QPainter& p, const QRectF& r, const HoverButton& b) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, int(0.5 * 255)), 1));
        p.setBrush(QColor(255, 255, 255, int(0.12 * 255)));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2, r.height() / 2);
        p.setPen(Qt::white);
        p.setFont(UiTheme::font(TextStyle::callout));
        p.drawText(r, Qt::AlignCenter, b.text());
    });
    {
        const QFontMetrics metrics(UiTheme::font(TextStyle::callout));
        // The text's width plus 16 points on either side, measured in the font the painter above
        // uses.
        retry_->setFixedSize(metrics.horizontalAdvance(retry_->text()) + 32, 32);
    }
    retry_->hide();
    connect(retry_, &QAbstractButton::clicked, this, &ArtworkMonocularView::retry);

    shortcuts_ = new ZoomShortcuts(
        this, [this](ZoomShortcutDirection d) { zoom(d == ZoomShortcutDirection::zoomIn ? 1.25 : 0.8, true); });
    shortcuts_->setSuspended(false);
    // Comes last because it touches the buttons, the hint, retry and the shortcuts, all of which
    // must exist.
    refreshControls();
}

ArtworkMonocularView::~ArtworkMonocularView() {
    if (task_) task_->request_stop();
}

// Switches to another artwork and starts afresh; the same id changes nothing. The old request is
// stopped and requested_ cleared before load, which would otherwise return at once. The zoom is
// reset here as well as in load, because load does nothing while the view is hidden or has no
// size.
void ArtworkMonocularView::setArtwork(const Artwork& artwork) {
    if (artwork.id == artwork_.id) return;
    artwork_ = artwork;
    if (task_) task_->request_stop();
    task_.reset();
    loader_->reset();
    renderer_->clear();
    requested_ = false;
    cancelGesture();
    easing_.stop();
    state_ = ArtworkMonocularState{};
    refreshControls();
    load();
    update();
}

double ArtworkMonocularView::aspectRatio() const {
    return G::artworkAspectRatio(artwork_.imageWidth, artwork_.imageHeight);
}

// Asked anew at each use, so a changed setting counts from the next animation on. Without a
// callback motion is not reduced.
bool ArtworkMonocularView::reduceMotion() const { return reduceMotion_ && reduceMotion_(); }

std::int64_t ArtworkMonocularView::heldBytes() const {
    return renderer_->byteCount() + surround_->byteCount() + compositor_->byteCount();
}

void ArtworkMonocularView::updateAperture() {
    // Zooming and panning change nothing outside the circle, so only its bounds are repainted,
    // with 2 points around them for the soft edge and the ring.
    if (diameter_ > 0) update(apertureRect().toAlignedRect().adjusted(-2, -2, 2, 2));
}

// Centred in the widget; before the first layout the diameter is 0 and this is an empty rectangle.
QRectF ArtworkMonocularView::apertureRect() const {
    return QRectF(width() / 2.0 - diameter_ / 2, height() / 2.0 - diameter_ / 2, diameter_, diameter_);
}

// What is on screen at this moment: the committed state or a point on the way to it, then the live
// gesture, zoom before pan. zoomPanGestureEnded applies them in the same order, so with no easing
// running the picture does not jump on release.
ArtworkMonocularState ArtworkMonocularView::displayedState() const {
    ArtworkMonocularState base = state_;
    if (easing_.state() == QAbstractAnimation::Running)
        base = mix(shownFrom_, state_, easing_.currentValue().toDouble());
    const Gesture& g = gesture();
    return base.zoomed(g.magnification, diameter_, aspectRatio())
        .panned({g.translation.x(), g.translation.y()}, diameter_, aspectRatio());
}

// Starts the request for the current artwork, at most once until setArtwork, retry or hideEvent
// clears requested_. Without a provider it returns before setting the flag, so a later call can
// still try.
void ArtworkMonocularView::load() {
    // No request before layout: the aperture would be 0 wide.
    if (requested_ || diameter_ <= 0 || !isVisible()) return;
    ArtworkImageProviding* provider = images_;
    if (!provider) return;
    requested_ = true;
    // Each request starts from the default zoom, also when the view is shown again after having
    // been hidden.
    state_ = ArtworkMonocularState{};
    refreshControls();
    // A fresh stop source, since one that was asked to stop cannot be used again.
    task_.emplace();
    lastRequestWidth_ = G::inspectionImageWidth(diameter_, devicePixelRatioF(), artwork_.imageWidth);
    ++requestCount_;
    loader_->loadInspectionImage(artwork_, lastRequestWidth_, *provider, task_->get_token());
}

// Makes `next` the committed state and brings the screen there, eased or at once. An equal state
// returns early, which leaves a running easing to finish, for instance on a further zoom step at
// the limit.
void ArtworkMonocularView::commit(const ArtworkMonocularState& next, bool animated) {
    if (next == state_) return;
    if (animated && !reduceMotion() && isVisible()) {
        // Read before state_ and the easing change, as displayedState depends on both. A step
        // given during an easing thus goes on from what is visible instead of jumping to the
        // earlier target.
        shownFrom_ = displayedState();
        state_ = next;
        easing_.stop();
        easing_.start();
    } else {
        easing_.stop();
        state_ = next;
    }
    refreshControls();
    updateAperture();
}

void ArtworkMonocularView::zoom(double factor, bool animated) {
    // Starts from the committed target, not from what is shown, so quick clicks add up: two steps
    // in multiply the zoom by 1.25 × 1.25 = 1.5625 even if the first is still easing.
    commit(state_.zoomed(factor, diameter_, aspectRatio()), animated);
}

void ArtworkMonocularView::pan(MonocularSize translation) {
    commit(state_.panned(translation, diameter_, aspectRatio()), true);
}

void ArtworkMonocularView::reset() { commit(ArtworkMonocularState{}, true); }

// Only reports the wish to close; hiding and deleting are left to the owner. Nothing of the view
// is touched after the callback.
void ArtworkMonocularView::close() {
    cancelGesture();
    if (onClose_) onClose_();
}

void ArtworkMonocularView::fadeIn() {
    if (reduceMotion()) return;
    auto* effect = new QGraphicsOpacityEffect(this);
    // Transparent before the animation starts, so the first frame does not flash at full strength.
    effect->setOpacity(0);
    setGraphicsEffect(effect);
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(200);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    // The effect is the connection's context: once it is deleted, no further value reaches the
    // bare pointer.
    connect(fade, &QVariantAnimation::valueChanged, effect,
            [effect](const QVariant& value) { effect->setOpacity(value.toDouble()); });
    // Drawing through the effect costs a copy of the whole viewer per frame:
    // it goes as soon as the viewer is fully in.
    connect(fade, &QVariantAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    fade_ = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Takes the view out of use at once and deletes it later. Keys, shortcuts, clicks and the request
// are stopped first, so the fading view no longer reacts and the mouse reaches what lies beneath.
// Hidden, or with reduced motion, it goes without a fade.
void ArtworkMonocularView::fadeOutAndDelete() {
    cancelGesture();
    shortcuts_->setSuspended(true);
    if (task_) task_->request_stop();
    setEnabled(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    clearFocus();
    if (reduceMotion() || !isVisible()) {
        hide();
        deleteLater();
        return;
    }
    // Stopping does not emit finished, so a fade-in cut short leaves its effect in place; the
    // fade-out then goes on from the opacity it had reached.
    if (fade_) fade_->stop();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(effect->opacity());
    fade->setEndValue(0.0);
    fade->setDuration(200);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(fade, &QVariantAnimation::valueChanged, effect,
            [effect](const QVariant& value) { effect->setOpacity(value.toDouble()); });
    connect(fade, &QVariantAnimation::finished, this, [this] {
        hide();
        deleteLater();
    });
    fade_ = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ArtworkMonocularView::showsPicture() const { return loader_->phase() == ArtworkImageLoader::Phase::loaded; }

// Works from the failed phase only. As in setArtwork, requested_ must be cleared or load would
// return without a new request.
void ArtworkMonocularView::retry() {
    if (loader_->phase() != ArtworkImageLoader::Phase::failed) return;
    if (task_) task_->request_stop();
    task_.reset();
    loader_->reset();
    requested_ = false;
    load();
    refreshControls();
    layoutControls();
    update();
}

// Brings buttons, hint, retry and shortcuts in line with the phase and state_. It reads the
// committed zoom, so during an easing the number already shows the target.
void ArtworkMonocularView::refreshControls() {
    const L10n l10n(shownLanguage_.language());
    // Nothing to zoom or drag until the picture is there.
    const bool picture = showsPicture();
    zoomOut_->setEnabled(picture && state_.scale > G::minimumScale);
    zoomIn_->setEnabled(picture && state_.scale < G::maximumScale);
    reset_->setEnabled(picture);
    hint_->setEnabled(picture);
    {
        QPalette pal = hint_->palette();
        // The label's colour is fixed by its palette, so the dimmer look without a picture is set
        // by hand.
        pal.setColor(QPalette::WindowText, QColor(255, 255, 255, int((picture ? 0.82 : 0.36) * 255)));
        hint_->setPalette(pal);
    }
    // The button lies in the aperture, so it also waits until there is one.
    retry_->setVisible(loader_->phase() == ArtworkImageLoader::Phase::failed && diameter_ > 0);
    // The number in the user's locale, as the system formats it.
    reset_->setText(QLocale::system().toString(state_.scale, 'f', 1) + QStringLiteral("×"));
    reset_->setAccessibleDescription(l10n.monocularZoomValue(state_.scale));
    // Zooming in comes first, then out, under the same conditions as the two buttons, so keys and
    // buttons agree at the limits.
    shortcuts_->setCanZoom(picture && state_.scale < G::maximumScale, picture && state_.scale > G::minimumScale);
    // The controls repaint themselves when what they show changes (setText
    // and setEnabled do): a pan that keeps the zoom repaints none of them,
    // nor the viewer under their translucent pill.
}

void ArtworkMonocularView::layoutControls() {
    close_->move(width() - 20 - close_->width(), 20);
    // The pill's widget leaves room round the capsule for its shadow.
    constexpr int m = MonocularZoomPill::shadowMargin;
    // Gaps of 8 around buttons of 44, 64 and 44 make a capsule of 184 by 60 points; the positions
    // below add up the same numbers and must change with them. With the shadow's margin the widget
    // is 232 by 108.
    const int pillWidth = 8 + 44 + 8 + 64 + 8 + 44 + 8, pillHeight = 60;
    pill_->setFixedSize(pillWidth + 2 * m, pillHeight + 2 * m);
    zoomOut_->move(m + 8, m + 8);
    reset_->move(m + 8 + 44 + 8, m + 8);
    zoomIn_->move(m + 8 + 44 + 8 + 64 + 8, m + 8);
    // The margin is subtracted so that the capsule, not the widget, is centred and ends 20 points
    // above the bottom: in a viewer 800 high the capsule spans 720 to 780 and the widget starts at
    // 696.
    pill_->move((width() - pillWidth) / 2 - m, height() - 20 - pillHeight - m);
    // The hint sits above the aperture: below it there is only the pill's
    // margin (the aperture leaves 90 points under itself, the pill takes 80),
    // and the close button keeps to the top corner.
    const int hintHeight = hint_->sizeHint().height();
    const int hintTop = int(std::floor(apertureRect().top())) - 10 - hintHeight;
    // In a low window the place above the aperture would run into the close button, so the hint
    // then stops 4 points under it.
    hint_->setGeometry(0, std::max(close_->geometry().bottom() + 4, hintTop), width(), hintHeight);
    // Covers the circle's bounds, which gives accessibility tools the place of the picture; it is
    // put beneath the controls.
    viewport_->setGeometry(apertureRect().toAlignedRect());
    viewport_->lower();
    const QPointF centre = apertureRect().center();
    // Clear of the error text, which paintEvent draws from 6 to 30 points below the centre.
    retry_->move(int(centre.x() - retry_->width() / 2.0), int(centre.y() + 40));
    for (QWidget* w :
         {static_cast<QWidget*>(close_), static_cast<QWidget*>(hint_), pill_, static_cast<QWidget*>(retry_)})
        w->raise();
}

void ArtworkMonocularView::resizeEvent(QResizeEvent*) {
    const double before = diameter_;
    // The diameter comes first, as the pan limits, the layout and the request are all worked out
    // from it.
    diameter_ = G::apertureDiameter(width(), height());
    // The committed state keeps its limits in the new aperture; no reload.
    if (before != diameter_) state_ = state_.panned({}, diameter_, aspectRatio());
    layoutControls();
    load();
}

// The size usually arrives while the view is still hidden and load declines; this is then the call
// that gets through.
void ArtworkMonocularView::showEvent(QShowEvent*) {
    layoutControls();
    load();
}

// Gives up the running request and clears requested_, so that showing the view again asks anew.
void ArtworkMonocularView::hideEvent(QHideEvent* event) {
    ZoomPanCanvas::hideEvent(event);
    if (task_) task_->request_stop();
    task_.reset();
    requested_ = false;
}

void ArtworkMonocularView::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored, but Escape with Shift, Control or another modifier goes on to
    // the canvas.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    ZoomPanCanvas::keyPressEvent(event);
}

void ArtworkMonocularView::zoomPanZoom(double factor, QPointF, bool animated) {
    // The aperture zooms about its centre, whatever the pointer.
    zoom(factor, animated);
}

void ArtworkMonocularView::zoomPanPan(QPointF translation, bool) { pan({translation.x(), translation.y()}); }

// While the fingers or the pointer move, only the picture is redrawn; state_ stays as it was until
// the gesture ends.
void ArtworkMonocularView::zoomPanGestureChanged() { updateAperture(); }

// Folds the finished gesture into state_, without easing, since the picture is already there. The
// canvas's own gesture has to be neutral again by the next paint, or displayedState would apply it
// twice.
void ArtworkMonocularView::zoomPanGestureEnded(const Gesture& ended) {
    commit(state_.zoomed(ended.magnification, diameter_, aspectRatio())
               .panned({ended.translation.x(), ended.translation.y()}, diameter_, aspectRatio()),
           false);
}

// Returns the ground for this frame, or a null image when none fits, which is then painted black.
// Asking also starts a composition if one is needed, and its ready signal brings the repaint that
// uses it.
QImage ArtworkMonocularView::surroundLayer() {
    const bool loaded = loader_->phase() == ArtworkImageLoader::Phase::loaded && renderer_->hasImage();
    const ApertureSurroundLayout layout{size(), diameter_ > 0 ? apertureRect() : QRectF(),
                                        loaded ? renderer_->imageSerial() : 0};
    QImage layer = surround_->layer(layout, loaded ? renderer_->levels().back() : QImage());
    // While it is being made, the last one still fits if only the image
    // changed (the shadow and aperture are where they were).
    const auto& latest = surround_->latestLayout();
    if (layer.isNull() && latest && latest->size == layout.size && latest->aperture == layout.aperture)
        layer = surround_->latest();
    return layer;
}

void ArtworkMonocularView::paintSurround(QPainter& p) {
    const QImage layer = surroundLayer();
    if (layer.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // One device pixel per point: at a higher display scale the copy only
    // repeats pixels, with no filtering per frame.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The layer is opaque, so its pixels replace what is there without being blended; the usual
    // mode is put back for what is drawn next.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(rect()), layer);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Draws the ground and picture in one go through the compositor, or step by step with the painter
// if that declines. The ring comes last in both cases; the spinner and the error are the painter's
// work either way.
void ArtworkMonocularView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const double dpr = p.device()->devicePixelRatioF();
    const bool loaded = loader_->phase() == ArtworkImageLoader::Phase::loaded && renderer_->hasImage();
    const QRectF aperture = apertureRect();
    // The frame is composed by hand (the same pixels with no painter work
    // per span); the painter draws it only at a fractional scale.
    bool composed = false;
    if (diameter_ > 0) {
        ApertureScene scene;
        scene.surround = surroundLayer();
        scene.aperture = aperture;
        if (loaded) {
            scene.imageRect = shownImageRect();
            // The level is chosen by the width in device pixels: a picture 900 points wide at
            // scale 2 asks for 1800. The scene only points to it, so the renderer must keep it
            // until paint returns.
            scene.level = &renderer_->levelFor(scene.imageRect.width() * dpr);
        }
        composed = compositor_->paint(p, event->rect().intersected(rect()), scene);
    }
    if (!composed) paintSurround(p);
    if (diameter_ <= 0) return;
    // The picture is already in the frame. Without one, only the ground was composed, and the
    // spinner or the error still follows below.
    if (composed && loaded) {
        paintRing(p, aperture, dpr);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(aperture);
    p.save();
    p.setClipPath(circle);
    if (loaded) {
        renderer_->draw(p, shownImageRect(), aperture, dpr);
    } else {
        if (loader_->phase() == ArtworkImageLoader::Phase::failed) {
            const QPixmap pm =
                IconRegistry::pixmap(QStringLiteral("exclamationmark.triangle"), 28, QColor(255, 255, 255, 199), dpr);
            p.drawPixmap(QRectF(aperture.center() - QPointF(14, 30), QSizeF(28, 28)), pm, QRectF(pm.rect()));
            p.setPen(QColor(255, 255, 255, 199));
            p.setFont(UiTheme::font(TextStyle::body));
            p.drawText(QRectF(aperture.left(), aperture.center().y() + 6, aperture.width(), 24), Qt::AlignCenter,
                       qs(localized(ViewerText::couldntLoadImage, shownLanguage_.language())));
        } else {
            p.setPen(QPen(QColor(255, 255, 255, 220), 3, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Step 0
            // starts at the top and each step turns it 30 degrees clockwise; the negative span
            // makes it three quarters of a circle long.
            p.drawArc(QRectF(aperture.center() - QPointF(14, 14), QSizeF(28, 28)), (90 - spinStep_ * 30) * 16,
                      -270 * 16);
        }
    }
    // Drops the circular clip, which would otherwise cut into the ring's outer edge.
    p.restore();
    paintRing(p, aperture, dpr);
}

// The whole picture's place in points, usually larger than the aperture. With the centre at (500,
// 400), a rendered size of 1200 by 800 and an offset of (50, 0), it starts at (-50, 0).
QRectF ArtworkMonocularView::shownImageRect() const {
    const QRectF aperture = apertureRect();
    const ArtworkMonocularState shown = displayedState();
    const MonocularSize rendered = G::renderedImageSize(diameter_, aspectRatio(), shown.scale);
    return QRectF(aperture.center().x() - rendered.width / 2 + shown.offset.width,
                  aperture.center().y() - rendered.height / 2 + shown.offset.height, rendered.width, rendered.height);
}

// Draws the thin border of the aperture from an image kept per diameter and display scale,
// touching only the tiles the line passes through.
void ArtworkMonocularView::paintRing(QPainter& p, const QRectF& aperture, double dpr) {
    // The ring's image starts one point outside the aperture, on a whole
    // device pixel, so its tiles are copied without filtering.
    const QPointF origin(std::floor((aperture.left() - 1) * dpr) / dpr, std::floor((aperture.top() - 1) * dpr) / dpr);
    if (ring_.isNull() || ringDiameter_ != diameter_ || ring_.devicePixelRatio() != dpr) {
        // One point before the circle, one after it and one for the rounding of the origin: a
        // diameter of 400 at scale 2 needs 806 pixels.
        const int side = int(std::ceil((diameter_ + 3) * dpr));
        ring_ = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        ring_.fill(Qt::transparent);
        ring_.setDevicePixelRatio(dpr);
        {
            QPainter r(&ring_);
            r.setRenderHint(QPainter::Antialiasing);
            r.setPen(QPen(QColor(255, 255, 255, int(0.16 * 255)), 1));
            r.setBrush(Qt::NoBrush);
            // Shifted by the origin, so the circle keeps its exact place in the image, and drawn
            // half a pen's width inside the aperture's edge.
            r.drawEllipse(aperture.translated(-origin).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        ringDiameter_ = diameter_;
        ringTiles_.clear();
        constexpr int tile = 32;
        for (int ty = 0; ty < side; ty += tile)
            for (int tx = 0; tx < side; tx += tile) {
                // The last row and column may be narrower: with 806 pixels the 26th tile starts at
                // 800 and is 6 wide.
                const QRect cell = QRect(tx, ty, tile, tile).intersected(ring_.rect());
                bool used = false;
                for (int y = cell.top(); y <= cell.bottom() && !used; ++y) {
                    const auto* line = reinterpret_cast<const QRgb*>(ring_.constScanLine(y));
                    for (int x = cell.left(); x <= cell.right() && !used; ++x) used = qAlpha(line[x]) != 0;
                }
                // Tiles with no visible pixel are left out, which spares each frame the blending
                // of the ring's large empty middle.
                if (used) ringTiles_.push_back(cell);
            }
    }
    const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The source is in device pixels and the target in points, hence the division by the scale.
    for (const QRect& cell : ringTiles_)
        p.drawImage(QRectF(origin + QPointF(cell.topLeft()) / dpr, QSizeF(cell.size()) / dpr), ring_, QRectF(cell));
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// A child that draws nothing and lets the mouse through; it stands for the picture towards
// accessibility tools, with a name, a help text, a value and actions.
MonocularViewport::MonocularViewport(ArtworkMonocularView* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("artwork.monocular.viewport.") + QString::fromStdString(owner->artwork().id));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const AppLanguage language = owner->shownLanguage_.language();
    setAccessibleName(qs(localized(ViewerText::artworkThroughMonocular, language)));
    setAccessibleDescription(qs(localized(ViewerText::monocularAccessibleHelp, language)));
}

QString MonocularViewport::accessibleValue() const {
    // Read from the displayed state, so during an easing or a gesture it is the zoom on screen and
    // not the target.
    return L10n(owner_->shownLanguage_.language()).monocularZoomValue(owner_->displayedState().scale);
}

QStringList MonocularViewport::accessibleActionNames() const {
    const AppLanguage l = owner_->shownLanguage_.language();
    // The order left, right, up, down is tied to the steps in doAccessibleAction.
    return {qs(localized(ViewerText::lookLeft, l)), qs(localized(ViewerText::lookRight, l)),
            qs(localized(ViewerText::lookUp, l)), qs(localized(ViewerText::lookDown, l))};
}

void MonocularViewport::doAccessibleAction(const QString& name) {
    if (name == QAccessibleActionInterface::increaseAction()) return owner_->zoom(1.25, true);
    if (name == QAccessibleActionInterface::decreaseAction()) return owner_->zoom(0.8, true);
    const QStringList names = accessibleActionNames();
    // Looking left moves the picture right, hence the positive step first. The index is shared
    // with the translated names, so both lists must keep the same order; an unknown name does
    // nothing.
    const MonocularSize steps[] = {{panStep, 0}, {-panStep, 0}, {0, panStep}, {0, -panStep}};
    for (int i = 0; i < names.size(); ++i)
        if (name == names[i]) return owner_->pan(steps[i]);
}

}  // namespace ovra
