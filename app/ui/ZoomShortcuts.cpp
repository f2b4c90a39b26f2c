/*
 * Builds one action per entry of the shortcut rule table and forwards each trigger, with the
 * rule's direction, to the callback. The setters store the zoom limits and suspension, and refresh
 * recomputes every action's enabled state from them.
 */
#include "ui/ZoomShortcuts.hpp"

#include <QAction>
#include <QWidget>

namespace ovra {

// The screen owns both this object and the actions, so they are destroyed with it.
ZoomShortcuts::ZoomShortcuts(QWidget* screen, std::function<void(ZoomShortcutDirection)> zoom) : QObject(screen) {
    const ZoomShortcutRule* rules = zoomShortcutRules();
    for (int i = 0; i < zoomShortcutCount; ++i) {
        const ZoomShortcutRule rule = rules[i];
        auto* action = new QAction(screen);
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + QChar::fromLatin1(rule.key)));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setObjectName(QStringLiteral("zoom.") + QChar::fromLatin1(rule.key));
        connect(action, &QAction::triggered, this, [zoom, rule] {
            if (zoom) zoom(rule.direction);
        });
        screen->addAction(action);
        // Stored by table position, while action() indexes by the ZoomShortcut value, so the table
        // must keep the enum's order.
        actions_[static_cast<std::size_t>(i)] = action;
    }
    // Applies the initial state, in which shortcuts are suspended until setSuspended(false).
    refresh();
}

void ZoomShortcuts::setCanZoom(bool canZoomIn, bool canZoomOut) {
    canZoomIn_ = canZoomIn;
    canZoomOut_ = canZoomOut;
    refresh();
}

void ZoomShortcuts::setSuspended(bool suspended) {
    suspended_ = suspended;
    refresh();
}

void ZoomShortcuts::refresh() {
    const ZoomShortcutRule* rules = zoomShortcutRules();
    for (int i = 0; i < zoomShortcutCount; ++i) {
        actions_[static_cast<std::size_t>(i)]->setEnabled(
            isZoomShortcutEnabled(rules[i].shortcut, canZoomIn_, canZoomOut_, suspended_));
    }
}

}  // namespace ovra
