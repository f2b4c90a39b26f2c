#pragma once
// One router per window for keys that several layers answer, Escape first:
// each layer registers a handler with its rank, and a key press goes to the
// handlers in rank order until one takes it. Only one shortcut per key exists
// in the window, so no shortcut is ever ambiguous.

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace ovra {

// The order in which Escape is offered to the layers of the main window.
enum class EscapeRank {
    launcher = 0,
    closeLook = 1,  // the crop dialog or the close-look viewer
    sheet = 2,
    popover = 3,
    detail = 4,
    tabControl = 5,  // the focused control of the tab shown (the search field)
};

class KeyRouter : public QObject {
    Q_OBJECT

public:
    // Returns true when the handler took the key.
    using Handler = std::function<bool()>;

    explicit KeyRouter(QWidget* window);

    // The router of a window (nothing when none was made for it).
    static KeyRouter* of(const QWidget* widget);

    // Adds an Escape handler; handlers of equal rank run in the order added.
    // The handler lives as long as `owner` (removed when it is destroyed).
    void addEscapeHandler(EscapeRank rank, QObject* owner, Handler handler);

    // Offers Escape to the handlers; true when one took it.
    bool routeEscape();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        EscapeRank rank;
        QPointer<QObject> owner;
        Handler handler;
    };
    bool belongsToWindow(QObject* object) const;

    QPointer<QWidget> window_;
    std::vector<Entry> escape_;
};

}  // namespace ovra
