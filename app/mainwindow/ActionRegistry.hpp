#pragma once
// The window's commands as QActions, one per row of the command registry,
// made once and shared by the menu bar, the launcher and the keyboard
// shortcuts, with the handlers their owners registered.

#include <QObject>

#include <array>

#include "catalog/AppLanguage.hpp"
#include "catalog/EnumSet.hpp"
#include "ui/model/CommandHandlers.hpp"
#include "ui/model/CommandRegistry.hpp"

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
    CommandHandlers& handlers() { return handlers_; }
    const CommandHandlers& handlers() const { return handlers_; }

    // Titles in the language; a command in `active` takes its active title
    // (the launcher item reads "Close…" while open).
    void retitle(AppLanguage language, const EnumSet<CommandId>& active = {});

    // The window's menus, Ovra, Edit and View, as the registry lists them.
    void populateMenuBar(QMenuBar* bar, AppLanguage language);

signals:
    // An action was triggered (menu or shortcut).
    void triggered(CommandId id);

private:
    std::array<QAction*, EnumTraits<CommandId>::cases.size()> actions_{};
    CommandHandlers handlers_;
    QMenu* appMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
};

}  // namespace ovra
