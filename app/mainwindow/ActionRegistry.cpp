#include "mainwindow/ActionRegistry.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "mainwindow/model/CommandLauncher.hpp"
#include "localization/L10n.hpp"
#include "mainwindow/model/MainWindowTab.hpp"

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
    action(CommandId::focusSearch)->setText(ja ? QStringLiteral("検索欄に移動") : QStringLiteral("Focus Search Field"));
    action(CommandId::find)->setText(ja ? QStringLiteral("検索") : QStringLiteral("Find"));
    action(CommandId::tabGallery)->setText(menuText(tabMenuTitle(MainWindowTabBarItem::gallery, language)));
    action(CommandId::tabArtHistory)->setText(menuText(tabMenuTitle(MainWindowTabBarItem::artHistory, language)));
    action(CommandId::tabSaved)->setText(menuText(tabMenuTitle(MainWindowTabBarItem::likes, language)));
    action(CommandId::openSettings)->setText(ja ? QStringLiteral("設定…") : QStringLiteral("Settings…"));
    const char* systemName = ja ? "システム" : "System";
    const char* lightName = ja ? "ライト" : "Light";
    const char* darkName = ja ? "ダーク" : "Dark";
    action(CommandId::useSystemAppearance)->setText(QString::fromUtf8(systemName));
    action(CommandId::useLightAppearance)->setText(QString::fromUtf8(lightName));
    action(CommandId::useDarkAppearance)->setText(QString::fromUtf8(darkName));
    action(CommandId::showWallpaperPanel)->setText(L10n(language).text(UiText::showWallpaperPanel));
    if (appMenu_) {
        appMenu_->setTitle(QStringLiteral("Ovra"));
        editMenu_->setTitle(ja ? QStringLiteral("編集") : QStringLiteral("&Edit"));
        viewMenu_->setTitle(ja ? QStringLiteral("表示") : QStringLiteral("&View"));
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

void ActionRegistry::populateTrayMenu(QMenu* menu) {
    menu->addAction(action(CommandId::openSettings));
}

}  // namespace ovra
