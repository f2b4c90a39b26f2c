#include "mainwindow/TabStack.hpp"

#include "ui/TabScreen.hpp"
#include "mainwindow/model/MainWindowNavigator.hpp"
#include "ui/Accessibility.hpp"

namespace ovra {

TabStack::TabStack(Factory factory, QWidget* parent) : QWidget(parent), factory_(std::move(factory)) {
    setObjectName(QStringLiteral("mainwindow.tabs"));
}

TabScreen* TabStack::screen(MainWindowTab tab) const {
    const auto found = screens_.find(tab);
    return found == screens_.end() ? nullptr : found->second;
}

void TabStack::sync(const MainWindowNavigator& navigator) {
    for (MainWindowTab tab : navigator.mountedTabs()) {
        if (screens_.count(tab)) continue;
        TabScreen* screen = factory_(tab, this);
        screen->setObjectName(QStringLiteral("tab.") + QString::fromLatin1(rawValue(tab).data(), rawValue(tab).size()));
        AccessibilityHidden::setHidden(screen, false);
        screen->setGeometry(rect());
        screens_[tab] = screen;
        ++created_;
    }
    // Back to front in the stack's order.
    for (MainWindowTab tab : navigator.mountedTabs()) {
        TabScreen* screen = screens_[tab];
        const bool active = navigator.isActive(tab);
        screen->setActive(active);
        screen->setShortcutsSuspended(navigator.shortcutsSuspended(tab));
        AccessibilityHidden::setHidden(screen, !navigator.isAccessible(tab));
        screen->setEnabled(active);
        screen->setVisible(active);
        screen->raise();
    }
}

void TabStack::rebuild(const MainWindowNavigator& navigator) {
    for (auto& [tab, screen] : screens_) {
        screen->hide();
        screen->deleteLater();
    }
    screens_.clear();
    sync(navigator);
}

void TabStack::resizeEvent(QResizeEvent*) {
    for (auto& [tab, screen] : screens_) screen->setGeometry(rect());
}

}  // namespace ovra
