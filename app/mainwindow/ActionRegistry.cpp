#include "mainwindow/ActionRegistry.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "mainwindow/model/CommandLauncher.hpp"
#include "localization/L10n.hpp"
#include "mainwindow/model/MainWindowTab.hpp"
#include "localization/AppText.hpp"

namespace ovra {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Menu titles are our own texts; a literal ampersand must not become a mnemonic.
QString menuText(std::string_view s) { return qs(s).replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

ActionRegistry::ActionRegistry(QWidget* window) : QObject(window) {
    for (CommandId id : allCases<CommandId>()) {
        auto* action = new QAction(window);
        action->setObjectName(QStringLiteral("action.") + qs(rawValue(id)));
        action->setShortcutContext(Qt::WindowShortcut);
        actions_[caseIndex(id)] = action;
        window->addAction(action);
    }
    action(CommandId::toggleLauncher)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    action(CommandId::focusSearch)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    action(CommandId::find)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    action(CommandId::tabGallery)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    action(CommandId::tabArtHistory)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    action(CommandId::tabSaved)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_3));
    action(CommandId::openSettings)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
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
    if (appMenu_) {
        appMenu_->setTitle(QStringLiteral("Ovra"));
        editMenu_->setTitle(QString::fromUtf8(appText(AppText::menuEdit, ja)));
        viewMenu_->setTitle(QString::fromUtf8(appText(AppText::menuView, ja)));
    }
}

void ActionRegistry::populateMenuBar(QMenuBar* bar, AppLanguage language) {
    appMenu_ = bar->addMenu(QStringLiteral("Ovra"));
    appMenu_->setObjectName(QStringLiteral("menu.app"));
    appMenu_->addAction(action(CommandId::toggleLauncher));
    appMenu_->addAction(action(CommandId::focusSearch));
    appMenu_->addSeparator();
    appMenu_->addAction(action(CommandId::openSettings));
    editMenu_ = bar->addMenu(QString());
    editMenu_->setObjectName(QStringLiteral("menu.edit"));
    editMenu_->addAction(action(CommandId::find));
    viewMenu_ = bar->addMenu(QString());
    viewMenu_->setObjectName(QStringLiteral("menu.view"));
    viewMenu_->addAction(action(CommandId::tabGallery));
    viewMenu_->addAction(action(CommandId::tabArtHistory));
    viewMenu_->addAction(action(CommandId::tabSaved));
    viewMenu_->addSeparator();
    viewMenu_->addAction(action(CommandId::showWallpaperPanel));
    retitle(language, false);
}

void ActionRegistry::populateTrayMenu(QMenu* menu) { menu->addAction(action(CommandId::openSettings)); }

}  // namespace ovra
