#include "ui/VisibleLoadGate.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace ovra {

VisibleLoadGate::VisibleLoadGate(QScrollArea* area) : QObject(area), area_(area) {
    area->viewport()->installEventFilter(this);
    area->installEventFilter(this);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &VisibleLoadGate::refresh);
    connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, &VisibleLoadGate::refresh);
}

void VisibleLoadGate::add(QWidget* widget, std::function<void(bool)> onChange) {
    entries_.push_back({widget, std::move(onChange), false});
    // Its own moves and resizes tell when the layout has placed it.
    widget->installEventFilter(this);
    queueRefresh();
}

void VisibleLoadGate::queueRefresh() {
    if (queued_) return;
    queued_ = true;
    QTimer::singleShot(0, this, [this] {
        queued_ = false;
        // Layouts still waiting to run would move the widgets: let them run
        // first, so a widget is judged where it will be shown, not where a
        // half-done layout put it for a moment.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        refresh();
    });
}

void VisibleLoadGate::refresh() {
    if (!area_) return;
    QWidget* viewport = area_->viewport();
    const QRect view = viewport->rect();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.widget) continue;
        // Not placed by its layout yet: its rectangle means nothing.
        if (!e.widget->testAttribute(Qt::WA_Resized) && !e.widget->testAttribute(Qt::WA_Moved)) continue;
        bool inside = false;
        if (e.widget->isVisible() && viewport->isVisible() && !view.isEmpty()) {
            const QRect r(e.widget->mapTo(viewport, QPoint(0, 0)), e.widget->size());
            inside = r.intersects(view);
        }
        if (inside == e.inside) continue;
        e.inside = inside;
        // The callback may start work that adds entries: copy it first.
        const auto callback = e.onChange;
        if (callback) callback(inside);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.widget.isNull(); });
}

bool VisibleLoadGate::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
    case QEvent::Move: queueRefresh(); break;
    default: break;
    }
    return false;
}

}  // namespace ovra
