/*
 * Assembles the main window and keeps its parts in step with the navigator and the environment.
 * User input goes to one of those two, and the navigator answers through listener calls on this
 * window; most of them end in syncChrome(), which derives the state of the controls afresh.
 * Commands from menus, shortcuts and the launcher meet in perform(), which applies the sheet rule
 * and runs the registered handler. The window also watches which screen it is on and reports a new
 * screen profile when the measurement yields one.
 */
#include "mainwindow/MainWindow.hpp"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "localization/L10n.hpp"
#include "mainwindow/ActionRegistry.hpp"
#include "ui/AppearanceMenuController.hpp"
#include "mainwindow/CommandLauncherWidget.hpp"
#include "mainwindow/HeaderBar.hpp"
#include "mainwindow/OverlayLayer.hpp"
#include "ui/TabScreen.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/KeyRouter.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/SheetHost.hpp"
#include "ui/NoticeLineView.hpp"
#include "ui/StatusBannerView.hpp"
#include "ui/UiTheme.hpp"
#include "localization/AppText.hpp"

namespace ovra {

// navigator_ is built from deps_.environment, so deps_ must be initialised before it and the
// environment must not be null. The widgets come first, then the connections, then the actions.
MainWindow::MainWindow(MainWindowDependencies dependencies, QWidget* parent)
    : QMainWindow(parent), deps_(std::move(dependencies)), navigator_(*deps_.environment) {
    setObjectName(QStringLiteral("gallery"));
    setWindowTitle(QStringLiteral("Ovra"));
    // Closing destroys the window, so no plain pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(900, 620);
    resize(1100, 700);
    navigator_.setListener(this);
    UiTheme::instance().setAppearance(deps_.environment->appearancePreference());

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("mainwindow.root"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header with the lines under it: one band, put away whole while the
    // close-look viewer takes the window.
    chrome_ = new QWidget(central);
    chrome_->setObjectName(QStringLiteral("mainwindow.chrome"));
    auto* chromeColumn = new QVBoxLayout(chrome_);
    chromeColumn->setContentsMargins(0, 0, 0, 0);
    chromeColumn->setSpacing(0);
    column->addWidget(chrome_);
    header_ = new HeaderBar(chrome_);
    // The stored choice from the first frame on.
    header_->setAppearance(deps_.environment->appearancePreference());
    chromeColumn->addWidget(header_);
    banner_ = new StatusBannerView(false, chrome_);
    banner_->setContentsMargins(16, 4, 16, 4);
    banner_->setDismissible(true, language_);
    chromeColumn->addWidget(banner_);
    offlineNotice_ = new NoticeLineView(chrome_);
    offlineNotice_->setObjectName(QStringLiteral("mainwindow.offlineNotice"));
    chromeColumn->addWidget(offlineNotice_);
    body_ = new QWidget(central);
    body_->setObjectName(QStringLiteral("mainwindow.body"));
    column->addWidget(body_, 1);
    setCentralWidget(central);

    // The factory is copied into the callback and may be empty. If it is empty or returns null for
    // a tab, a plain TabScreen stands in, so the stack gets a screen either way.
    auto factory = deps_.tabFactory;
    tabs_ = new TabStack(
        [factory](MainWindowTab tab, QWidget* parent) -> TabScreen* {
            if (factory) {
                if (TabScreen* screen = factory(tab, parent)) return screen;
            }
            return new TabScreen(parent);
        },
        body_);
    tabs_->setFocusPolicy(Qt::ClickFocus);
    // No layout places these layers. eventFilter() gives the tabs, overlay and sheets the body's
    // area, and resizeEvent() gives the popovers the whole central widget, so a popover can lie
    // over the header too.
    overlay_ = new OverlayLayer(body_);
    sheets_ = new SheetHost(body_);
    popovers_ = new PopoverHost(central);
    router_ = new KeyRouter(this);
    body_->installEventFilter(this);

    // Escape: launcher, then (the detail's own close-look and crop handlers),
    // sheet, popover, detail, then the tab's focused control.
    router_->addEscapeHandler(EscapeRank::launcher, this, [this] {
        // Returning false says the key was not used here, which leaves Escape to the next handler
        // in the order above.
        if (!navigator_.isCommandLauncherPresented()) return false;
        navigator_.dismissCommandLauncher();
        return true;
    });
    router_->addEscapeHandler(EscapeRank::sheet, sheets_, [this] { return sheets_->handleEscape(); });
    router_->addEscapeHandler(EscapeRank::popover, popovers_, [this] { return popovers_->handleEscape(); });
    router_->addEscapeHandler(EscapeRank::detail, this, [this] {
        if (!deps_.environment->isDetailPresented()) return false;
        deps_.environment->dismissDetail();
        return true;
    });

    connect(header_->tabBar(), &TabBarWidget::itemClicked, this,
            [this](MainWindowTabBarItem item) { navigator_.selectFromTabBar(item); });
    connect(header_->appearanceButton(), &QAbstractButton::clicked, this, &MainWindow::openAppearanceMenu);
    connect(header_->settingsButton(), &QAbstractButton::clicked, this, [this] { deps_.environment->openSettings(); });
    connect(header_->wallpaperPanelButton(), &QAbstractButton::clicked, this,
            [this] { deps_.environment->openWallpaperPanel(); });
    connect(overlay_, &OverlayLayer::scrimClicked, this, [this] { navigator_.dismissCommandLauncher(); });
    // An open sheet disables the header controls, so both its opening and its closing have to
    // reach syncChrome().
    connect(sheets_, &SheetHost::sheetsChanged, this, &MainWindow::syncChrome);
    connect(&UiTheme::instance(), &UiTheme::changed, this, [this] {
        setPalette(QApplication::palette());
        update();
    });

    // syncChrome() uses actions_ without a check, so the actions must exist before its first run.
    buildActions();
    syncChrome();
}

// navigator_ is a member and outlives this body. Detaching first keeps it from calling into a
// window that is being taken apart.
MainWindow::~MainWindow() { navigator_.setListener(nullptr); }

CommandLauncherWidget* MainWindow::launcher() const { return overlay_->launcher(); }

// Visibility is read from the actions on each call, so hiding an action also removes it from the
// launcher the next time the list is fetched.
std::vector<CommandLauncherItem> MainWindow::launcherItems() const {
    // The launcher lists what the window offers: a hidden action is not.
    return CommandLauncherCatalog::items(language_, [this](CommandId id) { return actions_->action(id)->isVisible(); });
}

// Header button, menu entry and shortcut change together. The launcher follows by itself, because
// launcherItems() reads the action's visibility.
void MainWindow::setWallpaperPanelOffered(bool offered) {
    wallpaperPanelOffered_ = offered;
    header_->setWallpaperPanelButtonShown(offered);
    actions_->action(CommandId::showWallpaperPanel)->setVisible(offered);
    actions_->action(CommandId::showWallpaperPanel)->setEnabled(offered);
}

void MainWindow::buildActions() {
    actions_ = new ActionRegistry(this);
    actions_->populateMenuBar(menuBar(), language_);
    // The navigator adds its handlers to the same table that perform() runs from, next to the
    // window's own two below.
    navigator_.registerCommands(actions_->handlers());
    // The window's own: Ctrl+W closes it as its close button does (Ovra keeps
    // running), F11 takes the whole screen and gives it back.
    actions_->handlers().add(CommandId::closeWindow, [this] { close(); });
    // The exclusive or flips just the full-screen bit and keeps the others. A maximized window (2)
    // becomes 2 | 4 = 6 and returns to 2, so it is maximized again afterwards.
    actions_->handlers().add(CommandId::toggleFullScreen,
                             [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
    connect(actions_, &ActionRegistry::triggered, this,
            [this](CommandId id) { perform(id, CommandOrigin::menuOrShortcut); });
    // Hidden until setWallpaperPanelOffered(true), like the header's button.
    actions_->action(CommandId::showWallpaperPanel)->setVisible(false);
}

// The one way in for every command: menus, shortcuts and the launcher.
void MainWindow::perform(CommandId id, CommandOrigin origin) {
    // A launcher command closes the launcher before it runs, so what the command itself shows or
    // focuses comes last. The sheet check applies to menus and shortcuts only: a command marked
    // blockedBySheet is dropped silently while a sheet or another modal window is open.
    if (origin == CommandOrigin::launcher) {
        navigator_.dismissCommandLauncher();
    } else if (CommandRegistry::definition(id).blockedBySheet && commandsBlockedBySheet()) {
        return;
    }
    actions_->handlers().run(id);
}

// Counts the window's own sheets and any modal widget of the application other than this window.
// Without a modal widget the pointer is null and the result is false.
bool MainWindow::commandsBlockedBySheet() const {
    if (sheets_->hasSheet()) return true;
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != this;
}

// Recomputes everything from the present state instead of applying a difference, so it can be
// called after any change and in any order. New state that affects the header, the menu titles or
// the launcher's checkmarks belongs here.
void MainWindow::syncChrome() {
    tabs_->sync(navigator_);
    const bool tabCommands = navigator_.isTabCommandAvailable();
    for (CommandId id : {CommandId::tabGallery, CommandId::tabArtHistory, CommandId::tabSaved}) {
        actions_->action(id)->setEnabled(tabCommands);
    }
    EnumSet<CommandId> active;
    if (navigator_.isCommandLauncherPresented()) active.insert(CommandId::toggleLauncher);
    if (isFullScreen()) active.insert(CommandId::toggleFullScreen);
    actions_->retitle(language_, active);
    header_->tabBar()->setSelectedItem(navigator_.selectedItem());
    header_->setControlsHidden(navigator_.isMonocularPresented());
    // The close-look viewer takes the whole window: no strip of the header
    // or its lines stays above it.
    chrome_->setVisible(!navigator_.isMonocularPresented());
    header_->setControlsEnabled(!sheets_->hasSheet());
    // The launcher exists only while it is presented, so the pointer may be null.
    if (CommandLauncherWidget* l = launcher()) l->setCurrentCommands(navigator_.currentCommands());
}

void MainWindow::setLanguage(AppLanguage language) {
    if (language == language_) return;
    // Stored before the launcher is told: its setLanguage() rebuilds the rows through
    // launcherItems(), which reads language_.
    language_ = language;
    header_->setLanguage(language);
    banner_->setDismissible(true, language);
    if (CommandLauncherWidget* l = launcher()) l->setLanguage(language);
    syncChrome();
}

void MainWindow::appearanceChanged() {
    const AppearancePreference preference = deps_.environment->appearancePreference();
    UiTheme::instance().setAppearance(preference);
    header_->setAppearance(preference);
    syncChrome();
}

void MainWindow::setWindowOpacityPreference(double requested) { setWindowOpacity(clampedWindowOpacity(requested)); }

void MainWindow::setStatusMessages(const std::optional<QString>& confirmation, const std::optional<QString>& error) {
    // Both messages are kept as given, even when the error is withheld from the banner, so that
    // detailPresentationChanged() can apply them again. An error that arrives while the detail is
    // open thus appears in the banner once the detail closes. That call passes these same members
    // in, and assigning them to themselves leaves them as they are.
    confirmation_ = confirmation;
    error_ = error;
    // The detail card shows an error on its own line: one place at a time.
    banner_->setMessages(confirmation, detailPresented_ ? std::nullopt : error);
}

void MainWindow::setOfflineNotice(const QString& text) {
    offlineNotice_->setNotice(QStringLiteral("wifi.slash"), text);
}

void MainWindow::catalogReplaced() { tabs_->rebuild(navigator_); }

void MainWindow::detailPresentationChanged(bool presented) {
    // Must be set before the messages are applied again, since setStatusMessages() decides by it
    // where the error goes.
    detailPresented_ = presented;
    setStatusMessages(confirmation_, error_);
    navigator_.detailSelectionChanged(presented);
    syncChrome();
}

void MainWindow::openAppearanceMenu() {
    HoverButton* button = header_->appearanceButton();
    // The menu is placed relative to the button, so it is not opened while the button is hidden.
    if (!button->window() || !button->isVisible()) return;
    if (!appearanceMenu_) appearanceMenu_ = new AppearanceMenuController(this);
    QMenu* menu = appearanceMenu_->makeMenu(
        deps_.environment->appearancePreference(), language_,
        [this](AppearancePreference p) { deps_.environment->updateAppearancePreference(p); }, this);
    menu->setObjectName(QStringLiteral("mainwindow.appearance.menu"));
    const QColor ink = UiTheme::instance().primary();
    for (QAction* action : menu->actions()) {
        action->setIcon(IconRegistry::icon(action->property("symbolName").toString(), ink));
    }
    // A new menu is made on every click, and this attribute frees it when it closes. The
    // controller is made once and kept.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // 4 below the button's lower edge, at its left edge.
    menu->popup(button->mapToGlobal(QPoint(0, button->height() + 4)));
}

void MainWindow::selectedTabChanged(MainWindowTab, MainWindowTab to, MotionSpec) {
    // The chrome is brought up to date before the signal goes out, so receivers find the header
    // already showing the new tab.
    syncChrome();
    emit tabSwitched(to);
}

// Called by the navigator when the launcher opens or closes. A new widget is made for each
// opening, so its query and selection start fresh.
void MainWindow::launcherPresentedChanged(bool presented, MotionSpec animation) {
    const bool fadeOnly = deps_.environment->reduceMotion();
    // With reduced motion the launcher still fades.
    if (fadeOnly) animation = presented ? MotionSpec::easeOut(0.16) : MotionSpec::easeIn(0.12);
    if (presented) {
        auto* widget = new CommandLauncherWidget(language_, [this] { return launcherItems(); });
        connect(widget, &CommandLauncherWidget::performRequested, this,
                [this](CommandId id) { perform(id, CommandOrigin::launcher); });
        connect(widget, &CommandLauncherWidget::dismissRequested, this,
                [this] { navigator_.dismissCommandLauncher(); });
        // Set before the widget goes into the overlay, so the first frame already has its
        // checkmarks.
        widget->setCurrentCommands(navigator_.currentCommands());
        overlay_->setLauncher(widget, animation, fadeOnly);
        widget->focusSearchSoon();
    } else {
        // Asked before the launcher is removed, as the focus may be elsewhere afterwards. The
        // focus returns to the tabs only if the launcher held it, so a control focused elsewhere
        // is left alone.
        const bool hadFocus = launcher() && launcher()->isAncestorOf(QApplication::focusWidget());
        overlay_->setLauncher(nullptr, animation, fadeOnly);
        if (hadFocus) tabs_->setFocus(Qt::OtherFocusReason);
    }
    syncChrome();
}

void MainWindow::galleryResetRequested(int counter) { emit galleryResetRequestChanged(counter); }
void MainWindow::gallerySearchFocusRequested() { emit searchFocusRequested(); }

void MainWindow::monocularPresentedChanged(bool) { syncChrome(); }

void MainWindow::setScreenSource(std::function<QScreen*()> source) {
    screenSource_ = std::move(source);
    measureScreen();
}

// A source that was set takes precedence over the window's own screen. Before the native window
// exists there may be no screen, and the call does nothing; showEvent() measures again. The
// navigator gets a new profile before the signal is emitted, so receivers that ask it see the new
// value.
void MainWindow::measureScreen() {
    QScreen* screen = screenSource_ ? screenSource_() : (windowHandle() ? windowHandle()->screen() : nullptr);
    if (!screen) return;
    const QRect frame = screen->geometry();
    if (const auto profile = screenTracker_.measure(frame.width(), frame.height(), screen->devicePixelRatio())) {
        navigator_.setScreenProfile(*profile);
        emit screenProfileChanged(*profile);
    }
}

// Moves the geometry and density connections to the screen the window is now on. Nothing happens
// while there is no native window.
void MainWindow::watchScreen() {
    QWindow* handle = windowHandle();
    if (!handle) return;
    // A member function, not a lambda: only those can be connected uniquely,
    // and watchScreen() runs on every show.
    connect(handle, &QWindow::screenChanged, this, &MainWindow::windowScreenChanged, Qt::UniqueConnection);
    QScreen* screen = handle->screen();
    // Guards against connecting the same screen twice, which would run measureScreen() more than
    // once per change.
    if (screen == watchedScreen_) return;
    if (watchedScreen_) disconnect(watchedScreen_, nullptr, this, nullptr);
    watchedScreen_ = screen;
    if (screen) {
        connect(screen, &QScreen::geometryChanged, this, &MainWindow::measureScreen);
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &MainWindow::measureScreen);
    }
}

void MainWindow::windowScreenChanged(QScreen*) {
    // The connections move first, so later changes of the new screen are noticed, and then its
    // present size is measured.
    watchScreen();
    measureScreen();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The native window exists by now, which may not have been so when the constructor ran.
    watchScreen();
    measureScreen();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    popovers_->setGeometry(centralWidget()->rect());
}

bool MainWindow::event(QEvent* event) {
    // Applies on activation, when launchFocus_ agrees, and moves the focus to the tab stack.
    if (event->type() == QEvent::WindowActivate && launchFocus_.shouldClear(true)) {
        // No control starts with the keyboard focus.
        tabs_->setFocus(Qt::OtherFocusReason);
    }
    // The full-screen command reads "Exit…" while the window is full screen.
    if (event->type() == QEvent::WindowStateChange) syncChrome();
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The body is watched instead of the window because it also changes size when a banner or
    // notice line appears above it while the window stays the same.
    if (watched == body_ && event->type() == QEvent::Resize) {
        const QRect area = body_->rect();
        tabs_->setGeometry(area);
        overlay_->setGeometry(area);
        sheets_->setGeometry(area);
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace ovra
