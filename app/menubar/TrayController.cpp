#include "menubar/TrayController.hpp"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

#include "menubar/MenuBarPanel.hpp"
#include "ui/TrayHostProbe.hpp"
#include "ui/model/CommandRegistry.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "state/LanguageState.hpp"
#include "state/PreferencesState.hpp"
#include "state/WallpaperState.hpp"
#include "ui/BrandMark.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

TrayController::TrayController(const LanguageState& shownLanguage, PreferencesState& preferences,
                               WallpaperState& wallpaper, TrayHostProbe& probe, Actions actions, QObject* parent)
    : QObject(parent),
      shownLanguage_(shownLanguage),
      preferences_(preferences),
      wallpaper_(wallpaper),
      probe_(probe),
      actions_(std::move(actions)) {
    connect(&shownLanguage_, &LanguageState::changed, this, &TrayController::retitle);
    connect(&preferences_.showMenuBarIcon, &PreferenceOptionBase::changed, this, &TrayController::update);
    // The tray host is known once the probe has its first answer.
    connect(&probe_, &TrayHostProbe::changed, this, &TrayController::update);
    handlers_.add(CommandId::showWallpaperPanel, [this] {
        if (actions_.togglePanel) actions_.togglePanel(QCursor::pos(), PanelToggleOrigin::command);
    });
    handlers_.add(CommandId::showNextArtwork, [this] { (void)wallpaper_.showNextArtwork(); });
    handlers_.add(CommandId::openMainWindow, [this] {
        if (actions_.openMainWindow) actions_.openMainWindow();
    });
    handlers_.add(CommandId::openSettings, [this] {
        if (actions_.openSettings) actions_.openSettings();
    });
    handlers_.add(CommandId::quit, [this] {
        if (actions_.quit) actions_.quit();
    });
    update();
}

// The menu is made with the icon: without a tray host nothing ever shows it.
// Its entries are the command registry's tray list.
void TrayController::makeMenu() {
    menu_ = new QMenu;
    menu_->setObjectName(QStringLiteral("tray.menu"));
    for (const CommandPlacement& entry : CommandRegistry::placements(CommandPlace::trayMenu)) {
        if (entry.separatorBefore) menu_->addSeparator();
        QAction* action = menu_->addAction(QString());
        action->setObjectName(QStringLiteral("tray.") + QString::fromUtf8(rawValue(entry.id).data()));
        entries_.emplace_back(entry.id, action);
        connect(action, &QAction::triggered, this, [this, id = entry.id] { handlers_.run(id); });
    }
    retitle();
}

TrayController::~TrayController() {
    delete icon_;
    delete menu_;
}

bool TrayController::isShown() const { return icon_ && icon_->isVisible(); }

void TrayController::retitle() {
    if (!menu_) return;
    for (const auto& [id, action] : entries_)
        action->setText(qs(CommandRegistry::title(id, shownLanguage_.language())));
}

void TrayController::allowIcon() {
    if (allowed_) return;
    allowed_ = true;
    update();
}

void TrayController::update() {
    // Qt keeps the tray answer it had at start: a host that came later shows
    // nothing until Ovra restarts.
    const bool wanted = probe_.availableAtStart() && preferences_.showMenuBarIcon.get();
    if (!wanted) {
        if (icon_) icon_->hide();
        return;
    }
    if (!icon_) {
        if (!allowed_) return;
        if (!confirmed_) {
            if (confirming_) return;
            confirming_ = true;
            const QPointer<TrayController> self(this);
            probe_.confirmWatcherAnswers([self](bool answers) {
                if (!self) return;
                self->confirming_ = false;
                self->confirmed_ = answers;
                if (answers) self->update();
            });
            return;
        }
        makeMenu();
        // The symbolic icon, drawn by the host in its panel's colours; where
        // Ovra is not installed, the application icon, which reads on light
        // and dark panels alike.
        icon_ = new QSystemTrayIcon(BrandMark::symbolicTrayIcon());
        icon_->setToolTip(QStringLiteral("Ovra"));
        icon_->setContextMenu(menu_);
        connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger && actions_.togglePanel)
                actions_.togglePanel(QCursor::pos(), PanelToggleOrigin::iconClick);
        });
    }
    icon_->show();
}

}  // namespace ovra
