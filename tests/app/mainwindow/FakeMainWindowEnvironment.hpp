#pragma once
// The main window's dependencies over the recording navigator environment.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "mainwindow/MainWindow.hpp"
#include "mainwindow/model/FakeNavigatorEnvironment.hpp"

namespace ovra::fixtures {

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
    deps.appearanceTexts = [](AppLanguage language) {
        CommandLauncherAppearanceTexts texts;
        for (AppearancePreference p : allCases<AppearancePreference>()) {
            texts.names[p] = appearanceName(p, language).toStdString();
        }
        const bool ja = language == AppLanguage::japanese;
        texts.useAppearanceTitle = [ja](const std::string& n) {
            return ja ? "外観を「" + n + "」に変更" : "Use " + n + " Appearance";
        };
        return texts;
    };
    return deps;
}

}  // namespace ovra::fixtures
