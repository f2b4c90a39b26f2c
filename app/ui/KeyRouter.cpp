#include "ui/KeyRouter.hpp"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace ovra {

namespace {
constexpr auto routerProperty = "ovraKeyRouter";
}

KeyRouter::KeyRouter(QWidget* window) : QObject(window), window_(window) {
    window->setProperty(routerProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    qApp->installEventFilter(this);
}

KeyRouter* KeyRouter::of(const QWidget* widget) {
    if (!widget) return nullptr;
    return qobject_cast<KeyRouter*>(widget->window()->property(routerProperty).value<QObject*>());
}

void KeyRouter::addEscapeHandler(EscapeRank rank, QObject* owner, Handler handler) {
    Entry entry{rank, owner, std::move(handler)};
    const auto at =
        std::upper_bound(escape_.begin(), escape_.end(), rank, [](EscapeRank r, const Entry& e) { return r < e.rank; });
    escape_.insert(at, std::move(entry));
}

bool KeyRouter::routeEscape() {
    // Copy: a handler may add or remove handlers.
    const auto entries = escape_;
    for (const Entry& entry : entries) {
        if (entry.owner && entry.handler()) return true;
    }
    escape_.erase(std::remove_if(escape_.begin(), escape_.end(), [](const Entry& e) { return e.owner.isNull(); }),
                  escape_.end());
    return false;
}

bool KeyRouter::belongsToWindow(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !window_) return false;
    return widget->window() == window_;
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    if (!belongsToWindow(watched)) return false;
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window_) return false;
    if (type == QEvent::ShortcutOverride) {
        // Keep Escape for the router rather than a focused control's own use.
        key->accept();
        return true;
    }
    if (routeEscape()) {
        key->accept();
        return true;
    }
    return false;
}

}  // namespace ovra
