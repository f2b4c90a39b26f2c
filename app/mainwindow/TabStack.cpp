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

TabScreen* TabStack::create(MainWindowTab tab) {
    TabScreen* screen = factory_(tab, this);
    screen->setObjectName(QStringLiteral("tab.") + QString::fromLatin1(rawValue(tab).data(), rawValue(tab).size()));
    screen->setGeometry(rect());
    screens_[tab] = screen;
    ++created_;
    return screen;
}

void TabStack::prepare(MainWindowTab tab) {
    if (screens_.count(tab)) return;
    TabScreen* screen = create(tab);
    screen->setActive(false);
    screen->setShortcutsSuspended(true);
    AccessibilityHidden::setHidden(screen, true);
    screen->setEnabled(false);
    screen->setVisible(false);
    screen->prepareHidden();
}

void TabStack::sync(const MainWindowNavigator& navigator) {
    for (MainWindowTab tab : navigator.mountedTabs()) {
        if (screens_.count(tab)) continue;
        AccessibilityHidden::setHidden(create(tab), false);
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
