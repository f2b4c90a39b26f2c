#include "detail/ArtworkDetailHost.hpp"

#include <QApplication>

#include "detail/ArtworkDetailOverlay.hpp"
#include "mainwindow/CommandLauncherWidget.hpp"
#include "mainwindow/MainWindow.hpp"
#include "mainwindow/OverlayLayer.hpp"
#include "state/AppState.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {


ArtworkDetailHost::ArtworkDetailHost(AppState& state, MainWindow& window)
    : QObject(&window), state_(state), window_(&window)
{
    connect(&state_, &AppState::detailNavigationStateChanged, this, &ArtworkDetailHost::sync);
    sync();
}

ArtworkDetailHost::~ArtworkDetailHost() = default;

ArtworkDetailOverlay* ArtworkDetailHost::overlay() const { return overlay_; }

void ArtworkDetailHost::sync()
{
    if (!window_) return;
    MainWindow& window = *window_;
    const bool presented = state_.isDetailPresented();
    if (presented && !overlay_) {
        previousFocus_ = QApplication::focusWidget();
        ArtworkDetailEnvironment environment;
        environment.sheets = window.sheets();
        environment.popovers = window.popovers();
        environment.router = window.keyRouter();
        QPointer<MainWindow> guard(&window);
        environment.isLauncherPresented = [guard] { return guard && guard->launcher() != nullptr; };
        environment.displays = [this] { return displays_ ? displays_() : DisplayMetrics::connected(); };
        environment.reduceMotion = [] { return UiTheme::instance().reduceMotion(); };
        auto* overlay = new ArtworkDetailOverlay(state_, std::move(environment), window.navigator().screenProfile(),
                                                 window.navigator().selectedTab());
        overlay_ = overlay;
        // The tabs under the card give up the keyboard (a search field would
        // otherwise keep the arrows).
        window.tabStack()->setEnabled(false);
        window.overlay()->setDetail(overlay);
        overlay->setFocus(Qt::OtherFocusReason);
    } else if (!presented && overlay_) {
        ArtworkDetailOverlay* overlay = overlay_;
        overlay_ = nullptr;
        overlay->hide();
        window.overlay()->setDetail(nullptr);  // deleted later
        window.tabStack()->setEnabled(true);
        if (previousFocus_ && previousFocus_->isVisible() && previousFocus_->isEnabled())
            previousFocus_->setFocus(Qt::OtherFocusReason);
        previousFocus_ = nullptr;
    }
}

}  // namespace ovra
