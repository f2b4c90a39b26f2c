/*
 * Saves a window's place and size as text in the preferences and brings it back onto a screen that
 * exists now. Saving runs from capture() through write() and encode(); restoring runs from read()
 * and decode() through placedOnScreen(). Stored rectangles describe the client area without
 * decorations, so restoring is followed by a second correction once the window is visible and its
 * decorations can be measured. Two event filters, both children of the window, do that correction
 * and the saving.
 */
#include "composition/MainWindowFrame.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>

#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

#include "services/preferences/PreferencesDatabase.hpp"

namespace ovra::MainWindowFrame {

// A rectangle at (10, 20) sized 800 by 600 becomes "10 20 800 600".
std::string encode(const QRect& frame) {
    return std::to_string(frame.x()) + ' ' + std::to_string(frame.y()) + ' ' + std::to_string(frame.width()) + ' ' +
           std::to_string(frame.height());
}

std::optional<QRect> decode(std::string_view text) {
    std::vector<int> numbers;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    // Extra spaces are skipped, also at the end. A number has to be followed by a space or the end
    // of the text, so "10x 20 800 600" is refused, and "10 20 800" fails the count below.
    while (p < end) {
        while (p < end && *p == ' ') ++p;
        if (p == end) break;
        int value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc() || (next < end && *next != ' ')) return std::nullopt;
        // Window systems keep coordinates well inside 16 bits.
        if (value < -100000 || value > 100000) return std::nullopt;
        numbers.push_back(value);
        p = next;
    }
    if (numbers.size() != 4 || numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

QRect placedOnScreen(const QRect& stored, const QList<QRect>& screens, const QSize& minimum) {
    if (screens.isEmpty()) return stored;
    QRect screen = screens.front();
    // Starting below zero lets the first screen win even with no overlap, and the strict
    // comparison keeps the earlier screen on a tie. The area is 64-bit because decoded sides can
    // reach 100000, whose product does not fit in 32 bits.
    std::int64_t best = -1;
    for (const QRect& candidate : screens) {
        const QRect overlap = candidate.intersected(stored);
        const std::int64_t area = overlap.isEmpty() ? 0 : std::int64_t(overlap.width()) * overlap.height();
        if (area > best) {
            best = area;
            screen = candidate;
        }
    }
    // The minimum is applied last, so it wins over a screen that is too small.
    const int width = std::max(std::min(stored.width(), screen.width()), minimum.width());
    const int height = std::max(std::min(stored.height(), screen.height()), minimum.height());
    // Inside the screen on every side (as far as the size allows).
    const int x = std::max(screen.left(), std::min(stored.x(), screen.left() + screen.width() - width));
    // A 1000 by 700 window stored at (1800, 100) on a 1920 by 1080 screen moves to (920, 100). The
    // outer maximum keeps the top left corner on screen when the window is larger than the screen.
    const int y = std::max(screen.top(), std::min(stored.y(), screen.top() + screen.height() - height));
    return QRect(x, y, width, height);
}

QRect firstFrame(const QSize& preferred, const QRect& screen, const QSize& minimum) {
    const int width = std::max(std::min(preferred.width(), screen.width()), minimum.width());
    const int height = std::max(std::min(preferred.height(), screen.height()), minimum.height());
    // A 1200 by 800 window on a 1920 by 1040 area at the origin goes to (360, 120). When the
    // minimum size exceeds the area, the offset stays at zero rather than going negative.
    return QRect(screen.x() + std::max(0, (screen.width() - width) / 2),
                 screen.y() + std::max(0, (screen.height() - height) / 2), width, height);
}

std::optional<StoredWindowFrame> read(const PreferencesDatabase& database) {
    const auto text = database.string(frameKey);
    if (!text) return std::nullopt;
    const auto frame = decode(*text);
    if (!frame) return std::nullopt;
    return StoredWindowFrame{*frame, database.boolean(maximizedKey).value_or(false)};
}

void write(PreferencesDatabase& database, const StoredWindowFrame& frame) {
    // Closing and hiding can both report the same frame; an unchanged one is not stored again.
    if (const auto stored = read(database); stored && *stored == frame) return;
    database.setString(frameKey, encode(frame.frame));
    database.setBool(maximizedKey, frame.isMaximized);
}

StoredWindowFrame capture(const QWidget& window) {
    const bool maximized = window.isMaximized() || window.isFullScreen();
    // While maximised, the normal geometry is the one to return to. If it is not valid, the
    // current geometry stands in.
    QRect frame = maximized ? window.normalGeometry() : window.geometry();
    if (!frame.isValid()) frame = window.geometry();
    return {frame, maximized};
}

bool restore(QWidget& window, const PreferencesDatabase& database) {
    const auto stored = read(database);
    if (!stored) return false;
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
    window.setGeometry(placedOnScreen(stored->frame, screens, window.minimumSize()));
    // Set after the geometry, so the window has a normal frame to go back to, and combined with
    // the other state flags to keep them.
    if (stored->isMaximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
}

void placeFirst(QWidget& window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    window.setGeometry(firstFrame(window.size(), screen->availableGeometry(), window.minimumSize()));
}

namespace {

// The frame's decorations are known only once the window manager has framed
// the window: the first move or resize after it shows.
class FrameKeeper : public QObject {
public:
    explicit FrameKeeper(QWidget& window) : QObject(&window) {}

    void fit() {
        auto* window = static_cast<QWidget*>(parent());
        if (window->isMaximized() || window->isFullScreen() || !window->isVisible()) return;
        QScreen* screen = window->screen();
        if (!screen) return;
        const QRect area = screen->availableGeometry();
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        // The decorations around the client area.
        const QMargins decorations(client.left() - frame.left(), client.top() - frame.top(),
                                   frame.right() - client.right(), frame.bottom() - client.bottom());
        // Shrinking the area by the decorations lets the client rectangle be placed directly. With
        // a 30 pixel title bar on a 1920 by 1080 area, the room starts at y 30, and a client at y
        // 0 moves down to 30.
        const QRect room = area.marginsRemoved(decorations);
        const QRect placed = placedOnScreen(client, {room}, window->minimumSize());
        // Setting the geometry causes further move and resize events, so it is done only when
        // something differs.
        if (placed != client) window->setGeometry(placed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent()) return false;
        const auto type = event->type();
        if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) {
            // Queued, so that fit() measures after the current event has been handled. The limit
            // of three stops fit() from answering its own moves without end, and leaves the user
            // free to drag the window partly off screen later.
            if (static_cast<QWidget*>(watched)->isVisible() && checks_ < 3) {
                ++checks_;
                QMetaObject::invokeMethod(this, &FrameKeeper::fit, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    int checks_ = 0;
};

// Stores the frame on closing and also on hiding. It keeps a reference to the database, which has
// to outlive the window.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget& window, PreferencesDatabase& database) : QObject(&window), database_(database) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Close || event->type() == QEvent::Hide) && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            // A minimised window keeps the frame it had before.
            if (!window->isMinimized()) write(database_, capture(*window));
        }
        return false;
    }

private:
    PreferencesDatabase& database_;
};

}  // namespace

void keepFrameOnScreen(QWidget& window) {
    auto* keeper = new FrameKeeper(window);
    window.installEventFilter(keeper);
}

void rememberOnClose(QWidget& window, PreferencesDatabase& database) {
    window.installEventFilter(new CloseWatcher(window, database));
}

}  // namespace ovra::MainWindowFrame
