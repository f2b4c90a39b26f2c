/*
 * Turns the CommandRegistry definitions into one QAction per command and reuses those objects in
 * the window and its menus. A shortcut and a menu entry therefore both end in the same
 * triggered(id) signal. The constructor builds the actions first; populateMenuBar() then places
 * them, and retitle() refreshes their texts for a language and a set of active commands.
 */
#include "mainwindow/ActionRegistry.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "localization/AppText.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

// Menu titles are our own texts; a literal ampersand must not become a mnemonic.
QString menuText(std::string_view s) { return qs(s).replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

ActionRegistry::ActionRegistry(QWidget* window) : QObject(window) {
    for (const CommandDefinition& command : CommandRegistry::definitions()) {
        auto* action = new QAction(window);
        action->setObjectName(QStringLiteral("action.") + qs(rawValue(command.id)));
        // Quit works from every window of the application.
        action->setShortcutContext(command.id == CommandId::quit ? Qt::ApplicationShortcut : Qt::WindowShortcut);
        if (!command.shortcut.empty())
            action->setShortcut(QKeySequence(qs(command.shortcut), QKeySequence::PortableText));
        // The id is copied into the lambda, so it doesn't depend on the loop's reference.
        connect(action, &QAction::triggered, this, [this, id = command.id] { emit triggered(id); });
        actions_[caseIndex(command.id)] = action;
        // Attaching the action to the window lets its shortcut work without a menu.
        window->addAction(action);
    }
    // Runs after the loop because it looks up the stored actions.
    retitle(AppLanguage::english);
}

void ActionRegistry::retitle(AppLanguage language, const EnumSet<CommandId>& active) {
    for (const CommandDefinition& command : CommandRegistry::definitions()) {
        action(command.id)
            ->setText(menuText(CommandRegistry::title(command.id, language, active.contains(command.id))));
    }
    // The constructor's call comes before the menus exist. populateMenuBar() creates all three
    // before it retitles, so one check covers them.
    if (appMenu_) {
        appMenu_->setTitle(qs(localized(AppText::menuApp, language)));
        editMenu_->setTitle(qs(localized(AppText::menuEdit, language)));
        viewMenu_->setTitle(qs(localized(AppText::menuView, language)));
    }
}

void ActionRegistry::populateMenuBar(QMenuBar* bar, AppLanguage language) {
    const auto fill = [this](QMenu* menu, CommandPlace place) {
        for (const CommandPlacement& entry : CommandRegistry::placements(place)) {
            if (entry.separatorBefore) menu->addSeparator();
            menu->addAction(action(entry.id));
        }
    };
    // Created untitled; the retitle at the end names all three menus.
    appMenu_ = bar->addMenu(QString());
    appMenu_->setObjectName(QStringLiteral("menu.app"));
    fill(appMenu_, CommandPlace::appMenu);
    editMenu_ = bar->addMenu(QString());
    editMenu_->setObjectName(QStringLiteral("menu.edit"));
    fill(editMenu_, CommandPlace::editMenu);
    viewMenu_ = bar->addMenu(QString());
    viewMenu_->setObjectName(QStringLiteral("menu.view"));
    fill(viewMenu_, CommandPlace::viewMenu);
    retitle(language);
}

}  // namespace ovra
