/*
 * Mounts and removes the artwork detail card as the navigation state changes. Each change runs
 * sync, which compares whether a detail is presented with whether an overlay is mounted and acts
 * only when the two differ, so repeated signals change nothing. In both directions the live
 * widgets change at once, and the animation is left to a separate view drawn from captures of
 * them.
 */
#include "composition/ArtworkDetailHost.hpp"

#include <QApplication>

#include "detail/ArtworkDetailOverlay.hpp"
#include "detail/DetailTransitionView.hpp"
#include "mainwindow/CommandLauncherWidget.hpp"
#include "mainwindow/MainWindow.hpp"
#include "mainwindow/OverlayLayer.hpp"
#include "state/AppState.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

ArtworkDetailHost::ArtworkDetailHost(AppState& state, MainWindow& window)
    : QObject(&window), state_(state), window_(&window) {
    connect(&state_.navigation(), &NavigationState::detailNavigationStateChanged, this, &ArtworkDetailHost::sync);
    // A detail may already be presented when the host is built, and no signal would announce it.
    sync();
}

ArtworkDetailHost::~ArtworkDetailHost() = default;

ArtworkDetailOverlay* ArtworkDetailHost::overlay() const { return overlay_; }

void ArtworkDetailHost::sync() {
    if (!window_) return;
    MainWindow& window = *window_;
    const bool presented = state_.navigation().isDetailPresented();
    if (presented && !overlay_) {
        // Read before the tab stack is disabled, because disabling it takes the focus away from a
        // widget inside it.
        previousFocus_ = QApplication::focusWidget();
        ArtworkDetailEnvironment environment;
        environment.sheets = window.sheets();
        environment.popovers = window.popovers();
        environment.router = window.keyRouter();
        QPointer<MainWindow> guard(&window);
        environment.isLauncherPresented = [guard] { return guard && guard->launcher() != nullptr; };
        // Looks at displays_ on each call, so a replacement set after the overlay was made still
        // counts.
        environment.displays = [this] { return displays_ ? displays_() : DisplayMetrics::connected(); };
        environment.reduceMotion = [] { return UiTheme::instance().reduceMotion(); };
        environment.setMonocularPresented = [guard](bool presented) {
            if (guard) guard->navigator().setMonocularPresented(presented);
        };
        auto* overlay = new ArtworkDetailOverlay(state_, std::move(environment), window.navigator().screenProfile(),
                                                 window.navigator().selectedTab());
        overlay_ = overlay;
        // The tabs under the card give up the keyboard (a search field would
        // otherwise keep the arrows).
        const bool animate = window.isVisible() && !window.overlay()->size().isEmpty();
        // Captured before the stack is disabled, so that the picture does not show its controls
        // greyed out.
        const QPixmap under = animate ? window.tabStack()->grab() : QPixmap();
        window.tabStack()->setEnabled(false);
        window.overlay()->setDetail(overlay);
        overlay->setFocus(Qt::OtherFocusReason);
        if (animate) {
            // The entrance is drawn from captures; the overlay itself is live
            // under it from the start and already has the keyboard.
            auto* transition = new DetailTransitionView(under, overlay->grab(), DetailTransitionView::Direction::in,
                                                        UiTheme::instance().reduceMotion(), window.overlay());
            transition->setGeometry(window.overlay()->rect());
            transition->show();
            transition->raise();
        }
    } else if (!presented && overlay_) {
        ArtworkDetailOverlay* overlay = overlay_;
        // The overlay is deleted later, so the guarded pointer would stay set for a while. A
        // detail opened again in that time would then look mounted already and get no overlay.
        overlay_ = nullptr;
        const bool animate = window.isVisible() && overlay->isVisible() && !overlay->size().isEmpty();
        const QPixmap over = animate ? overlay->grab() : QPixmap();
        overlay->hide();
        window.overlay()->setDetail(nullptr);  // deleted later
        // Must come before the capture of the tabs and before the focus goes back: a widget inside
        // a disabled stack reports itself as disabled and would be passed over.
        window.tabStack()->setEnabled(true);
        if (animate) {
            // The exit fades the captured card over the tabs (the layer that
            // held the overlay is hidden now, so the body is its parent).
            QWidget* body = window.overlay()->parentWidget();
            auto* transition = new DetailTransitionView(window.tabStack()->grab(), over,
                                                        DetailTransitionView::Direction::out, true, body);
            transition->setGeometry(window.tabStack()->geometry());
            transition->show();
            transition->raise();
        }
        // The earlier widget may have been deleted, hidden or disabled meanwhile; the focus is
        // then not moved to it.
        if (previousFocus_ && previousFocus_->isVisible() && previousFocus_->isEnabled())
            previousFocus_->setFocus(Qt::OtherFocusReason);
        previousFocus_ = nullptr;
    }
}

}  // namespace ovra
