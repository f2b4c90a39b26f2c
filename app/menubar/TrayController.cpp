#include "menubar/TrayController.hpp"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

#include "localization/L10n.hpp"
#include "mainwindow/model/CommandRegistry.hpp"
#include "menubar/MenuBarPanel.hpp"
#include "menubar/TrayHostProbe.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "state/AppState.hpp"
#include "ui/BrandMark.hpp"

namespace ovra {

TrayController::TrayController(AppState& state, TrayHostProbe& probe, Actions actions, QObject* parent)
    : QObject(parent), state_(state), probe_(probe), actions_(std::move(actions)) {
    connect(&state_, &AppState::languageChanged, this, &TrayController::retitle);
    connect(&state_.preferenceOptions().showMenuBarIcon, &PreferenceOptionBase::changed, this, &TrayController::update);
    // The tray host is known once the probe has its first answer.
    connect(&probe_, &TrayHostProbe::changed, this, &TrayController::update);
    update();
}

namespace {

// The tray entries' object names, kept from before the command registry.
QString trayObjectName(CommandId id) {
    switch (id) {
    case CommandId::showWallpaperPanel: return QStringLiteral("tray.showPanel");
    case CommandId::showNextArtwork: return QStringLiteral("tray.nextArtwork");
    case CommandId::openMainWindow: return QStringLiteral("tray.openOvra");
    case CommandId::openSettings: return QStringLiteral("tray.settings");
    case CommandId::quit: return QStringLiteral("tray.quit");
    default: return QStringLiteral("tray.") + QString::fromUtf8(rawValue(id).data());
    }
}

}  // namespace

// The menu is made with the icon: without a tray host nothing ever shows it.
// Its entries are the command registry's tray list.
void TrayController::makeMenu() {
    menu_ = new QMenu;
    menu_->setObjectName(QStringLiteral("tray.menu"));
    for (const CommandPlacement& entry : CommandRegistry::placements(CommandPlace::trayMenu)) {
        if (entry.separatorBefore) menu_->addSeparator();
        QAction* action = menu_->addAction(QString());
        action->setObjectName(trayObjectName(entry.id));
        entries_.emplace_back(entry.id, action);
        connect(action, &QAction::triggered, this, [this, id = entry.id] { perform(id); });
    }
    retitle();
}

void TrayController::perform(CommandId id) {
    switch (id) {
    case CommandId::showWallpaperPanel:
        if (actions_.togglePanel) actions_.togglePanel(QCursor::pos(), PanelToggleOrigin::command);
        break;
    case CommandId::showNextArtwork: (void)state_.wallpaper().showNextArtwork(); break;
    case CommandId::openMainWindow:
        if (actions_.openMainWindow) actions_.openMainWindow();
        break;
    case CommandId::openSettings:
        if (actions_.openSettings) actions_.openSettings();
        break;
    case CommandId::quit:
        if (actions_.quit) actions_.quit();
        break;
    default: break;
    }
}

TrayController::~TrayController() {
    delete icon_;
    delete menu_;
}

bool TrayController::isShown() const { return icon_ && icon_->isVisible(); }

void TrayController::retitle() {
    if (!menu_) return;
    const L10n l(state_.language());
    for (const auto& [id, action] : entries_) {
        switch (id) {
        case CommandId::showWallpaperPanel: action->setText(l.text(UiText::showWallpaperPanel)); break;
        case CommandId::showNextArtwork: action->setText(l.text(UiText::panelNextArtwork)); break;
        case CommandId::openMainWindow: action->setText(l.text(UiText::trayOpenOvra)); break;
        case CommandId::openSettings: action->setText(l.text(UiText::traySettings)); break;
        case CommandId::quit: action->setText(l.text(UiText::panelQuit)); break;
        default: break;
        }
    }
}

void TrayController::allowIcon() {
    if (allowed_) return;
    allowed_ = true;
    update();
}

void TrayController::update() {
    // Qt keeps the tray answer it had at start: a host that came later shows
    // nothing until Ovra restarts.
    const bool wanted = probe_.availableAtStart() && state_.preferences().showMenuBarIcon;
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
