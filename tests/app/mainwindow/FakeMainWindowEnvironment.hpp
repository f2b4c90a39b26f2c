#pragma once
// A recording stand-in for the application state the main window talks to.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "mainwindow/MainWindow.hpp"

namespace ovra::testing {

struct FakeMainWindowEnvironment : MainWindowNavigatorEnvironment {
    bool detail = false;
    int dismissCount = 0;
    std::optional<ArtHistoryViewKind> artHistoryRequest;
    AppearancePreference appearance = AppearancePreference::system;
    std::vector<AppearancePreference> appearanceUpdates;
    int settingsOpened = 0;
    bool reduce = true;  // no animations in widget tests
    std::function<void()> onDismissDetail;

    bool isDetailPresented() const override { return detail; }
    void dismissDetail() override {
        ++dismissCount;
        detail = false;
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

inline QString appearanceName(AppearancePreference p, AppLanguage language) {
    const bool ja = language == AppLanguage::japanese;
    switch (p) {
    case AppearancePreference::system: return ja ? QStringLiteral("システム") : QStringLiteral("System");
    case AppearancePreference::light: return ja ? QStringLiteral("ライト") : QStringLiteral("Light");
    case AppearancePreference::dark: return ja ? QStringLiteral("ダーク") : QStringLiteral("Dark");
    }
    return {};
}

inline MainWindowDependencies dependencies(FakeMainWindowEnvironment& env) {
    MainWindowDependencies deps;
    deps.environment = &env;
    deps.appearanceName = appearanceName;
    deps.appearanceTexts = [](AppLanguage language) {
        CommandLauncherAppearanceTexts texts;
        for (AppearancePreference p : allCases<AppearancePreference>()) {
            texts.names[p] = appearanceName(p, language).toStdString();
        }
        const bool ja = language == AppLanguage::japanese;
        texts.useAppearanceTitle = [ja](const std::string& n) { return ja ? "外観を「" + n + "」に変更" : "Use " + n + " Appearance"; };
        return texts;
    };
    return deps;
}

}  // namespace ovra::testing
