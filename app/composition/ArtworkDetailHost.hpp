#pragma once
// Mounts the detail overlay in the main window while the application state
// has a detail selected: the tab stack under it is disabled (so its controls,
// the search field among them, give up the keyboard), focus moves into the
// overlay, and goes back to the widget that had it when the detail closes.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "services/display/DisplayMetrics.hpp"

namespace ovra {

class AppState;
class ArtworkDetailOverlay;
class MainWindow;

class ArtworkDetailHost : public QObject {
    Q_OBJECT

public:
    ArtworkDetailHost(AppState& state, MainWindow& window);
    ~ArtworkDetailHost() override;

    ArtworkDetailOverlay* overlay() const;
    // Tests replace the connected displays.
    void setDisplays(std::function<std::vector<DisplayMetrics>()> displays) { displays_ = std::move(displays); }

private:
    void sync();

    AppState& state_;
    QPointer<MainWindow> window_;
    QPointer<ArtworkDetailOverlay> overlay_;
    QPointer<QWidget> previousFocus_;
    std::function<std::vector<DisplayMetrics>()> displays_;
};

}  // namespace ovra
