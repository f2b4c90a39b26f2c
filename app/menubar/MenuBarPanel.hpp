#pragma once
// The window around the tray panel: a frameless tool window that closes when
// it loses the focus, as a popup would (a popup would be missing from the
// accessibility tree). On X11 it opens at the pointer (or below a button of
// the main window), kept on the screen; on Wayland the compositor places it.

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

namespace ovra {

class AppState;
class MenuBarContentView;

// Where the panel goes: below the point in the upper half of the screen,
// above it in the lower half, then moved inside `available`.
QRect menuPanelGeometry(const QPoint& anchor, const QSize& size, const QRect& available);

// What asked for the panel: a click on the tray icon, or a command (the tray
// menu's entry, a shortcut).
enum class PanelToggleOrigin { iconClick, command };

class MenuBarPanel : public QWidget {
    Q_OBJECT
public:
    explicit MenuBarPanel(AppState& state, QWidget* parent = nullptr);

    MenuBarContentView* content() const { return content_; }

    // Opens at a point of the screen, or closes when open.
    void toggleAt(const QPoint& globalPosition, PanelToggleOrigin origin = PanelToggleOrigin::command);
    // Opens under a widget (the main window's panel button).
    void openBelow(QWidget* anchor);
    void openAt(const QPoint& globalPosition);

signals:
    void openMainWindowRequested();
    void settingsRequested();
    void quitRequested();

protected:
    bool event(QEvent* event) override;

private:
    AppState& state_;
    MenuBarContentView* content_;
    QElapsedTimer closedOnDeactivation_;
};

}  // namespace ovra
