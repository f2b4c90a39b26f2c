#pragma once
// Puts the light, dark or system appearance on the application through the
// UI kit's theme (the Fusion style with our palettes). "System" follows the
// desktop's colour scheme live; "light" and "dark" ignore it.

#include <QObject>
#include <QPalette>

#include <functional>
#include <memory>

#include "state/AppearancePreference.hpp"

namespace ovra {

class ApplicationAppearanceApplying {
public:
    virtual ~ApplicationAppearanceApplying() = default;
    // Applies now, and once more right after the current turn of the event
    // loop, so windows created in the same turn receive it too.
    virtual void apply(AppearancePreference preference) = 0;
};

class AppearanceCoordinator final : public QObject, public ApplicationAppearanceApplying {
    Q_OBJECT
public:
    // `setAppearance` resolves and applies the preference to the application
    // and answers the palette now in effect.
    explicit AppearanceCoordinator(std::function<QPalette(AppearancePreference)> setAppearance,
                                   QObject* parent = nullptr);

    // Over the application's theme.
    static std::shared_ptr<AppearanceCoordinator> live();

    void apply(AppearancePreference preference) override;

private:
    void applyNow(AppearancePreference preference);

    std::function<QPalette(AppearancePreference)> setAppearance_;
};

}  // namespace ovra
