/*
 * Makes main windows and ties them to the application state in both directions. The window's
 * navigator asks and commands through the overrides here, which pass the calls on to the state or
 * to functions the owner handed in. createWindow() builds a window, runs bind() on it, then adds
 * the detail host and the idle preparation. bind() first pushes the current values into the window
 * and then connects the state's change signals, so that later values follow.
 */
#include "composition/MainWindowBinding.hpp"

#include <QRect>

#include <memory>

#include "ui/StatusBannerView.hpp"

#include "arthistory/graph/ArtistGraphLayoutLoading.hpp"
#include "composition/IdlePreparation.hpp"
#include "arthistory/graph/ArtistGraphScreen.hpp"
#include "composition/ArtworkDetailHost.hpp"
#include "arthistory/timeline/TimelineScreen.hpp"
#include "gallery/GalleryTabScreen.hpp"
#include "localization/L10n.hpp"
#include "mainwindow/HeaderBar.hpp"
#include "mainwindow/MainWindow.hpp"
#include "ui/HoverButton.hpp"
#include "services/appearance/PlatformPreferences.hpp"
#include "settings/AboutWindow.hpp"
#include "state/AppState.hpp"

namespace ovra {

MainWindowBinding::MainWindowBinding(AppState& state, std::function<void()> openSettings, QObject* parent)
    : QObject(parent), state_(state), openSettings_(std::move(openSettings)) {}

// The About window has no parent window: it goes with the binding.
MainWindowBinding::~MainWindowBinding() { delete about_.data(); }

bool MainWindowBinding::isDetailPresented() const { return state_.navigation().isDetailPresented(); }
void MainWindowBinding::dismissDetail() { state_.navigation().dismissDetail(); }

std::optional<ArtHistoryViewKind> MainWindowBinding::pendingArtHistoryView() const {
    const auto& request = state_.navigation().pending(pendingArtHistoryViewRequest);
    return request ? std::optional<ArtHistoryViewKind>(request->view) : std::nullopt;
}

void MainWindowBinding::clearPendingArtHistoryViewRequest() { state_.navigation().clear(pendingArtHistoryViewRequest); }
AppearancePreference MainWindowBinding::appearancePreference() const {
    return state_.preferenceOptions().appearancePreference.get();
}
void MainWindowBinding::updateAppearancePreference(AppearancePreference preference) {
    state_.preferenceOptions().appearancePreference.set(preference);
}
void MainWindowBinding::openSettings() {
    if (openSettings_) openSettings_();
}
void MainWindowBinding::setWallpaperPanel(std::function<bool()> offered, std::function<void(QWidget*)> open) {
    panelOffered_ = std::move(offered);
    openPanel_ = std::move(open);
    // The window is given a plain yes or no, so a changed answer reaches an open window only when
    // this method is called again. With no function set, the answer is no.
    if (window_) window_->setWallpaperPanelOffered(panelOffered_ && panelOffered_());
}

void MainWindowBinding::openWallpaperPanel() {
    if (!openPanel_) return;
    // The anchor is null when no window exists, so the function given to setWallpaperPanel() has
    // to accept a null anchor.
    QWidget* anchor = window_ ? window_->header()->wallpaperPanelButton() : nullptr;
    openPanel_(anchor);
}

void MainWindowBinding::quitApplication() {
    if (quit_) quit_();
}

void MainWindowBinding::openAbout() {
    // The pointer clears itself when the About window is destroyed, and the next call then builds
    // a new one. Language and position are set only at creation, so a window that is still there
    // is raised where the user left it.
    if (!about_) {
        about_ = new AboutWindow(state_.shownLanguage());
        // Over the window it was asked from, as the settings window opens,
        // rather than wherever the window system puts a new window.
        if (window_ && window_->isVisible() && !window_->isMinimized()) {
            QRect frame(QPoint(), about_->size());
            // Centres on the main window including its title bar. For a 400 by 300 About window
            // and a centre of (960, 540), the top left corner lands at (761, 391).
            frame.moveCenter(window_->frameGeometry().center());
            about_->move(frame.topLeft());
        }
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
}

QWidget* MainWindowBinding::aboutWindow() const { return about_; }

bool MainWindowBinding::reduceMotion() const { return PlatformPreferences::instance().reduceMotion(); }

MainWindow* MainWindowBinding::createWindow() {
    MainWindowDependencies dependencies;
    // Passed as a plain pointer, so the binding has to outlive the windows it creates.
    dependencies.environment = this;
    AppState* state = &state_;
    // Captures a pointer to the state and not the binding; the state has to live as long as the
    // factory can be called.
    dependencies.tabFactory = [state](MainWindowTab tab, QWidget* parent) -> TabScreen* {
        switch (tab) {
        case MainWindowTab::gallery: {
            auto* screen = new GalleryTabScreen(*state, GalleryTabScreen::Mode::gallery, parent);
            // Going back to a detail left from another tab shows that tab.
            QObject::connect(screen, &GalleryTabScreen::tabRequested, screen, [screen](MainWindowTab tab) {
                // The window is looked up when the signal arrives, not when the screen is made, so
                // a screen that sits in no main window at that moment ignores the request.
                if (auto* window = qobject_cast<MainWindow*>(screen->window())) window->navigator().setSelectedTab(tab);
            });
            // The parent may be null or lie outside a main window; the screen then keeps its own
            // default profile.
            if (auto* window = qobject_cast<MainWindow*>(parent ? parent->window() : nullptr))
                screen->setScreenProfile(window->navigator().screenProfile());
            return screen;
        }
        case MainWindowTab::likes: return new GalleryTabScreen(*state, GalleryTabScreen::Mode::saved, parent);
        case MainWindowTab::timeline:
            return new TimelineScreen(state->shownLanguage(), state->catalogs(), state->navigation(),
                                      state->preferenceOptions(), state->artworkImages(), state->historicalImages(),
                                      parent);
        case MainWindowTab::graph:
            return new ArtistGraphScreen(state->shownLanguage(), state->catalogs(), state->navigation(),
                                         state->artworkImages(), parent);
        }
        return nullptr;
    };
    auto* window = new MainWindow(std::move(dependencies));
    bind(window);
    new ArtworkDetailHost(state_, *window);
    // The first visit to either art-history view costs what a later one
    // does: while the window idles after its first frame, the documents are
    // read and the graph laid out in the background, then both screens are
    // built, hidden.
    IdlePreparation::Work preparation;
    // The results are dropped here; the calls are made for the work they do ahead of time. Waiting
    // for the layout blocks only the pool's thread, and it holds back the steps below until the
    // layout is ready.
    preparation.background = [] {
        TimelineScreen::curated();
        ArtistGraph::loadLayout().waitForFinished();
    };
    // Each step becomes its own turn of the event loop, timeline first, so input and painting get
    // in between the two builds. The plain window pointer relies on the preparation checking that
    // its window still exists before each step.
    for (MainWindowTab tab : {MainWindowTab::timeline, MainWindowTab::graph})
        preparation.steps.push_back([window, tab] { window->tabStack()->prepare(tab); });
    // Not stored, because the window becomes its parent and deletes it.
    new IdlePreparation(window, std::move(preparation));
    return window;
}

void MainWindowBinding::bind(MainWindow* window) {
    // The window is the context object of every connect call below, so those connections end with
    // it. The lambdas use the guard without a null check and depend on that; a new connection here
    // needs the same context.
    const QPointer<MainWindow> guard(window);
    // Only the window bound last is remembered; the panel offer, the panel's anchor and the About
    // window's position refer to that one.
    window_ = window;
    window->setWallpaperPanelOffered(panelOffered_ && panelOffered_());
    AppState* state = &state_;
    // The signals connected further down report changes only, so the present values have to be set
    // once by hand.
    window->setLanguage(state->language());
    window->setWindowOpacityPreference(state->preferenceOptions().windowOpacity.get().value);
    window->setStatusMessages(state->messages().confirmationMessage(), state->messages().lastErrorMessage());

    // Reads both the offline flag and the language at the time of the call. An empty text stands
    // for being online.
    const auto offline = [guard, state] {
        guard->setOfflineNotice(state->isOffline() ? L10n(state->language()).offlineNotice() : QString());
    };
    offline();
    connect(state, &AppState::offlineChanged, window, offline);
    // The notice is finished text in one language, so it has to be made again after the language
    // changes, even though the offline flag has not.
    connect(state, &AppState::languageChanged, window, [guard, state, offline] {
        guard->setLanguage(state->language());
        offline();
    });
    connect(&state->preferenceOptions().windowOpacity, &PreferenceOptionBase::changed, window, [guard, state] {
        guard->setWindowOpacityPreference(state->preferenceOptions().windowOpacity.get().value);
        guard->appearanceChanged();
    });
    connect(&state->preferenceOptions().appearancePreference, &PreferenceOptionBase::changed, window,
            [guard] { guard->appearanceChanged(); });
    // Both message signals share this function, and it passes both messages each time, so the
    // banner sees the pair as it now stands.
    const auto messages = [guard, state] {
        guard->setStatusMessages(state->messages().confirmationMessage(), state->messages().lastErrorMessage());
    };
    connect(&state->messages(), &StatusMessages::confirmationMessageChanged, window, messages);
    connect(&state->messages(), &StatusMessages::lastErrorMessageChanged, window, messages);
    // An error belongs to where it happened: it goes when put away, and
    // when the user moves on to another tab or artwork, or closes the
    // detail.
    const auto clearError = [state] { state->messages().setLastErrorMessage(std::nullopt); };
    connect(window->banner(), &StatusBannerView::dismissed, window, clearError);
    connect(window, &MainWindow::tabSwitched, window, clearError);
    // Shared because the lambda cannot change a plain captured copy. It starts empty and belongs
    // to this one window's binding.
    auto shownArtwork = std::make_shared<std::optional<std::string>>();
    connect(&state->navigation(), &NavigationState::detailNavigationStateChanged, window,
            [state, shownArtwork, clearError] {
                const auto& selected = state->navigation().detailNavigationState().selectedArtwork;
                std::optional<std::string> id = selected ? std::optional<std::string>(selected->id) : std::nullopt;
                // The signal also arrives for changes that keep the same artwork, and those must
                // not wipe an error. Going from "a" to "a" stops here; from "a" to "b", or from
                // "b" to no artwork, the new id is stored and the error cleared.
                if (id == *shownArtwork) return;
                *shownArtwork = std::move(id);
                clearError();
            });
    connect(state, &AppState::catalogChanged, window, [guard] { guard->catalogReplaced(); });
    // Find and Focus Search: the navigator has shown the gallery tab by now.
    connect(window, &MainWindow::searchFocusRequested, window, [guard] {
        // The cast gives null when there is no gallery screen to be found, and the request is then
        // dropped.
        if (auto* gallery = qobject_cast<GalleryTabScreen*>(guard->tabStack()->screen(MainWindowTab::gallery)))
            gallery->focusSearch();
    });
    // Selecting the Gallery tab again starts the gallery over.
    connect(window, &MainWindow::galleryResetRequestChanged, window, [guard] {
        if (auto* gallery = qobject_cast<GalleryTabScreen*>(guard->tabStack()->screen(MainWindowTab::gallery)))
            gallery->startOver();
    });
    // A second connection to the same signal. Qt calls slots in the order they were connected, so
    // an outdated error is cleared before the window reacts to the detail opening or closing.
    connect(&state->navigation(), &NavigationState::detailNavigationStateChanged, window,
            [guard, state] { guard->detailPresentationChanged(state->navigation().isDetailPresented()); });
    // This observer and the next two tell the navigator only whether a request is waiting. The
    // request itself stays in the navigation state.
    state->navigation().observe(pendingBrowseRequest, window, [guard, state] {
        guard->navigator().pendingBrowseRequestChanged(state->navigation().pending(pendingBrowseRequest).has_value());
    });
    state->navigation().observe(pendingTimelineArtistID, window, [guard, state] {
        guard->navigator().pendingTimelineArtistChanged(
            state->navigation().pending(pendingTimelineArtistID).has_value());
    });
    state->navigation().observe(pendingGraphArtistID, window, [guard, state] {
        guard->navigator().pendingGraphArtistChanged(state->navigation().pending(pendingGraphArtistID).has_value());
    });
    // Unlike the three above, this passes on which view is wanted, or nothing once the request is
    // cleared. It goes through the binding, which therefore has to be alive whenever the observer
    // runs.
    state->navigation().observe(pendingArtHistoryViewRequest, window, [guard, this] {
        guard->navigator().pendingArtHistoryViewRequestChanged(pendingArtHistoryView());
    });
}

}  // namespace ovra
