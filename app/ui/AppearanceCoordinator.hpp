#pragma once
// Puts the light, dark or system appearance on the application through the
// UI kit's theme (the Fusion style with our palettes). "System" follows the
// desktop's colour scheme live; "light" and "dark" ignore it.

#include <QObject>
#include <QPalette>

#include <functional>
#include <memory>

#include "services/appearance/ApplicationAppearanceApplying.hpp"

namespace ovra {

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
