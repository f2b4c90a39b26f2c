#pragma once
// Puts the light, dark or system appearance on the application: the Fusion
// style with our light or dark palette. "System" follows the desktop's
// colour-scheme setting live; "light" and "dark" ignore it.

#include <QObject>
#include <QPalette>
#include <QPointer>

#include "services/appearance/PlatformPreferences.hpp"
#include "services/preferences/AppPreferences.hpp"

namespace ovra {

class ApplicationAppearanceApplying {
public:
    virtual ~ApplicationAppearanceApplying() = default;
    // Applies now, and once more right after the current turn of the event
    // loop, so windows created in the same turn receive it too.
    virtual void apply(AppearancePreference preference) = 0;
};

// The application's two palettes.
struct AppearancePalettes {
    static QPalette light();
    static QPalette dark();
};

class AppearanceCoordinator final : public QObject, public ApplicationAppearanceApplying {
    Q_OBJECT
public:
    // `system` may be null: the system appearance is then light.
    explicit AppearanceCoordinator(PlatformPreferences* system, QObject* parent = nullptr);

    void apply(AppearancePreference preference) override;

    AppearancePreference preference() const { return preference_; }
    // The appearance in effect after the last application.
    bool isDark() const { return dark_; }

signals:
    void appearanceChanged(bool dark);

private:
    void applyNow();
    bool wantsDark() const;

    QPointer<PlatformPreferences> system_;
    AppearancePreference preference_ = AppearancePreference::system;
    bool dark_ = false;
    bool styled_ = false;
};

}  // namespace ovra
