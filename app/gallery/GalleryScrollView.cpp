/*
 * Paints a scrolling grid of cards and turns mouse, tooltip and keyboard input into card actions.
 * Nearly every change of list, width, scroll offset or header ends in refresh(), which places the
 * header, feeds the model, sets the scroll range and then lets syncMounted() build or drop card
 * controllers. Painting and hit testing walk those mounted controllers and read each frame from
 * the model's grid through the controller's index, so grid and controllers have to be brought up
 * to date together. Resetting mountKey_ forces the next refresh to choose the cards anew.
 */
#include "gallery/GalleryScrollView.hpp"

#include <QKeyEvent>

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "catalog/Artwork.hpp"
#include "gallery/CardTextMeasurer.hpp"
#include "gallery/GalleryCanvasAccessibility.hpp"
#include "gallery/model/GalleryThumbnailGate.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

// The initialisers rely on the order in which the members are declared: texts_ comes before
// model_, so the model is given texts_.measure from the member and not from the argument already
// moved away. The gate is a child object of the view, which therefore deletes it.
GalleryScrollView::GalleryScrollView(ArtworkImageProviding* images, CardTexts texts, QWidget* parent,
                                     std::unique_ptr<GateTimer> gateTimer)
    : QAbstractScrollArea(parent),
      images_(images),
      texts_(std::move(texts)),
      model_([](AppLanguage language) { return CardTextMeasurer::metrics(language); }, texts_.measure),
      gate_(new GalleryThumbnailGate(std::move(gateTimer), GalleryThumbnailGate::defaultForegroundCount,
                                     GalleryThumbnailGate::defaultSafetyTimeout, this)),
      pixmaps_(qsizetype(cacheBudgetBytes(MemoryCache::galleryThumbnails))) {
    setObjectName(QStringLiteral("gallery.scroll"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setObjectName(QStringLiteral("gallery.canvas"));
    GalleryCanvasAccessibility::install();
    // Without tracking, moves arrive only while a button is held, and hovering would not work.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent() has to fill the exposed
    // rectangle itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(40);
    model_.setColumns(5);
}

// The controllers go here, while the pixmap cache and the gate they were given still exist. The
// gate is a child object and is deleted later, by the base class.
GalleryScrollView::~GalleryScrollView() {
    hovered_ = nullptr;
    cards_.clear();
}

// Takes ownership of the new header and deletes the old one first, so the argument must be a
// different widget. Null just removes the header, and gridTop() then counts its height as 0.
void GalleryScrollView::setHeader(QWidget* header) {
    delete header_;
    header_ = header;
    if (header_) {
        // Reparenting hides a widget, hence the show() below. The event filter tells the view when
        // the header's layout wants another size.
        header_->setParent(viewport());
        header_->installEventFilter(this);
        header_->show();
    }
    refresh();
}

// Failed pictures stay on record across lists: an artwork that failed in the old list starts as
// failed in the new one until the network comes back.
void GalleryScrollView::setArtworks(GalleryArtworkList list, int visibleLimit) {
    model_.setArtworks(std::move(list));
    model_.setVisibleLimit(visibleLimit);
    // The cards of the old list go; a new list mounts afresh.
    hovered_ = nullptr;
    // hovered_ points into cards_, so it is cleared before the controllers are destroyed.
    cards_.clear();
    mountKey_.reset();
    refresh();
}

void GalleryScrollView::setColumns(int columns) {
    model_.setColumns(columns);
    refresh();
}

void GalleryScrollView::setLanguage(AppLanguage language) {
    language_ = language;
    model_.setLanguage(language);
    hovered_ = nullptr;
    cards_.clear();  // texts change
    mountKey_.reset();
    refresh();
}

void GalleryScrollView::setPinnedID(std::optional<std::string> id) {
    model_.setPinnedID(std::move(id));
    // The key holds only the layout revision and the window. With a new pin alone both could stay
    // equal, and syncMounted() would keep the old set of cards.
    mountKey_.reset();
    refresh();
}

// With a header 100 high the grid starts at 24 + 100 + 16 = 140; without one, at 40.
double GalleryScrollView::gridTop() const {
    const int headerHeight = header_ ? header_->height() : 0;
    return margin + headerHeight + headerGap;
}

// The width is settled first, because a header that wraps gets its height from it. The scroll
// value is subtracted from the top margin, so at offset 0 the header sits 24 below the viewport's
// top and at offset 100 it sits at -76.
void GalleryScrollView::placeHeader() {
    if (!header_) return;
    const int width = std::max(0, viewport()->width() - 2 * margin);
    const int height = header_->hasHeightForWidth() ? header_->heightForWidth(width) : header_->sizeHint().height();
    header_->setGeometry(margin, margin - verticalScrollBar()->value(), width, std::max(height, 0));
}

// The range ends where the content's bottom margin meets the viewport's bottom. With gridTop() at
// 140, a grid 2000 high and a viewport of 800, the content is 140 + 2000 + 1 + 24 = 2165 and the
// maximum 1365. Content shorter than the viewport gives 0.
void GalleryScrollView::syncRange() {
    const double content = gridTop() + model_.gridHeight() + 1 + margin;
    const int maximum = std::max(0, clampedScrollExtent(content - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, maximum);
}

void GalleryScrollView::refresh(bool scrolled) {
    // Setting the scroll range can move the scroll value, which makes Qt call scrollContentsBy()
    // and so refresh() again from inside this one. The flag turns that nested call away.
    if (refreshing_) return;
    refreshing_ = true;
    // The header goes first, since gridTop() reads its height and both the model's viewport and
    // the scroll range depend on gridTop().
    placeHeader();
    model_.setWidth(std::max(0, viewport()->width() - 2 * margin));
    model_.setScale(devicePixelRatioF());
    // The model counts from the top of the grid, so the offset is negative while the header is in
    // view: at scroll value 0 with gridTop() at 140 it is -140.
    model_.setViewport(verticalScrollBar()->value() - gridTop(), viewport()->height());
    const int before = model_.visibleLimit();
    const std::uint64_t layoutBefore = model_.cache().revision();
    const bool paged = model_.update();
    syncRange();
    const bool remounted = syncMounted();
    refreshing_ = false;
    // A plain scroll step leaves the exposed strip to the blit's own update.
    if (!scrolled || remounted || model_.cache().revision() != layoutBefore || model_.visibleLimit() != before)
        viewport()->update();
    // Emitted after refreshing_ is cleared, so a slot that changes the view gets a real refresh
    // and not one that returns at once.
    if (model_.visibleLimit() != before) emit visibleLimitChanged(model_.visibleLimit());
    if (paged) scheduleRecheck();
}

void GalleryScrollView::scheduleRecheck() {
    // Once the new page is shown, look again: the grid's bottom may not have
    // moved, and the next page is then due without any scrolling.
    if (recheckPending_) return;
    // Several requests before the timer fires share one recheck. The flag is cleared ahead of the
    // refresh, so that this refresh can schedule the next one if it reveals another page.
    recheckPending_ = true;
    QTimer::singleShot(0, this, [this] {
        recheckPending_ = false;
        refresh();
    });
}

// Reuses the controllers of cards that stay, with the pictures and loads they hold, and builds new
// ones only for cards that enter. An empty mountKey_ equals no key, so after a reset the
// comparison below is always made.
bool GalleryScrollView::syncMounted() {
    const MountKey key{model_.cache().revision(), model_.mountWindow()};
    if (mountKey_ == key) return false;
    mountKey_ = key;
    const auto mounted = model_.mountedCards();
    // A new layout or window often mounts the very same cards.
    const bool same =
        mounted.size() == cards_.size() && std::all_of(mounted.begin(), mounted.end(), [&](const auto& card) {
            const auto found = cards_.find(card.artwork->id);
            return found != cards_.end() && found->second->index() == card.index;
        });
    // The new key is already stored, so the next call with the same layout and window stops at the
    // first test.
    if (same) return false;
    std::unordered_map<std::string, std::unique_ptr<CardController>> next;
    next.reserve(mounted.size());
    const double dpr = devicePixelRatioF();
    for (const auto& card : mounted) {
        const std::string& id = card.artwork->id;
        auto found = cards_.find(id);
        // A controller is given its index when it is built and finds its frame by it. The same
        // artwork at another index therefore gets a new controller.
        if (found != cards_.end() && found->second->index() == card.index) {
            next.emplace(id, std::move(found->second));
            continue;
        }
        auto controller =
            std::make_unique<CardController>(*card.artwork, card.index, images_, gate_, &pixmaps_, nullptr);
        // A card's picture or plate colour repaints that card only (most
        // arrive for cards mounted beyond the visible area).
        const CardController* raw = controller.get();
        // Connected before the card is started, so a change signalled during the start is not
        // lost. A failure is recorded by artwork id, which outlives the controller.
        connect(raw, &CardController::changed, viewport(), [this, raw] {
            if (raw->phase() == CardController::Phase::failed) {
                failed_.insert(raw->artwork().id);
                if (raw->failedUnreachable()) unreachable_.insert(raw->artwork().id);
            }
            updateCard(*raw);
        });
        // Rounded up so that the picture is never narrower than the card: 200.5 wide at a scale of
        // 1.5 is 300.75, which asks for 301 device pixels.
        const int deviceWidth = int(std::ceil(card.size.width * dpr));
        // A card whose picture failed earlier goes straight to the failed state, with the kind of
        // failure it had, so scrolling back and forth does not ask for it again.
        if (failed_.count(id)) {
            controller->startFailed(deviceWidth, unreachable_.count(id) > 0);
        } else {
            controller->start(deviceWidth);
        }
        next.emplace(id, std::move(controller));
    }
    if (hovered_ && !next.count(hovered_->artwork().id)) hovered_ = nullptr;
    cards_ = std::move(next);  // the rest are destroyed: their loads cancel
    return true;
}

void GalleryScrollView::scrollContentsBy(int, int dy) {
    viewport()->scroll(0, dy);  // blits, moving the header along, and asks for the exposed strip
    // refresh() places the header too, but returns early when this scroll came from a range change
    // inside another refresh. The header must follow the offset in that case as well.
    placeHeader();
    refresh(true);
}

void GalleryScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    refresh();
}

void GalleryScrollView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Colours are read from the theme at each paint, so a repaint is enough and no layout is
    // needed.
    if (event->type() == QEvent::PaletteChange) viewport()->update();
}

// The filter sees the request before the header has handled it, so the refresh waits for the next
// turn of the event loop, when the new size can be read. The event itself still goes on to the
// header.
bool GalleryScrollView::eventFilter(QObject* watched, QEvent* event) {
    // The header grew or shrank (a banner, chips, the empty state): the grid moves.
    if (watched == header_ && event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, [this] { refresh(); });
    return QAbstractScrollArea::eventFilter(watched, event);
}

void GalleryScrollView::scrollToTop() { verticalScrollBar()->setValue(0); }

bool GalleryScrollView::scrollToCard(const std::string& artworkID, bool centre) {
    const auto index = model_.laidOutIndex(artworkID);
    if (!index) return false;
    // Worked out anew at each use, because revealing a page changes the layout and the range.
    // Centred, a card at 3000 with height 400 in a viewport of 800 gives 3000 + 200 - 400 = 2800.
    auto target = [&] {
        const auto& grid = model_.grid();
        const double top = gridTop() + grid.positions[*index].y;
        const double height = grid.sizes[*index].height;
        return centre ? top + height / 2 - viewport()->height() / 2.0 : top;
    };
    // A card among the last laid out could not reach the centre (or the top):
    // reveal further pages until the grid reaches far enough or ends.
    while (target() > verticalScrollBar()->maximum() && model_.hasMoreToReveal()) {
        // Each refresh lays out the longer grid and widens the range, which is what lets the
        // loop's condition change.
        model_.setVisibleLimit(model_.visibleLimit() + GalleryGridModel::pageSize);
        refresh();
    }
    // The scroll bar keeps the value within its range, so a card near the top, whose centred
    // offset would be negative, simply leaves the view at 0.
    verticalScrollBar()->setValue(clampedScrollExtent(target()));
    return true;
}

// Null when the card is not mounted. The pointer is borrowed from cards_ and may not be kept
// across a refresh, which can destroy the controller.
const CardController* GalleryScrollView::card(const std::string& artworkID) const {
    const auto found = cards_.find(artworkID);
    return found == cards_.end() ? nullptr : found->second.get();
}

QRectF GalleryScrollView::frameInViewport(const CardController& card) const {
    const auto& grid = model_.grid();
    const std::size_t i = card.index();
    // A controller can briefly hold an index beyond a grid that has become shorter. The empty
    // frame makes hit tests miss it and updateCard() do nothing.
    if (i >= grid.positions.size()) return {};
    const double y = gridTop() + grid.positions[i].y - verticalScrollBar()->value();
    return {margin + grid.positions[i].x, y, grid.sizes[i].width, grid.sizes[i].height};
}

// cards_ has no order of its own, so the ids are sorted by grid index.
std::vector<std::string> GalleryScrollView::mountedIDs() const {
    std::vector<std::pair<std::size_t, std::string>> byIndex;
    byIndex.reserve(cards_.size());
    for (const auto& [id, controller] : cards_) byIndex.emplace_back(controller->index(), id);
    std::sort(byIndex.begin(), byIndex.end());
    std::vector<std::string> ids;
    ids.reserve(byIndex.size());
    for (auto& [index, id] : byIndex) ids.push_back(std::move(id));
    return ids;
}

// Qt sets this window attribute when the focus was last moved by keyboard, so a focus gained by
// clicking draws no frame.
bool GalleryScrollView::showsKeyboardCard(const CardController& card) const {
    return keyboardCard_ && *keyboardCard_ == card.artwork().id && hasFocus() &&
           window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

// Sideways steps follow the list order, whatever column the next card is in. Vertical steps search
// every laid-out card, mounted or not.
std::optional<std::size_t> GalleryScrollView::neighbourCard(std::size_t index, int step, bool vertical) const {
    const auto& grid = model_.grid();
    const std::size_t count = grid.itemIDs.size();
    if (index >= count) return std::nullopt;
    if (!vertical) {
        if (step < 0) return index == 0 ? std::nullopt : std::optional(index - 1);
        return index + 1 < count ? std::optional(index + 1) : std::nullopt;
    }
    // The nearest card of the same column above or below.
    std::optional<std::size_t> best;
    const auto& at = grid.positions[index];
    for (std::size_t i = 0; i < count; ++i) {
        const auto& p = grid.positions[i];
        // Half a pixel of tolerance absorbs rounding in the column's x. The strict comparison of y
        // rules out the card itself. In a column with cards at 0, 300 and 700, a step down from
        // 300 leaves 700 and a step up leaves 0.
        if (std::abs(p.x - at.x) > 0.5 || (step > 0 ? p.y <= at.y : p.y >= at.y)) continue;
        if (!best || (step > 0 ? p.y < grid.positions[*best].y : p.y > grid.positions[*best].y)) best = i;
    }
    return best;
}

// Only a card that is partly hidden moves the view, and it is then centred. One that fits entirely
// keeps the offset as it is.
void GalleryScrollView::setKeyboardCard(std::size_t index) {
    const auto& grid = model_.grid();
    if (index >= grid.itemIDs.size()) return;
    keyboardCard_ = grid.itemIDs[index];
    // Into view when any of it is hidden.
    const double top = gridTop() + grid.positions[index].y - verticalScrollBar()->value();
    const double bottom = top + grid.sizes[index].height;
    if (top < 0 || bottom > viewport()->height()) scrollToCard(*keyboardCard_, true);
    // The frame leaves one card and appears on another, so the whole viewport is repainted.
    viewport()->update();
}

void GalleryScrollView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    const auto& grid = model_.grid();
    const auto index = keyboardCard_ ? model_.laidOutIndex(*keyboardCard_) : std::nullopt;
    // A card counts as visible here when any part of it shows, unlike in setKeyboardCard(), which
    // wants all of it.
    const auto visible = [&](std::size_t i) {
        const double top = gridTop() + grid.positions[i].y - verticalScrollBar()->value();
        return top + grid.sizes[i].height > 0 && top < viewport()->height();
    };
    // The card last walked to is kept if it is still laid out and in view, so that returning to
    // the grid does not jump. When no card is in view none is chosen, and keys then go to the base
    // class.
    if (!index || !visible(*index)) {
        // The first card in view.
        keyboardCard_.reset();
        for (std::size_t i = 0; i < grid.itemIDs.size(); ++i) {
            if (!visible(i)) continue;
            keyboardCard_ = grid.itemIDs[i];
            break;
        }
    }
    viewport()->update();
}

void GalleryScrollView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void GalleryScrollView::keyPressEvent(QKeyEvent* event) {
    const auto index = keyboardCard_ ? model_.laidOutIndex(*keyboardCard_) : std::nullopt;
    // The cards answer the keyboard only while the grid itself has the focus:
    // a key a control above the grid (a filter pill) left unanswered comes
    // here too, and must not open the card last walked to.
    if (hasFocus() && index && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        std::optional<std::size_t> next;
        switch (event->key()) {
        case Qt::Key_Right: next = neighbourCard(*index, 1, false); break;
        case Qt::Key_Left: next = neighbourCard(*index, -1, false); break;
        case Qt::Key_Down: next = neighbourCard(*index, 1, true); break;
        case Qt::Key_Up: next = neighbourCard(*index, -1, true); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            // Copied, because a slot reached through the activation may change keyboardCard_ while
            // the id is still in use.
            const std::string id = *keyboardCard_;
            // The wheel may have carried the card out of the mount window, and activateCard()
            // finds mounted cards only. Scrolling to it mounts it.
            if (!card(id)) scrollToCard(id, true);
            activateCard(id);
            return;
        }
        default: break;
        }
        if (next) {
            setKeyboardCard(*next);
            return;
        }
        // Left on the first card and Right on the last are swallowed. Up and Down at the end of a
        // column go on to the base class, which scrolls the view.
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

QString GalleryScrollView::cardLabel(const std::string& artworkID) const {
    const CardController* controller = card(artworkID);
    if (!controller) return {};
    if (texts_.spokenLabel) return texts_.spokenLabel(controller->artwork());
    return texts_.titleLine ? texts_.titleLine(controller->artwork()) : QString();
}

void GalleryScrollView::activateCard(const std::string& artworkID) {
    if (const CardController* controller = card(artworkID)) emit cardActivated(controller->artwork());
}

QRectF GalleryScrollView::cardFrame(const std::string& artworkID) const {
    const CardController* controller = card(artworkID);
    return controller ? frameInViewport(*controller) : QRectF();
}

// Only the step from offline to online retries anything; any other call stores the state and the
// placeholder and repaints.
void GalleryScrollView::setOffline(bool offline, const QString& placeholder) {
    offlinePlaceholder_ = placeholder;
    const bool reconnected = offline_ && !offline;
    offline_ = offline;
    if (reconnected) {
        // Cleared before the retries, so that a failure reported during one is recorded and not
        // wiped. Cards mounted later find no record and load normally.
        failed_.clear();
        unreachable_.clear();
        for (auto& [id, controller] : cards_) controller->retry();
    }
    viewport()->update();
}

void GalleryScrollView::updateCard(const CardController& card) {
    const QRectF frame = frameInViewport(card);
    if (frame.isEmpty()) return;
    // The margin the paint gives each card: its hover shadow.
    viewport()->update(
        frame.adjusted(-cardPaintMargin, -cardPaintMargin, cardPaintMargin, cardPaintMargin).toAlignedRect());
}

// Goes through the mounted cards alone. A point in the gap between frames hits none.
const CardController* GalleryScrollView::cardAt(QPointF point) const {
    for (const auto& [id, controller] : cards_)
        if (frameInViewport(*controller).contains(point)) return controller.get();
    return nullptr;
}

// Moves within one card return at once and cost no repaint. The casts are valid because the
// controllers in cards_ are not const objects; only the pointer handed in is.
void GalleryScrollView::setHovered(const CardController* card) {
    if (card == hovered_) return;
    if (hovered_) const_cast<CardController*>(hovered_)->setHovering(false);
    hovered_ = card;
    if (hovered_) const_cast<CardController*>(hovered_)->setHovering(true);
    viewport()->setCursor(hovered_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

bool GalleryScrollView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove: setHovered(cardAt(static_cast<QMouseEvent*>(event)->position())); break;
    case QEvent::Leave: setHovered(nullptr); break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            if (const CardController* hit = cardAt(mouse->position())) {
                // Returning true ends the handling here, while a release between cards goes on to
                // the base class.
                emit cardActivated(hit->artwork());
                return true;
            }
        break;
    }
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        // Between cards a tooltip still showing is taken down, so no title lingers over an empty
        // spot.
        if (const CardController* hit = cardAt(help->pos()); hit && texts_.titleLine)
            QToolTip::showText(help->globalPos(), texts_.titleLine(hit->artwork()), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GalleryScrollView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const UiTheme& theme = UiTheme::instance();
    painter.fillRect(event->rect(), theme.canvas());
    const QRectF exposed(event->rect());
    for (const auto& [id, controller] : cards_) {
        const QRectF frame = frameInViewport(*controller);
        // The exposed area is widened by the paint margin, so a card whose frame lies just outside
        // is still drawn when its shadow reaches in.
        if (frame.intersects(exposed.adjusted(-cardPaintMargin, -cardPaintMargin, cardPaintMargin, cardPaintMargin)))
            paintCard(painter, *controller, frame);
    }
}

namespace {

// The plate while no picture shows: the stored average colour, else a hue
// from the image statistics, else a faint secondary tone.
QColor plateColor(const CardController& card, const UiTheme& theme) {
    if (auto dominant = card.dominantColor()) return *dominant;
    const auto& visual = card.artwork().visual;
    // The 24 weights divide the hue circle evenly, and the first of equal weights wins. Index 6
    // gives 6 / 24 = 0.25, a hue of 90 degrees. Clamping keeps saturation and brightness within
    // the range QColor accepts.
    if (visual && visual->hueWeights && visual->hueWeights->size() == 24) {
        const auto& weights = *visual->hueWeights;
        const auto strongest = std::max_element(weights.begin(), weights.end()) - weights.begin();
        QColor color = QColor::fromHsvF(float(strongest) / 24.0f, float(std::clamp(visual->meanSaturation, 0.0, 1.0)),
                                        float(std::clamp(visual->meanLuminance, 0.0, 1.0)));
        color.setAlphaF(0.28f);
        return color;
    }
    QColor color = theme.secondary();
    color.setAlphaF(0.15f);
    return color;
}

}  // namespace

// Paints from back to front: shadow, picture or plate, accent frame, then the text. box is the
// picture's part of the frame, and the title and caption are stacked below it.
void GalleryScrollView::paintCard(QPainter& painter, const CardController& card, const QRectF& frame) const {
    const UiTheme& theme = UiTheme::instance();
    const Artwork& artwork = card.artwork();
    const double scale = devicePixelRatioF();
    const double width = frame.width();
    const double pictureHeight =
        masonry::pictureHeight(width, masonry::pictureAspectRatio(artwork.imageWidth, artwork.imageHeight), scale);
    const QRectF box(frame.left(), frame.top(), width, pictureHeight);

    if (card.isHovering()) {
        // Three rectangles, 2, 4 and 6 larger on each side with an alpha of 11, 8 and 5, overlap
        // into a shadow that fades outwards. The picture covers their middle, so only the fringe
        // shows.
        for (int i = 1; i <= 3; ++i)
            painter.fillRect(box.translated(0, 3).adjusted(-2.0 * i, -2.0 * i, 2.0 * i, 2.0 * i),
                             QColor(0, 0, 0, 14 - 3 * i));
    }
    // A loaded card whose pixmap is null falls back to the plate.
    if (card.phase() == CardController::Phase::loaded && !card.pixmap().isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawPixmap(box, card.pixmap(), QRectF(card.pixmap().rect()));
    } else {
        painter.fillRect(box, plateColor(card, theme));
        // A card that is still loading matches neither failure branch and shows the bare plate.
        if (card.phase() == CardController::Phase::failed && (offline_ || card.failedUnreachable())) {
            // Calm, not alarming: the picture comes when the network does.
            const int size = 18;
            const QPixmap icon = IconRegistry::pixmap(QStringLiteral("photo"), size, theme.secondary(), scale);
            const QFont font = UiTheme::font(TextStyle::caption);
            const double lineHeight = QFontMetricsF(font).height();
            // Centres symbol and text as one block: with a line height of 16 it is 18 + 4 + 16 =
            // 38 high and starts 19 above the middle.
            const double top = box.center().y() - (size + 4 + lineHeight) / 2;
            painter.drawPixmap(QPointF(box.center().x() - size / 2.0, top), icon);
            painter.setFont(font);
            painter.setPen(theme.secondary());
            painter.drawText(QRectF(box.left() + 4, top + size + 4, box.width() - 8, lineHeight),
                             Qt::AlignHCenter | Qt::AlignTop,
                             QFontMetricsF(font).elidedText(offlinePlaceholder_, Qt::ElideRight, box.width() - 8));
        } else if (card.phase() == CardController::Phase::failed) {
            const int size = 20;
            const QPixmap icon =
                IconRegistry::pixmap(QStringLiteral("exclamationmark.triangle"), size, theme.secondary(), scale);
            painter.drawPixmap(QPointF(box.center().x() - size / 2.0, box.center().y() - size / 2.0), icon);
        }
    }
    if (card.isHovering() || showsKeyboardCard(card)) {
        QPen pen(theme.accent(), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide reaches 1 to each side of its line, so the inset of 1 keeps the whole frame
        // inside the picture box.
        painter.drawRect(box.adjusted(1, 1, -1, -1));
    }

    const auto* widths = model_.cache().widthsFor(artwork.id);
    const ArtworkCardMetrics metrics = model_.cache().metrics();
    // A card without measured widths is given one line for each text. The caption starts below the
    // title's full height, so a title of two lines pushes it down by one more line.
    const int titleLines = widths ? masonry::lineCount(width, widths->title) : 1;
    const int captionLines = widths ? masonry::lineCount(width, widths->caption) : 1;
    const QRectF titleRect(frame.left(), box.bottom() + masonry::pictureLabelSpacing, width,
                           metrics.titleLineHeight * titleLines);
    const QRectF captionRect(frame.left(), titleRect.bottom() + masonry::labelLineSpacing, width,
                             metrics.captionLineHeight * captionLines);
    if (texts_.text) {
        // The card is handed a callback and the width and returns the prepared texts. When no text
        // function was supplied, the cards are painted without labels.
        const auto& prepared = card.texts(width, [this, &artwork](bool title) { return texts_.text(artwork, title); });
        CardTextMeasurer::draw(painter, prepared.title, titleRect, metrics.titleLineHeight, theme.primary());
        CardTextMeasurer::draw(painter, prepared.caption, captionRect, metrics.captionLineHeight, theme.secondary());
    }
}

}  // namespace ovra
