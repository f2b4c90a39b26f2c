#pragma once
// Popovers drawn inside the window, next to an anchor widget, with an arrow,
// kept inside the window. Several may be open at once. A click outside a
// popover closes it and still reaches what was clicked, except a click on the
// popover's own anchor, which only closes it (so the anchor does not reopen
// it). Escape closes the most recent popover. A popover is placed once when it
// opens, unless its content asks to follow its size hint. A popover taller
// than the room on either side of its anchor takes the side with more room
// and scrolls its content.
//
// The keyboard works inside a popover: it takes the focus when it opens (its
// search field, else its chosen row, else its first control); Up and Down
// move between its buttons (Down from a search field enters the list, Up
// from the first button goes back to the field), Return and Space press the
// focused button, Tab and Shift+Tab go round its controls without leaving
// it. When a popover closes with the focus inside it, the focus goes back to
// the control that opened it.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QScrollArea;

namespace ovra {

// Where a popover stands by its anchor: above or below it, whichever has
// room; or on its leading side, the arrow on the anchor's leading edge
// pointing across at it (above or below when the leading side lacks room).
enum class PopoverPlacement { aboveOrBelow, leading };

class PopoverHost : public QWidget {
    Q_OBJECT

public:
    explicit PopoverHost(QWidget* parent);

    // Shows `content` in a popover pointing at `anchor`; `onClose` runs after
    // it closed (by an outside click, Escape or close()).
    QWidget* open(QWidget* content, QWidget* anchor, std::function<void()> onClose = {},
                  PopoverPlacement placement = PopoverPlacement::aboveOrBelow);
    void close(QWidget* content);
    // Fits an open popover to its content again after the content's size
    // hint changed.
    void refit(QWidget* content);
    // Points an open popover at another anchor, as when the control it was
    // opened from is made again (a panel rebuilt in another language); it
    // is placed again once the new anchor has been laid out.
    void reanchor(QWidget* content, QWidget* anchor);
    bool handleEscape();

    int count() const { return static_cast<int>(popovers_.size()); }
    bool isOpen(QWidget* content) const;

    // Marks `content` so that its popover re-fits whenever the content's size
    // hint changes (a list that a search narrows): the popover takes the new
    // size and keeps its anchor and the edge its arrow is on.
    static void setFollowsSizeHint(QWidget* content, bool follows = true);

signals:
    void popoversChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> frame;
        QPointer<QWidget> content;
        QPointer<QWidget> anchor;
        std::function<void()> onClose;
        // The arrow's edge, chosen by room when the popover opens and kept.
        std::optional<bool> arrowOnTop;
        PopoverPlacement placement = PopoverPlacement::aboveOrBelow;
        std::optional<bool> onLeadingSide;
        // Holds the content once the panel is too tall for the window.
        QPointer<QScrollArea> scroller;
        // The control the keyboard was last on, by name and place, to come
        // back to when a list rebuilds its rows under it.
        QString lastFocusName;
        int lastFocusIndex = -1;
    };
    void place(Entry& entry);
    void refitFrame(QWidget* frame);
    void closeAt(std::size_t index);
    void focusInto(const Entry& entry);
    void focusChanged(QWidget* old, QWidget* now);
    void refocus(QPointer<QWidget> frame);
    bool handleKey(QWidget* focus, QKeyEvent* key);

    std::vector<Entry> popovers_;
};

}  // namespace ovra
