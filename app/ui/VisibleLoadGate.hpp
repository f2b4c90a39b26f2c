#pragma once
// Tells widgets inside a scroll area when they come into and leave its
// viewport, for loads that run only while their view is on screen. A widget
// scrolled out of view stays isVisible(); this compares its rectangle with
// the viewport's on every scroll, resize and show.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;

namespace ovra {

class VisibleLoadGate : public QObject {
    Q_OBJECT

public:
    explicit VisibleLoadGate(QScrollArea* area);

    // `onChange(true)` when the widget enters the viewport, `onChange(false)`
    // when it leaves (or is hidden). Lives as long as the widget.
    void add(QWidget* widget, std::function<void(bool)> onChange);
    // Checks every widget now (also done on scroll, resize and show).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void queueRefresh();
    struct Entry {
        QPointer<QWidget> widget;
        std::function<void(bool)> onChange;
        bool inside = false;
    };
    QPointer<QScrollArea> area_;
    std::vector<Entry> entries_;
    bool queued_ = false;
};

}  // namespace ovra
