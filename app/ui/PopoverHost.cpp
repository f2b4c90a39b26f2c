#include "ui/PopoverHost.hpp"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/OverlayScrollArea.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {

constexpr int arrowHeight = 8;
constexpr int radius = 10;
// Room around the panel for its shadow, and the gap that keeps the content's
// square corners inside the rounded, outlined panel.
constexpr int shadowMargin = 10;
constexpr int inset = 4;
constexpr char followsSizeHint[] = "ovraPopoverFollowsSizeHint";

// The popover's panel: a rounded rectangle with an arrow on its top, bottom
// or trailing edge, outlined all round and lifted by a soft shadow on every
// side.
enum class ArrowEdge { top, bottom, trailing };

class PopoverFrame : public QWidget {
public:
    explicit PopoverFrame(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("popover.frame"));
        auto* layout = new QVBoxLayout(this);
        layout->setSpacing(0);
        setArrow(true, 20);
    }
    void setArrow(bool onTop, int x) { setArrow(onTop ? ArrowEdge::top : ArrowEdge::bottom, x); }
    // `at` runs along the edge: x on the top or bottom, y on the trailing side.
    void setArrow(ArrowEdge edge, int at) {
        edge_ = edge;
        arrowAt_ = at;
        const int side = shadowMargin + inset;
        layout()->setContentsMargins(side, side + (edge == ArrowEdge::top ? arrowHeight : 0),
                                     side + (edge == ArrowEdge::trailing ? arrowHeight : 0),
                                     side + (edge == ArrowEdge::bottom ? arrowHeight : 0));
        update();
    }
    void setOnLayoutRequest(std::function<void()> onLayoutRequest) { onLayoutRequest_ = std::move(onLayoutRequest); }
    // The panel with its arrow, without the shadow around it.
    QRect panelRect() const { return rect().adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin); }

protected:
    // The layout has taken in a change of the content's size hint by the
    // time the frame sees the request.
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest && onLayoutRequest_) onLayoutRequest_();
        return handled;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const UiTheme& theme = UiTheme::instance();
        const QRectF panel = QRectF(panelRect());
        const bool onTop = edge_ == ArrowEdge::top;
        const bool onBottom = edge_ == ArrowEdge::bottom;
        const bool onTrailing = edge_ == ArrowEdge::trailing;
        QRectF body = panel.adjusted(0.5, onTop ? arrowHeight : 0.5, onTrailing ? -arrowHeight : -0.5,
                                     onBottom ? -arrowHeight : -0.5);
        QPainterPath path;
        path.addRoundedRect(body, radius, radius);
        QPainterPath arrow;
        const double at = shadowMargin + arrowAt_;
        if (onTrailing) {
            const double x = body.right();
            arrow.moveTo(x - 1, at - arrowHeight);
            arrow.lineTo(panel.right() - 0.5, at);
            arrow.lineTo(x - 1, at + arrowHeight);
        } else {
            const double y = onTop ? body.top() : body.bottom();
            const double tip = onTop ? panel.top() + 0.5 : panel.bottom() - 0.5;
            arrow.moveTo(at - arrowHeight, y + (onTop ? 1 : -1));
            arrow.lineTo(at, tip);
            arrow.lineTo(at + arrowHeight, y + (onTop ? 1 : -1));
        }
        arrow.closeSubpath();
        path = path.united(arrow);
        // The shadow: rings that fade outward, a little heavier below.
        const int strength = theme.isDark() ? 40 : 18;
        for (int i = shadowMargin; i >= 1; --i) {
            QPainterPath ring;
            const double grow = i * 0.9;
            ring.addRoundedRect(body.adjusted(-grow, -grow + 1, grow, grow + 2), radius + grow, radius + grow);
            p.fillPath(ring, QColor(0, 0, 0, strength * (shadowMargin + 1 - i) / (shadowMargin + 1) / 3));
        }
        p.fillPath(path, theme.isDark() ? QColor(50, 50, 50) : QColor(255, 255, 255));
        p.setPen(QPen(theme.isDark() ? QColor(255, 255, 255, 46) : QColor(0, 0, 0, 46), 1));
        p.drawPath(path);
    }

private:
    std::function<void()> onLayoutRequest_;
    ArrowEdge edge_ = ArrowEdge::top;
    int arrowAt_ = 20;
};

// Moves a panel's content into a scroll area in its place, for a panel too
// tall for the window.
QScrollArea* scrollContent(QWidget* frame, QWidget* content) {
    if (!content) return nullptr;
    auto* scroller = new OverlayScrollArea(frame);
    scroller->setObjectName(QStringLiteral("popover.scroller"));
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->viewport()->setAutoFillBackground(false);
    // The layout hands back the content's old item, which is ours to delete.
    delete frame->layout()->replaceWidget(content, scroller);
    scroller->setWidget(content);
    content->setAutoFillBackground(false);
    return scroller;
}

bool isListKey(const QKeyEvent* key) {
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return modifiers == Qt::NoModifier;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    default: return false;
    }
}

bool isInside(const QWidget* widget, const QWidget* frame) {
    return widget && frame && (widget == frame || frame->isAncestorOf(widget));
}

bool takesKeyboardFocus(const QWidget* widget, const QWidget* frame) {
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(frame) &&
           !widget->isHidden();
}

// The popover's controls in focus order (the order they were made in).
std::vector<QWidget*> focusChain(QWidget* frame) {
    std::vector<QWidget*> chain;
    for (QWidget* w = frame->nextInFocusChain(); w && w != frame; w = w->nextInFocusChain()) {
        if (!frame->isAncestorOf(w)) continue;
        if (std::find(chain.begin(), chain.end(), w) != chain.end()) break;
        if (takesKeyboardFocus(w, frame)) chain.push_back(w);
    }
    return chain;
}

// The buttons of the popover's list, top to bottom.
std::vector<QAbstractButton*> listButtons(QWidget* frame) {
    std::vector<QAbstractButton*> buttons;
    for (QWidget* w : focusChain(frame)) {
        if (auto* button = qobject_cast<QAbstractButton*>(w)) buttons.push_back(button);
    }
    std::stable_sort(buttons.begin(), buttons.end(), [frame](QAbstractButton* a, QAbstractButton* b) {
        const QPoint pa = a->mapTo(frame, QPoint(0, 0));
        const QPoint pb = b->mapTo(frame, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return buttons;
}

QLineEdit* searchField(QWidget* frame) {
    for (QWidget* w : focusChain(frame)) {
        if (auto* field = qobject_cast<QLineEdit*>(w)) return field;
    }
    return nullptr;
}

// Gives `widget` the focus as the keyboard would, so that it shows its focus
// ring, and scrolls it into view inside any scroll area of the popover.
void focusByKeyboard(QWidget* widget, QWidget* frame) {
    widget->setFocus(Qt::ShortcutFocusReason);
    for (QWidget* up = widget->parentWidget(); up && up != frame; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(widget, 0, 8);
    }
}

}  // namespace

PopoverHost::PopoverHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("popover.host"));
    // The host itself never takes input; only its popovers do.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &PopoverHost::focusChanged);
}

void PopoverHost::focusChanged(QWidget* old, QWidget* now) {
    if (popovers_.empty()) return;
    Entry& top = popovers_.back();
    QWidget* frame = top.frame;
    if (!frame) return;
    if (now && isInside(now, frame)) {
        top.lastFocusName = now->objectName();
        const auto chain = focusChain(frame);
        const auto at = std::find(chain.begin(), chain.end(), now);
        top.lastFocusIndex = at == chain.end() ? -1 : int(at - chain.begin());
        return;
    }
    // The focused row went away under the keyboard (its list rebuilt): the
    // focus comes back into the popover instead of falling on whatever
    // follows in the window.
    if (old && isInside(old, frame) && (!now || !old->isVisible()))
        QTimer::singleShot(0, this, [this, guard = QPointer<QWidget>(frame)] { refocus(guard); });
}

void PopoverHost::refocus(QPointer<QWidget> frame) {
    if (!frame || popovers_.empty() || popovers_.back().frame != frame) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && isInside(focus, frame)) return;
    const Entry& top = popovers_.back();
    const auto chain = focusChain(frame);
    QWidget* target = nullptr;
    for (QWidget* w : chain)
        if (!top.lastFocusName.isEmpty() && w->objectName() == top.lastFocusName) target = w;
    if (!target && top.lastFocusIndex >= 0 && !chain.empty())
        target = chain[std::min<std::size_t>(std::size_t(top.lastFocusIndex), chain.size() - 1)];
    if (target) return focusByKeyboard(target, frame);
    focusInto(top);
}

QWidget* PopoverHost::open(QWidget* content, QWidget* anchor, std::function<void()> onClose,
                           PopoverPlacement placement) {
    auto* frame = new PopoverFrame(parentWidget());
    frame->layout()->addWidget(content);
    Entry entry;
    entry.frame = frame;
    entry.content = content;
    entry.anchor = anchor;
    entry.onClose = std::move(onClose);
    entry.placement = placement;
    popovers_.push_back(std::move(entry));
    place(popovers_.back());
    if (content->property(followsSizeHint).toBool())
        frame->setOnLayoutRequest([host = QPointer<PopoverHost>(this), frame] {
            if (host) host->refitFrame(frame);
        });
    frame->show();
    frame->raise();
    focusInto(popovers_.back());
    emit popoversChanged();
    return frame;
}

void PopoverHost::setFollowsSizeHint(QWidget* content, bool follows) {
    if (content) content->setProperty(followsSizeHint, follows);
}

void PopoverHost::refitFrame(QWidget* frame) {
    for (Entry& entry : popovers_) {
        if (entry.frame == frame) return place(entry);
    }
}

void PopoverHost::place(Entry& entry) {
    auto* frame = static_cast<PopoverFrame*>(entry.frame.data());
    QWidget* window = parentWidget();
    if (!frame || !window) return;
    QRect anchorRect(window->rect().center(), QSize(1, 1));
    if (entry.anchor) anchorRect = QRect(entry.anchor->mapTo(window, QPoint(0, 0)), entry.anchor->size());
    if (entry.placement == PopoverPlacement::leading && entry.onLeadingSide.value_or(true)) {
        // The side arrow's margins first: the size depends on them.
        frame->setArrow(ArrowEdge::trailing, radius + arrowHeight);
        // The natural size: the content's own, even once it scrolls.
        const QSize natural = entry.scroller
                                  ? entry.scroller->widget()->sizeHint().grownBy(frame->layout()->contentsMargins())
                                  : frame->sizeHint();
        QSize side = (natural - QSize(2 * shadowMargin, 2 * shadowMargin))
                         .expandedTo(QSize(2 * radius + arrowHeight, 2 * radius + 2 * arrowHeight));
        const int x = anchorRect.left() - side.width() - 2;
        if (!entry.onLeadingSide) entry.onLeadingSide = x >= 4;
        if (*entry.onLeadingSide) {
            // The panel keeps off the window's top and bottom edges, as off
            // its sides; taller than the window, it scrolls its content.
            const int room = std::max(2 * radius + 2 * arrowHeight, window->height() - 8);
            if (side.height() > room) {
                side.setHeight(room);
                if (!entry.scroller) entry.scroller = scrollContent(frame, entry.content);
            }
            int y = anchorRect.center().y() - side.height() / 2;
            y = std::clamp(y, 4, std::max(4, window->height() - side.height() - 4));
            frame->setGeometry(
                QRect(QPoint(x, y), side).adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin));
            frame->setArrow(ArrowEdge::trailing, std::clamp(anchorRect.center().y() - y, radius + arrowHeight,
                                                            side.height() - radius - arrowHeight));
            return;
        }
        frame->setArrow(true, 20);
    }
    // The panel's natural size: the content's own, even once it scrolls.
    QSize size = entry.scroller ? entry.scroller->widget()->sizeHint().grownBy(frame->layout()->contentsMargins())
                                : frame->sizeHint();
    size = (size - QSize(2 * shadowMargin, 2 * shadowMargin))
               .expandedTo(QSize(2 * radius + 2 * arrowHeight, 2 * radius + arrowHeight));
    const int roomBelow = window->height() - anchorRect.bottom() - 2;
    const int roomAbove = anchorRect.top() - 2;
    if (!entry.arrowOnTop) {
        // Where neither side has room, the side with more.
        entry.arrowOnTop =
            size.height() > std::max(roomBelow, roomAbove)
                ? roomBelow >= roomAbove
                : anchorRect.bottom() + size.height() + 4 <= window->height() || anchorRect.top() < size.height();
    }
    const bool below = *entry.arrowOnTop;
    // A panel taller than its side's room keeps clear of its anchor and
    // scrolls its content instead.
    const int room = std::max(2 * radius + arrowHeight, (below ? roomBelow : roomAbove) - 4);
    if (size.height() > room) {
        size.setHeight(room);
        if (!entry.scroller) entry.scroller = scrollContent(frame, entry.content);
    }
    int x = anchorRect.center().x() - size.width() / 2;
    x = std::clamp(x, 4, std::max(4, window->width() - size.width() - 4));
    int y = below ? anchorRect.bottom() + 2 : anchorRect.top() - size.height() - 2;
    y = std::clamp(y, 0, std::max(0, window->height() - size.height()));
    frame->setGeometry(QRect(QPoint(x, y), size).adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin));
    frame->setArrow(below,
                    std::clamp(anchorRect.center().x() - x, radius + arrowHeight, size.width() - radius - arrowHeight));
}

void PopoverHost::focusInto(const Entry& entry) {
    QWidget* frame = entry.frame;
    if (!frame) return;
    // The window keeps showing focus rings when the popover was opened from
    // the keyboard; a click leaves them off.
    const bool byKeyboard = frame->window()->testAttribute(Qt::WA_KeyboardFocusChange);
    const Qt::FocusReason reason = byKeyboard ? Qt::ShortcutFocusReason : Qt::PopupFocusReason;
    if (QLineEdit* field = searchField(frame)) return field->setFocus(reason);
    const auto buttons = listButtons(frame);
    const auto chosen = std::find_if(buttons.begin(), buttons.end(),
                                     [](QAbstractButton* b) { return b->isCheckable() && b->isChecked(); });
    QWidget* target = chosen != buttons.end() ? *chosen : buttons.empty() ? nullptr : buttons.front();
    if (!target) {
        const auto chain = focusChain(frame);
        if (!chain.empty()) target = chain.front();
    }
    if (!target) return;
    if (byKeyboard) return focusByKeyboard(target, frame);
    target->setFocus(reason);
}

bool PopoverHost::handleKey(QWidget* focus, QKeyEvent* key) {
    if (popovers_.empty()) return false;
    QWidget* frame = popovers_.back().frame;
    if (!frame || !isInside(focus, frame)) return false;
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    auto* field = qobject_cast<QLineEdit*>(focus);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (modifiers != Qt::NoModifier) return false;
        const bool down = key->key() == Qt::Key_Down;
        const auto buttons = listButtons(frame);
        if (field) {
            if (!down) return false;
            // Into the list: its first button, or a list that is one control
            // of its own and moves between its rows itself.
            QWidget* list = buttons.empty() ? nullptr : buttons.front();
            if (!list) {
                const auto chain = focusChain(frame);
                const auto after = std::find(chain.begin(), chain.end(), focus);
                if (after != chain.end() && after + 1 != chain.end()) list = *(after + 1);
            }
            if (!list || qobject_cast<QLineEdit*>(list)) return false;
            focusByKeyboard(list, frame);
            return true;
        }
        // A list drawn as one control keeps its own arrow keys.
        if (!qobject_cast<QAbstractButton*>(focus)) return false;
        const auto at = std::find(buttons.begin(), buttons.end(), focus);
        if (at == buttons.end()) return false;
        if (down && at + 1 != buttons.end()) {
            focusByKeyboard(*(at + 1), frame);
        } else if (!down && at != buttons.begin()) {
            focusByKeyboard(*(at - 1), frame);
        } else if (!down) {
            // Up from the first row goes back to the search field, if any.
            if (QLineEdit* search = searchField(frame)) focusByKeyboard(search, frame);
        }
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        if (modifiers != Qt::NoModifier) return false;
        auto* button = qobject_cast<QAbstractButton*>(focus);
        if (!button || !button->isEnabled()) return false;
        key->accept();
        // A pick may rebuild the list: the focus then comes back to the same
        // row (focusChanged).
        button->click();
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (modifiers & ~Qt::ShiftModifier) return false;
        const bool back = key->key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
        const auto chain = focusChain(frame);
        if (chain.empty()) return true;
        auto at = std::find(chain.begin(), chain.end(), focus);
        std::size_t index = 0;
        if (at == chain.end()) {
            index = back ? chain.size() - 1 : 0;
        } else {
            const auto i = static_cast<std::size_t>(at - chain.begin());
            index = back ? (i + chain.size() - 1) % chain.size() : (i + 1) % chain.size();
        }
        focusByKeyboard(chain[index], frame);
        return true;
    }
    default: return false;
    }
}

bool PopoverHost::isOpen(QWidget* content) const {
    return std::any_of(popovers_.begin(), popovers_.end(), [content](const Entry& e) { return e.content == content; });
}

void PopoverHost::closeAt(std::size_t index) {
    Entry entry = popovers_[index];
    popovers_.erase(popovers_.begin() + static_cast<std::ptrdiff_t>(index));
    // The focus goes back to the control that opened the popover, rather
    // than to whatever follows the closing panel in the window's focus chain.
    QWidget* focus = QApplication::focusWidget();
    const bool focusInside = !focus || isInside(focus, entry.frame);
    if (focusInside && entry.anchor && entry.anchor->isVisible() && entry.anchor->isEnabled()) {
        const bool byKeyboard = entry.anchor->window()->testAttribute(Qt::WA_KeyboardFocusChange);
        entry.anchor->setFocus(byKeyboard ? Qt::ShortcutFocusReason : Qt::PopupFocusReason);
    }
    if (entry.frame) {
        entry.frame->hide();
        entry.frame->deleteLater();
    }
    if (entry.onClose) entry.onClose();
    emit popoversChanged();
}

void PopoverHost::close(QWidget* content) {
    for (std::size_t i = 0; i < popovers_.size(); ++i) {
        if (popovers_[i].content == content) return closeAt(i);
    }
}

void PopoverHost::refit(QWidget* content) {
    for (Entry& entry : popovers_) {
        if (entry.content != content || !content) continue;
        content->updateGeometry();
        if (entry.frame && entry.frame->layout()) entry.frame->layout()->invalidate();
        place(entry);
        return;
    }
}

void PopoverHost::reanchor(QWidget* content, QWidget* anchor) {
    for (Entry& entry : popovers_) {
        if (entry.content != content || !content) continue;
        entry.anchor = anchor;
        place(entry);
        QTimer::singleShot(0, this, [this, frame = entry.frame] {
            if (frame) refitFrame(frame);
        });
        return;
    }
}

bool PopoverHost::handleEscape() {
    if (popovers_.empty()) return false;
    closeAt(popovers_.size() - 1);
    return true;
}

bool PopoverHost::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) && !popovers_.empty()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget != QApplication::focusWidget()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress) return handleKey(widget, key);
        // The popover's keys come to it as key presses rather than firing a
        // window shortcut bound to the same key.
        if (!isListKey(key) || !popovers_.back().frame || !isInside(widget, popovers_.back().frame)) return false;
        if (qobject_cast<QLineEdit*>(widget) && key->key() != Qt::Key_Down) return false;
        key->accept();
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress || popovers_.empty()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !parentWidget() || widget->window() != parentWidget()->window()) return false;
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    bool swallow = false;
    for (std::size_t i = popovers_.size(); i-- > 0;) {
        const Entry& e = popovers_[i];
        if (!e.frame) continue;
        const QRect panel = static_cast<PopoverFrame*>(e.frame.data())->panelRect();
        if (QRect(e.frame->mapToGlobal(panel.topLeft()), panel.size()).contains(global)) continue;
        const bool onAnchor = e.anchor && QRect(e.anchor->mapToGlobal(QPoint(0, 0)), e.anchor->size()).contains(global);
        swallow = swallow || onAnchor;
        closeAt(i);
    }
    return swallow;
}

}  // namespace ovra
