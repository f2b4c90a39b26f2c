#include "mainwindow/ActionRegistry.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "mainwindow/model/CommandLauncher.hpp"
#include "localization/L10n.hpp"
#include "mainwindow/model/MainWindowTab.hpp"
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
        actions_[caseIndex(command.id)] = action;
        window->addAction(action);
    }
    retitle(AppLanguage::english, false);
}

void ActionRegistry::retitle(AppLanguage language, bool launcherPresented) {
    const bool ja = language == AppLanguage::japanese;
    action(CommandId::toggleLauncher)->setText(menuText(CommandLauncherTexts::menuTitle(launcherPresented, language)));
    action(CommandId::focusSearch)->setText(L10n(language).focusGallerySearchMenu());
    action(CommandId::find)->setText(L10n(language).findGalleryMenu());
    action(CommandId::tabGallery)->setText(menuText(tabMenuTitle(MainWindowTabBarItem::gallery, language)));
    action(CommandId::tabArtHistory)->setText(menuText(tabMenuTitle(MainWindowTabBarItem::artHistory, language)));
    action(CommandId::tabSaved)->setText(menuText(tabMenuTitle(MainWindowTabBarItem::likes, language)));
    action(CommandId::openSettings)->setText(QString::fromUtf8(appText(AppText::menuSettings, ja)));
    action(CommandId::useSystemAppearance)->setText(L10n(language).appearanceName(AppearancePreference::system));
    action(CommandId::useLightAppearance)->setText(L10n(language).appearanceName(AppearancePreference::light));
    action(CommandId::useDarkAppearance)->setText(L10n(language).appearanceName(AppearancePreference::dark));
    action(CommandId::showWallpaperPanel)->setText(L10n(language).text(UiText::showWallpaperPanel));
    action(CommandId::showTimeline)->setText(qs(appText(AppText::launcherShowTimeline, ja)));
    action(CommandId::showGraph)->setText(qs(appText(AppText::launcherShowGraph, ja)));
    action(CommandId::showNextArtwork)->setText(L10n(language).text(UiText::panelNextArtwork));
    action(CommandId::openMainWindow)->setText(L10n(language).text(UiText::trayOpenOvra));
    action(CommandId::quit)->setText(L10n(language).text(UiText::panelQuit));
    if (appMenu_) {
        appMenu_->setTitle(QStringLiteral("Ovra"));
        editMenu_->setTitle(QString::fromUtf8(appText(AppText::menuEdit, ja)));
        viewMenu_->setTitle(QString::fromUtf8(appText(AppText::menuView, ja)));
    }
}

void ActionRegistry::populateMenuBar(QMenuBar* bar, AppLanguage language) {
    const auto fill = [this](QMenu* menu, CommandPlace place) {
        for (const CommandPlacement& entry : CommandRegistry::placements(place)) {
            if (entry.separatorBefore) menu->addSeparator();
            menu->addAction(action(entry.id));
        }
    };
    appMenu_ = bar->addMenu(QStringLiteral("Ovra"));
    appMenu_->setObjectName(QStringLiteral("menu.app"));
    fill(appMenu_, CommandPlace::appMenu);
    editMenu_ = bar->addMenu(QString());
    editMenu_->setObjectName(QStringLiteral("menu.edit"));
    fill(editMenu_, CommandPlace::editMenu);
    viewMenu_ = bar->addMenu(QString());
    viewMenu_->setObjectName(QStringLiteral("menu.view"));
    fill(viewMenu_, CommandPlace::viewMenu);
    retitle(language, false);
}

}  // namespace ovra
