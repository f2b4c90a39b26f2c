/*
 * Keeps the application state in plain public fields, which a test sets beforehand and reads
 * afterwards, while the navigator reaches them through the virtual calls of its environment
 * interface. Queries return a field as it stands. Requests count themselves or note their
 * argument, and those that change state also write the field, so the next query sees the change.
 */
#pragma once
// A recording stand-in for the application state the window's navigator reads
// and calls.

#include <functional>
#include <optional>
#include <vector>

#include "mainwindow/model/MainWindowNavigator.hpp"

namespace ovra::fixtures {

struct FakeMainWindowEnvironment : MainWindowNavigatorEnvironment {
    bool detail = false;
    int dismissCount = 0;
    std::optional<ArtHistoryViewKind> artHistoryRequest;
    AppearancePreference appearance = AppearancePreference::system;
    std::vector<AppearancePreference> appearanceUpdates;
    int settingsOpened = 0;
    int panelOpened = 0;
    void openWallpaperPanel() override { ++panelOpened; }
    int quitRequests = 0;
    void quitApplication() override { ++quitRequests; }
    int aboutOpened = 0;
    void openAbout() override { ++aboutOpened; }
    bool reduce = true;  // no animations in widget tests
    std::function<void()> onDismissDetail;

    bool isDetailPresented() const override { return detail; }
    void dismissDetail() override {
        // Counts even when no detail is open, so a test can tell how often it was asked for.
        ++dismissCount;
        detail = false;
        // Runs after the flag is cleared, so the hook sees the detail as closed. Calling an empty
        // std::function would throw, hence the check.
        if (onDismissDetail) onDismissDetail();
    }
    std::optional<ArtHistoryViewKind> pendingArtHistoryView() const override { return artHistoryRequest; }
    void clearPendingArtHistoryViewRequest() override { artHistoryRequest.reset(); }
    AppearancePreference appearancePreference() const override { return appearance; }
    void updateAppearancePreference(AppearancePreference p) override {
        appearanceUpdates.push_back(p);
        appearance = p;
    }
    void openSettings() override { ++settingsOpened; }
    bool reduceMotion() const override { return reduce; }
};

}  // namespace ovra::fixtures
