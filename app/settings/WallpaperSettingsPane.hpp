#pragma once
// The second settings tab: where the picture is set, whether it changes
// daily, the pool the rotation draws from (with the movement remembered
// across pool changes), and the gallery's two catalog-wide switches.

#include <QWidget>

#include "catalog/Movement.hpp"

class QCheckBox;
class QComboBox;

namespace ovra {

class LanguageState;
class PreferencesState;
class WallpaperState;
class SettingsDescription;
class SettingsRow;

class WallpaperSettingsPane : public QWidget {
    Q_OBJECT
public:
    explicit WallpaperSettingsPane(const LanguageState& shownLanguage, PreferencesState& preferences,
                                   WallpaperState& wallpaper, QWidget* parent = nullptr);
    Movement selectedMovement() const { return selectedMovement_; }

private:
    void retranslate();
    void refresh();
    void scheduleChanged();

    const LanguageState& shownLanguage_;
    PreferencesState& preferences_;
    WallpaperState& wallpaper_;
    Movement selectedMovement_ = Movement::impressionism;
    SettingsRow* targetRow_;
    QComboBox* target_;
    SettingsRow* rotateRow_;
    QComboBox* frequency_;
    SettingsDescription* dailyDescription_;
    SettingsRow* sourceRow_;
    QComboBox* source_;
    SettingsRow* movementRow_;
    QComboBox* movement_;
    SettingsRow* galleryRow_;
    QCheckBox* shuffle_;
    SettingsDescription* shuffleDescription_;
    SettingsRow* contentRow_;
    QCheckBox* sensitive_;
    SettingsDescription* sensitiveDescription_;
};

}  // namespace ovra
