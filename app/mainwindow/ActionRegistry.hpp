#pragma once
// The window's commands as QActions, one per entry of the command registry,
// made once and shared by the menu bar, the launcher and the keyboard
// shortcuts.

#include <QObject>

#include <array>

#include "catalog/AppLanguage.hpp"
#include "mainwindow/model/CommandRegistry.hpp"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace ovra {

class ActionRegistry : public QObject {
    Q_OBJECT

public:
    // The actions belong to `window`, so their shortcuts work anywhere in it.
    explicit ActionRegistry(QWidget* window);

    QAction* action(CommandId id) const { return actions_[caseIndex(id)]; }

    // Titles in the language; the launcher item reads "Close…" while open.
    void retitle(AppLanguage language, bool launcherPresented);

    // The window's menus, Ovra, Edit and View, as the registry lists them.
    void populateMenuBar(QMenuBar* bar, AppLanguage language);

private:
    std::array<QAction*, EnumTraits<CommandId>::cases.size()> actions_{};
    QMenu* appMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
};

}  // namespace ovra
