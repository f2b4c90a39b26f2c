#pragma once
// A screen in the main window's tab stack. The stack tells each screen whether
// it is the one shown and whether its own keyboard shortcuts must rest (while
// it is hidden, or covered by the detail or the launcher).

#include <QWidget>

namespace ovra {

class TabScreen : public QWidget {
    Q_OBJECT

public:
    explicit TabScreen(QWidget* parent = nullptr) : QWidget(parent) {}

    bool isActive() const { return active_; }
    bool shortcutsSuspended() const { return suspended_; }

    void setActive(bool active) {
        if (active_ == active) return;
        active_ = active;
        activeChanged(active);
    }
    void setShortcutsSuspended(bool suspended) {
        if (suspended_ == suspended) return;
        suspended_ = suspended;
        shortcutsSuspendedChanged(suspended);
    }
    // The stack made this screen ahead of its first visit, hidden: it may
    // start, at low cost, what its first frame would otherwise wait for.
    virtual void prepareHidden() {}

protected:
    virtual void activeChanged(bool) {}
    virtual void shortcutsSuspendedChanged(bool) {}

private:
    bool active_ = false;
    bool suspended_ = true;
};

}  // namespace ovra
