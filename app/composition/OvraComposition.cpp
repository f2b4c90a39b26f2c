#include "composition/OvraComposition.hpp"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QGuiApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "composition/IdleMemoryRelease.hpp"
#include "composition/MainWindowBinding.hpp"
#include "composition/MainWindowFrame.hpp"
#include "state/PreferencesRecoveryNotice.hpp"
#include "composition/X11StartupNotification.hpp"
#include "ui/model/TrayHostDecision.hpp"
#include "localization/L10n.hpp"
#include "menubar/MenuBarPanel.hpp"
#include "menubar/TrayController.hpp"
#include "ui/TrayHostProbe.hpp"
#include "settings/SettingsView.hpp"
#include "updatekit/UpdateModel.hpp"
#include "composition/PipelineWallpaperSource.hpp"
#include "mainwindow/MainWindow.hpp"
#include "services/login/AutostartProgram.hpp"
#include "services/wallpaper/AppStorageLocations.hpp"
#include "services/wallpaper/DesktopPictureBackendSelection.hpp"
#include "services/wallpaper/RotationScheduler.hpp"
#include "services/wallpaper/WallpaperCoordinator.hpp"
#include "viewers/MapTileSource.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "ui/AppearanceCoordinator.hpp"
#include "services/images/ImagePipeline.hpp"
#include "services/images/NetworkMonitor.hpp"
#include "services/preferences/PreferencesDatabase.hpp"
#include "services/usage/UsageReporter.hpp"
#include "services/wallpaper/AppStorageLocations.hpp"
#include "services/wallpaper/DesktopPictureBackendSelection.hpp"
#include "services/wallpaper/RotationScheduler.hpp"
#include "services/wallpaper/WallpaperCoordinator.hpp"

namespace ovra {

AppStateServices OvraComposition::liveServices(AppDistribution distribution, std::function<AppLanguage()> language) {
    AppStateServices services;
    // 1-3. The network monitor (not started here).
    services.networkMonitor = std::shared_ptr<NetworkMonitor>(NetworkMonitor::makeDefault());
    // 4. One preferences store.
    services.preferencesStore = std::make_shared<PreferencesStore>(
        std::make_shared<PreferencesDatabase>(PreferencesDatabase::standardFilePath()));
    // 5-8. The shared image pipeline in three roles, and the coordinator.
    // The composition's destructor shuts it down before the application goes.
    auto pipeline =
        std::shared_ptr<ImagePipeline>(ImagePipeline::makeDefault(ImagePipeline::imageCacheDirectoryDefault()));
    {
        // The coordinator reads picture files from the pipeline and sets them
        // through the backend of this desktop (none: every apply fails).
        auto source = std::make_shared<PipelineWallpaperSource>(pipeline);
        std::shared_ptr<DesktopPictureBackend> backend = makeSessionDesktopPictureBackend();
        auto preferences = services.preferencesStore;
        WallpaperCoordinator::Dependencies dependencies;
        dependencies.pipeline = source.get();
        dependencies.persistentWallpaperDirectory = AppStorageLocations::live().appliedWallpaperDirectory;
        dependencies.wallpaperTargetProvider = [preferences] { return preferences->wallpaperTarget(); };
        dependencies.backend = backend.get();
        services.wallpaperCoordinator = std::shared_ptr<WallpaperCoordinator>(
            new WallpaperCoordinator(std::move(dependencies)),
            [source, backend](WallpaperCoordinator* coordinator) { delete coordinator; });
    }
    services.artworkImages = pipeline;
    services.historicalImages = pipeline;
    services.imageCache = pipeline;
    // 9. Launch at login; an entry of an earlier version moves to the current name.
    std::shared_ptr<XdgAutostartBackend> autostart = XdgAutostartBackend::fromEnvironment(AutostartProgram::live());
    autostart->migrateLegacyEntry();
    services.launchAtLogin = std::make_shared<LaunchAtLoginService>(
        std::shared_ptr<LaunchAtLoginBackend>(autostart), language,
        [](AppLanguage language, std::exception_ptr failure) { return L10n(language).errorDescription(failure); });
    // 10. The CSV exporter into the download folder.
    services.savedArtworkCSVExporter =
        std::make_shared<SavedArtworkCSVExporter>(&SavedArtworkCSVExporter::downloadsDirectory);
    // 11. Appearance.
    services.appearance = AppearanceCoordinator::live();
    // 12. The locale observer.
    services.localeObserver = std::make_shared<LocaleChangeObserver>(QCoreApplication::instance());
    // 13. Usage reporting: silent unless the build names an endpoint.
    services.usage = UsageReporting::live(distribution, *services.preferencesStore, QCoreApplication::instance());
    services.rotationSchedulerFactory = RotationScheduler::liveFactory();
    return services;
}

OvraComposition::OvraComposition(AppDistribution distribution, AppStateResources resources, QObject* parent)
    : QObject(parent), distribution_(distribution) {
    auto language = std::make_shared<AppLanguage>(AppLanguage::english);
    AppStateServices services = liveServices(distribution, [language] { return *language; });
    preferencesDatabase_ = services.preferencesStore->sharedDatabase();
    AppStateEnvironment environment = AppStateEnvironment::live();
    environment.resources = std::move(resources);
    appState_ = std::make_unique<AppState>(std::move(environment), std::move(services));
    // The desktop's colour scheme, read once before the first window shows:
    // the state's appearance step has taken it by now (from the reading main()
    // may have started ahead).
    PlatformPreferences::instance();
    *language = appState_->language();
    connect(appState_.get(), &AppState::languageChanged, this, [this, language] { *language = appState_->language(); });

    updates_ = UpdateModel::unavailable(AppVersion::from(AppVersion::buildInfoDictionary()));
    trayHost_ = new TrayHostProbe(QDBusConnection::sessionBus(), QGuiApplication::platformName(), this);
    binding_ = std::make_unique<MainWindowBinding>(*appState_, [this] { showSettings(); });
    binding_->setQuit([this] { quit(); });
    // Wherever the tray icon is not shown, the main window offers the panel.
    const auto offerPanel = [this] {
        binding_->setWallpaperPanel(
            [this] {
                return wallpaperPanelOfferedInWindow(trayHost_->hasAnswered(), trayHost_->availableAtStart(),
                                                     appState_->preferenceOptions().showMenuBarIcon.get());
            },
            [this](QWidget* anchor) { openWallpaperPanelBelow(anchor); });
    };
    offerPanel();
    connect(trayHost_, &TrayHostProbe::changed, this, offerPanel);
    // Turning the tray icon off brings the panel into the window, and back.
    connect(&appState_->preferenceOptions().showMenuBarIcon, &PreferenceOptionBase::changed, this, offerPanel);

    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // A window still open when Ovra quits opens there next time.
        if (mainWindow_ && mainWindow_->isVisible())
            MainWindowFrame::write(*preferencesDatabase_, MainWindowFrame::capture(*mainWindow_));
        appState_->flushPreferences();
    });
    // Clearing the cache empties the map's tiles too (they are kept apart
    // from the image pipeline's cache).
    connect(&appState_->library(), &LibraryState::isClearingCacheChanged, this, [this] {
        if (appState_->library().isClearingCache()) MapTileSource::clearCaches();
    });

    IdleMemoryRelease::Actions release;
    release.releaseCaches = [this] { releaseWindowCaches(*appState_); };
    release.trimHeap = &ProcessMemory::trimHeap;
    release.releaseFilePages = &ProcessMemory::releaseFilePages;
    release.releaseCatalogData = [this] {
        appState_->catalogs().suspendGalleryIndexes();
        appState_->catalogs().releaseContentCatalogs();
        appState_->catalogs().releaseFullCatalog();
    };
    release.restoreCatalogData = [this] {
        appState_->catalogs().resumeGalleryIndexes();
        appState_->catalogs().resumeContentCatalogs();
    };
    idleMemory_ = std::make_unique<IdleMemoryRelease>(std::move(release), timerDelayedCall());

    TrayController::Actions trayActions;
    trayActions.togglePanel = [this](const QPoint& at, PanelToggleOrigin origin) {
        ensurePanel()->toggleAt(at, origin);
    };
    trayActions.openMainWindow = [this] { showMainWindow(); };
    trayActions.openSettings = [this] { showSettings(); };
    trayActions.quit = [this] { quit(); };
    tray_ = std::make_unique<TrayController>(appState_->shownLanguage(), appState_->preferenceOptions(),
                                             appState_->wallpaper(), *trayHost_, std::move(trayActions));
}

OvraComposition::~OvraComposition() {
    delete mainWindow_;
    delete settings_;
    delete panel_;
    tray_.reset();
    // The image pipeline's thread, network manager and pool end here, while
    // the application object still exists; the disk cache index is written.
    if (auto* pipeline = dynamic_cast<ImagePipeline*>(appState_->artworkImages())) pipeline->shutdown();
}

QWidget* OvraComposition::createMainWindow() {
    QWidget* window = binding_->createWindow();
    // Back where it was, as large as it was, maximised if it was.
    // The first time, as large as the screen allows, in its middle.
    if (!MainWindowFrame::restore(*window, *preferencesDatabase_)) MainWindowFrame::placeFirst(*window);
    MainWindowFrame::keepFrameOnScreen(*window);
    MainWindowFrame::rememberOnClose(*window, *preferencesDatabase_);
    // Closing the window ends it, as a single-window scene does; Ovra keeps
    // running and the next activation builds a new one. Its memory goes back
    // to the system while Ovra idles.
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QObject::destroyed, this, [this] {
        // Once the window's own deferred deletions have run.
        QTimer::singleShot(0, this, [this] {
            if (!mainWindow_) idleMemory_->windowClosed();
        });
    });
    return window;
}

namespace {

// Calls `then` once, on the event loop, after `window` has painted for the
// first time.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(then_));
            then_ = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace

void OvraComposition::showMainWindow() {
    // First, so a worker starts building the gallery's indexes while the window is made.
    idleMemory_->windowOpened();
    if (!mainWindow_) {
        mainWindow_ = createMainWindow();
        // The tray icon waits for the first window's first paint: making it
        // talks to the tray watcher over D-Bus.
        if (!trayAllowed_) {
            new AfterFirstPaint(mainWindow_, [this] {
                trayAllowed_ = true;
                tray_->allowIcon();
                showPreferencesNotice();
            });
        }
    }
    mainWindow_->show();
    mainWindow_->setWindowState((mainWindow_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

void OvraComposition::showPreferencesNotice() {
    // Said once: the damaged file was moved aside at start.
    if (preferencesNoticeShown_ || !mainWindow_) return;
    preferencesNoticeShown_ = true;
    const std::optional<QString> notice = preferencesRecoveryNotice(*preferencesDatabase_, appState_->language());
    if (!notice) return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Ovra"), *notice, QMessageBox::Ok, mainWindow_);
    box->setObjectName(QStringLiteral("preferences.recoveryNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void OvraComposition::showMainWindowForActivation(const QString& activationToken) {
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        // On X11 the token names the later launch's startup, which is
        // complete once the window is up.
        showMainWindow();
        X11StartupNotification::complete(activationToken);
        return;
    }
    // Qt's Wayland client activates the next window it raises with this token.
    if (!activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
    showMainWindow();
}

void OvraComposition::flushPreferences() { appState_->flushPreferences(); }

void OvraComposition::quit() {
    appState_->flushPreferences();
    QCoreApplication::quit();
}

MenuBarPanel* OvraComposition::wallpaperPanel() const { return panel_; }
SettingsView* OvraComposition::settingsWindow() const { return settings_; }

MenuBarPanel* OvraComposition::ensurePanel() {
    if (!panel_) {
        panel_ = new MenuBarPanel(*appState_);
        panel_->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(panel_, &MenuBarPanel::openMainWindowRequested, this, &OvraComposition::showMainWindow);
        connect(panel_, &MenuBarPanel::settingsRequested, this, &OvraComposition::showSettings);
        connect(panel_, &MenuBarPanel::quitRequested, this, &OvraComposition::quit);
    }
    return panel_;
}

void OvraComposition::openWallpaperPanelBelow(QWidget* anchor) { ensurePanel()->openBelow(anchor); }

void OvraComposition::showSettings() {
    if (!settings_) {
        settings_ = new SettingsView(*appState_, *updates_, trayHost_);
        settings_->setAttribute(Qt::WA_DeleteOnClose);
        // Over the main window when it shows, rather than wherever the
        // window system puts a new window.
        if (mainWindow_ && mainWindow_->isVisible() && !mainWindow_->isMinimized()) {
            settings_->adjustSize();
            QRect frame(QPoint(), settings_->size());
            frame.moveCenter(mainWindow_->frameGeometry().center());
            settings_->move(frame.topLeft());
        }
    }
    settings_->show();
    settings_->raise();
    settings_->activateWindow();
}

}  // namespace ovra

// Compiled here, apart from the other meta-object code (see AppState.cpp).
#include "moc_OvraComposition.cpp"
