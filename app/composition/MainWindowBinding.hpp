#pragma once
// Connects the main window to the application state: the window reads the
// state through its navigator environment, and follows the state's changes
// (language, appearance, opacity, messages, catalog, detail and the pending
// navigation requests).

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "mainwindow/model/MainWindowNavigator.hpp"

namespace ovra {

class AboutWindow;
class AppState;
class MainWindow;

class MainWindowBinding final : public QObject, public MainWindowNavigatorEnvironment {
public:
    // `openSettings` shows the settings window.
    MainWindowBinding(AppState& state, std::function<void()> openSettings, QObject* parent = nullptr);
    ~MainWindowBinding() override;

    // A new main window bound to the state; the caller owns it.
    MainWindow* createWindow();

    // MainWindowNavigatorEnvironment
    bool isDetailPresented() const override;
    void dismissDetail() override;
    std::optional<ArtHistoryViewKind> pendingArtHistoryView() const override;
    void clearPendingArtHistoryViewRequest() override;
    AppearancePreference appearancePreference() const override;
    void updateAppearancePreference(AppearancePreference preference) override;
    void openSettings() override;
    bool reduceMotion() const override;
    void openWallpaperPanel() override;
    void quitApplication() override;
    // The one About window, made on first use and raised when open again.
    void openAbout() override;
    QWidget* aboutWindow() const;

    // Where no tray exists: whether windows offer the panel, and how it opens
    // (below the window's button).
    void setWallpaperPanel(std::function<bool()> offered, std::function<void(QWidget* anchor)> open);
    // How the Quit command ends the application.
    void setQuit(std::function<void()> quit) { quit_ = std::move(quit); }

private:
    void bind(MainWindow* window);

    AppState& state_;
    std::function<void()> openSettings_;
    std::function<bool()> panelOffered_;
    std::function<void(QWidget*)> openPanel_;
    std::function<void()> quit_;
    QPointer<MainWindow> window_;
    QPointer<AboutWindow> about_;
};

}  // namespace ovra
