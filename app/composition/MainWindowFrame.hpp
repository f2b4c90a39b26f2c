#pragma once
// Where the main window was and how large, kept in the preferences file so a
// window opened again (in this run or the next) comes back in its place:
// "window.main.frame" holds "x y width height" of its normal (not
// maximised) frame, "window.main.isMaximized" whether it filled the screen.

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace ovra {

class PreferencesDatabase;

struct StoredWindowFrame {
    QRect frame;
    bool isMaximized = false;
    bool operator==(const StoredWindowFrame&) const = default;
};

namespace MainWindowFrame {

inline constexpr std::string_view frameKey = "window.main.frame";
inline constexpr std::string_view maximizedKey = "window.main.isMaximized";

std::string encode(const QRect& frame);
// Four integers with a positive size; anything else is absent.
std::optional<QRect> decode(std::string_view text);

// A stored frame moved and shrunk just enough to lie on one of the screens
// (their available areas): the screen it overlaps most, else the first.
// Never smaller than `minimum`; without screens the frame is kept.
QRect placedOnScreen(const QRect& stored, const QList<QRect>& screens, const QSize& minimum);

// A window's first frame, with nothing stored: its preferred size, shrunk
// to the screen's available area (never below `minimum`), centred in it.
QRect firstFrame(const QSize& preferred, const QRect& screen, const QSize& minimum);

std::optional<StoredWindowFrame> read(const PreferencesDatabase& database);
void write(PreferencesDatabase& database, const StoredWindowFrame& frame);

// The window's frame now (its normal frame while maximised).
StoredWindowFrame capture(const QWidget& window);
// Puts a window not shown yet where the stored frame says, on screen. False
// when nothing is stored (the window keeps its default size and place).
bool restore(QWidget& window, const PreferencesDatabase& database);
// Puts a window not shown yet, with nothing stored, on the primary screen
// as `firstFrame` says.
void placeFirst(QWidget& window);
// Once the window is shown and its decorations are known, moves it (and
// shrinks it, down to its minimum size) so that its whole frame with the
// title bar lies inside the screen's available area.
void keepFrameOnScreen(QWidget& window);
// Writes the window's frame whenever it is closed or hidden.
void rememberOnClose(QWidget& window, PreferencesDatabase& database);

}  // namespace MainWindowFrame
}  // namespace ovra
