#include "menubar/MenuBarPanel.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/model/WindowUtilities.hpp"
#include "menubar/MenuBarContentView.hpp"
#include "state/AppState.hpp"

namespace ovra {

namespace {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

QRect menuPanelGeometry(const QPoint& anchor, const QSize& size, const QRect& available) {
    const bool upperHalf = anchor.y() < available.center().y();
    QRect frame(QPoint(anchor.x() - size.width() / 2, upperHalf ? anchor.y() + 4 : anchor.y() - 4 - size.height()),
                size);
    if (frame.right() > available.right()) frame.moveRight(available.right());
    if (frame.left() < available.left()) frame.moveLeft(available.left());
    if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
    if (frame.top() < available.top()) frame.moveTop(available.top());
    return frame;
}

MenuBarPanel::MenuBarPanel(AppState& state, QWidget* parent)
    : QWidget(parent, onWayland() ? (Qt::Tool | Qt::FramelessWindowHint)
                                  : (Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)),
      state_(state) {
    setObjectName(QStringLiteral("menu-bar-window"));
    setAccessibleName(QStringLiteral("Ovra"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSizeConstraint(QLayout::SetFixedSize);
    content_ = new MenuBarContentView(state, this);
    column->addWidget(content_);
    connect(content_, &MenuBarContentView::openMainWindowRequested, this, &MenuBarPanel::openMainWindowRequested);
    connect(content_, &MenuBarContentView::settingsRequested, this, &MenuBarPanel::settingsRequested);
    connect(content_, &MenuBarContentView::quitRequested, this, &MenuBarPanel::quitRequested);
    connect(content_, &MenuBarContentView::dismissRequested, this, &QWidget::close);
    const auto applyOpacity = [this] {
        setWindowOpacity(clampedWindowOpacity(state_.preferenceOptions().windowOpacity.get().value));
    };
    connect(&state_.preferenceOptions().windowOpacity, &PreferenceOptionBase::changed, this, applyOpacity);
    applyOpacity();
}

void MenuBarPanel::toggleAt(const QPoint& globalPosition, PanelToggleOrigin origin) {
    if (isVisible()) {
        close();
        return;
    }
    // The click on the tray icon that closes an open panel first takes the
    // focus from it, which closes it already: that click does not open it
    // again. A command (the tray menu's entry) always opens it: the menu
    // itself took the focus from the panel.
    if (origin == PanelToggleOrigin::iconClick && closedOnDeactivation_.isValid() &&
        closedOnDeactivation_.elapsed() < 400) {
        closedOnDeactivation_.invalidate();
        return;
    }
    openAt(globalPosition);
}

void MenuBarPanel::openAt(const QPoint& globalPosition) {
    adjustSize();
    QScreen* screen = QGuiApplication::screenAt(globalPosition);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen && !onWayland()) setGeometry(menuPanelGeometry(globalPosition, sizeHint(), screen->availableGeometry()));
    show();
    raise();
    activateWindow();
}

void MenuBarPanel::openBelow(QWidget* anchor) {
    if (!anchor || !anchor->isVisible()) {
        openAt(QCursor::pos());
        return;
    }
    adjustSize();
    const QPoint bottom = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    QScreen* screen = anchor->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), sizeHint() * 4);
    QRect frame = menuPanelGeometry(bottom, sizeHint(), available);
    // Below the button, its trailing edge at the button's.
    frame.moveTop(std::min(bottom.y() + 4, available.bottom() - frame.height()));
    frame.moveRight(std::min(anchor->mapToGlobal(QPoint(anchor->width(), 0)).x(), available.right()));
    setGeometry(frame);
    show();
    raise();
    activateWindow();
}

bool MenuBarPanel::event(QEvent* event) {
    // The panel closes when it loses the focus, as a popup closes on a click
    // outside. It is a window of its own rather than a popup: assistive
    // technologies find popups in no application's tree.
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        closedOnDeactivation_.start();
        close();
    }
    return QWidget::event(event);
}

}  // namespace ovra
