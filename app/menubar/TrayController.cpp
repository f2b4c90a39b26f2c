#include "menubar/TrayController.hpp"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

#include "localization/L10n.hpp"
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

// The menu is made with the icon: without a tray host nothing ever shows it.
void TrayController::makeMenu() {
    menu_ = new QMenu;
    menu_->setObjectName(QStringLiteral("tray.menu"));
    panel_ = menu_->addAction(QString());
    panel_->setObjectName(QStringLiteral("tray.showPanel"));
    next_ = menu_->addAction(QString());
    next_->setObjectName(QStringLiteral("tray.nextArtwork"));
    menu_->addSeparator();
    open_ = menu_->addAction(QString());
    open_->setObjectName(QStringLiteral("tray.openOvra"));
    settings_ = menu_->addAction(QString());
    settings_->setObjectName(QStringLiteral("tray.settings"));
    menu_->addSeparator();
    quit_ = menu_->addAction(QString());
    quit_->setObjectName(QStringLiteral("tray.quit"));
    connect(panel_, &QAction::triggered, this, [this] {
        if (actions_.togglePanel) actions_.togglePanel(QCursor::pos());
    });
    connect(next_, &QAction::triggered, this, [this] { (void)state_.wallpaper().showNextArtwork(); });
    connect(open_, &QAction::triggered, this, [this] {
        if (actions_.openMainWindow) actions_.openMainWindow();
    });
    connect(settings_, &QAction::triggered, this, [this] {
        if (actions_.openSettings) actions_.openSettings();
    });
    connect(quit_, &QAction::triggered, this, [this] {
        if (actions_.quit) actions_.quit();
    });
    retitle();
}

TrayController::~TrayController() {
    delete icon_;
    delete menu_;
}

bool TrayController::isShown() const { return icon_ && icon_->isVisible(); }

void TrayController::retitle() {
    if (!menu_) return;
    const L10n l(state_.language());
    panel_->setText(l.text(UiText::showWallpaperPanel));
    next_->setText(l.text(UiText::panelNextArtwork));
    open_->setText(l.text(UiText::trayOpenOvra));
    settings_->setText(l.text(UiText::traySettings));
    quit_->setText(l.text(UiText::panelQuit));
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
        makeMenu();
        // The symbolic icon, drawn by the host in its panel's colours; where
        // Ovra is not installed, the application icon, which reads on light
        // and dark panels alike.
        icon_ = new QSystemTrayIcon(BrandMark::symbolicTrayIcon());
        icon_->setToolTip(QStringLiteral("Ovra"));
        icon_->setContextMenu(menu_);
        connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger && actions_.togglePanel) actions_.togglePanel(QCursor::pos());
        });
    }
    icon_->show();
}

}  // namespace ovra
