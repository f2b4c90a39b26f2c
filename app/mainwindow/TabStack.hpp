#pragma once
// The tab screens, created the first time their tab is shown and kept until
// the window closes or the stack is rebuilt. Only the selected screen is
// visible; hidden screens take no input, have no accessibility and their
// shortcuts rest.

#include <QWidget>

#include <functional>
#include <map>

#include "mainwindow/model/TabTitles.hpp"

namespace ovra {

class MainWindowNavigator;
class TabScreen;

class TabStack : public QWidget {
    Q_OBJECT

public:
    using Factory = std::function<TabScreen*(MainWindowTab tab, QWidget* parent)>;

    TabStack(Factory factory, QWidget* parent = nullptr);

    // Mounts, shows and flags the screens as the navigator says.
    void sync(const MainWindowNavigator& navigator);
    // Builds a tab's screen ahead of its first visit, hidden and at rest (no
    // input, no accessibility, shortcuts resting); the sync that mounts the
    // tab shows it as it is. Nothing happens for a tab that has its screen.
    void prepare(MainWindowTab tab);
    // Drops every screen (the catalog object was replaced); the next sync
    // creates the mounted ones anew.
    void rebuild(const MainWindowNavigator& navigator);

    TabScreen* screen(MainWindowTab tab) const;
    int creationCount() const { return created_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TabScreen* create(MainWindowTab tab);

    Factory factory_;
    std::map<MainWindowTab, TabScreen*> screens_;
    int created_ = 0;
};

}  // namespace ovra
