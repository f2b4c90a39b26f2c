#pragma once
// The composition root: builds every live service once, in a fixed order,
// then the live environment and the one application state, and shows the
// scenes (the main window and the tray icon).

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "state/AppState.hpp"

class QSystemTrayIcon;

#include "usage/UsageEvent.hpp"

namespace ovra {
class IdleMemoryRelease;
class MainWindowBinding;
}

namespace ovra {

class OvraComposition : public QObject {
    Q_OBJECT
public:
    explicit OvraComposition(AppDistribution distribution, QObject* parent = nullptr);
    ~OvraComposition() override;

    // The production services, in their order of construction. `language`
    // is asked for the language of service error sentences.
    static AppStateServices liveServices(AppDistribution distribution, std::function<AppLanguage()> language);

    AppDistribution distribution() const { return distribution_; }
    AppState& appState() const { return *appState_; }

    // Shows the main window (creating it when needed), raises and activates it.
    void showMainWindow();
    QWidget* mainWindow() const { return mainWindow_; }

    // Writes pending preferences and ends the application.
    void quit();

private:
    QWidget* createMainWindow();
    void updateTrayIcon();

    AppDistribution distribution_;
    std::unique_ptr<AppState> appState_;
    std::unique_ptr<MainWindowBinding> binding_;
    std::unique_ptr<IdleMemoryRelease> idleMemory_;
    QPointer<QWidget> mainWindow_;
    QSystemTrayIcon* trayIcon_ = nullptr;
};

}  // namespace ovra
