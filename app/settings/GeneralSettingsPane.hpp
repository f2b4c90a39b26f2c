#pragma once
// The first settings tab: language, appearance, window opacity, launch at
// login, the tray icon with the panel's text size, and usage sharing with
// the privacy link.

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "settings/model/LaunchAtLoginSwitch.hpp"

class QCheckBox;
class QComboBox;
class QLabel;

namespace ovra {

class LanguageState;
class LaunchAtLoginServicing;
class PreferencesState;
class SettingsDescription;
class SettingsRow;
class SettingsSlider;
class TrayHostProbe;
class UnderlineLink;

class GeneralSettingsPane : public QWidget {
    Q_OBJECT
public:
    // `tray` tells whether a tray exists; without one the tray setting is
    // disabled with a note.
    GeneralSettingsPane(const LanguageState& shownLanguage, PreferencesState& preferences,
                        std::shared_ptr<LaunchAtLoginServicing> launchAtLogin, TrayHostProbe* tray,
                        QWidget* parent = nullptr);

    const LaunchAtLoginSwitch& launchAtLoginSwitch() const { return switch_; }
    // The checkbox's write.
    void updateLaunchAtLogin(bool enabled);

signals:
    // A launch-at-login run or the initial read ended and was shown.
    void launchAtLoginSettled();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void retranslate();
    void refresh();
    void readInitialState();
    void performLaunchAtLoginRequest();

    const LanguageState& shownLanguage_;
    PreferencesState& preferences_;
    std::shared_ptr<LaunchAtLoginServicing> launchAtLoginService_;
    QPointer<TrayHostProbe> tray_;
    LaunchAtLoginSwitch switch_;
    // Stopping a run: a run whose generation is no longer current drops its result.
    std::int64_t runGeneration_ = 0;
    std::int64_t readGeneration_ = 0;

    SettingsRow* languageRow_;
    QComboBox* language_;
    SettingsRow* appearanceRow_;
    QComboBox* appearance_;
    SettingsRow* opacityRow_;
    SettingsSlider* opacity_;
    SettingsRow* startupRow_;
    QCheckBox* launchAtLogin_;
    QWidget* launchAtLoginErrorRow_;
    QLabel* launchAtLoginErrorIcon_;
    QLabel* launchAtLoginError_;
    SettingsRow* trayRow_;
    QCheckBox* showTrayIcon_;
    SettingsDescription* trayNote_;
    QWidget* textSizeBlock_;
    QLabel* textSizeCaption_;
    SettingsSlider* textScale_;
    SettingsRow* privacyRow_;
    QCheckBox* shareUsage_;
    SettingsDescription* shareUsageDescription_;
    UnderlineLink* privacyLink_;
};

}  // namespace ovra
